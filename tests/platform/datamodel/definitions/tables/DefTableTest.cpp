// DefTable and ColDef: the archive of a table definition with its columns and report
// settings, the extra column and the older form without it, refusal of damaged archives
// without touching the definition, removal of component-summary columns, and the column's
// headings, names, number formats and stored widths, and the column settings of a plain field.
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/definitions/DefListings.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CException.h"
#include "platform/mfc/objects/CFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// Stores table definitions in memory archives, reads them back and compares, then tries single
// columns for their text and sizes. Sample builds a definition with many settings filled in;
// Stored turns it into bytes, either with a class record or as bare Serialize output, and each
// form has its own reader. ReadBack needs the class record and makes a new object, while LoadInto
// needs the bare form and fills an object the caller already has. Mixing the two forms would make
// the reader take class data for settings or the reverse. Host is the record whose members the
// sample fields point at.
struct Host {
    double area = 1234.5678;
    int count = 3;
};

// The field is described by where area lies within a Host, so the local Host serves to measure the
// offset and may go away; column text is later read from another Host. The format of width 12 with
// 1 decimal is what a column falls back on when it has no decimals of its own.
FieldDef AreaField() {
    Host h;
    FieldDef f(30631, FieldDef::Double, 0, "Peak", "area", "Area", FieldDef::OffsetIn(&h, &h.area));
    f.SetFormat(12, 1);
    f.SetUnit("uV*sec");
    return f;
}

// The two columns differ on purpose: the first is shown, 750 wide and carries a summary, the
// second is hidden, has a drop list and has no stored width (-1). Tests rely on these values, so a
// change here has to be matched in their expectations.
DefTable Sample() {
    DefTable def("Peaks");
    const FieldDef area = AreaField();
    FieldCol col(&area);
    col.m_sums.Add(new SumDef(3));
    def.GetColDefs().Add(new ColDef(&col, 1, ColDef::EditPlain, 0, 750));
    Host h;
    FieldDef count(30641, FieldDef::Long, 0, "Peak", "peak_no", "Peak number",
                   FieldDef::OffsetIn(&h, &h.count));
    def.GetColDefs().Add(new ColDef(&count, 0, ColDef::EditDropList, 0, -1));
    def.GetColDefs()[0]->m_heading = "Peak area";
    def.GetColDefs()[0]->m_decimals = 3;
    def.m_frozenCols = 1;
    def.m_widthFromContent = 1;
    // With the system colour switched off, BackgroundColor() is expected to answer with m_bkColor.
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
    // Both forms come from here, but byte 2 of the result is the schema only when inPlace is
    // false: the class record opens with a two-byte new-class tag, then the schema. In the bare
    // form the same position falls inside the definition's own data.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        if (inPlace) {
            def.Serialize(ar);
        } else {
            // Writing through a CObject pointer puts the class tag, schema and name ahead of the
            // data; ReadObject needs them to know which class to make.
            ar << static_cast<CObject*>(&def);
        }
        // The archive buffers what it writes, so it is closed before the file's length is taken;
        // otherwise the tail of the definition could be missing from the bytes.
        ar.Close();
    }
    std::vector<BYTE> bytes(file.GetLength());
    // Writing left the position at the end of the file, where a read would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Loads `bytes` into `into` in place (as preferences are read); the refusal's cause, or -1.
