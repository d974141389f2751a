/*
 * Makes up the peaks and sets up a table over them. The constructor fills the rows, collects their
 * addresses, then gives the table its columns followed by those addresses. The column definitions
 * are built once and shared by every table.
 */
#include "bench/table/PeakTable.h"

#include "platform/mfc/collections/CObArray.h"

namespace {

const FieldDefs& PeakFields() {
    static const FieldDefs fields = [] {
        FieldDefs f;
        // Only a sample for describing members: it is gone when the lambda returns, while the
        // definitions stay.
        PeakRow s{};
        f.AppendMember(1, FieldDef::Long, "Peak", "peak_no", "Peak", &s, &s.number);
        f.AppendMember(2, FieldDef::String, "Peak", "name", "Name", &s, &s.name);
        f.AppendMember(3, FieldDef::Double, "Peak", "ret_time", "Retention time", &s, &s.retTime);
        f.AppendMember(4, FieldDef::Double, "Peak", "area", "Area", &s, &s.area);
        f.AppendMember(5, FieldDef::Double, "Peak", "height", "Height", &s, &s.height);
        f.AppendMember(6, FieldDef::Double, "Peak", "amount", "Amount", &s, &s.amount);
        f.AppendMember(7, FieldDef::Double, "Peak", "pct_area", "% Area", &s, &s.pctArea);
        f.AppendMember(8, FieldDef::Long, "Vial", "vial_no", "Vial", &s, &s.vial);
        f.GetDef(3)->SetFormat(8, 3);
        f.GetDef(6)->SetFormat(10, 4);
        f.GetDef(7)->SetFormat(8, 2);
        return f;
    }();
    return fields;
}

} // namespace

// The vector gets its full size first, because growing it would move rows whose addresses were
// already taken.
PeakTable::PeakTable(int count) : rows(static_cast<size_t>(count)) {
    CPtrArray objects;
    for (int i = 0; i < count; ++i) {
        PeakRow& r = rows[static_cast<size_t>(i)];
        r.number = i + 1;
        r.name.Format("Compound %d", i % 977);
        r.retTime = 0.5 + i * 0.01;
        // Row 13 gives 102947 % 100000 = 2947, hence an area of 3947.
        r.area = 1000.0 + (i * 7919) % 100000;
        r.height = r.area / 12.0;
        r.amount = r.area / 3000.0;
        r.pctArea = (i % 1000) / 10.0;
        r.vial = 1 + i / 400;
        objects.Add(&r);
    }
    table.SetCols(&PeakFields());
    table.SetRows(&objects);
}
