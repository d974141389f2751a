// Library hits of a peak: which library spectrum matched, and how well. UVMatch for
// photodiode-array peaks, MSMatch for mass-spectrometer peaks.
#pragma once

#include "platform/framework/types/IdentDates.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"

class LibMatch : public CObject {
    DECLARE_DYNAMIC(LibMatch)
public:
    int m_hit = 0;        // 0 best
    IdentDate m_ident;    // the library spectrum
    CString m_name;       // the library spectrum's name
    double m_match = 0.0; // match value: smaller is better
    double m_threshold = 0.0;
    UINT m_library = 0; // the library

protected:
    LibMatch() = default;
};

class UVMatch : public LibMatch {
    DECLARE_DYNCREATE(UVMatch)
public:
    UVMatch() = default;
};

class MSMatch : public LibMatch {
    DECLARE_DYNCREATE(MSMatch)
public:
    MSMatch() = default;
    // The match as a whole-number quality, 1000 for a perfect match.
    int Quality() const;
};
