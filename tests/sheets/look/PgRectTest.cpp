// The rectangle object page: the fill shown and stored as solid, hollow (transparent) or hatched with the
// hatch combo's style, the fill controls enabled by it, the outline's width range and colours.
#include "sheets/pages/look/PgRect.h"
#include "platform/datamodel/definitions/DefShape.h"
#include "platform/win32/user/UserHooks.h"
#include "support/PageSheet.h"

#include <gtest/gtest.h>

#include <optional>

using namespace zvr::test;
using zvr::user::MessageBoxes;

namespace {

constexpr int kRectStyle = 16500;
constexpr int kRectWidth = 16503;
constexpr int kRectTransparent = 16511;
constexpr int kRectSolid = 16515;
constexpr int kRectHatched = 16517;
constexpr int kRectHatch = 16519;
constexpr int kRectFillColour = 16513;

class PgRectTest : public testing::Test {
protected:
    PgRectTest() : resources(ZVR_TEST_DATA "/../../../host/zvr2-sheet-resources.txt") {}
    ~PgRectTest() override {
        zvr::user::SetColorDialogHook(nullptr);
        zvr::user::ResetForTest();
    }
    SheetResources resources;
};

// One brush style is spread over a check box and two buttons. Hollow ticks the box and disables
// the solid button, the hatch and the colour. The hatch combo needs the hatched style, while the
// colour serves solid and hatched fills alike.
TEST_F(PgRectTest, TheStoredFillIsShownAndEnablesItsControls) {
    struct Case {
        UINT style;
        bool transparent, solid, hatched;
        bool hatchEnabled, colourEnabled;
    };
    const Case cases[] = {
        {BS_SOLID, false, true, false, false, true},
        {BS_HOLLOW, true, true, false, false, false}, // the group keeps its first button checked
        {BS_HATCHED, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        DefRect def;
        // The cross hatch is given in all three cases, even where the style doesn't use it, so the
        // combo's state has to come from the style and not from a stored hatch.
        def.m_brush = LOGBRUSH{c.style, RGB(0, 0, 255), HS_CROSS};
        PageSheet sheet(&def, RUNTIME_CLASS(PgRect));
        EXPECT_EQ(sheet.Checked(kRectTransparent), c.transparent) << c.style;
        EXPECT_EQ(sheet.Checked(kRectHatched), c.hatched) << c.style;
        EXPECT_EQ(sheet.Enabled(kRectHatch), c.hatchEnabled) << c.style;
        EXPECT_EQ(sheet.Enabled(kRectFillColour), c.colourEnabled) << c.style;
        EXPECT_EQ(sheet.Enabled(kRectSolid), !c.transparent) << c.style;
    }
}

TEST_F(PgRectTest, TheUsersFillIsStoredAsItsBrushStyleAndHatch) {
    DefRect def;
    def.m_brush = LOGBRUSH{BS_SOLID, RGB(0, 0, 255), 0};
    PageSheet sheet(&def, RUNTIME_CLASS(PgRect));
    sheet.Click(kRectHatched);
    EXPECT_TRUE(sheet.Enabled(kRectHatch));
    // The combo's position is stored as the hatch value, so its entries must stay in the order of
    // the HS_ constants: HS_DIAGCROSS is 5 and picks the sixth entry.
    sheet.Choose(kRectHatch, HS_DIAGCROSS);
    EXPECT_EQ(def.m_brush.lbStyle, UINT(BS_HATCHED));
    EXPECT_EQ(def.m_brush.lbHatch, ULONG_PTR(HS_DIAGCROSS));
    sheet.Save("rectangle-hatched");

    // Ticking the box overrides the hatched choice: the style turns hollow at once and the four
    // fill controls are disabled together.
    sheet.Click(kRectTransparent);
    EXPECT_EQ(def.m_brush.lbStyle, UINT(BS_HOLLOW));
    for (int id : {kRectSolid, kRectHatched, kRectHatch, kRectFillColour})
        EXPECT_FALSE(sheet.Enabled(id)) << id;
    // The second click clears the box again. It has to come before the click on Solid, whose
    // button is disabled while the fill is transparent.
    sheet.Click(kRectTransparent);
    sheet.Click(kRectSolid);
    EXPECT_EQ(def.m_brush.lbStyle, UINT(BS_SOLID));
    EXPECT_FALSE(sheet.Enabled(kRectHatch));
}

TEST_F(PgRectTest, TheOutlinesStyleWidthAndFillColour) {
    DefRect def;
    // A solid fill keeps the colour button enabled, which the click on it below needs.
    def.m_brush.lbStyle = BS_SOLID;
    PageSheet sheet(&def, RUNTIME_CLASS(PgRect));
    sheet.Choose(kRectStyle, PS_DOT);
    // A width in range is stored while typing, without leaving the page. That gives the later 1001
    // a known value, 25, to leave in place.
    sheet.Type(kRectWidth, "25");
    EXPECT_EQ(def.m_pen.lopnStyle, UINT(PS_DOT));
    EXPECT_EQ(def.m_pen.lopnWidth.x, 25);
    zvr::user::SetColorDialogHook(
        [](const zvr::user::ColorDialogRecord&) { return std::optional(RGB(0, 160, 0)); });
    sheet.Click(kRectFillColour);
    EXPECT_EQ(def.m_brush.lbColor, RGB(0, 160, 0));
    sheet.Type(kRectWidth, "1001");
    EXPECT_EQ(def.m_pen.lopnWidth.x, 25) << "a width out of range is not taken while typing";
    // Emptied after the typing, so the one message counted belongs to the refused Leave.
    MessageBoxes().clear();
    EXPECT_FALSE(sheet.Leave());
    EXPECT_EQ(MessageBoxes().size(), 1u);
}

} // namespace
