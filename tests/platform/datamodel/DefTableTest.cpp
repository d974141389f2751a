// DefTable and ColDef: the archive of a table definition with its columns and report
// settings, refusal of damaged archives without touching the definition, and the column's
// headings, names, number formats and stored widths.
#include "platform/datamodel/DefTable.h"
#include "platform/framework/FieldCol.h"
#include "platform/framework/FieldSum.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Host {
    double area = 1234.5678;
    int count = 3;
};

FieldDef AreaField() {
    Host h;
    FieldDef f(30631, FieldDef::Double, 0, "Peak", "area", "Area", FieldDef::OffsetIn(&h, &h.area));
    f.SetFormat(12, 1);
    f.SetUnit("uV*sec");
    return f;
}

DefTable Sample() {
    DefTable def("Peaks");
    const FieldDef area = AreaField();
    FieldCol col(&area);
    col.m_sums.Add(new SumDef(3));
    def.GetColDefs().Add(new ColDef(&col, 1, ColDef::EditPlain, 0, 750));
    Host h;
    FieldDef count(30641, FieldDef::Long, 0, "Peak", "peak_no", "Peak number", FieldDef::OffsetIn(&h, &h.count));
    def.GetColDefs().Add(new ColDef(&count, 0, ColDef::EditDropList, 0, -1));
    def.GetColDefs()[0]->m_heading = "Peak area";
    def.GetColDefs()[0]->m_decimals = 3;
    def.m_frozenCols = 1;
    def.m_widthFromContent = 1;
    def.m_sysBkColor = 0;
    def.m_bkColor = RGB(250, 250, 240);
    def.m_title = "Results";
    def.m_titleFormat = DT_LEFT;
    def.PenAt(DefTable::PenGrid).lopnWidth.x = 7;
    def.m_orderBy.Add(new FieldOrder(&area));
    def.m_groupBy = 30641;
    def.m_peakReject.accept[1] = 0;
    def.m_peakReject.minimum2 = 99.0;
    def.m_compSummary = 1;
    def.m_compSumField.reset(new FieldDef(area));
    return def;
}

// The definition as an object with its class record, or (`inPlace`) as its own Serialize
// writes it, the form of the stored preferences.
std::vector<BYTE> Stored(DefTable& def, bool inPlace) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        if (inPlace) {
            def.Serialize(ar);
        } else {
            ar << static_cast<CObject*>(&def);
        }
        ar.Close();
    }
    std::vector<BYTE> bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Loads `bytes` into `into` in place (as preferences are read); the refusal's cause, or -1.
int LoadInto(DefTable& into, const std::vector<BYTE>& bytes) {
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    try {
        into.Serialize(ar);
        return -1;
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
}

} // namespace

TEST(DefTableTest, ArchiveKeepsColumnsLayoutAndReportSettings) {
    DefTable def = Sample();
    EXPECT_EQ(Stored(def, false)[2], 1); // schema 1 of the class record
    DefTable back;
    ASSERT_EQ(LoadInto(back, Stored(def, true)), -1);
    ASSERT_EQ(back.NumCols(), 2);
    const ColDef* area = back.GetColDefs()[0];
    EXPECT_EQ(area->m_heading, "Peak area");
    EXPECT_EQ(area->m_decimals, 3);
    EXPECT_EQ(area->StoredWidth(), 750);
    EXPECT_EQ(area->m_alignment, ColDef::Right);
    ASSERT_TRUE(area->GetFieldDef()->IsKindOf(RUNTIME_CLASS(FieldCol)));
    EXPECT_EQ(static_cast<const FieldCol*>(area->GetFieldDef())->m_sums.GetSize(), 1);
    EXPECT_EQ(back.GetColDefs()[1]->m_hidden, 1);
    EXPECT_EQ(back.GetColDefs()[1]->m_editKind, ColDef::EditDropList);
    EXPECT_EQ(back.GetColDefs()[1]->m_index, 1);
    EXPECT_EQ(back.m_frozenCols, 1);
    EXPECT_EQ(back.m_widthFromContent, 1);
    EXPECT_EQ(back.BackgroundColor(), RGB(250, 250, 240));
    EXPECT_EQ(back.m_title, "Results");
    EXPECT_EQ(back.m_titleFormat, UINT(DT_LEFT));
    EXPECT_EQ(back.PenAt(DefTable::PenGrid).lopnWidth.x, 7);
    ASSERT_EQ(back.m_orderBy.GetSize(), 1);
    EXPECT_TRUE(back.m_orderBy.GetAt(0)->IsKindOf(RUNTIME_CLASS(FieldOrder)));
    EXPECT_EQ(back.m_groupBy, 30641u);
    EXPECT_EQ(back.m_peakReject.accept[1], 0);
    EXPECT_EQ(back.m_peakReject.minimum2, 99.0);
    EXPECT_EQ(back.m_compSummary, 1);
    ASSERT_NE(back.m_compSumField, nullptr);
    EXPECT_EQ(back.m_compSumField->GetId(), 30631u);
    EXPECT_EQ(back.m_name, "Peaks");
}

