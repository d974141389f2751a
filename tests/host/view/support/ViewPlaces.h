// Places in zvr2-view's main window over the demo database's first result, in window coordinates (our own
// frame included), for the display tests and the latency benchmark.
#pragma once

namespace zvr::test {

struct Place {
    int x, y;
};

// The second peak's name in the peak table.
constexpr Place kPeakNameCell{115, 80};
// The tabs.
constexpr Place kChromatogramTab{130, 489};
constexpr Place kRunTab{194, 489};
constexpr Place kPlateTab{231, 489};
// In the chromatogram's plot area: a rubber band over the middle of the view, and a place in it.
constexpr Place kZoomBandFrom{250, 120};
constexpr Place kZoomBandTo{550, 380};
constexpr Place kPlotMiddle{400, 250};
// A point of the first result's curve, on its baseline, in the whole run.
constexpr Place kOnTheCurve{420, 393};
// The hot spot of the 3-D run's axis box.
constexpr Place kRunHotSpot{258, 239};
// The plate's well B,2, which holds a sample.
constexpr Place kPlateWell{131, 133};

} // namespace zvr::test
