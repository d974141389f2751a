// The spectra plot and spectra table pages: the derivative-and-smoothing rule as a user meets it and the
// report drawing what was chosen, the table's range check and spline baseline checks, the title and its
// alignment of both spectrum tables, and what the project's options show, hide and name.
#include "tests/report/plots/support/PlotTestSupport.h"
#include "tests/report/support/ReportTestSupport.h"
#include "tests/sheets/plot/support/DemoReport.h"
#include "tests/sheets/plot/support/PageDriver.h"

#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/definitions/tables/DefExtractTable.h"
#include "platform/datamodel/definitions/tables/DefSpectraTable.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/win32/user/UserHooks.h"
#include "report/plots/spectra/GrpSpectraPlot.h"
#include "sheets/pages/plot/PgChromExtractPlot.h"
#include "sheets/pages/plot/PgSpectraPlot.h"

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include <vector>

using zvr::test::PageDriver;

namespace {

// Control ids handed to PageDriver. Both pages use the same ids for smoothing, derivative and
// threshold, so one list serves the plot and the table.
enum : int {
    kSpectraSmoothing = 16968,
    kSpectraDerivative = 16967,
    kFrom = 17081,
    kTo = 17083,
    kThreshold = 16962
};
// Combo indexes of the smoothings offered.
enum : int { kNoSmoothing = 0, kFivePoints = 1, kSevenPoints = 2 };

// One choice of a case: item `index` of the combo box `combo`, replayed through
// PageDriver::Choose.
struct Step {
    int combo, index;
};

} // namespace

// The steps of a case are replayed in order, because the outcome depends on who set the smoothing.
// Derivative 1 and then 0 ends at 0.0, but 7 points chosen first, then derivative 2 and 0, ends at
// 7.0.
TEST(PgSpectraPlotTest, ADerivativeBringsSmoothingWhichGoesAgainOnlyIfThePageBroughtIt) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        double smoothing;
        int derivative, beeps;
    } cases[] = {
        {"a derivative turns smoothing on", {{kSpectraDerivative, 1}}, 5.0, 1, 0},
        {"and no derivative turns it off", {{kSpectraDerivative, 1}, {kSpectraDerivative, 0}}, 0.0, 0, 0},
        {"smoothing the user chose survives",
         {{kSpectraSmoothing, kSevenPoints}, {kSpectraDerivative, 2}, {kSpectraDerivative, 0}},
         7.0,
         0,
         0},
        {"chosen under a derivative it survives too",
         {{kSpectraDerivative, 1}, {kSpectraSmoothing, kSevenPoints}, {kSpectraDerivative, 0}},
         7.0,
         0,
         0},
        {"no smoothing under a derivative is refused",
         {{kSpectraDerivative, 1}, {kSpectraSmoothing, kNoSmoothing}},
         5.0,
         1,
         1},
    };
    // The spectra table and the spectra plot follow the same rule.
    for (const Case& c : cases)
        for (bool plot : {false, true}) {
            // Both definitions exist in each pass, but the page gets just the one that `plot`
            // selects, and the checks below must read that same one.
            DefSpectraTable table;
            DefSpectraPlot spectra;
            DrawDef* def = plot ? static_cast<DrawDef*>(&spectra) : &table;
            // Declared after the definitions, so the sheet closes while the definition it points
            // at still exists.
            PageDriver page(def, plot ? RUNTIME_CLASS(PgSpectraPlot) : RUNTIME_CLASS(PgSpectraTable));
            for (const Step& step : c.steps)
                page.Choose(step.combo, step.index);
            const std::string what = std::string(c.what) + (plot ? " (plot)" : " (table)");
            EXPECT_DOUBLE_EQ(plot ? spectra.m_smoothing : table.m_smoothing, c.smoothing) << what;
            EXPECT_EQ(plot ? spectra.m_derivative : table.m_derivative, c.derivative) << what;
            // Anything but 0.0 and 5.0 is expected to read "7 points", so a case with another
            // smoothing needs a branch of its own here.
            EXPECT_EQ(page.Text(kSpectraSmoothing), c.smoothing == 0.0   ? "None"
                                                    : c.smoothing == 5.0 ? "5 points"
                                                                         : "7 points")
                << what;
            EXPECT_EQ((int)zvr::user::Beeps().size(), c.beeps) << what;
            // This holds even for the case that ends at smoothing 0.0 and derivative 0: going back
            // to the old values does not clear the mark.
            EXPECT_EQ(def->m_changed, 1) << what;
            // The beeps are recorded outside the page, so they are emptied before the next case
            // counts its own.
            zvr::user::Beeps().clear();
        }
}

