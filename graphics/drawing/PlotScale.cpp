#include "graphics/drawing/PlotScale.h"

#include "platform/framework/types/NumberText.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>

const double ScaleStepTable[kScaleEntries] = {
    1e-6, 2e-6, 5e-6, 1e-5, 2e-5, 5e-5, 1e-4, 2e-4, 5e-4, 1e-3, 2e-3, 5e-3, 1e-2, 2e-2, 5e-2, 1e-1, 2e-1,
    5e-1, 1e0,  2e0,  5e0,  1e1,  2e1,  5e1,  1e2,  2e2,  5e2,  1e3,  2e3,  5e3,  1e4,  2e4,  5e4,  1e5,
    2e5,  5e5,  1e6,  2e6,  5e6,  1e7,  2e7,  5e7,  1e8,  2e8,  5e8,  1e9,  2e9,  5e9,  1e10, 2e10, 5e10,
    1e11, 2e11, 5e11, 1e12, 2e12, 5e12, 1e13, 2e13, 5e13, 1e14, 2e14, 5e14, 1e15, 2e15, 5e15};

const int32_t ScaleDecimalsTable[kScaleEntries] = {
    5, 5, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

static_assert(std::size(ScaleStepTable) == std::size(ScaleDecimalsTable));

namespace {

constexpr int kNoPixelsEntry = 30; // 10 000: the step of an axis without pixels
constexpr int kMajorDistance = 2;  // the major step lies this many entries above the minor one
constexpr int kLastStepEntry = kScaleEntries - 1 - kMajorDistance;

// Long axes take wider tick spacing, short ones narrower.
int AdjustSpacing(int spacing, int pixels) {
    if (pixels > 2000)
        return spacing + 4;
    if (pixels > 1000)
        return spacing + 2;
    if (pixels < 250)
        return spacing - 4;
    if (pixels < 500)
        return spacing - 2;
    return spacing;
}

} // namespace

int PlotScale::ChooseFormat(double range, int pixels, int spacing, double* step, double* majorStep) {
    int i = kNoPixelsEntry;
    if (pixels > 0) {
        double x = AdjustSpacing(spacing, pixels) * range / pixels;
        i = 0;
        while (i < kLastStepEntry && !(x < ScaleStepTable[i]))
            i++;
    }
    // The major step may not exceed the range.
    while (i > -kMajorDistance && ScaleStepTable[i + kMajorDistance] > range)
        i--;
    i = std::clamp(i, 0, kLastStepEntry);
    assert(i + kMajorDistance < kScaleEntries);
    *step = ScaleStepTable[i];
    *majorStep = ScaleStepTable[i + kMajorDistance];
    // Labels stand at the major steps: below the table's decimals for the finest steps, two
    // labels one step apart would read alike. Exponential labels (0) stay so.
    const int decimals = ScaleDecimalsTable[i];
    const int labelled = static_cast<int>(std::ceil(-std::log10(*majorStep) - 1e-9));
    return decimals == 0 ? 0 : std::max(decimals, labelled);
}

CString PlotScale::Format(int decimals, double value, int extraDecimals) {
    CString text;
    if (decimals != 0)
        text.Format("%0.*lf", decimals + extraDecimals, value);
    else
        text.Format("%0.3e", value);
    DropSignOfZero(text);
    return text;
}
