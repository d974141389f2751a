// The lists a vial holds beside its fields: component amounts (VialAmount), molecular-weight
// standards (Mw), Mark-Houwink constants (KAlpha), distribution moments (Moments, a list of
// Moment with fields of its own) and cumulative percentages (CumPct). Each record class
// gives the fields a report table shows of it.
#pragma once

#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/MObArray.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"

class VialAmount : public CObject {
    DECLARE_DYNCREATE(VialAmount)
public:
    static const FieldDefs& GetFieldDefs();
    CString m_name;
    double m_amount = kMissing;
    CString m_unit;
};

class Mw : public CObject {
    DECLARE_DYNCREATE(Mw)
public:
    static const FieldDefs& GetFieldDefs();
    CString m_name;
    double m_mw = kMissing;
};

class KAlpha : public CObject {
    DECLARE_DYNCREATE(KAlpha)
public:
    static const FieldDefs& GetFieldDefs();
    CString m_name;
    double m_k = kMissing;
    double m_alpha = kMissing;
};

class Moment : public CObject {
    DECLARE_DYNCREATE(Moment)
public:
    static const FieldDefs& GetFieldDefs();
    CString m_name;
    double m_value = kMissing;
};

class CumPct : public CObject {
    DECLARE_DYNCREATE(CumPct)
public:
    static const FieldDefs& GetFieldDefs();
    double m_pct = kMissing;
    double m_logMw = kMissing;
};

// An owning list of one record class, read from its table for one vial.
class VialList : public MObArray {
public:
    explicit VialList(const CRuntimeClass* elementClass) : MObArray(1, elementClass) {}
};

class Moments : public VialList {
public:
    Moments() : VialList(RUNTIME_CLASS(Moment)) {}
    // The fields of the set itself: the standard it is relative to and the polydispersity.
    static const FieldDefs& GetFieldDefs();
    CString m_standard;
    double m_polydispersity = kMissing;
};

// Reads the lists of vial `id`; each is emptied first.
void FetchVialLists(UINT id, VialList& amounts, VialList& mws, VialList& kalphas, Moments& moments,
                    VialList& cumPcts);
