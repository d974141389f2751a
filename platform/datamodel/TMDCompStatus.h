// TMDCompStatus: the component status record of a mass-spectral chromatogram: the
// detector's name and its state text at the end of the run.
#pragma once

#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

class TMDCompStatus : public CObject {
    DECLARE_DYNCREATE(TMDCompStatus)
public:
    TMDCompStatus() = default;

    UINT m_chromId = 0;
    CString m_name;
    CString m_state; // the record's second text
};