int LoadInto(DefTable& into, const std::vector<BYTE>& bytes) {
    // No class record is read and no object is made: Serialize runs directly on the caller's
    // definition. That lets a test look at the same object after a refusal. The bytes have to come
    // from Stored with inPlace true.
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    try {
        into.Serialize(ar);
        // -1 cannot be mistaken for a cause, since the causes of CArchiveException start at 0.
        return -1;
    } catch (CArchiveException* e) {
        // MFC throws exceptions by pointer and the catcher disposes of them, so the cause is
        // copied out before Delete.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
}

// A processing method listing's definition as stored before tables held an extra column
// (schema 1): its title "Methods", an area column with a summary, the component summary of
// the area, and the events and noise-and-drift switches off.
const BYTE kProcMthSchema1[] = {
    0xff, 0xff, 0x01, 0x00, 0x0a, 0x00, 0x44, 0x65, 0x66, 0x50, 0x72, 0x6f, 0x63, 0x4d, 0x74, 0x68, 0x12,
    0x50, 0x72, 0x6f, 0x63, 0x65, 0x73, 0x73, 0x69, 0x6e, 0x67, 0x20, 0x6d, 0x65, 0x74, 0x68, 0x6f, 0x64,
    0x73, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x0c, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xbc, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x22, 0x41, 0x72, 0x69, 0x61, 0x6c, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0xbc, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x22, 0x41, 0x72, 0x69,
    0x61, 0x6c, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x90, 0x01, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x22, 0x41, 0x72, 0x69, 0x61, 0x6c, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x90, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x22, 0x41, 0x72,
    0x69, 0x61, 0x6c, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xbc, 0x02, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x22, 0x41, 0x72, 0x69, 0x61, 0x6c, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0xbc, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x22, 0x41,
    0x72, 0x69, 0x61, 0x6c, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0a, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x90, 0x01, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x22, 0x41, 0x72, 0x69, 0x61, 0x6c, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x90, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x22,
    0x41, 0x72, 0x69, 0x61, 0x6c, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xc0, 0x00, 0x00, 0x00, 0x00,
    0x00, 0xa0, 0x00, 0x00, 0x00, 0x00, 0x00, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x01, 0x00,
    0xff, 0xff, 0x01, 0x00, 0x06, 0x00, 0x43, 0x6f, 0x6c, 0x44, 0x65, 0x66, 0xff, 0xff, 0x01, 0x00, 0x08,
    0x00, 0x46, 0x69, 0x65, 0x6c, 0x64, 0x43, 0x6f, 0x6c, 0xa7, 0x77, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,
    0xfe, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x04, 0x50, 0x65, 0x61, 0x6b, 0x04, 0x61, 0x72, 0x65,
    0x61, 0x04, 0x41, 0x72, 0x65, 0x61, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x6a, 0xe8, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x6a, 0xe8, 0xc0, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
    0x00, 0xff, 0xff, 0x01, 0x00, 0x06, 0x00, 0x53, 0x75, 0x6d, 0x44, 0x65, 0x66, 0x03, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x6a, 0xe8, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x6a, 0xe8, 0xc0, 0x0a,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xee, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00,
    0x00, 0xe0, 0xe0, 0xe0, 0x00, 0x07, 0x4d, 0x65, 0x74, 0x68, 0x6f, 0x64, 0x73, 0x11, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x0f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x80, 0x80, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x6a, 0xe8, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x6a, 0xe8, 0xc0, 0x01, 0x00, 0x00, 0x00,
    0xff, 0xff, 0x01, 0x00, 0x08, 0x00, 0x46, 0x69, 0x65, 0x6c, 0x64, 0x44, 0x65, 0x66, 0xa7, 0x77, 0x00,
    0x00, 0x04, 0x00, 0x00, 0x00, 0xfe, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x04, 0x50, 0x65, 0x61,
    0x6b, 0x04, 0x61, 0x72, 0x65, 0x61, 0x04, 0x41, 0x72, 0x65, 0x61, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x6a, 0xe8, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x6a,
    0xe8, 0xc0, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00,
};

// The object read from `bytes` with its class record; null when refused.
std::unique_ptr<CObject> ReadBack(const std::vector<BYTE>& bytes) {
    // The class in the record decides what is made, and the class given to ReadObject is the base
    // it has to derive from. A listing such as DefProcMth therefore comes back as itself. The
    // caller owns the result. Archive exceptions become null, which drops their cause; a test that
    // needs the cause reads the archive itself.
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    try {
        return std::unique_ptr<CObject>(ar.ReadObject(RUNTIME_CLASS(DefTable)));
    } catch (CArchiveException* e) {
        e->Delete();
        return nullptr;
    }
}

} // namespace

