/*
 * Fills a vial's lists from their tables, one query for each, and describes the fields of each
 * record class. One template does the reading: a single bound record receives each row, and a new
 * record is made from it and added to the list. The classes differ only in the SQL and in the two
 * small functions that bind and copy their columns. Moments also has a row of its own, read last,
 * beside the list it holds. A query that fails leaves its list empty and is not reported to the
 * caller.
 */
#include "platform/datamodel/samples/VialLists.h"

#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/types/Missing.h"

IMPLEMENT_DYNCREATE(VialAmount, CObject)
IMPLEMENT_DYNCREATE(Mw, CObject)
IMPLEMENT_DYNCREATE(KAlpha, CObject)
IMPLEMENT_DYNCREATE(Moment, CObject)
IMPLEMENT_DYNCREATE(CumPct, CObject)

namespace {

// Formats the field appended last, so it must be called straight after that field's AppendMember
// and never on an empty list.
FieldDef* VialNumber(FieldDefs& list, int precision) {
    FieldDef* field = list.GetAt(list.GetSize() - 1);
    field->SetFormat(12, precision);
    return field;
}

// Reads the rows of `sql` for vial :id into new records: `bind` binds the columns to a
// record and the NULL flags of its numbers, and every fetched row is appended as a fresh
// record that `copy` fills from the bound one.
template <class T, class Bind, class Copy>
void Load(VialList& list, LPCTSTR sql, UINT id, Bind bind, Copy copy) {
    // Emptied before the query runs, so a vial with no rows, or a failed query, does not leave
    // another vial's records behind.
    list.DeleteAll();
    // The query writes into this record and these flags at each Next, so both are declared before
    // it and stay in place until it is done.
    T row;
    // Two flags are enough because no record class here has more than two numbers; one with a
    // third needs a larger array.
    int nulls[2] = {0, 0};
    DbQuery query(sql);
    query.In(":id", id);
    bind(query, row, nulls);
    if (!query.Run())
        return;
    while (query.Next()) {
        // Each row needs its own object, since the bound one is overwritten by the next row. The
        // list owns it from Add on.
        auto* record = new T;
        copy(*record, row, nulls);
        list.Add(record);
    }
}

// A missing number reads as NULL; it is kept as the missing value.
double Kept(double value, int isNull) {
    // The value is not looked at when the flag is set, since the bound record may still hold the
    // number of the row before.
    return isNull ? kMissing : value;
}

} // namespace

const FieldDefs& VialAmount::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const VialAmount p;
        list.AppendMember(31720, FieldDef::String, "VialAmount", "name", "Component", &p, &p.m_name);
        list.AppendMember(31721, FieldDef::Double, "VialAmount", "amount", "Amount", &p, &p.m_amount);
        // Placed before the unit is appended, so that the four decimals go to the amount and not
        // to the unit.
        VialNumber(list, 4);
        list.AppendMember(31722, FieldDef::String, "VialAmount", "unit", "Unit", &p, &p.m_unit);
        return list;
    }();
    return fields;
}

const FieldDefs& Mw::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const Mw p;
        list.AppendMember(31725, FieldDef::String, "VialMw", "name", "Standard", &p, &p.m_name);
        list.AppendMember(31726, FieldDef::Double, "VialMw", "mw", "Molecular weight", &p, &p.m_mw);
        VialNumber(list, 0);
        return list;
    }();
    return fields;
}

const FieldDefs& KAlpha::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const KAlpha p;
        list.AppendMember(31730, FieldDef::String, "VialKAlpha", "name", "Polymer", &p, &p.m_name);
        list.AppendMember(31731, FieldDef::Double, "VialKAlpha", "k", "K", &p, &p.m_k);
        // Called once after each number, as it reaches only the last field: K gets a precision of
        // 6, alpha 4.
        VialNumber(list, 6);
        list.AppendMember(31732, FieldDef::Double, "VialKAlpha", "alpha", "Alpha", &p, &p.m_alpha);
        VialNumber(list, 4);
        return list;
    }();
    return fields;
}

const FieldDefs& Moment::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const Moment p;
        list.AppendMember(31735, FieldDef::String, "VialMoment", "name", "Moment", &p, &p.m_name);
        list.AppendMember(31736, FieldDef::Double, "VialMoment", "value", "Value", &p, &p.m_value);
        VialNumber(list, 0);
        return list;
    }();
    return fields;
}

