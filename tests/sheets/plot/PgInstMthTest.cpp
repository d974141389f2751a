// The listing, information and dissolution plot pages: options the project does not offer are hidden and
// switched off as soon as the page is shown, the information page's kinds, and the dissolution plot's
// values read on OK.
#include "tests/sheets/plot/support/PageDriver.h"

#include "platform/datamodel/definitions/DefInfo.h"
#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"
#include "platform/datamodel/definitions/tables/DefVial.h"
#include "sheets/pages/plot/PgInstMth.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using zvr::test::PageDriver;

// Checks three kinds of page on definitions made in the test: method listings, information and the
// dissolution plot. The listing test opens each page twice on one definition, first to see that
// showing it alone switches off what is hidden, then to see that an Apply keeps it so. The other
// two tests separate what a click writes at once from what waits for Apply or OK. The table of
// cases supplies a factory, the project's option numbers and a reader for the members concerned,
// so a single loop covers all the definition classes.
TEST(PgInstMthTest, OptionsTheProjectLacksAreHiddenAndSwitchedOffOnceShown) {
    struct Case {
        std::function<DrawDef*()> make;
        CRuntimeClass* page;
        std::initializer_list<int> options;
        std::vector<int> hidden;
        std::function<std::vector<int>(DrawDef*)> members;
        int click = 16209; // a check the page always shows
    };
    auto proc = [](DrawDef* d) {
        auto* p = static_cast<DefProcMth*>(d);
        return std::vector<int>{p->m_suitLimits, p->m_patMatch};
    };
    auto set = [](DrawDef* d) {
        auto* p = static_cast<DefSampleSetMth*>(d);
        return std::vector<int>{p->m_moments, p->m_mws, p->m_kalphas, p->m_dissolution};
    };
    auto vial = [](DrawDef* d) {
        auto* p = static_cast<DefVial*>(d);
        return std::vector<int>{p->m_sections[2], p->m_sections[3], p->m_sections[4]};
    };
    auto methodSet = [](DrawDef* d) { return std::vector<int>{static_cast<DefMthSet*>(d)->m_gpcSets}; };
    // Rows of one class differ in their options, which shows what each option brings. For
    // PgProcMth, option 2 reveals 16214 and adding 13 reveals 19173. For PgSampleSetMth, 3 or 4 is
    // enough for the first three controls, while 19130 appears in the row that has 12. Rows that
    // leave out the last value click 16209; the vial page uses 16774.
    Case cases[] = {
        {[] { return new DefProcMth; }, RUNTIME_CLASS(PgProcMth), {}, {16214, 19173}, proc},
        {[] { return new DefProcMth; }, RUNTIME_CLASS(PgProcMth), {2}, {19173}, proc},
        {[] { return new DefProcMth; }, RUNTIME_CLASS(PgProcMth), {2, 13}, {}, proc},
        {[] { return new DefSampleSetMth; },
         RUNTIME_CLASS(PgSampleSetMth),
         {},
         {16776, 16770, 16772, 19130},
         set},
        {[] { return new DefSampleSetMth; }, RUNTIME_CLASS(PgSampleSetMth), {3}, {19130}, set},
        {[] { return new DefSampleSetMth; }, RUNTIME_CLASS(PgSampleSetMth), {4, 12}, {}, set},
        {[] { return new DefVial; }, RUNTIME_CLASS(PgVial), {}, {16778, 16770, 16772}, vial, 16774},
        {[] { return new DefVial; }, RUNTIME_CLASS(PgVial), {4}, {}, vial, 16774},
        {[] { return new DefMthSet; }, RUNTIME_CLASS(PgMthSet), {3}, {16762}, methodSet},
    };
    for (const Case& c : cases) {
        std::unique_ptr<DrawDef> def(c.make());
        const char* name = c.page->m_lpszClassName;
        // Taken before any page is opened, as the baseline for rows in which nothing is hidden.
        const std::vector<int> before = c.members(def.get());
        // Counts the zeros among the members, so it shows a switch-off only for members that start
        // nonzero. Rows with an empty hidden list expect a count of 0 and so confirm that starting
        // state for their class.
        auto switchedOff = [&] {
            int off = 0;
            for (int member : c.members(def.get()))
                off += member == 0;
            return off;
        };
        {
            // The block closes the page with no Apply, so whatever changed in the definition was
            // done by showing the page.
            PageDriver page(def.get(), c.page, 0, c.options);
            for (int id : c.hidden)
                EXPECT_FALSE(page.Visible(id)) << name << " " << id;
        }
        // Closed without applying: no value stays behind a control the user could not see.
        EXPECT_EQ(switchedOff(), (int)c.hidden.size())
            << name << ": what is hidden is switched off, the rest kept";
        // The count alone would miss one nonzero value replaced by another, so the members are
        // compared one by one here.
        if (c.hidden.empty()) {
            EXPECT_EQ(c.members(def.get()), before) << name;
        }
        // Opens the page again on the definition already altered. The click gives Apply a change
        // to store, and the hidden members must still be 0 afterwards.
        PageDriver page(def.get(), c.page, 0, c.options);
        page.Click(c.click);
        EXPECT_TRUE(page.Modified()) << name;
        ASSERT_TRUE(page.Apply()) << name;
        EXPECT_EQ(switchedOff(), (int)c.hidden.size()) << name;
    }
}

TEST(PgInstMthTest, EveryKindOfInformationBringsItsNameAndTheLastTwoLayThemselvesOut) {
    DefInfo def;
    def.m_label = "Printed";
    PageDriver page(&def, RUNTIME_CLASS(PgInfo));
    EXPECT_TRUE(page.Enabled(16664));
    struct Case {
        int button;
        const char* label;
        bool layout;
    } cases[] = {{16680, "User name", true},
                 {19096, "Project information", false},
                 {19097, "Custom fields", false},
                 {16676, "Date", true}};
    // The rows run from a kind with layout controls through two without and back to one with them,
    // so the controls are seen being disabled and enabled again.
    for (const Case& c : cases) {
        page.Click(c.button);
        EXPECT_EQ(page.Text(16668), c.label);
        // The label goes into the definition on the click, before any Apply, and replaces the
        // earlier one, beginning with "Printed".
        EXPECT_EQ(std::string(def.m_label), c.label);
        EXPECT_EQ(page.Enabled(16664), c.layout) << c.label;
        EXPECT_EQ(page.Enabled(16698), c.layout) << c.label;
    }
    // Text typed after choosing a kind takes the place of the label which that kind brought.
    page.Type(16668, "Run on");
    page.Click(16696);
    ASSERT_TRUE(page.Apply());
    EXPECT_EQ(std::string(def.m_label), "Run on");
    EXPECT_EQ(def.m_align, 1);
}

TEST(PgInstMthTest, TheDissolutionPlotReadsItsValuesOnOKAndItsYAxisChangesTheData) {
    DefDissolutionPlot def;
    // Set to 1 so that clicking 19133, which selects mode 0, is a real change.
    def.m_yMode = 1;
    PageDriver page(&def, RUNTIME_CLASS(PgDissPlot));
    page.Click(19133);
    EXPECT_EQ(def.m_changed, 1);
    page.Click(19136);
    EXPECT_EQ(def.m_finalPoint, 0) << "not before OK";
    // OnOK is called on the page object directly, without going through the driver's Apply.
    page.Page()->OnOK();
    EXPECT_EQ(def.m_yMode, 0);
    EXPECT_EQ(def.m_finalPoint, 1);
}