// The plot's processing: the baseline and the mass cut-off change the data; a view's sheet offers none.
TEST(PgSpectraPlotTest, ThePlotsProcessingChangesItsDataAndIsAReportsChoice) {
    DefSpectraPlot def;
    {
        // The page has its own block so that its sheet is closed before a second one opens on the
        // same definition. Option 5 is set because the table page, too, shows the threshold box
        // only with it.
        PageDriver page(&def, RUNTIME_CLASS(PgSpectraPlot), 0, {5});
        EXPECT_FALSE(page.Enabled(16966)) << "the minima switch is offered only where the spline is hidden";
        page.Click(16964);
        EXPECT_EQ(def.m_splineBase, 1);
        EXPECT_EQ(def.m_changed, 1);
        // Reset by hand, so that the mark checked after typing cannot be the one left by the
        // click.
        def.m_changed = 0;
        page.Type(kThreshold, "12.5");
        EXPECT_EQ(def.m_changed, 1);
        // The click was stored at once; the typed threshold is read back only after Apply.
        ASSERT_TRUE(page.Apply());
        EXPECT_DOUBLE_EQ(def.m_msThreshold, 12.5);
    }
    // Flag 1 makes this a view's sheet. Option 5 stays set, so the threshold box is hidden because
    // of the flag and not because the project lacks mass spectra.
    PageDriver view(&def, RUNTIME_CLASS(PgSpectraPlot), 1, {5});
    for (int id : std::initializer_list<int>{16964, 16966, kThreshold, kSpectraSmoothing, kSpectraDerivative})
        EXPECT_FALSE(view.Visible(id)) << id;
}

// The lowest point of a report's first spectrum.
double LowestOfFirstSpectrum(GrpSpectraPlot& group, RgRepGen& gen) {
    // Drawing makes the group fetch its spectra, so GetSpectrum(0) is read only afterwards.
    zvr::test::DrawTexts(group, gen);
    const Itr2D* curve = group.GetSpectrum(0)->Data();
    // The search starts from point 0, so the curve must hold at least one point.
    double lowest = curve->YAt(0);
    for (int i = 1; i < curve->Count(); ++i)
        lowest = std::min(lowest, curve->YAt(i));
    return lowest;
}

// One definition, group and generator serve both drawings, so only the page's choice can make the
// second differ from the first.
TEST(PgSpectraPlotTest, TheNextReportDrawsTheDerivativeNewlyChosen) {
    zvr::test::DemoReport report({1});
    RgRepGen& gen = report.gen;
    gen.m_dbClass = DbLibrary;
    gen.m_ids.Add(1); // the demo's UV library
    // The pointer is kept beside the group, so the page below edits the very definition that the
    // group draws.
    auto* def = new DefSpectraPlot("spectra");
    def->m_size = CSize(7500, 3000);
    GrpSpectraPlot group(def);
    EXPECT_GE(LowestOfFirstSpectrum(group, gen), 0.0) << "absorbances";
    {
        // PageDriver makes its own project the current connection and restores the former one when
        // it is destroyed. The block must therefore end before the group draws again from the demo
        // database.
        PageDriver page(def, RUNTIME_CLASS(PgSpectraPlot));
        page.Choose(kSpectraDerivative, 1);
        ASSERT_TRUE(page.Apply());
    }
    // The mark is how the page tells the group: Apply leaves it at 1, and the next drawing fetches
    // the spectra again and sets it back to 0.
    EXPECT_EQ(def->m_changed, 1);
    EXPECT_LT(LowestOfFirstSpectrum(group, gen), 0.0) << "a first derivative falls past each maximum";
    EXPECT_EQ(def->m_changed, 0) << "the group fetched again";
    EXPECT_EQ(group.GetSpectrum(0)->m_smoothing, 5) << "smoothed as the page switched it on";
}

