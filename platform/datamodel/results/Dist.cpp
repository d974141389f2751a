/*
 * Loads the distribution slices of a GPC peak and turns two of their values into a curve.
 * MakeFields describes the slice values by member offset and is handed to m_fields; Read2D reads
 * the slices through such field definitions, so it needs no code for a particular pair of values.
 * Fetch has to run before Read2D, which gives an empty curve on an empty list.
 */
#include "platform/datamodel/results/Dist.h"

#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/fields/EnumDefs.h"
#include "platform/framework/types/Missing.h"

#include <algorithm>
#include <cmath>
#include <numeric>

IMPLEMENT_DYNCREATE(Dist, CObject)
IMPLEMENT_DYNCREATE(Dists, MObArray)

namespace {

// Offset of a member in a Dist, measured on an object (Dist is not standard-layout).
int OffsetOf(double Dist::*member) {
    static const Dist sample;
    return static_cast<int>(reinterpret_cast<const char*>(&(sample.*member)) -
                            reinterpret_cast<const char*>(&sample));
}

void MakeFields(FieldDefs& fields) {
    struct Spec {
        UINT id;
        LPCTSTR column;
        LPCTSTR caption;
        double Dist::*member;
        int precision;
    };
    const Spec specs[] = {{Dist::FieldLogMw, "log_mw", "log MW", &Dist::m_logMw, 3},
                          {Dist::FieldRetVol, "ret_vol", "Retention volume", &Dist::m_retVol, 3},
                          {Dist::FieldMw, "", "MW", &Dist::m_mw, 0}, // computed, not stored
                          {Dist::FieldHeight, "height", "Weight fraction", &Dist::m_height, 5},
                          {Dist::FieldDwdlogM, "dwdlogm", "dW/dlogM", &Dist::m_dwdlogm, 4},
                          {Dist::FieldCumPct, "cum_pct", "Cumulative %", &Dist::m_cumPct, 2}};
    for (const Spec& s : specs) {
        auto* field =
            new FieldDef(s.id, FieldDef::Double, 0, "dist", s.column, s.caption, OffsetOf(s.member));
        field->SetFormat(10, s.precision);
        fields.Append(field);
    }
}

} // namespace

ContextFriend Dist::m_fields(MakeFields);

void Dist::GetRealFieldEnums(EnumDefs& list, bool withNone) {
    if (withNone) {
        list.Add(0, "");
    }
    const FieldDefs& fields = *m_fields.GetCurrent();
    for (int i = 0; i < fields.GetSize(); ++i) {
        const FieldDef* field = fields.GetAt(i);
        if (field->Type() == FieldDef::Double || field->Type() == FieldDef::Float) {
            list.Add(static_cast<int>(field->GetId()), field->GetCaption());
        }
    }
}

// Binds the columns to one row object and adds a copy of it for a fetched row. The list is emptied
// first, so after a failed query, as for a peak without slices, it is empty and the result is
// false.
bool Dists::Fetch(UINT gpcId) {
    DeleteAll();
    Dist row;
    DbQuery query(
        "SELECT ret_vol, log_mw, height, dwdlogm, cum_pct FROM dist WHERE peakgpc_id = :id ORDER BY slice");
    query.In(":id", gpcId)
        .Out(row.m_retVol)
        .Out(row.m_logMw)
        .Out(row.m_height)
        .Out(row.m_dwdlogm)
        .Out(row.m_cumPct);
    if (!query.Run()) {
        return false;
    }
    while (query.Next()) {
        // Has to be worked out before the copy is made: a log_mw of 5.0 gives 100000.
        row.m_mw = std::pow(10.0, row.m_logMw);
        Add(new Dist(row));
    }
    return GetSize() > 0;
}

// Leaves out slices for which a field gives no value or the missing value, then those outside the
// range, whose ends count as inside: from 4.0 with an open upper side keeps x = 4.0 and above.
Itr2D* Dists::Read2D(const FieldDef& x, const FieldDef& y, bool ascending, double from, double to) const {
    constexpr double kOpen = kMissing;
    std::vector<double> xs, ys;
    for (int i = 0; i < GetSize(); ++i) {
        double vx = 0.0, vy = 0.0;
        if (x.Get(GetAt(i), vx) != 0 || y.Get(GetAt(i), vy) != 0 || vx == kOpen || vy == kOpen) {
            continue;
        }
        if ((from != kOpen && vx < from) || (to != kOpen && vx > to)) {
            continue;
        }
        xs.push_back(vx);
        ys.push_back(vy);
    }
    if (ascending) {
        // Sorts positions instead of values so that x and y move together: x of 3, 1, 2 gives the
        // order 1, 2, 0. Being stable, the sort leaves slices of equal x in elution order.
        std::vector<size_t> order(xs.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&xs](size_t a, size_t b) { return xs[a] < xs[b]; });
        std::vector<double> sx(xs.size()), sy(ys.size());
        for (size_t k = 0; k < order.size(); ++k) {
            sx[k] = xs[order[k]];
            sy[k] = ys[order[k]];
        }
        xs.swap(sx);
        ys.swap(sy);
    }
    return new Itr2D(std::move(xs), std::move(ys));
}
