// The bars page: one point shown at a time with its name on its button, values kept per point when
// switching, the fill stored as solid, hollow or hatched, the dissolution plot's pen and fill only on its
// limit point, the size only for the plots whose points have one and the plate, and the point shown kept with
// the definition.
#include "sheets/pages/look/PgBars.h"
#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"
#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "platform/win32/user/UserHooks.h"
#include "support/PageSheet.h"

#include <gtest/gtest.h>

#include <memory>

#include <optional>

using namespace zvr::test;

namespace {

constexpr int kStyle = 16991;
constexpr int kWidth = 16992;
constexpr int kPenColour = 16993;
constexpr int kTransparent = 16995;
constexpr int kFillColour = 16996;
constexpr int kSolid = 16997;
constexpr int kHatched = 16998;
constexpr int kHatch = 16999;
constexpr int kSize = 16988;
constexpr int kPoints[] = {17111, 17112, 17113, 17114, 17115, 17116, 17117, 17223};

class PgBarsTest : public testing::Test {
protected:
    PgBarsTest() : resources(ZVR_TEST_DATA "/../../../host/zvr2-sheet-resources.txt") {}
    ~PgBarsTest() override {
        zvr::user::SetColorDialogHook(nullptr);
        zvr::user::ResetForTest();
    }
    SheetResources resources;
};

TEST_F(PgBarsTest, EachPointOfTheDefinitionHasANamedButtonAndKeepsItsOwnValues) {
    DefPatternPlot def;
    PageSheet sheet(&def, RUNTIME_CLASS(PgBars));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(sheet.Visible(kPoints[i]), i < 3) << i;
    EXPECT_EQ(sheet.Text(kPoints[1]), "List A");
    EXPECT_TRUE(sheet.Checked(kPoints[0]));

    sheet.Type(kWidth, "12");
    sheet.Type(kSize, "55");
    sheet.Click(kPoints[2]);
    EXPECT_EQ(def.m_stylePens[0].lopnWidth.x, 12) << "the shown values went to the point that was current";
    EXPECT_EQ(def.m_styleSizes[0], 55);
    EXPECT_EQ(sheet.Text(kSize), std::to_string(def.m_styleSizes[2]));
    sheet.Type(kWidth, "3");
    EXPECT_EQ(def.m_stylePens[2].lopnWidth.x, 3);
    EXPECT_EQ(def.m_stylePens[0].lopnWidth.x, 12);
}

// The point shown is the definition's; one it does not name (a damaged or foreign number) shows the first.
TEST_F(PgBarsTest, ThePageOpensOnTheDefinitionsPoint) {
    struct Case {
        int stored, shown;
    } cases[] = {{2, 2}, {7, 0}, {-3, 0}};
    for (const Case& c : cases) {
        DefPatternPlot def;
        def.m_stylePens[c.shown].lopnWidth.x = 21;
        def.m_curPoint = c.stored;
        {
            PageSheet sheet(&def, RUNTIME_CLASS(PgBars));
            EXPECT_TRUE(sheet.Checked(kPoints[c.shown])) << c.stored;
            EXPECT_EQ(sheet.Text(kWidth), "21") << c.stored;
            sheet.Click(kPoints[1]);
        }
        EXPECT_EQ(def.m_curPoint, 1) << "the point chosen stays with the definition";
    }
}

TEST_F(PgBarsTest, TheFillIsStoredAsSolidHollowOrHatchedWithItsControlsEnabledByIt) {
    DefSSSumPlot def;
    // A summary plot's first page lets go only once a field is chosen.
    def.m_field = std::make_unique<FieldDef>(1, FieldDef::Double, 0, "peak", "area", "Area");
    PageSheet sheet(&def, RUNTIME_CLASS(PgBars));
    EXPECT_FALSE(sheet.Enabled(kHatch)) << "solid";
    sheet.Click(kHatched);
    EXPECT_TRUE(sheet.Enabled(kHatch));
    sheet.Choose(kHatch, HS_BDIAGONAL);
    EXPECT_EQ(def.m_barBrush.lbStyle, UINT(BS_HATCHED));
    EXPECT_EQ(def.m_barBrush.lbHatch, ULONG_PTR(HS_BDIAGONAL));
    sheet.Click(kTransparent);
    EXPECT_EQ(def.m_barBrush.lbStyle, UINT(BS_HOLLOW));
    for (int id : {kSolid, kHatched, kHatch, kFillColour})
        EXPECT_FALSE(sheet.Enabled(id)) << id;
    zvr::user::SetColorDialogHook(
        [](const zvr::user::ColorDialogRecord&) { return std::optional(RGB(9, 99, 199)); });
    sheet.Click(kPenColour);
    EXPECT_EQ(def.m_barPen.lopnColor, RGB(9, 99, 199));
    sheet.Save("bars");
}

TEST_F(PgBarsTest, TheDissolutionPlotEditsPenAndFillColourOnlyOnItsSpecificationPoint) {
    DefDissolutionPlot def;
    PageSheet sheet(&def, RUNTIME_CLASS(PgBars));
    sheet.Click(kPoints[1]);
    for (int id : {kStyle, kWidth, kPenColour, kFillColour})
        EXPECT_FALSE(sheet.Enabled(id)) << id;
    sheet.Click(kPoints[2]);
    for (int id : {kStyle, kWidth, kPenColour, kFillColour})
        EXPECT_TRUE(sheet.Enabled(id)) << id;
}

TEST_F(PgBarsTest, OnlyPlotsWhosePointsHaveASizeAndThePlateShowIt) {
    DefSSRSDPlot rsd;
    PageSheet bars(&rsd, RUNTIME_CLASS(PgBars));
    EXPECT_FALSE(bars.Visible(kSize));
    DefPlate plate;
    EXPECT_TRUE(PageSheet(&plate, RUNTIME_CLASS(PgBars)).Visible(kSize));
    DefSSOverallRSD overall;
    PageSheet markers(&overall, RUNTIME_CLASS(PgBars));
    EXPECT_TRUE(markers.Visible(kSize));
    markers.Type(kSize, "10001");
    EXPECT_FALSE(markers.Leave()) << "sizes run to 10000";
}

} // namespace
