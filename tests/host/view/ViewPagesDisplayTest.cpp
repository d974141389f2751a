// zvr2-view's plot, plate and 3-D pages and the plot's properties sheet on a virtual display, driven from
// outside as a person drives them: a click picks the chromatogram's curve, a rubber band zooms it, the wheel
// scrolls it and the menu shows it whole; resting on a plate's well shows its tip and a click selects it, and
// the plate prints within the page's margins; the 3-D run turns by its hot spot, and both plots copy with
// Ctrl+C; the properties sheet opens from the plot's menu, what OK or Apply applies repaints the plot, and
// Cancel after Apply keeps it. Each checks what the program says it received and did, and the screen against
// the program's own picture.
#include "tests/host/view/support/ViewDisplayFixture.h"
#include "tests/host/view/support/ViewPlaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace zvr::test;

namespace {

// The share of pixels that the screen shows as the program drew them.
double ShownAlike(const Picture& own, const Picture& screen) {
    if (own.width == 0 || own.width != screen.width || own.height != screen.height)
        return 0.0;
    size_t same = 0;
    for (size_t i = 0; i < own.pixels.size(); ++i)
        same += own.pixels[i] == screen.pixels[i];
    return static_cast<double>(same) / own.pixels.size();
}

class ViewPages : public ViewDisplay {
protected:
    // Opens the plot's properties sheet from its menu; its window of the display.
    unsigned long OpenPlotProperties() {
        const size_t before = view->Log().size();
        Xdo(At(kPlotMiddle) + " click 3");
        EXPECT_TRUE(view->WaitForLog("shown ", before));
        view->Xdo("key p");
        EXPECT_TRUE(view->WaitForLog("shown Plot Properties", before));
        return WindowNamed("Plot Properties");
    }

    // Opens a page by its tab and waits for its first paint, told as `painted`.
    void OpenPage(Place tab, const std::string& painted) {
        const size_t before = view->Log().size();
        Xdo(At(tab) + " click 1");
        ASSERT_TRUE(view->WaitForLog(painted, before)) << "the page was not painted";
    }
    void ExpectScreenShows(unsigned long window) {
        Pause(200);
        const Picture own = view->OwnPicture();
        ASSERT_GT(own.width, 0);
        EXPECT_GE(ShownAlike(own, ScreenshotOf(window)), 0.998);
    }
};

TEST_F(ViewPages, ThePlotPicksByAClickZoomsByARubberBandScrollsByTheWheelAndShowsTheWholeRunFromItsMenu) {
    OpenPage(kChromatogramTab, "painted chromatogram");
    const Picture whole = view->OwnPicture();

    // A click on the curve picks it and zooms nothing.
    size_t before = view->Log().size();
    Xdo(At(kOnTheCurve) + " click 1");
    ASSERT_TRUE(view->WaitForLog("picked Standard 1", before));

    before = view->Log().size();
    Drag(kZoomBandFrom.x, kZoomBandFrom.y, kZoomBandTo.x, kZoomBandTo.y);
    ASSERT_TRUE(view->WaitForLog("chromatogram zoomed in", before));
    const std::vector<std::string> lines = view->Log();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "chromatogram zoomed in"), 1);
    EXPECT_TRUE(view->WaitForLog("press left", before));
    EXPECT_TRUE(view->WaitForLog("release left", before));
    EXPECT_TRUE(view->WaitForLog("painted chromatogram", before));
    ExpectScreenShows(view->Window());
    EXPECT_LT(ShownAlike(whole, view->OwnPicture()), 0.98) << "the zoom changed the plot";

    before = view->Log().size();
    Xdo(At(kPlotMiddle) + " click 5");
    EXPECT_TRUE(view->WaitForLog("wheel down", before));
    EXPECT_TRUE(view->WaitForLog("chromatogram scrolled up or down", before));

    // The menu's full view, by its mnemonic, brings back the first picture.
    before = view->Log().size();
    Xdo(At(kPlotMiddle) + " click 3");
    ASSERT_TRUE(view->WaitForLog("shown ", before));
    view->Xdo("key f");
    ASSERT_TRUE(view->WaitForLog("chromatogram full view", before));
    ASSERT_TRUE(view->WaitForLog("painted chromatogram", before));
    Pause(200);
    EXPECT_GE(ShownAlike(whole, view->OwnPicture()), 0.998);
}

