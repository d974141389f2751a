/*
 * Checks the triple plot, which shows a peak, its library hits and the difference between them:
 * how many are printed, what the hit switches change, where labels appear, and how the area is
 * divided into thirds. The fixture selects one result whose chromatogram is of type 3 and lists it
 * in the report generator. Most tests read only the texts drawn, but the label test records a
 * metafile because it needs their positions too. The layout test uses rectangles alone.
 */
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/plots/support/PlotTestSupport.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/plots/spectra/GrpTriplePlot.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <string>
#include <vector>

using namespace zvr::test;

namespace {

// The copy has no bounds check, so hitSwitches must not be longer than the definition's array. The
// legend field labelled "Peak" is what produces the line "Peak" plus the peak's name that the
// tests look for.
GrpTriplePlot* TripleGroup(const char* title, std::vector<int> hitSwitches = {1, 1, 1}) {
    auto* def = new DefTriplePlot("triple");
    def->m_title = title;
    def->m_size = CSize(7500, 6000);
    std::copy(hitSwitches.begin(), hitSwitches.end(), def->m_hitSwitches);
    def->m_legendFields.Add(new FieldDef(0, FieldDef::Text, 64, "peak", "name", "Peak"));
    auto* group = new GrpTriplePlot(def);
    group->Origin(CPoint(500, 0));
    return group;
}

// Counts whole texts only, so "Peak less hit" is not taken for a peak's legend line.
int Count(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

class TriplePlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenDemo(connection);
        // LookUp's argument 0 only fills the ":id = :id" clause, which is true and leaves the
        // choice to the chromatogram's type.
        pda = DbQuery::LookUp("SELECT min(r.id) FROM result r JOIN chromatogram c ON c.id = r.chrom_id "
                              "WHERE c.type = 3 AND :id = :id",
                              0);
        ASSERT_NE(pda, 0u);
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
        gen.m_dbClass = DbResult;
        gen.m_ids.Add(pda);
    }
    SqlConnection connection;
    TestProject project{1, 5};
    RgRepGen gen;
    UINT pda = 0;
};

} // namespace

TEST_F(TriplePlotTest, PrintsOnePlotPerIntegratedPeak) {
    Result result;
    ASSERT_TRUE(result.Fetch(pda));
    int peaks = 0;
    for (int i = 0; i < result.m_peaks.GetSize(); ++i)
        peaks += result.m_peaks.GetAt(i)->IsIntegrated() ? 1 : 0;
    RptMethod method("m");
    method.Groups(RptMethod::Body).Add(TripleGroup("Triple"));
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    EXPECT_EQ(CountInReport(gen, "Triple"), peaks);
}

TEST_F(TriplePlotTest, HitSwitchesChooseTheHitsShownAndTheirLegendLines) {
    // Three hits switched on still share one "Library hits" plot, so its title is expected once,
    // not three times. With all of them off, that plot and the difference both go.
    struct Case {
        std::vector<int> switches;
        int hitPlots;
    } cases[] = {{{1, 1, 1}, 1}, {{0, 0, 0}, 0}};
    for (const Case& c : cases) {
        std::unique_ptr<GrpTriplePlot> group(TripleGroup("Triple", c.switches));
        const auto texts = DrawTexts(*group, gen);
        ASSERT_NE(group->LoadedResult(), nullptr);
        EXPECT_EQ(Count(texts, "Library hits"), c.hitPlots);
        EXPECT_EQ(Count(texts, "Peak less hit"), c.hitPlots);
        const Peak* peak = group->LoadedResult()->m_peaks.GetAt(group->CurrentPeak());
        // The peak's own legend line appears once in either case, as the switches affect only the
        // hits.
        EXPECT_EQ(Count(texts, "Peak " + std::string(static_cast<LPCTSTR>(peak->m_name))), 1);
    }
}

TEST_F(TriplePlotTest, ADifferenceWithinTheNoiseGetsNoLabels) {
    // The demo peak's first hit is its own compound: peak less hit is flat but for noise, while
    // the peak and the hit keep their maxima's labels.
    std::unique_ptr<GrpTriplePlot> group(TripleGroup("Triple", {1, 0, 0}));
    group->SetAssist(&gen);
    CMetaFileDC dc;
    // With no file name the metafile is kept in memory. The description holds two strings, each
    // ended by a null, and the literal's own terminator supplies the final one.
    dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
    group->Draw(&dc, group->Def());
    HENHMETAFILE emf = dc.CloseEnhanced();
    const std::vector<PlacedText> texts = PlacedTexts(emf);
    // The test owns the handle that CloseEnhanced returned and frees it once the texts have been
    // extracted.
    DeleteEnhMetaFile(emf);
    const auto pane = std::find_if(texts.begin(), texts.end(),
                                   [](const PlacedText& t) { return t.text == "Peak less hit"; });
    // The loop below reads pane->top, so the title must have been found.
    ASSERT_NE(pane, texts.end());
    // The match covers the whole text: "254.1" is counted, but "0.25" and "-0.5" are not.
    const std::regex wavelength("[0-9]+[.][0-9]"); // a maximum's label; ticks have two decimals
    int above = 0, inPane = 0;
    for (const PlacedText& t : texts)
        if (std::regex_match(t.text, wavelength))
            ++(t.top > pane->top ? inPane : above);
    // At least two labels must be found above; this also shows that the pattern recognises labels,
    // without which the zero below would prove nothing.
    EXPECT_GT(above, 1);
    EXPECT_EQ(inPane, 0);
}

TEST(TriplePlotLayout, ThirdsFollowTheArrangement) {
    const CRect rect(0, 0, 900, 600);
    // Each third is 600 / 3 = 200 high or 900 / 3 = 300 wide. The plots run downwards for 0,
    // rightwards for 1, upwards for 2 and leftwards for 3, so 2 and 3 swap the first and third
    // places of 0 and 1.
    struct Case {
        int arrangement;
        CRect first, third;
    } cases[] = {
        {0, {0, 0, 900, 200}, {0, 400, 900, 600}},
        {1, {0, 0, 300, 600}, {600, 0, 900, 600}},
        {2, {0, 400, 900, 600}, {0, 0, 900, 200}},
        {3, {600, 0, 900, 600}, {0, 0, 300, 600}},
    };
    for (const Case& c : cases) {
        const auto rects = GrpTriplePlot::ThirdRects(rect, c.arrangement);
        EXPECT_EQ(rects[0], c.first) << c.arrangement;
        EXPECT_EQ(rects[2], c.third) << c.arrangement;
    }
    // A rectangle of negative height keeps the plots at no height.
    const auto flat = GrpTriplePlot::ThirdRects(CRect(0, 600, 900, 0), 0);
    // Height is bottom less top, here 0 - 600 = -600; a plain third of that would be -200 instead
    // of 0.
    EXPECT_EQ(flat[0].Height(), 0);
}
