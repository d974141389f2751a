// The purity, match, pattern and triple plot pages: the one-based purity choice, the z-plot controls and
// when they repaint, and what a view's sheet and the project's options leave out.
#include "tests/sheets/plot/support/PageDriver.h"

#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/framework/ui/Environment.h"
#include "sheets/pages/plot/PgPurity.h"

#include <gtest/gtest.h>

using zvr::test::PageDriver;

namespace {

// Tests the purity, match, triple and pattern pages for what they show, what they enable and which
// edits repaint before Apply. PageDriver's third argument separates a report's sheet, 0, from a
// view's, 1, and its fourth lists the project's options. Each reading of the repaint count covers
// only the actions since the one before. One test also changes the installation settings, which
// are shared state, and puts them back at its end.
enum : int { kZPlot = 16049, kZGrid = 16053, kZOffset = 16146, kLibrary = 19114 };

} // namespace

TEST(PgPurityTest, ThePurityChoiceIsStoredFromOne) {
    // The ids are not consecutive, the third button being 17031, so the position in this array
    // gives the choice. Position 2 clicks 17031 and stores 3.
    constexpr int kButtons[] = {17011, 17012, 17031, 17014};
    for (int chosen = 0; chosen < 4; ++chosen) {
        DefPurity def;
        def.m_passes = 1;
        PageDriver page(&def, RUNTIME_CLASS(PgPurity));
        EXPECT_TRUE(page.Checked(17011));
        page.Click(kButtons[chosen]);
        // This holds for position 0 too, where the button clicked is already the checked one.
        EXPECT_EQ(page.Paints(), 1);
        ASSERT_TRUE(page.Apply());
        EXPECT_EQ(def.m_passes, chosen + 1);
    }
}

// The threshold switch is a view's; the number of purity plots a report's.
TEST(PgPurityTest, AViewsSheetOffersNoChoiceOfPurityPlots) {
    for (int flag : {0, 1}) {
        DefPurity def;
        PageDriver page(&def, RUNTIME_CLASS(PgPurity), flag);
        for (int id : {17011, 17012, 17031, 17014})
            EXPECT_EQ(page.Visible(id), flag == 0) << id;
        EXPECT_TRUE(page.Visible(16144));
        // The threshold switch is enabled only on a view's sheet, the reverse of the buttons
        // above, which are visible only on a report's.
        EXPECT_EQ(page.Enabled(17062), flag == 1);
        if (flag == 1) {
            page.Click(17062);
            ASSERT_TRUE(page.Apply());
            EXPECT_EQ(def.m_showThreshold, 0);
        }
    }
}

TEST(PgPurityTest, OnTheMatchPageOnlyTheZPlotSwitchRepaintsAtOnce) {
    DefMatchPlot def;
    // The z-plot starts off, so its grid and offset begin disabled and the first click turns them
    // on.
    def.m_zOffsetOn = 0;
    PageDriver page(&def, RUNTIME_CLASS(PgMatchPlot), 0, {5});
    EXPECT_FALSE(page.Enabled(kZGrid));
    EXPECT_FALSE(page.Enabled(kZOffset));
    page.Click(kZPlot);
    EXPECT_EQ(page.Paints(), 1);
    EXPECT_TRUE(page.Enabled(kZGrid));
    EXPECT_TRUE(page.Enabled(kZOffset));
    // The offset box has to be enabled by the z-plot switch before anything is typed into it.
    page.Type(kZOffset, "30");
    page.Click(16203);
    EXPECT_EQ(page.Paints(), 0) << "an offset or a label switch waits for Apply";
    EXPECT_TRUE(page.Modified());
    ASSERT_TRUE(page.Apply());
    EXPECT_EQ(def.m_zOffsetOn, 1);
    EXPECT_EQ(def.m_zOffset, 30);
    EXPECT_EQ(def.m_labels, 0);
}

TEST(PgPurityTest, TheMatchPagesLibraryOptionNeedsTheProjects3DData) {
    for (bool with3D : {false, true}) {
        DefMatchPlot def;
        // Both branches name the type because a bare braced list cannot be an operand of the
        // conditional operator.
        PageDriver page(&def, RUNTIME_CLASS(PgMatchPlot), 0,
                        with3D ? std::initializer_list<int>{5} : std::initializer_list<int>{});
        EXPECT_EQ(page.Visible(19113), with3D);
    }
}

TEST(PgPurityTest, TheTriplePagesLibraryOptionRepaintsAndTheZPlotStillFollowsItsOwnSwitch) {
    // Has to come before the page is made, since the library switch is expected to be enabled as
    // soon as the page opens.
    Environment::SetInstallation("", "", TRUE); // the structure library is installed
    DefTriplePlot def;
    def.m_zOffsetOn = 0;
    PageDriver page(&def, RUNTIME_CLASS(PgTriplePlot), 0, {5});
    EXPECT_TRUE(page.Enabled(kLibrary));
    page.Click(kLibrary);
    EXPECT_EQ(page.Paints(), 1);
    // Clicking the library option must not enable the z-plot's controls, which still wait for
    // their own switch.
    EXPECT_FALSE(page.Enabled(kZGrid));
    page.Click(17034);
    EXPECT_EQ(page.Paints(), 1);
    ASSERT_TRUE(page.Apply());
    EXPECT_EQ(def.m_hitSwitches[1], 0);
    Environment::SetInstallation("", "", FALSE);
}

TEST(PgPurityTest, AViewsTripleSheetOffersNoZPlotAndOnlyTheFirstTwoOptions) {
    for (int flag : {0, 1}) {
        DefTriplePlot def;
        PageDriver page(&def, RUNTIME_CLASS(PgTriplePlot), flag);
        // The casts give the list a single element type; enum values mixed with plain ints would
        // not deduce one.
        for (int id : {(int)kZPlot, (int)kZOffset, 17033, 17035})
            EXPECT_EQ(page.Visible(id), flag == 0) << id;
        EXPECT_TRUE(page.Visible(16203));
        EXPECT_TRUE(page.Visible(16206));
    }
}

TEST(PgPurityTest, ThePatternPagesRSDChoiceFollowsItsSwitch) {
    DefPatternPlot def;
    def.m_showRSD = 0;
    PageDriver page(&def, RUNTIME_CLASS(PgPatternPlot));
    EXPECT_FALSE(page.Enabled(19140));
    // The choice 19140 is disabled until this switch is on, so the order of the two clicks
    // matters.
    page.Click(19099);
    EXPECT_TRUE(page.Enabled(19140));
    page.Click(19140);
    // Covers both clicks, as the count was not read between them.
    EXPECT_EQ(page.Paints(), 0);
    ASSERT_TRUE(page.Apply());
    EXPECT_EQ(def.m_showRSD, 1);
    EXPECT_EQ(def.m_rsdMode, 1);
}
