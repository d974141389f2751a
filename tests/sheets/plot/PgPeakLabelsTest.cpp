// The peak label page: its choices reach the chromatogram definition, what enables what by the project's
// options, the marker size's range on Apply, and which changes repaint the preview.
#include "tests/sheets/plot/support/PageDriver.h"

#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "sheets/pages/plot/PgPeakLabels.h"

#include <gtest/gtest.h>

using zvr::test::PageDriver;

namespace {

// Tests the peak label page by clicking, choosing and typing through a PageDriver, then comparing
// enabled states, repaint counts and the definition. Reading the repaint count starts it afresh,
// so each expectation covers only the actions since the previous reading. Edits are checked in the
// definition after Apply, which refuses a marker size out of range. The page also accepts a
// spectrum index definition and then works on the chromatogram definition inside it.
enum : int {
    kNames = 16068,
    kLibraryNames = 19092,
    kTimes = 17044,
    kTimeSource = 16085,
    kMassTimes = 16087,
    kArrows = 19124,
    kMarkerSize = 19123,
    kStartMarker = 19119,
};

} // namespace

TEST(PgPeakLabelsTest, ChoicesReachTheDefinitionAndRepaintButTypingOnlyMarksTheSheet) {
    DefChrom def;
    def.m_times = 0;
    def.m_labelPlacement = 0;
    PageDriver page(&def, RUNTIME_CLASS(PgPeakLabels));
    EXPECT_EQ(page.Selected(kStartMarker), DefChrom::Triangle);

    page.Click(kTimes);
    EXPECT_EQ(page.Paints(), 1);
    EXPECT_TRUE(page.Modified());
    page.Click(19111);
    page.Choose(kStartMarker, DefChrom::Cross);
    // Two actions since the last reading, the placement click and the marker choice, give one
    // repaint each.
    EXPECT_EQ(page.Paints(), 2);
    page.Type(kMarkerSize, "12");
    EXPECT_EQ(page.Paints(), 0) << "typing a size does not repaint";

    ASSERT_TRUE(page.Apply());
    EXPECT_EQ(def.m_times, 1);
    // The placement buttons have consecutive ids from 19107, so 19111 stores 19111 - 19107 = 4.
    EXPECT_EQ(def.m_labelPlacement, 4);
    EXPECT_EQ(def.m_startMarker, DefChrom::Cross);
    EXPECT_EQ(def.m_markerSize, 12);
    EXPECT_FALSE(page.Modified());
}

TEST(PgPeakLabelsTest, TheMarkerSizeRunsFromZeroToAThousand) {
    struct Case {
        const char* typed;
        bool applied;
    } cases[] = {{"0", true}, {"1000", true}, {"1001", false}, {"5000", false}};
    // Both ends belong to the range: 0 and 1000 are accepted, and 1001 is the first value refused.
    for (const Case& c : cases) {
        DefChrom def;
        PageDriver page(&def, RUNTIME_CLASS(PgPeakLabels));
        page.Type(kMarkerSize, c.typed);
        EXPECT_EQ(page.Apply(), c.applied) << c.typed;
        if (!c.applied) {
            EXPECT_EQ(page.FocusId(), kMarkerSize) << c.typed;
            // A refused size must not reach the definition, so the member still equals that of a
            // freshly built one.
            EXPECT_EQ(def.m_markerSize, DefChrom().m_markerSize) << c.typed;
        }
    }
}

TEST(PgPeakLabelsTest, NameAndTimeSourcesNeedTheirCheckAndTheProjectsOptions) {
    struct Case {
        std::initializer_list<int> options;
        bool libraryNames, massTimes;
    } cases[] = {{{}, false, false}, {{1}, true, false}, {{5}, true, true}, {{1, 5}, true, true}};
    for (const Case& c : cases) {
        DefChrom def;
        def.m_names = 1;
        def.m_times = 1;
        PageDriver page(&def, RUNTIME_CLASS(PgPeakLabels), 0, c.options);
        EXPECT_EQ(page.Enabled(kLibraryNames), c.libraryNames);
        EXPECT_EQ(page.Enabled(kMassTimes), c.massTimes);
        EXPECT_TRUE(page.Enabled(kTimeSource));
        // Both switches start at 1, so these clicks turn them off. The dependent controls must
        // then be disabled whatever the project's options are.
        page.Click(kNames);
        page.Click(kTimes);
        EXPECT_FALSE(page.Enabled(kLibraryNames)) << "names off";
        EXPECT_FALSE(page.Enabled(kTimeSource)) << "times off";
        EXPECT_FALSE(page.Enabled(kMassTimes)) << "times off";
    }
}

TEST(PgPeakLabelsTest, ArrowsAreOfferedOnlyForLabelsDrawnFromThePeaksEnds) {
    // Indexed by placement, so only the buttons 19110 and 19111 enable the arrows.
    const bool arrows[] = {false, false, false, true, true};
    DefChrom def;
    PageDriver page(&def, RUNTIME_CLASS(PgPeakLabels));
    for (int placement = 0; placement < 5; ++placement) {
        page.Click(19107 + placement);
        EXPECT_EQ(page.Enabled(kArrows), arrows[placement]) << placement;
    }
}

TEST(PgPeakLabelsTest, ASpectrumIndexSheetEditsTheChromatogramItHolds) {
    DefSpecIndex def;
    // Names start off in the inner definition, so one click must turn them on there.
    def.m_chromDef.m_names = 0;
    PageDriver page(&def, RUNTIME_CLASS(PgPeakLabels));
    page.Click(kNames);
    ASSERT_TRUE(page.Apply());
    EXPECT_EQ(def.m_chromDef.m_names, 1);
}