const FieldDefs& CumPct::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const CumPct p;
        list.AppendMember(31740, FieldDef::Double, "VialCumPct", "pct", "Cumulative %", &p, &p.m_pct);
        VialNumber(list, 1);
        list.AppendMember(31741, FieldDef::Double, "VialCumPct", "log_mw", "log M", &p, &p.m_logMw);
        VialNumber(list, 3);
        return list;
    }();
    return fields;
}

const FieldDefs& Moments::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        // These fields describe the set as a whole; the records in it are described by
        // Moment::GetFieldDefs.
        const Moments p;
        list.AppendMember(31745, FieldDef::String, "VialMoments", "standard", "Relative to", &p,
                          &p.m_standard);
        list.AppendMember(31746, FieldDef::Double, "VialMoments", "polydispersity", "Polydispersity", &p,
                          &p.m_polydispersity);
        VialNumber(list, 3);
        return list;
    }();
    return fields;
}

void FetchVialLists(UINT id, VialList& amounts, VialList& mws, VialList& kalphas, Moments& moments,
                    VialList& cumPcts) {
    // The flag index used when binding must match the one used when copying: here n[0] belongs to
    // the amount. The strings have no flag.
    Load<VialAmount>(
        amounts, "SELECT name, amount, unit FROM vialamount WHERE vial_id = :id ORDER BY seq", id,
        [](DbQuery& q, VialAmount& r, int* n) { q.Out(r.m_name).Out(r.m_amount, &n[0]).Out(r.m_unit); },
        [](VialAmount& to, const VialAmount& r, const int* n) {
            to.m_name = r.m_name;
            to.m_amount = Kept(r.m_amount, n[0]);
            to.m_unit = r.m_unit;
        });
    Load<Mw>(
        mws, "SELECT name, mw FROM vialmw WHERE vial_id = :id ORDER BY seq", id,
        [](DbQuery& q, Mw& r, int* n) { q.Out(r.m_name).Out(r.m_mw, &n[0]); },
        [](Mw& to, const Mw& r, const int* n) {
            to.m_name = r.m_name;
            to.m_mw = Kept(r.m_mw, n[0]);
        });
    Load<KAlpha>(
        kalphas, "SELECT name, k, alpha FROM vialkalpha WHERE vial_id = :id ORDER BY seq", id,
        [](DbQuery& q, KAlpha& r, int* n) { q.Out(r.m_name).Out(r.m_k, &n[0]).Out(r.m_alpha, &n[1]); },
        [](KAlpha& to, const KAlpha& r, const int* n) {
            to.m_name = r.m_name;
            // The two numbers are judged apart: a row with a NULL k and an alpha of 0.7 keeps the
            // 0.7 and has only k missing.
            to.m_k = Kept(r.m_k, n[0]);
            to.m_alpha = Kept(r.m_alpha, n[1]);
        });
    // Load sees only the list part of `moments`, so the standard and the polydispersity have to be
    // reset and read separately below.
    Load<Moment>(
        moments, "SELECT name, value FROM vialmoment WHERE vial_id = :id ORDER BY seq", id,
        [](DbQuery& q, Moment& r, int* n) { q.Out(r.m_name).Out(r.m_value, &n[0]); },
        [](Moment& to, const Moment& r, const int* n) {
            to.m_name = r.m_name;
            to.m_value = Kept(r.m_value, n[0]);
        });
    Load<CumPct>(
        cumPcts, "SELECT pct, log_mw FROM vialcumpct WHERE vial_id = :id ORDER BY seq", id,
        [](DbQuery& q, CumPct& r, int* n) { q.Out(r.m_pct, &n[0]).Out(r.m_logMw, &n[1]); },
        [](CumPct& to, const CumPct& r, const int* n) {
            to.m_pct = Kept(r.m_pct, n[0]);
            to.m_logMw = Kept(r.m_logMw, n[1]);
        });
    // Reset first because the row may not exist: the standard is then empty and the polydispersity
    // missing, whatever the object held before.
    moments.m_standard.Empty();
    moments.m_polydispersity = kMissing;
    int isNull = 0;
    DbQuery own("SELECT standard, polydispersity FROM vialmoments WHERE vial_id = :id");
    own.In(":id", id).Out(moments.m_standard).Out(moments.m_polydispersity, &isNull);
    // The NULL flag says something only when a row was read; otherwise the missing value set above
    // stands.
    if (own.First())
        moments.m_polydispersity = Kept(moments.m_polydispersity, isNull);
}
