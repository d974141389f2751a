/*
 * Draws field, text, line, rectangle and picture groups into an enhanced metafile and checks the
 * texts, the records and the pen position they leave behind. The fixture opens a results database
 * and puts results 1 and 2 into the report generator, which each group receives as its context
 * before it draws. Drawing a field group fetches its rows, so its value and fault mark are read
 * only afterwards. The generator and the list of drawn texts are shared by all the draws of one
 * test: the texts are replaced each time, while the pen stays where the last group left it.
 */
#include "tests/report/support/ReportDatabase.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/DefBitmap.h"
#include "platform/datamodel/definitions/DefField.h"
#include "platform/datamodel/definitions/DefShape.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/items/GrpField.h"
#include "report/items/GrpLine.h"
#include "report/items/GrpText.h"
#include "report/output/RgRepGen.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace zvr::test;

namespace {

constexpr UINT kName = 30623, kArea = 30631, kAmount = 30818;

DefField* FieldDefinition(const FieldDef& field, const char* label) {
    auto* def = new DefField("field");
    // The definition owns its field, and the one passed in may be an entry of a shared field
    // table, so it gets a clone.
    def->m_field.reset(field.Clone());
    def->m_label = label;
    def->m_size = CSize(4000, 300);
    def->SetFontColor(0, RGB(0, 0, 0));
    // Colour 1 is used when the field is faulted. Red against the black of colour 0 lets a test
    // tell from the metafile which of them was chosen.
    def->SetFontColor(1, RGB(255, 0, 0));
    return def;
}

class FieldGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenResultsDatabase(db);
        gen.m_dbClass = DbResult;
        gen.m_ids.Add(1);
        gen.m_ids.Add(2);
    }
    // Runs before the fixture's members are destroyed, so that no current connection is left
    // pointing at a dead db.
    void TearDown() override { SqlConnection::SetCurrent(nullptr); }
    const FieldDef& PeakField(UINT id) { return *Peak::m_fields.GetCurrent()->GetDef(id); }
    const FieldDef& ResultField(UINT id) { return *Result::m_fields.GetCurrent()->GetDef(id); }

    // Draws the group on a screen metafile; its records.
    std::vector<PageRecord> DrawOnScreen(RptGrp& group) {
        group.SetAssist(&gen);
        CMetaFileDC dc;
        // The description is two strings, each ended by a zero, with one more zero to close it;
        // the literal's own terminator supplies the last.
        dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
        group.Draw(&dc, group.Def());
        HENHMETAFILE emf = dc.CloseEnhanced();
        auto records = Records(emf);
        texts = Texts(emf);
        // Records and texts are read out beforehand, since the handle is of no use after this.
        DeleteEnhMetaFile(emf);
        return records;
    }
    // Gives the value without its label. The group must have been drawn first, as the text is made
    // from the rows it holds.
    CString Value(GrpField& group) {
        CString label, value;
        group.GetTexts(*static_cast<DefField*>(group.Def()), label, value);
        return value;
    }
    SqlConnection db;
    RgRepGen gen;
    std::vector<std::string> texts;
};

bool Has(const std::vector<PageRecord>& records, DWORD type) {
    return std::any_of(records.begin(), records.end(), [&](const PageRecord& r) { return r.type == type; });
}

} // namespace

TEST_F(FieldGroupTest, RowsAreJoinedAndAFaultOnTheFieldInAnyRowMarksIt) {
    GrpField amount(FieldDefinition(PeakField(kAmount), "Amount"));
    DrawOnScreen(amount);
    EXPECT_STREQ(Value(amount), "5.000, 10.000, 2.000, 6.000, 12.000");
    // One faulted row among the five is enough to mark the whole field.
    EXPECT_EQ(amount.IsFaulted(), 1); // result 2's Caffeine amount
    EXPECT_EQ(texts, std::vector<std::string>{"Amount 5.000, 10.000, 2.000, 6.000, 12.000"});

    GrpField names(FieldDefinition(PeakField(kName), "Peaks"));
    DrawOnScreen(names);
    EXPECT_STREQ(Value(names), "Theobromine, Caffeine, Theobromine, Caffeine"); // the empty name is left out
    EXPECT_EQ(names.IsFaulted(), 0);
    // A function of the rows queries no fault column.
    GrpField function(FieldDefinition(PeakField(kAmount), "Sum"));
    // Set before the group is drawn, because the function decides which columns the query asks
    // for. The rows are those that marked the amount above, yet no fault is reported.
    static_cast<DefField*>(function.Def())->m_function = 1;
    DrawOnScreen(function);
    EXPECT_EQ(function.IsFaulted(), 0);
}