TEST(DefTableTest, ADamagedArchiveIsRefusedAndTheDefinitionStaysAsItWas) {
    DefTable def = Sample();
    std::vector<BYTE> later = Stored(def, false);
    later[2] = 2;
    {
        CMemFile file;
        file.Write(later.data(), static_cast<UINT>(later.size()));
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        int cause = -1;
        try {
            ar.ReadObject(RUNTIME_CLASS(DefTable));
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(cause, CArchiveException::badSchema);
    }
    const std::vector<BYTE> bytes = Stored(def, true);
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 6);
    // The column's alignment (after field object, heading) set to 9.
    DefTable odd = Sample();
    odd.GetColDefs()[0]->m_alignment = 9;
    const std::vector<BYTE> badAlignment = Stored(odd, true);
    struct Case {
        const char* what;
        const std::vector<BYTE>& bytes;
        int cause;
    };
    for (const Case& c : {Case{"cut short", cut, CArchiveException::endOfFile},
                          Case{"an alignment out of range", badAlignment, CArchiveException::badSchema}}) {
        DefTable target("Mine");
        target.m_title = "Kept";
        target.SetColumns(nullptr);
        const FieldDef area = AreaField();
        target.GetColDefs().Add(new ColDef(&area, 1, 0, 0, -1));
        EXPECT_EQ(LoadInto(target, c.bytes), c.cause) << c.what;
        EXPECT_EQ(target.m_title, "Kept") << c.what;
        EXPECT_EQ(target.m_name, "Mine") << c.what;
        EXPECT_EQ(target.NumCols(), 1) << c.what;
    }
}

TEST(ColDefTest, HeadingsNamesAndNumberFormats) {
    const FieldDef field = AreaField();
    ColDef col(&field, 1, 0, 0, -1);
    EXPECT_EQ(col.Heading(0), "Area");
    EXPECT_EQ(col.Heading(1), "Area\n(uV*sec)");
    CString name;
    col.GetName(name, 1);
    EXPECT_EQ(name, "Area");
    col.m_heading = "Peak area";
    EXPECT_EQ(col.Heading(1), "Peak area");

    Host host;
    CString text;
    struct Case {
        int decimals, notation;
        const char* text;
    };
    for (const Case& c : {Case{ColDef::FieldDecimals, ColDef::FieldNotation, "1234.6"}, Case{3, 0, "1234.568"},
                          Case{2, 1, "1.23e+03"}, Case{ColDef::FieldDecimals, 1, "1.2e+03"}}) {
        col.m_decimals = c.decimals;
        col.m_notation = c.notation;
        EXPECT_EQ(col.Get(&host, text), 0);
        EXPECT_EQ(text, c.text) << c.decimals << " " << c.notation;
    }
    host.area = FieldDef::MissingDouble;
    col.Get(&host, text);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(ColDefTest, StoredWidthsAndRowHeightsFollowTheDeviceAndForgetOnReset) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr)); // 96 per inch
    const FieldDef field = AreaField();
    DefTable def;
    def.GetColDefs().Add(new ColDef(&field, 1, 0, 0, 1000));
    ColDef* col = def.GetColDefs()[0];
    EXPECT_EQ(col->GetWidth(&dc), 96);
    col->SetWidth(&dc, 48 + 2, 2); // the pen is not part of the stored width
    EXPECT_EQ(col->StoredWidth(), 500);
    EXPECT_EQ(def.GetPenWidth(&dc, DefTable::PenGrid), 1); // 5 thousandths: at least one unit
    def.SetRowHeight(&dc, 24);
    EXPECT_EQ(def.GetRowHeight(&dc), 24);
    col->m_size = CSize(10, 10);
    def.ResetSizes(0);
    EXPECT_EQ(col->m_size.cx, -1);
    EXPECT_EQ(col->StoredWidth(), 500);
    def.ResetSizes(1);
    EXPECT_EQ(col->StoredWidth(), -1);
    EXPECT_LT(def.GetRowHeight(&dc), 1);
}