TEST_F(ViewPages, APlatesWellShowsItsTipAClickSelectsItAndThePlatePrintsWithinTheMargins) {
    OpenPage(kPlateTab, "painted plate");
    // Resting on the well shows its tip, a window of the display of its own, on the clock.
    size_t lines = view->Log().size();
    Xdo(At(kPlateWell));
    Pause(200);
    Xdo(std::to_string(kPlateWell.x + 2) + " " + std::to_string(kPlateWell.y + 2));
    EXPECT_TRUE(view->WaitForLog("shown B,2: ", lines));

    const Picture before = view->OwnPicture();
    lines = view->Log().size();
    Xdo(At(kPlateWell) + " click 1");
    ASSERT_TRUE(view->WaitForLog("selected well B,2: ", lines));
    ExpectScreenShows(view->Window());
    EXPECT_LT(ShownAlike(before, view->OwnPicture()), 1.0) << "the selected well looks selected";

    // Printed, the plate stands within the page's margins, under a heading that names its sample set.
    const std::string pdf = (folder / "plate.pdf").string();
    PrintToFile(pdf);
    const std::vector<PdfWord> words = PdfWords(pdf);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front().text, "Sample");
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "B,2"; }));
    EXPECT_EQ(WordsInTheMargins(words), std::vector<std::string>{});
}

TEST_F(ViewPages, TheRunTurnsByItsHotSpot) {
    OpenPage(kRunTab, "painted 3-D run");
    size_t before = view->Log().size();
    Drag(kRunHotSpot.x, kRunHotSpot.y, kRunHotSpot.x + 120, kRunHotSpot.y + 60);
    ASSERT_TRUE(view->WaitForLog("3-D run turned to ", before));
    EXPECT_TRUE(view->WaitForLog("painted 3-D run", before));
    ExpectScreenShows(view->Window());
    // The keys copy the run as the menu does, and the chromatogram as well.
    before = view->Log().size();
    view->Xdo("key ctrl+c");
    EXPECT_TRUE(view->WaitForLog("clipboard offered", before));
    OpenPage(kChromatogramTab, "painted chromatogram");
    before = view->Log().size();
    view->Xdo("key ctrl+c");
    EXPECT_TRUE(view->WaitForLog("clipboard offered", before));
}

// OK applies the copy to the plot.
// On the sheet's first page, the check box that shows the peaks' names.
constexpr const char* kNamesCheckBox = "283 104";

// OK applies the copy to the plot.
TEST_F(ViewPages, ThePlotsPropertiesSheetOpensFromItsMenuAndOkAppliesItToThePlot) {
    OpenPage(kChromatogramTab, "painted chromatogram");
    const unsigned long sheet = OpenPlotProperties();
    ASSERT_NE(sheet, 0u);
    ExpectScreenShows(sheet);
    // The focus may be on a push button of the page, so OK is clicked.
    const size_t before = view->Log().size();
    ClickFromCorner(sheet, kOkFromRight, kButtonsFromBottom);
    ASSERT_TRUE(view->WaitForLog("chromatogram properties applied", before));
    EXPECT_TRUE(view->WaitForLog("painted chromatogram", before));
    WaitUntilGone("Plot Properties");
}

// Apply repaints the plot at once, and Cancel after it keeps what was applied.
TEST_F(ViewPages, ApplyInThePlotsSheetRepaintsThePlotAndCancelKeepsIt) {
    OpenPage(kChromatogramTab, "painted chromatogram");
    Pause(200);
    const Picture named = view->OwnPicture();
    const unsigned long sheet = OpenPlotProperties();
    ASSERT_NE(sheet, 0u);
    view->Xdo("mousemove --window " + std::to_string(sheet) + " " + kNamesCheckBox + " click 1");
    size_t before = view->Log().size();
    ClickFromCorner(sheet, kApplyFromRight, kButtonsFromBottom);
    ASSERT_TRUE(view->WaitForLog("chromatogram properties applied", before));
    ASSERT_TRUE(view->WaitForLog("painted chromatogram", before));
    EXPECT_NE(WindowNamed("Plot Properties"), 0u) << "Apply leaves the sheet open";

    before = view->Log().size();
    ClickFromCorner(sheet, kCancelFromRight, kButtonsFromBottom);
    WaitUntilGone("Plot Properties");
    Pause(300);
    const std::vector<std::string> lines = view->Log();
    EXPECT_EQ(std::count(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end(),
                         "chromatogram properties applied"),
              0);
    const Picture unnamed = view->OwnPicture();
    EXPECT_LT(ShownAlike(named, unnamed), 1.0) << "the peaks' names are gone from the plot";
    ExpectScreenShows(view->Window());
}

} // namespace
