// The line object page: the background controls by the pen's style and the transparent flag, colours
// from the colour dialog (stored only on OK), the direction and the width's range, and a template that
// lacks one of the page's controls leaving the definition alone.
#include "sheets/pages/look/PgLine.h"
#include "platform/datamodel/definitions/DefShape.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/UserHooks.h"
#include "support/PageSheet.h"

#include <gtest/gtest.h>

#include <optional>

using namespace zvr::test;
using zvr::user::MessageBoxes;

namespace {

constexpr int kLineStyle = 16474;
constexpr int kLineWidth = 16476;
constexpr int kLinePenColour = 16480;
constexpr int kLineTransparent = 16482;
constexpr int kBkgndColour = 16485;
// The one control that the cut-down template in the last test leaves out.
constexpr int kBkgndLabel = 16496;
constexpr int kRising = 16494;

// Shared by the fixture and by the last test, which loads the resources itself.
const char* const kSheetResources = ZVR_TEST_DATA "/../../../host/zvr2-sheet-resources.txt";

class PgLineTest : public testing::Test {
protected:
    PgLineTest() : resources(kSheetResources) {}
    // Takes the colour hook out, so that a lambda set by one test can't answer the dialogs of the
    // next.
    ~PgLineTest() override {
        zvr::user::SetColorDialogHook(nullptr);
        zvr::user::ResetForTest();
    }
    SheetResources resources;
};

// Two conditions build on each other. The check box and the label need a broken line, and the
// colour button needs that and a cleared transparent flag. The solid case has the flag at 0 and
// still disables the colour, so the flag alone is not enough.
TEST_F(PgLineTest, TheBackgroundShowsOnlyInTheGapsOfABrokenLine) {
    struct Case {
        UINT style;
        int transparent;
        bool check, colour;
    };
    const Case cases[] = {{PS_SOLID, 0, false, false}, {PS_DASH, 1, true, false}, {PS_DOT, 0, true, true}};
    for (const Case& c : cases) {
        DefLine def;
        def.m_pen.lopnStyle = c.style;
        def.m_transparent = c.transparent;
        PageSheet sheet(&def, RUNTIME_CLASS(PgLine));
        EXPECT_EQ(sheet.Enabled(kLineTransparent), c.check) << c.style;
        EXPECT_EQ(sheet.Enabled(kBkgndLabel), c.check) << c.style;
        EXPECT_EQ(sheet.Enabled(kBkgndColour), c.colour) << c.style;
    }
}

TEST_F(PgLineTest, ChoosingAStyleAndClearingTransparentEnableTheBackgroundColour) {
    DefLine def; // solid, transparent
    PageSheet sheet(&def, RUNTIME_CLASS(PgLine));
    // The new style enables the check box but not yet the colour, because the line is still
    // transparent. The click on the check box below removes that second obstacle.
    sheet.Choose(kLineStyle, PS_DASHDOT);
    // The cast matches the unsigned lopnStyle, since the PS_ constants are plain ints.
    EXPECT_EQ(def.m_pen.lopnStyle, UINT(PS_DASHDOT)) << "stored at once for the preview";
    EXPECT_TRUE(sheet.Enabled(kLineTransparent));
    EXPECT_FALSE(sheet.Enabled(kBkgndColour));
    sheet.Click(kLineTransparent);
    EXPECT_EQ(def.m_transparent, 0);
    EXPECT_TRUE(sheet.Enabled(kBkgndColour));
    sheet.Click(kRising);
    EXPECT_EQ(def.m_direction, DefLine::Rising);
    EXPECT_TRUE(sheet.Modified());
}

TEST_F(PgLineTest, ColoursComeFromTheColourDialogAndOnlyOnOk) {
    DefLine def;
    def.m_pen.lopnColor = RGB(1, 2, 3);
    PageSheet sheet(&def, RUNTIME_CLASS(PgLine));
    // An empty optional plays the user's Cancel. Neither the pen's colour nor the page's modified
    // state may change after it.
    zvr::user::SetColorDialogHook(
        [](const zvr::user::ColorDialogRecord&) { return std::optional<COLORREF>(); });
    sheet.Click(kLinePenColour);
    EXPECT_EQ(def.m_pen.lopnColor, RGB(1, 2, 3)) << "cancelled";
    EXPECT_FALSE(sheet.Modified());
    ASSERT_EQ(zvr::user::ColorDialogs().size(), 1u);
    // The dialog has to open on the pen's present colour, so that the user starts from what is
    // stored.
    EXPECT_EQ(zvr::user::ColorDialogs()[0].initial, RGB(1, 2, 3));

    zvr::user::SetColorDialogHook(
        [](const zvr::user::ColorDialogRecord&) { return std::optional(RGB(200, 0, 0)); });
    sheet.Click(kLinePenColour);
    EXPECT_EQ(def.m_pen.lopnColor, RGB(200, 0, 0));
    // A new line is solid and transparent, which disables the background button. The dash style
    // and the cleared check box are both needed before the button can be clicked.
    sheet.Choose(kLineStyle, PS_DASH);
    sheet.Click(kLineTransparent);
    sheet.Click(kBkgndColour);
    // The hook set for the pen is still in place and answers this dialog too, hence the same red.
    EXPECT_EQ(def.m_backColor, RGB(200, 0, 0));
    EXPECT_TRUE(sheet.Modified());
    sheet.Save("line");
}

TEST_F(PgLineTest, AWidthOutsideItsRangeIsRefusedWhenThePageIsLeft) {
    // 0 and 1000 are accepted, and 1001 is the first value past the top. The expected result is
    // derived from the text itself, so another width can be added to the list alone.
    for (const char* width : {"1001", "0", "1000"}) {
        DefLine def;
        PageSheet sheet(&def, RUNTIME_CLASS(PgLine));
        sheet.Type(kLineWidth, width);
        MessageBoxes().clear();
        const bool accepted = std::atoi(width) <= 1000;
        EXPECT_EQ(sheet.Leave(), accepted) << width;
        EXPECT_EQ(MessageBoxes().size(), accepted ? 0u : 1u) << width;
        if (accepted) {
            // A LOGPEN keeps its width in the x of a POINT, and y is not used.
            EXPECT_EQ(def.m_pen.lopnWidth.x, std::atoi(width));
        }
    }
}

// Stands outside the fixture because of the loading order: the fixture would load the full
// resources before the test body could put the partial template ahead of them.
TEST(PgLineTemplate, ATemplateLackingOneOfThePagesControlsLeavesTheDefinitionAlone) {
    std::string error;
    // The host's template without the background label: found first in the chain.
    HINSTANCE partial = ResourceLoadModuleText(R"(
DIALOG 16472 0 0 252 156
  STYLE 0x40000400
  CAPTION "Line"
  FONT 8 "MS Sans Serif"
  CONTROL 16474 "COMBOBOX" 0x50210003 0 52 7 96 80 ""
  CONTROL 16476 "EDIT" 0x50812080 0 52 27 40 14 ""
  CONTROL 16478 "msctls_updown32" 0x50000032 0 92 27 10 14 ""
  CONTROL 16480 "BUTTON" 0x5001000B 0 52 47 40 14 ""
  CONTROL 16482 "BUTTON" 0x50010003 0 15 81 80 10 "Transparent"
  CONTROL 16485 "BUTTON" 0x5001000B 0 147 79 40 14 ""
  CONTROL 16487 "BUTTON" 0x50030009 0 15 117 100 10 "Horizontal"
  CONTROL 16489 "BUTTON" 0x50010009 0 123 117 100 10 "Vertical"
  CONTROL 16492 "BUTTON" 0x50010009 0 15 133 100 10 "Falling"
  CONTROL 16494 "BUTTON" 0x50010009 0 123 133 100 10 "Rising"
END
)",
                                               "partial", "", &error);
    // Stops here if the text doesn't load, as the full template would then be used and the checks
    // below would say nothing about a lacking control.
    ASSERT_NE(partial, nullptr) << error;
    {
        SheetResources resources(kSheetResources);
        DefLine def;
        // Both values differ from what the user enters below, Vertical and a width of 99, so
        // either one being stored would show. Leave still succeeds: the user isn't held on a page
        // that can't store anything.
        def.m_direction = DefLine::Falling;
        def.m_pen.lopnWidth.x = 7;
        PageSheet sheet(&def, RUNTIME_CLASS(PgLine));
        ::SetWindowText(sheet.Item(kLineWidth), "99");
        // The Vertical button of the template above.
        sheet.Click(16489);
        EXPECT_TRUE(sheet.Leave());
        EXPECT_EQ(def.m_direction, DefLine::Falling);
        EXPECT_EQ(def.m_pen.lopnWidth.x, 7);
    }
    // Freed after the block has destroyed the sheet and the resources, so that the partial
    // template outlasts the page built from it.
    ResourceFreeModule(partial);
    // No fixture cleans up after this test, so it resets the shared state itself.
    zvr::user::ResetForTest();
}

} // namespace