TEST(DefTableTest, ExtraColumnIsStoredAndOlderArchivesLoadWithoutOne) {
    DefTable def = Sample();
    const FieldDef area = AreaField();
    // The column and its presence flag are separate members, so both are set. The heading and the
    // summary differ from those of the sample's own area column, which keeps the two from being
    // confused after loading.
    def.m_extraCol = FieldCol(&area);
    def.m_extraCol.m_heading = "Total area";
    def.m_extraCol.m_sums.Add(new SumDef(1));
    def.m_extraColPresent = 1;
    std::unique_ptr<CObject> back = ReadBack(Stored(def, false));
    // The cast gives null both for a refused archive and for an object of another class, so one
    // assertion covers the two.
    auto* table = dynamic_cast<DefTable*>(back.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->m_extraColPresent, 1);
    EXPECT_EQ(table->m_extraCol.m_heading, "Total area");
    EXPECT_EQ(table->m_extraCol.GetId(), 30631u);
    EXPECT_EQ(table->m_extraCol.m_sums.GetSize(), 1);

    // The older form of a kind of table whose own settings follow the table's.
    back = ReadBack(std::vector<BYTE>(std::begin(kProcMthSchema1), std::end(kProcMthSchema1)));
    auto* old = dynamic_cast<DefProcMth*>(back.get());
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->m_name, "Processing methods");
    EXPECT_EQ(old->m_title, "Methods");
    ASSERT_EQ(old->NumCols(), 1);
    EXPECT_EQ(static_cast<const FieldCol*>(old->GetColDefs()[0]->GetFieldDef())->m_sums.GetSize(), 1);
    ASSERT_NE(old->m_compSumField, nullptr);
    EXPECT_EQ(old->m_compSumField->GetId(), 30631u);
    // The older form has no presence flag. If the reader looked for one anyway, it would take the
    // first of the listing's own switches for it and every later switch would be read out of
    // place; the values checked next would show that.
    EXPECT_EQ(old->m_extraColPresent, 0);
    EXPECT_EQ(old->m_general, 1);
    EXPECT_EQ(old->m_events, 0);
    EXPECT_EQ(old->m_noiseDrift, 0);
    EXPECT_EQ(old->m_textLines, 1);
    // Stored again, it takes today's form.
    EXPECT_EQ(Stored(*old, false)[2], DrawDef::TableSplineSchema);
}

TEST(DefTableTest, APlainFieldColumnOfAnOlderTableGetsColumnSettingsOfItsOwn) {
    // Stored with one column whose field carries no column settings, headed "Peak area".
    std::ifstream file(ZVR_TEST_DATA "/data/DefTable-plain-column.arc", std::ios::binary);
    // A data file that cannot be opened gives an empty vector here, and the test then stops at the
    // null table below.
    const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::unique_ptr<CObject> back = ReadBack(bytes);
    auto* table = dynamic_cast<DefTable*>(back.get());
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->NumCols(), 1);
    ColDef& column = *table->GetColDefs()[0];
    EXPECT_FALSE(column.GetFieldDef()->IsKindOf(RUNTIME_CLASS(FieldCol))) << "loaded as stored";
    // Loading leaves the plain field alone; the first call of GetFieldCol replaces it with a
    // FieldCol of the same id and type. After that GetFieldDef gives the new object too, so a
    // field pointer taken before the call should not be used after it.
    FieldCol* settings = column.GetFieldCol();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(column.GetFieldCol(), settings) << "made once";
    EXPECT_EQ(column.GetFieldDef(), settings);
    EXPECT_EQ(settings->GetId(), 30631u);
    EXPECT_EQ(settings->Type(), FieldDef::Double);
    EXPECT_EQ(column.m_heading, "Peak area");
    // With no field there is nothing to build settings from, and the answer is null, which callers
    // have to allow for.
    EXPECT_EQ(ColDef().GetFieldCol(), nullptr) << "a column without a field";
}

TEST(DefTableTest, RemovingComponentSummaryColumnsKeepsTheOthersInOrder) {
    DefTable def;
    // The ids sit on both edges of the summary range: 0x5000, 0x5FFF and 0x6000 go, while 0x4FFF
    // and 0x6001 just outside stay. 30631 is 0x77A7, an ordinary field above the range, placed
    // between two that go.
    for (UINT id : {0x4FFFu, 0x5000u, 30631u, 0x5FFFu, 0x6000u, 0x6001u}) {
        const FieldDef field(id, FieldDef::Double, 0, "peak", "value", "Value");
        def.GetColDefs().Add(new ColDef(&field, 1, 0, 0, -1));
    }
    def.RemoveCompSumCols();
    ASSERT_EQ(def.NumCols(), 3);
    const UINT kept[] = {0x4FFF, 30631, 0x6001};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(def.GetColDefs()[c]->GetFieldId(), kept[c]);
        // A column's index has to match its place after the removal: 30631 moves from place 2 to
        // 1, and 0x6001 from 5 to 2.
        EXPECT_EQ(def.GetColDefs()[c]->m_index, c);
    }
}

