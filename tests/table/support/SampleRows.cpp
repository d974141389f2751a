/*
 * Supplies table tests with sample columns and rows that are the same on every run, and reads
 * results back from a drawing. Fill takes its columns from SampleFields and points the table at
 * the caller's rows, such as those MakeRows returns, so the vector has to stay alive and unresized
 * while the table uses them. TextWidth measures with the table's own fonts, and Texts lists the
 * non-empty texts of recorded metafile records in the order drawn.
 */
#include "tests/table/support/SampleRows.h"

#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/drawing/CGdiObject.h"

namespace zvr::test {

const FieldDefs& SampleFields() {
    static const FieldDefs fields = [] {
        FieldDefs f;
        SampleRow s;
        f.AppendMember(FNumber, FieldDef::Long, "Peak", "peak_no", "Peak", &s, &s.number);
        f.AppendMember(FName, FieldDef::String, "Peak", "name", "Name", &s, &s.name);
        f.AppendMember(FRetTime, FieldDef::Double, "Peak", "ret_time", "Retention time", &s, &s.retTime);
        f.AppendMember(FArea, FieldDef::Double, "Peak", "area", "Area", &s, &s.area);
        f.AppendMember(FPctArea, FieldDef::Double, "Peak", "pct_area", "% Area", &s, &s.pctArea);
        f.AppendMember(FIntegrated, FieldDef::Boolean, "Peak", "integrated", "Integrated", &s, &s.integrated);
        f.GetDef(FRetTime)->SetFormat(8, 3);
        f.GetDef(FRetTime)->SetUnit("min");
        f.GetDef(FArea)->SetFormat(12, 0);
        f.GetDef(FArea)->SetUnit("uV*sec");
        f.GetDef(FPctArea)->SetFormat(8, 2);
        return f;
    }();
    return fields;
}

std::vector<SampleRow> MakeRows(int count) {
    std::vector<SampleRow> rows(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        SampleRow& r = rows[static_cast<size_t>(i)];
        r.number = i + 1;
        r.name.Format("Peak %d", i + 1);
        r.retTime = 0.5 + i / 4.0;
        // Steps of 37 modulo 101 give unsorted values that repeat only after 101 rows: 1000,
        // 38000, 75000, then 11000 for i = 3.
        r.area = 1000.0 * ((i * 37) % 101 + 1);
        r.pctArea = ((i * 37) % 101 + 1) / 10.0;
        r.integrated = i % 2;
    }
    return rows;
}

void Fill(TableDrawable& table, std::vector<SampleRow>& rows, bool withBoolean) {
    FieldDefs fields = SampleFields();
    if (!withBoolean) {
        // The Boolean column is the last in SampleFields. The shared list is untouched, as
        // `fields` is a copy.
        fields.DeleteAt(fields.GetSize() - 1);
    }
    table.SetCols(&fields);
    CPtrArray objects;
    for (SampleRow& row : rows) {
        objects.Add(&row);
    }
    table.SetRows(&objects);
}

int TextWidth(CDC& dc, const DefTable& def, int font, const CString& text) {
    CFont f;
    def.CreateFont(&dc, f, font);
    CFont* old = dc.SelectObject(&f);
    const int width = dc.GetTextExtent(text).cx;
    // The font is taken out of the DC before `f` is destroyed.
    dc.SelectObject(old);
    return width;
}

std::vector<std::string> Texts(const std::vector<EmfRec>& records) {
    std::vector<std::string> out;
    for (const EmfRec& r : OfType(records, EMR_EXTTEXTOUTW)) {
        if (!r.Text().empty()) {
            out.push_back(r.Text());
        }
    }
    return out;
}

} // namespace zvr::test