// Equal ends such as 400 to 400 pass, and so does a range without a start. Only 400 to 200 holds
// the user on the page, with one message and the focus on the upper end.
TEST(PgSpectraPlotTest, ATableRangeMayBeEmptyOrOpenButNotReversed) {
    struct Case {
        const char *from, *to;
        bool leaves;
    } cases[] = {{"400", "400", true}, {"200", "400", true}, {"", "100", true}, {"400", "200", false}};
    for (const Case& c : cases) {
        DefSpectraTable def;
        PageDriver page(&def, RUNTIME_CLASS(PgSpectraTable));
        page.Type(kFrom, c.from);
        page.Type(kTo, c.to);
        // Typing sets the mark before the range is checked, so the reversed range has it as well.
        EXPECT_EQ(def.m_changed, 1) << "a range changes the data";
        // Emptied just before leaving, so the single box counted below comes from this refusal.
        zvr::user::MessageBoxes().clear();
        EXPECT_EQ(page.Leave(), c.leaves) << c.from << " to " << c.to;
        if (!c.leaves) {
            ASSERT_EQ(zvr::user::MessageBoxes().size(), 1u);
            EXPECT_EQ(page.FocusId(), kTo);
        }
    }
}

// The table's spline checks show what it stores and change its data; a view's sheet offers neither.
TEST(PgSpectraPlotTest, TheTablesSplineChecksAreStoredChangeTheDataAndAreAReportsChoice) {
    enum : int { kSplineBase = 16964, kSplineMinima = 16966 };
    struct Case {
        const char* what;
        int flag;
        BOOL base, minima; // as stored
        bool offered;      // both shown, the baseline clicked
        BOOL baseAfter;
    } cases[] = {
        {"a click takes a stored baseline off", 0, TRUE, FALSE, true, FALSE},
        {"a click puts it on, the minima kept", 0, FALSE, TRUE, true, TRUE},
        {"a view's sheet hides both and keeps them", 1, TRUE, TRUE, false, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DefSpectraTable def;
        // Set before the sheet opens, so that the check boxes are filled from these values and a
        // mark of 1 can come only from the click.
        def.m_splineBase = c.base;
        def.m_splineMinima = c.minima;
        def.m_changed = 0;
        PageDriver page(&def, RUNTIME_CLASS(PgSpectraTable), c.flag);
        EXPECT_EQ(page.Visible(kSplineBase), c.offered);
        EXPECT_EQ(page.Visible(kSplineMinima), c.offered);
        // Of enabled and visible at most one may hold. Where the switch is shown it must be
        // greyed; where it is hidden its enabled state does not matter.
        EXPECT_FALSE(page.Enabled(kSplineMinima) && page.Visible(kSplineMinima))
            << "the minima switch is enabled only where both are hidden";
        // In the view's sheet nothing is clicked, so that case shows that Apply alone leaves both
        // stored values as they were.
        if (c.offered) {
            EXPECT_EQ(page.Checked(kSplineBase), c.base == TRUE);
            EXPECT_EQ(page.Checked(kSplineMinima), c.minima == TRUE);
            page.Click(kSplineBase);
            EXPECT_EQ(def.m_splineBase, c.baseAfter) << "stored at once";
            EXPECT_EQ(def.m_changed, 1) << "a baseline changes the data";
            EXPECT_TRUE(page.Modified());
        }
        ASSERT_TRUE(page.Apply());
        EXPECT_EQ(def.m_splineBase, c.baseAfter);
        // The minima box is greyed or hidden in these cases, yet committing the page must not lose
        // its stored value.
        EXPECT_EQ(def.m_splineMinima, c.minima);
    }
}

// Title and alignment are layout, so unlike a range or a baseline they must not cause the spectra
// to be fetched again.
TEST(PgSpectraPlotTest, BothSpectrumTablesEditTheirTitleAndItsAlignmentWithoutChangingTheData) {
    enum : int { kTitle = 16149, kLeft = 16911, kCentre = 16912, kRight = 16913 };
    struct Case {
        CRuntimeClass* page;
        int button;
        UINT align;
    } cases[] = {{RUNTIME_CLASS(PgSpectraTable), kRight, DT_RIGHT},
                 {RUNTIME_CLASS(PgSpectraTable), kLeft, DT_LEFT},
                 {RUNTIME_CLASS(PgExtractTable), kLeft, DT_LEFT},
                 {RUNTIME_CLASS(PgExtractTable), kRight, DT_RIGHT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page->m_lpszClassName);
        // The definition's class has to match the page's; holding it as a DefTable lets both kinds
        // run through the same checks.
        std::unique_ptr<DefTable> def(c.page == RUNTIME_CLASS(PgSpectraTable)
                                          ? static_cast<DefTable*>(new DefSpectraTable)
                                          : new DefExtractTable);
        def->m_title = "Spectra";
        def->m_changed = 0;
        PageDriver page(def.get(), c.page);
        EXPECT_EQ(page.Text(kTitle), "Spectra");
        // No case clicks the centre button, so every click below really changes the alignment.
        EXPECT_TRUE(page.Checked(kCentre)) << "as a new table centres it";
        page.Type(kTitle, "Extracted spectra");
        page.Click(c.button);
        EXPECT_TRUE(page.Modified());
        ASSERT_TRUE(page.Apply());
        EXPECT_EQ(def->m_title, "Extracted spectra");
        // A click swaps the alignment bits and keeps the word break. As DT_LEFT is 0, the left
        // cases expect DT_WORDBREAK alone.
        EXPECT_EQ(def->m_titleFormat, c.align | DT_WORDBREAK) << "the other format bits stay";
        EXPECT_EQ(def->m_changed, 0) << "the spectra stay as they were fetched";
    }
}

// Option 5 brings in mass and the threshold box, and options 1 and 5 together name both
// quantities. Without either the axis is still called a wavelength.
TEST(PgSpectraPlotTest, TheProjectsSpectraNameTheAxisAndOfferTheMassThreshold) {
    struct Case {
        std::initializer_list<int> options;
        const char* axis;
        bool threshold;
    } cases[] = {{{}, "Wavelength (nm)", false},
                 {{1}, "Wavelength (nm)", false},
                 {{5}, "Mass (m/z)", true},
                 {{1, 5}, "Wavelength (nm) or mass (m/z)", true}};
    for (const Case& c : cases) {
        DefSpectraTable def;
        PageDriver page(&def, RUNTIME_CLASS(PgSpectraTable), 0, c.options);
        // Both captions must follow the project, not just one of them.
        EXPECT_EQ(page.Text(17092), c.axis);
        EXPECT_EQ(page.Text(17093), c.axis);
        EXPECT_EQ(page.Visible(kThreshold), c.threshold) << c.axis;
    }
}

TEST(PgSpectraPlotTest, LabelSettingsFollowTheLabelSwitchAndMassOnesTheProject) {
    for (bool mass : {false, true}) {
        DefSpectraPlot def;
        // Switched on before the page opens, so that the one click on the label switch below turns
        // it off.
        def.m_labels = 1;
        PageDriver page(&def, RUNTIME_CLASS(PgSpectraPlot), 0,
                        mass ? std::initializer_list<int>{5} : std::initializer_list<int>{});
        EXPECT_EQ(page.Visible(16952), mass);
        EXPECT_EQ(page.Visible(19112), mass);
        EXPECT_TRUE(page.Enabled(16969));

        page.Click(16971);
        EXPECT_EQ(def.m_uvLabelPlacement, 2) << "stored at once";
        // Paints() also sets the count back to zero, so the next check sees only what the typing
        // caused.
        EXPECT_EQ(page.Paints(), 1);
        page.Type(16958, "40");
        EXPECT_EQ(page.Paints(), 0) << "typing a threshold does not repaint";
        page.Click(16955);
        EXPECT_EQ(def.m_labels, 0);
        EXPECT_FALSE(page.Enabled(16969));
        EXPECT_FALSE(page.Enabled(16958));
        // Expected without mass spectra too, where this control is hidden as well as disabled.
        EXPECT_FALSE(page.Enabled(16952));
        ASSERT_TRUE(page.Apply());
        // The 40 was typed before the labels were switched off; Apply still stores it although its
        // box is disabled by then.
        EXPECT_DOUBLE_EQ(def.m_uvLabelParam, 40.0);
    }
}