TEST(DefTableTest, ArchiveKeepsColumnsLayoutAndReportSettings) {
    DefTable def = Sample();
    def.m_curPen = 5; // the pen, font and point its pages show are stored with it
    def.m_curFont = 3;
    def.m_curPoint = 2;
    // The schema can be checked only in the form with a class record; the loading below uses the
    // bare form.
    EXPECT_EQ(Stored(def, false)[2], DrawDef::TableSplineSchema); // the schema of the class record
    DefTable back;
    // A fresh definition is the target, so the values found in it afterwards were not set by this
    // test but came with the archive. -1 says that nothing was refused.
    ASSERT_EQ(LoadInto(back, Stored(def, true)), -1);
    EXPECT_EQ(back.m_curPen, 5);
    EXPECT_EQ(back.m_curFont, 3);
    EXPECT_EQ(back.m_curPoint, 2);
    ASSERT_EQ(back.NumCols(), 2);
    const ColDef* area = back.GetColDefs()[0];
    EXPECT_EQ(area->m_heading, "Peak area");
    EXPECT_EQ(area->m_decimals, 3);
    EXPECT_EQ(area->StoredWidth(), 750);
    EXPECT_EQ(area->m_alignment, ColDef::Right);
    ASSERT_TRUE(area->GetFieldDef()->IsKindOf(RUNTIME_CLASS(FieldCol)));
    EXPECT_EQ(static_cast<const FieldCol*>(area->GetFieldDef())->m_sums.GetSize(), 1);
    // Hidden is the reverse of the constructor's second argument, which Sample gave as 0 for this
    // column.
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
    // The key has to come back as a FieldOrder and not as a plain field, so the class is checked
    // as well as the count.
    EXPECT_TRUE(back.m_orderBy.GetAt(0)->IsKindOf(RUNTIME_CLASS(FieldOrder)));
    EXPECT_EQ(back.m_groupBy, 30641u);
    EXPECT_EQ(back.m_peakReject.accept[1], 0);
    EXPECT_EQ(back.m_peakReject.minimum2, 99.0);
    EXPECT_EQ(back.m_compSummary, 1);
    ASSERT_NE(back.m_compSumField, nullptr);
    EXPECT_EQ(back.m_compSumField->GetId(), 30631u);
    EXPECT_EQ(back.m_name, "Peaks");
}

// An archive may refer again to an object it wrote inside a table: the reference finds the
// table's own column, not a copy that went with the load.
TEST(DefTableTest, AReferenceToAColumnReadInsideATableFindsTheTablesColumn) {
    DefTable def = Sample();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&def);
        // Both writes go through one archive, which remembers the objects it has written. The
        // column was already stored as part of the table, so this second write puts down a
        // reference to it and not its data. With a separate archive the column would be written
        // out in full.
        ar.WriteObject(def.GetColDefs()[0]);
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CObject> table(ar.ReadObject(RUNTIME_CLASS(DefTable)));
    // Null as the class accepts an object of any class. The result is not owned here: it belongs
    // to the table, which is why it stays a bare pointer.
    CObject* column = ar.ReadObject(nullptr);
    ASSERT_TRUE(ar.LastReadWasReference());
    // The addresses are compared, not the contents. A table that loaded its columns into
    // temporaries and kept copies would leave the archive's list pointing at objects already gone,
    // so the loaded objects themselves have to end up in the table.
    EXPECT_EQ(column, static_cast<DefTable*>(table.get())->GetColDefs()[0]);
}