TEST_F(FieldGroupTest, FaultColumnsFollowTheFieldsTable) {
    struct Case {
        const char* table;
        int function;
        // 0 means that no fault column is expected.
        UINT faultId;
    } cases[] = {{"Result", 0, 10}, {"result", 0, 10}, {"Peak", 0, 11}, {"peakGPC", 0, 11},
                 {"Results", 0, 0}, {"Peak", 1, 0},    {"Vial", 0, 0}};
    for (const Case& c : cases) {
        DefField def("f");
        def.m_field = std::make_unique<FieldDef>(1, FieldDef::Double, 0, c.table, "x");
        def.m_function = c.function;
        FieldDefPtrs query(0), faults(1);
        GrpField::CheckForRequiredCols(&def, query, faults);
        ASSERT_EQ(faults.GetSize(), c.faultId ? 1 : 0) << c.table;
        // The query holds the field itself plus any fault column: two entries for a plain Peak
        // field, one for Vial or for a function.
        EXPECT_EQ(query.GetSize(), faults.GetSize() + 1);
        if (c.faultId) {
            EXPECT_EQ(faults.GetAt(0)->GetId(), c.faultId) << c.table;
        }
    }
}

TEST_F(FieldGroupTest, WithoutIdsTheFieldShowsItsSampleAndPrintsNothing) {
    gen.m_ids.RemoveAll();
    struct Case {
        int width, decimals;
        // The width counts the decimal point, even where none is shown. Width 6 with 2 decimals
        // leaves 6 - 1 - 2 = 3 places in front; width 4 without decimals leaves 3. With width 3
        // the 5 decimals are cut to the 2 that fit after the point, and nothing is left in front.
        const char* sample;
    } cases[] = {{6, 2, "xxx.xx"}, {4, 0, "xxx"}, {3, 5, ".xx"}};
    for (const Case& c : cases) {
        FieldDef field(kArea, FieldDef::Double, 0, "Peak", "area");
        field.SetFormat(c.width, c.decimals);
        GrpField group(FieldDefinition(field, "Area"));
        DefField* def = static_cast<DefField*>(group.Def());
        def->m_useSuffix = 1;
        def->m_suffix = "(uV*s)";
        def->m_useTrailing = 1;
        def->m_trailing = "total";
        DrawOnScreen(group);
        EXPECT_EQ(group.HasNoData(), 1);
        EXPECT_EQ(texts, std::vector<std::string>{std::string("Area (uV*s) ") + c.sample + " total"});
    }
    RptMethod method("m");
    auto* printed = new GrpField(FieldDefinition(PeakField(kAmount), "Amount"));
    printed->Origin(CPoint(500, 0));
    method.Groups(RptMethod::Body).Add(printed);
    gen.m_ids.RemoveAll();
    gen.m_dbClass = 0;
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    // In print even the label is left out, unlike on screen, where the sample stands in for the
    // value.
    for (int p = 0; p < gen.NumPages(); ++p)
        EXPECT_TRUE(Texts(gen.Page(p)).empty());
}

TEST_F(FieldGroupTest, FaultedFieldDrawsWithTheFaultedFontAndColour) {
    GrpField amount(FieldDefinition(PeakField(kAmount), "Amount"));
    const auto records = DrawOnScreen(amount);
    ASSERT_EQ(amount.IsFaulted(), 1);
    // The text colour set before the text is the faulted colour.
    bool red = false;
    // In this record the colour follows the type and the size, 4 bytes each, hence offset 8.
    for (const PageRecord& r : records)
        if (r.type == EMR_SETTEXTCOLOR)
            red = red || static_cast<COLORREF>(r.I32(8)) == RGB(255, 0, 0);
    EXPECT_TRUE(red);
    EXPECT_EQ(amount.HasSignOff(), 0);
    GrpField copy(amount);
    // A copy takes the definition but not the fetched rows or the fault mark found in them; it has
    // to be drawn to get its own.
    EXPECT_EQ(copy.NumRows(), 0);
    EXPECT_EQ(copy.IsFaulted(), 0);
}

TEST_F(FieldGroupTest, TextLineRectangleAndPictureGroupsDrawTheirItemAndMoveThePen) {
    std::unique_ptr<RptGrp> text(TextGroup("Hello", CPoint(100, 0), CSize(2000, 300)));
    DrawOnScreen(*text);
    EXPECT_EQ(texts, std::vector<std::string>{"Hello"});

    std::unique_ptr<RptGrp> line(LineGroup(DefLine::Falling, CPoint(0, 0), CSize(1000, 500)));
    EXPECT_TRUE(Has(DrawOnScreen(*line), EMR_POLYLINE16)); // the line, by its two ends

    auto* rectDef = new DefRect("rect");
    rectDef->m_size = CSize(1000, 400);
    GrpRect rect(rectDef);
    rect.Origin(CPoint(0, 0));
    EXPECT_TRUE(Has(DrawOnScreen(rect), EMR_RECTANGLE));

    // A picture without data draws nothing and still moves the pen to its bottom.
    auto* pictureDef = new DefBitmap("picture");
    pictureDef->m_size = CSize(1000, 700);
    GrpBitmap picture(pictureDef);
    picture.Origin(CPoint(0, 200));
    // The draws above moved the shared pen, so it is put back to make the expected position plain:
    // origin 200 plus height 700 gives 900.
    gen.m_pen = CPoint(0, 0);
    const auto records = DrawOnScreen(picture);
    EXPECT_FALSE(Has(records, EMR_STRETCHDIBITS));
    EXPECT_EQ(gen.m_pen.y, 900);
}
