// Dist: one slice of a GPC peak's molecular-weight distribution; Dists: all slices of a
// peak, in elution order. The slice values are fields (Dist::m_fields), so a plot may
// draw any of them against any other.
#pragma once

#include "platform/framework/curves/Itr2D.h"
#include "platform/framework/fields/ContextFriend.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/MObArray.h"

class EnumDefs;

class Dist : public CObject {
    DECLARE_DYNCREATE(Dist)
public:
    // Field ids of the slice values.
    enum : UINT {
        FieldLogMw = 31773,
        FieldRetVol = 31774,
        FieldMw = 31775,
        FieldHeight = 31777,
        FieldDwdlogM = 31778,
        FieldCumPct = 31792
    };

    Dist() = default;

    // The numeric fields as (id, caption) entries, in field order; with `withNone` an
    // entry (0, "") comes first, for "no field".
    static void GetRealFieldEnums(EnumDefs& list, bool withNone);

    double m_retVol = 0.0; // millilitres
    double m_logMw = 0.0;
    double m_mw = 0.0;
    double m_height = 0.0; // weight fraction of the slice
    double m_dwdlogm = 0.0;
    double m_cumPct = 0.0;

    // The slice fields, per connection.
    static ContextFriend m_fields;
};

class Dists : public MObArray {
    DECLARE_DYNCREATE(Dists)
public:
    Dists() : MObArray(1) {}

    // Reads the slices of GPC peak `gpcId`; false when it has none.
    bool Fetch(UINT gpcId);
    Dist* GetAt(int i) const { return static_cast<Dist*>(MObArray::GetAt(i)); }
    // A new curve of field y against field x over the slices whose x lies in [from, to]
    // (-50000.0 leaves a side open), ordered by x when `ascending`; the caller deletes it.
    Itr2D* Read2D(const FieldDef& x, const FieldDef& y, bool ascending, double from, double to) const;
};
