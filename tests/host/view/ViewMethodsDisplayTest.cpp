// zvr2-view's report methods page on a virtual display, driven from outside as a person drives it: a group's
// property sheet opened with a double click, a text typed into its page and applied, the sheet cancelled
// after; what was applied is stored in the report method, and the next report made with it shows it. A new
// method made from a template, a plot added to it from the palette through the plot's wizard: the report
// made with it draws the plot. The tree's rows open and close by + and - on the main keys and the keypad,
// the tree keeps the keys through a question answered with Escape and a sheet closed with it, and Enter in a
// sheet stores what was typed. A stored sort key's direction, chosen in place and applied, orders the next
// report.
#include "tests/host/view/support/ViewDisplayFixture.h"
#include "tests/host/view/support/ViewPlaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

using namespace zvr::test;

namespace {

// In the sheet of a text: the text's edit.
constexpr int kTextEditX = 200, kTextEditY = 100;
// In the sheet of the LC calibration points: the Order By tab, the first sort key's direction, and the
// second of the two choices it drops.
constexpr Place kOrderByTab{94, 39};
constexpr Place kFirstKeyDirection{311, 97};
constexpr Place kSecondChoice{305, 133};

class ViewMethods : public ViewDisplay {
protected:
    // The lines of the report `method` makes of the first result on the copy, as text.
    std::vector<std::string> ReportLines(const std::string& method) const {
        const std::string out = (folder / "report.txt").string();
        std::filesystem::remove(out);
        Shell(std::string(ZVR2_REPORT) + " --db " + (folder / "demo.db").string() + " --report '" + method +
              "' --results 1 --out " + out + " >/dev/null 2>&1");
        std::ifstream text(out);
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);)
            lines.push_back(line.substr(0, line.find('\r'))); // lines end as a spreadsheet reads them
        return lines;
    }
    // The level of the first LC calibration point that the calibration tables list.
    std::string FirstLevel() const {
        const std::vector<std::string> lines = ReportLines("Calibration tables");
        auto at = std::find(lines.begin(), lines.end(), "\"LC calibration points\"");
        at = std::find_if(at, lines.end(),
                          [](const std::string& line) { return line.rfind("\"1\"\t", 0) == 0; });
        if (at == lines.end())
            return "";
        std::istringstream fields(*at);
        std::string row, level;
        std::getline(fields, row, '\t');
        std::getline(fields, level, '\t');
        return level;
    }
    // The first line of the calibration report (its first page's title).
    std::string ReportTitle() const {
        const std::vector<std::string> lines = ReportLines("Calibration report");
        return lines.empty() ? "" : lines.front();
    }
    // Opens the sheet of `group` in `method`'s tree on the methods tab with double clicks, once the log
    // says `opened` and the sheet named `title` is shown; the sheet's window, or 0.
    unsigned long OpenSheet(Place method, Place group, const std::string& opened, const std::string& title) {
        const size_t before = view->Log().size();
        Xdo(At(kMethodsTab) + " click 1");
        Xdo(At(method) + " click --repeat 2 --delay 80 1");
        Xdo(At(group) + " click --repeat 2 --delay 80 1");
        if (!view->WaitForLog(opened, before) || !view->WaitForLog("shown " + title, before))
            return 0;
        return WindowNamed(title);
    }
    // Waits until a window of the screen is named `name`; the window, or 0.
    static unsigned long WaitForWindow(const std::string& name) {
        for (int i = 0; i < 100; ++i) {
            if (const unsigned long window = WindowNamed(name))
                return window;
            Pause(50);
        }
        return 0;
    }
};

TEST_F(ViewMethods, WhatAGroupsSheetAppliesIsStoredAndTheNextReportShowsIt) {
    ASSERT_EQ(ReportTitle(), "\"Calibration curves\"");
    const unsigned long sheet =
        OpenSheet(kFirstMethod, kTitleGroup, "opened group 14 of Calibration report, a DefText", "Text");
    ASSERT_NE(sheet, 0u);

    view->Xdo("mousemove --window " + std::to_string(sheet) + " " + std::to_string(kTextEditX) + " " +
              std::to_string(kTextEditY) + " click 1");
    view->Xdo("key End");
    view->Xdo("type --delay 20 ' by hand'");
    Pause(200);
    size_t before = view->Log().size();
    ClickFromCorner(sheet, kPreviewRoom + kApplyFromRight, kButtonsFromBottom);
    ASSERT_TRUE(view->WaitForLog("stored report method Calibration report", before));

    // Cancel after Apply closes the sheet and keeps what was applied.
    ClickFromCorner(sheet, kPreviewRoom + kCancelFromRight, kButtonsFromBottom);
    WaitUntilGone("Text");
    EXPECT_EQ(ReportTitle(), "\"Calibration curves by hand\"");
}

