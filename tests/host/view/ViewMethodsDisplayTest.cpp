// zvr2-view's report methods page on a virtual display, driven from outside as a person drives it: a group's
// property sheet opened with a double click, a text typed into its page and applied, the sheet cancelled
// after; what was applied is stored in the report method, and the next report made with it shows it.
#include "tests/host/view/support/ViewDisplayFixture.h"
#include "tests/host/view/support/ViewPlaces.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace zvr::test;

namespace {

// In the sheet of a text: the text's edit.
constexpr int kTextEditX = 200, kTextEditY = 100;

class ViewMethods : public ViewDisplay {
protected:
    // The first line of the calibration report made on the copy, as text (its first page's title).
    std::string ReportTitle() const {
        const std::string out = (folder / "report.txt").string();
        Shell(std::string(ZVR2_REPORT) + " --db " + (folder / "demo.db").string() +
              " --report 'Calibration report' --results 1 --out " + out + " >/dev/null 2>&1");
        std::ifstream text(out);
        std::string line;
        std::getline(text, line);
        return line.substr(0, line.find('\r')); // lines end as a spreadsheet reads them
    }
};

TEST_F(ViewMethods, WhatAGroupsSheetAppliesIsStoredAndTheNextReportShowsIt) {
    ASSERT_EQ(ReportTitle(), "\"Calibration curves\"");
    size_t before = view->Log().size();
    Xdo(At(kMethodsTab) + " click 1");
    Xdo(At(kTitleGroup) + " click --repeat 2 --delay 80 1");
    ASSERT_TRUE(view->WaitForLog("opened group 14 of Calibration report, a DefText", before));
    ASSERT_TRUE(view->WaitForLog("shown Text", before));
    const unsigned long sheet = WindowNamed("Text");
    ASSERT_NE(sheet, 0u);

    view->Xdo("mousemove --window " + std::to_string(sheet) + " " + std::to_string(kTextEditX) + " " +
              std::to_string(kTextEditY) + " click 1");
    view->Xdo("key End");
    view->Xdo("type --delay 20 ' by hand'");
    Pause(200);
    before = view->Log().size();
    ClickFromCorner(sheet, kPreviewRoom + kApplyFromRight, kButtonsFromBottom);
    ASSERT_TRUE(view->WaitForLog("stored report method Calibration report", before));

    // Cancel after Apply closes the sheet and keeps what was applied.
    ClickFromCorner(sheet, kPreviewRoom + kCancelFromRight, kButtonsFromBottom);
    WaitUntilGone("Text");
    EXPECT_EQ(ReportTitle(), "\"Calibration curves by hand\"");
}

} // namespace
