// Places in zvr2-view's main window (and its sheets) over the demo database's first result, in window
// coordinates (our own frame and menu bar included), for the display tests and the latency benchmark.
#pragma once

#include <string>

namespace zvr::test {

struct Place {
    int x, y;
};

// A place as xdotool takes it: "X Y".
inline std::string At(Place place) {
    return std::to_string(place.x) + " " + std::to_string(place.y);
}

// A peak's name in the peak table by its row, from 0; the second peak's name, its area, and the heading
// of the area column.
constexpr Place PeakNameCell(int row) {
    return {115, 76 + 23 * row};
}
constexpr Place kPeakNameCell = PeakNameCell(1);
constexpr Place kAreaCell{300, 99};
constexpr Place kAreaHeading{300, 52};
// The tabs.
constexpr Place kChromatogramTab{130, 508};
constexpr Place kRunTab{194, 508};
constexpr Place kPlateTab{231, 508};
constexpr Place kMethodsTab{300, 508};
// On the report methods page: the first method, the calibration report; once it is open, its 14th group, the
// title in its first page's header, "Calibration curves"; the buttons that make a new method and add a group.
constexpr Place kFirstMethod{100, 50};
constexpr Place kTitleGroup{100, 338};
// The second method, the calibration tables; once it is open, its first group, the LC calibration points.
constexpr Place kSecondMethod{100, 66};
constexpr Place kLCPointsGroup{160, 97};
constexpr Place kNewMethodButton{170, 486};
constexpr Place kAddGroupButton{276, 486};
// In the chromatogram's plot area: a rubber band over the middle of the view, and a place in it.
constexpr Place kZoomBandFrom{250, 139};
constexpr Place kZoomBandTo{550, 399};
constexpr Place kPlotMiddle{400, 269};
// A point of the first result's curve, on its baseline, in the whole run.
constexpr Place kOnTheCurve{420, 412};
// The hot spot of the 3-D run's axis box.
constexpr Place kRunHotSpot{258, 258};
// The plate's well B,2, which holds a sample.
constexpr Place kPlateWell{131, 152};

// A property sheet's buttons stand right-aligned at its foot, 75 wide, 6 apart, 7 from the edges, 23 high:
// OK, Cancel and Apply, their middles this far from the right edge, all this far from the bottom. A sheet
// with a live preview is wider by the preview's room, right of the pages and buttons.
constexpr int kOkFromRight = 211, kCancelFromRight = 126, kApplyFromRight = 45, kButtonsFromBottom = 22;
constexpr int kPreviewRoom = 247;

} // namespace zvr::test
