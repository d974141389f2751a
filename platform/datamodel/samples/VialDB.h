// VialDB: a stored vial of a sample set: its sample, amount and, for dissolution runs,
// its vessel and sampling time; with its lists of amounts, molecular weights, constants,
// moments, cumulative percentages and texts.
#pragma once

#include "platform/datamodel/samples/VialLists.h"
#include "platform/framework/fields/ContextFriend.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"

class SqlCursor;

class VialDB : public CObject {
    DECLARE_DYNCREATE(VialDB)
public:
    VialDB() = default;

    // The vial's fields for row queries (vessel 28769, vessel number 28770, sampling time 28771).
    static ContextFriend m_fields;

    // Reads vial `id` and its lists through `cursor`; 0 on success, nonzero when there is none.
    int Fetch(UINT id, SqlCursor& cursor);
    // The fields a listing shows: vial, sample name and type, amount, dilution and level.
    static const FieldDefs& GetFieldDefs();
    virtual const FieldDefs* VGetFieldDefs() const { return &GetFieldDefs(); }

    UINT m_id = 0;
    UINT m_sampleSetId = 0;
    int m_vialNo = 0;
    CString m_vial; // the vial's text, its number as written on the tray
    CString m_sampleName;
    int m_sampleType = 0;
    double m_amount = kMissing;
    double m_dilution = 1.0;
    CString m_level;
    CString m_vessel;
    int m_vesselNo = 0;
    double m_samplingTime = kMissing;

    VialList m_amounts{RUNTIME_CLASS(VialAmount)};
    VialList m_mws{RUNTIME_CLASS(Mw)};
    VialList m_kalphas{RUNTIME_CLASS(KAlpha)};
    Moments m_moments;
    VialList m_cumPcts{RUNTIME_CLASS(CumPct)};
    CStringArray m_texts;
};