TEST_F(ViewMethods, AStoredSortKeyIsSetDescendingInPlaceAndTheNextReportOrdersByIt) {
    ASSERT_EQ(FirstLevel(), "\"1\"") << "the demo lists the levels ascending";
    const unsigned long sheet =
        OpenSheet(kSecondMethod, kLCPointsGroup, "opened group 1 of Calibration tables, a DefLCCalPtTable",
                  "LC calibration points");
    ASSERT_NE(sheet, 0u);
    const auto click = [&](Place place) {
        view->Xdo("mousemove --window " + std::to_string(sheet) + " " + At(place) + " click 1");
    };

    // The level's direction drops its two choices; the second, Descending, is applied.
    click(kOrderByTab);
    size_t before = view->Log().size();
    click(kFirstKeyDirection);
    ASSERT_TRUE(view->WaitForLog("shown ", before)) << "the choices drop";
    click(kSecondChoice);
    before = view->Log().size();
    ClickFromCorner(sheet, kPreviewRoom + kApplyFromRight, kButtonsFromBottom);
    ASSERT_TRUE(view->WaitForLog("stored report method Calibration tables", before));
    ClickFromCorner(sheet, kPreviewRoom + kCancelFromRight, kButtonsFromBottom);
    WaitUntilGone("LC calibration points");
    EXPECT_EQ(FirstLevel(), "\"5\"") << "the highest level first";
}

TEST_F(ViewMethods, ANewMethodFromATemplateTakesAPlotFromThePaletteThroughItsWizard) {
    const std::string method = "Built by hand";
    Xdo(At(kMethodsTab) + " click 1");
    size_t before = view->Log().size();
    Xdo(At(kNewMethodButton) + " click 1");
    ASSERT_NE(WaitForWindow("New report method"), 0u);
    // The third template, the blank pages, under a name of our own.
    view->Xdo("key Down Down Tab");
    view->Xdo("type --delay 20 '" + method + "'");
    view->Xdo("key Return");
    ASSERT_TRUE(view->WaitForLog("made report method " + method, before));
    WaitUntilGone("New report method");

    // The new method is selected: the palette adds to it, its first kind the chromatogram plot.
    before = view->Log().size();
    Xdo(At(kAddGroupButton) + " click 1");
    ASSERT_NE(WaitForWindow("Add a group"), 0u);
    view->Xdo("key Return");
    WaitUntilGone("Add a group");
    // The plot's wizard: its chromatogram page, then its overlay page, which finishes.
    ASSERT_NE(WaitForWindow("New Chromatogram"), 0u);
    view->Xdo("key Return");
    Pause(200);
    view->Xdo("key Return");
    ASSERT_TRUE(view->WaitForLog("added a DefChrom to report method " + method, before));
    WaitUntilGone("New Chromatogram");

    const std::vector<std::string> lines = ReportLines(method);
    ASSERT_FALSE(lines.empty());
    // The plot's time axis: the blank template has none.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Time (min)") != std::string::npos;
    }));
}

TEST_F(ViewMethods, TheTreeOpensRowsByPlusAndMinusKeepsTheKeysThroughAQuestionAndASheetAndEnterStores) {
    Xdo(At(kMethodsTab) + " click 1");
    Xdo(At(kFirstMethod) + " click --repeat 2 --delay 80 1");
    // The method's row, opened by the double click, closes and opens again by the keys.
    Pause(200);
    const Picture open = view->OwnPicture();
    for (const auto& [close, reopen] : {std::pair{"minus", "KP_Add"}, std::pair{"KP_Subtract", "plus"}}) {
        view->Xdo(std::string("key ") + close);
        Pause(200);
        EXPECT_FALSE(view->OwnPicture().pixels == open.pixels) << close << " closes the row";
        view->Xdo(std::string("key ") + reopen);
        Pause(200);
        EXPECT_TRUE(view->OwnPicture().pixels == open.pixels) << reopen << " opens it again";
    }
    Xdo(At(kTitleGroup) + " click 1");
    // Delete asks whether to remove the group; Escape answers No.
    size_t before = view->Log().size();
    view->Xdo("key Delete");
    ASSERT_TRUE(view->WaitForLog("shown Question", before));
    view->Xdo("key Escape");
    WaitUntilGone("Question");
    // The keys are the tree's again: Enter opens the group's sheet, and again after Escape closed it.
    for (int time = 0; time < 2; ++time) {
        before = view->Log().size();
        view->Xdo("key Return");
        ASSERT_TRUE(view->WaitForLog("opened group 14 of Calibration report", before));
        ASSERT_NE(WaitForWindow("Text"), 0u);
        if (time == 0) {
            view->Xdo("key Escape");
            WaitUntilGone("Text");
        }
    }
    // Typed at the end of the text, Tab goes on to the alignment and Enter is OK: the sheet stores it.
    view->Xdo("key End");
    view->Xdo("type --delay 20 ' by keys'");
    view->Xdo("key Tab Return");
    ASSERT_TRUE(view->WaitForLog("stored report method Calibration report", before));
    WaitUntilGone("Text");
    EXPECT_EQ(ReportTitle(), "\"Calibration curves by keys\"")
        << "the group is still there, with the text typed";
}

} // namespace