TEST(DefTableTest, ADamagedArchiveIsRefusedAndTheDefinitionStaysAsItWas) {
    DefTable def = Sample();
    std::vector<BYTE> later = Stored(def, false);
    // Only the schema byte changes. The class name and the data stay good, so the refusal can be
    // put down to the schema.
    later[2] = DrawDef::TableSplineSchema + 1; // a schema newer than the class knows
    {
        CMemFile file;
        file.Write(later.data(), static_cast<UINT>(later.size()));
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        // If ReadObject does not throw, -1 stays and the comparison below fails. ReadBack would
        // not do here, because it drops the cause.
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
    // Six bytes take away the four of the closing flag and two of what comes before it. The reader
    // gets nearly to the end before it fails, which is when a definition filled as it is read
    // would already have changed.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 6);
    // The column's alignment (after field object, heading) set to 9.
    DefTable odd = Sample();
    // The bad value is set on an object and stored, so no offset has to be worked out inside an
    // archive whose strings vary in length.
    odd.GetColDefs()[0]->m_alignment = 9;
    const std::vector<BYTE> badAlignment = Stored(odd, true);
    // The extra column's presence flag, the last value of a table without one, set to 7.
    std::vector<BYTE> badFlag = bytes;
    // The flag fills the last four bytes, low byte first, so this position turns its 0 into 7.
    badFlag[badFlag.size() - 4] = 7;
    struct Case {
        const char* what;
        // A case refers to its bytes without holding them; the three vectors are named locals that
        // outlive the loop.
        const std::vector<BYTE>& bytes;
        int cause;
    };
    for (const Case& c : {Case{"cut short", cut, CArchiveException::endOfFile},
                          Case{"an alignment out of range", badAlignment, CArchiveException::badSchema},
                          Case{"an extra column flag out of range", badFlag, CArchiveException::badSchema}}) {
        // Each case gets a new target that differs from the archive in everything checked: title
        // "Kept" against "Results", name "Mine" against "Peaks", one column against two. A load
        // that stopped halfway would show in one of them.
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
    // Asking with 1 adds the unit in parentheses on a second line; GetName with 1 leaves it out.
    // Once the column has a heading of its own, that text stands alone and the field's unit is no
    // longer added.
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
    // The value is 1234.5678. The field's single decimal gives 1234.6 and three of the column's
    // own give 1234.568. Notation 1 is the exponent form, where two decimals give 1.23e+03 and the
    // field's one gives 1.2e+03, so decimals and notation fall back on the field separately.
    for (const Case& c :
         {Case{ColDef::FieldDecimals, ColDef::FieldNotation, "1234.6"}, Case{3, 0, "1234.568"},
          Case{2, 1, "1.23e+03"}, Case{ColDef::FieldDecimals, 1, "1.2e+03"}}) {
        col.m_decimals = c.decimals;
        col.m_notation = c.notation;
        EXPECT_EQ(col.Get(&host, text), 0);
        EXPECT_EQ(text, c.text) << c.decimals << " " << c.notation;
    }
    // The text still holds the last case's number, so an empty result also shows that Get clears
    // what was there.
    host.area = kMissing;
    col.Get(&host, text);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(ColDefTest, StoredWidthsAndRowHeightsFollowTheDeviceAndForgetOnReset) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr)); // 96 per inch
    const FieldDef field = AreaField();
    DefTable def;
    def.GetColDefs().Add(new ColDef(&field, 1, 0, 0, 1000));
    // The column belongs to the table; the pointer is good as long as the table keeps that column.
    ColDef* col = def.GetColDefs()[0];
    // Stored widths are in thousandths of an inch: 1000 is one inch, or 96 units on this device.
    EXPECT_EQ(col->GetWidth(&dc), 96);
    // Of the 50 units, 2 are the pen's, and the remaining 48 at 96 per inch make 500 thousandths.
    col->SetWidth(&dc, 48 + 2, 2); // the pen is not part of the stored width
    EXPECT_EQ(col->StoredWidth(), 500);
    // 5 thousandths at 96 per inch come to 0.48 of a unit, which would round to no line at all.
    EXPECT_EQ(def.GetPenWidth(&dc, DefTable::PenGrid), 1); // 5 thousandths: at least one unit
    def.SetRowHeight(&dc, 24);
    EXPECT_EQ(def.GetRowHeight(&dc), 24);
    col->m_size = CSize(10, 10);
    // With 0 the size measured for a device is forgotten, -1 marking it as unknown, but the stored
    // width of 500 stays. With 1 the stored width goes as well, and the row height set above is no
    // longer reported.
    def.ResetSizes(0);
    EXPECT_EQ(col->m_size.cx, -1);
    EXPECT_EQ(col->StoredWidth(), 500);
    def.ResetSizes(1);
    EXPECT_EQ(col->StoredWidth(), -1);
    EXPECT_LT(def.GetRowHeight(&dc), 1);
}
