// The text object page: typing marks the page modified, and the text and its alignment reach the
// definition only when the page's data is exchanged.
#include "sheets/pages/list/PgText.h"
#include "platform/datamodel/definitions/DefText.h"
#include "platform/win32/user/UserHooks.h"
#include "support/PageSheet.h"

#include <gtest/gtest.h>

using namespace zvr::test;

namespace {

constexpr int kText = 16548;
constexpr int kCentre = 16556;
constexpr int kRight = 16563;

class PgTextTest : public testing::Test {
protected:
    PgTextTest() : resources(ZVR_TEST_DATA "/../../../host/zvr2-sheet-resources.txt") {}
    ~PgTextTest() override { zvr::user::ResetForTest(); }
    SheetResources resources;
};

TEST_F(PgTextTest, TheTextReachesTheDefinitionWhenThePageIsLeftOrApplied) {
    DefText def;
    def.m_text = "Sample report";
    def.m_align = 2;
    PageSheet sheet(&def, RUNTIME_CLASS(PgText));
    EXPECT_EQ(sheet.Text(kText), "Sample report");
    EXPECT_TRUE(sheet.Checked(kRight));
    EXPECT_FALSE(sheet.Modified());

    sheet.Type(kText, "Batch 7");

    sheet.Click(kCentre);
    EXPECT_TRUE(sheet.Modified());
    EXPECT_EQ(def.m_text, "Sample report") << "typing alone leaves the definition";
    EXPECT_EQ(def.m_align, 2);

    sheet.Apply();
    EXPECT_EQ(def.m_text, "Batch 7");
    EXPECT_EQ(def.m_align, 1);
    EXPECT_FALSE(sheet.Modified());
    sheet.Save("text");
}

TEST_F(PgTextTest, AStoredAlignmentNoButtonShowsIsKeptRatherThanLost) {
    DefText def;
    def.m_align = 7; // from a damaged archive: no button shows it
    PageSheet sheet(&def, RUNTIME_CLASS(PgText));
    ASSERT_TRUE(sheet.Leave());
    EXPECT_EQ(def.m_align, 7);
}

} // namespace
