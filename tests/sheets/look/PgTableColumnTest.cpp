// The table layout page on its own: automatic widths reset every column's widths when the page commits,
// show all and hide all, and a later activation that keeps what the user left in the controls.
#include "sheets/pages/list/PgTableColumn.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/pages/look/PgFont.h"
#include "support/PageSheet.h"

#include <gtest/gtest.h>

using namespace zvr::test;

namespace {

constexpr int kFixed = 16000;
constexpr int kColumns = 16002;
constexpr int kAutoWidths = 16003;
constexpr int kShowAll = 17080;
constexpr int kHideAll = 17079;

class PgTableColumnTest : public testing::Test {
protected:
    PgTableColumnTest() : resources(ZVR_TEST_DATA "/../../../host/zvr2-sheet-resources.txt") {
        FieldDefs fields;
        fields.Append(new FieldDef(1, FieldDef::Double, 0, "Peak", "rt", "Retention time"));
        fields.Append(new FieldDef(2, FieldDef::Double, 0, "Peak", "area", "Area"));
        fields.Append(new FieldDef(3, FieldDef::Long, 0, "Peak", "number", "Number"));
        def.SetColumns(&fields);
        // The stored width 1500 differs from the -1 that automatic widths write, so a reset can be
        // told from a column left alone.
        for (int i = 0; i < def.NumCols(); ++i)
            def.GetColDefs().GetAt(i)->m_width = 1500;
    }
    ~PgTableColumnTest() override { zvr::user::ResetForTest(); }
    int Lines(PageSheet& sheet) { return (int)::SendMessage(sheet.Item(kColumns), LB_GETCOUNT, 0, 0); }

    // The sheet is a local of each test, so it is destroyed before the definition and the
    // templates it works with.
    SheetResources resources;
    DefTable def;
};

// Clicking the box only changes the control; Apply then sets m_widthFromContent and turns each
// stored 1500 into -1.
TEST_F(PgTableColumnTest, AutomaticWidthsResetEveryColumnsWidthsWhenThePageCommits) {
    PageSheet sheet(&def, RUNTIME_CLASS(PgTableColumn), 1);
    EXPECT_EQ(Lines(sheet), 3);
    sheet.Click(kAutoWidths);
    EXPECT_EQ(def.GetColDefs().GetAt(0)->StoredWidth(), 1500) << "nothing is written before the page commits";
    sheet.Apply();
    EXPECT_EQ(def.m_widthFromContent, 1);
    for (int i = 0; i < def.NumCols(); ++i)
        EXPECT_EQ(def.GetColDefs().GetAt(i)->StoredWidth(), -1) << i;
    // The picture is written for looking at; nothing compares it.
    sheet.Save("table-layout");
}

TEST_F(PgTableColumnTest, HideAllAndShowAllCheckEveryLine) {
    PageSheet sheet(&def, RUNTIME_CLASS(PgTableColumn), 1);
    sheet.Click(kHideAll);
    EXPECT_TRUE(sheet.Modified());
    // Leave calls the page's OnKillActive directly, which writes the list's state to the columns
    // but leaves the page active, so the second click needs no new activation.
    ASSERT_TRUE(sheet.Leave());
    for (int i = 0; i < def.NumCols(); ++i)
        EXPECT_EQ(def.GetColDefs().GetAt(i)->m_hidden, 1) << i;
    sheet.Click(kShowAll);
    ASSERT_TRUE(sheet.Leave());
    for (int i = 0; i < def.NumCols(); ++i)
        EXPECT_EQ(def.GetColDefs().GetAt(i)->m_hidden, 0) << i;
}

TEST_F(PgTableColumnTest, ALaterActivationKeepsWhatTheUserLeftInTheControls) {
    PageSheet sheet(&def, RUNTIME_CLASS(PgTableColumn), 1);
    sheet.Choose(kFixed, 2);
    ASSERT_TRUE(sheet.Sheet().SetActivePage(RUNTIME_CLASS(PgFont)));
    def.m_frozenCols = 0; // changed meanwhile, as another page might
    ASSERT_TRUE(sheet.Sheet().SetActivePage(RUNTIME_CLASS(PgTableColumn)));
    EXPECT_EQ(::SendMessage(sheet.Item(kFixed), CB_GETCURSEL, 0, 0), 2);
    // Three lines, not six: returning must not append the columns a second time.
    EXPECT_EQ(Lines(sheet), 3) << "not filled again";
}

} // namespace
