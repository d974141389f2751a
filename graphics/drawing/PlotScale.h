// PlotScale: the tick layout of one plot view, for the axis that lies horizontally on the
// device (H) and the one that lies vertically (V), and the step table behind every scale.
#pragma once

#include "platform/mfc/objects/CString.h"

#include <cstdint>

struct PlotScale {
    int32_t decimalsH; // decimals of the H labels; 0 means exponential form
    int32_t decimalsV;
    double firstTickH; // first minor tick
    double firstTickV;
    double tickStepH; // minor step
    double tickStepV;
    double firstMajorH; // first labelled tick
    double firstMajorV;
    double majorStepH;
    double majorStepV;
    double endH; // ticks are drawn while below it
    double endV;

    // Picks the minor step from the 1-2-5 table for `range` world units over `pixels` device
    // units, about `spacing` device units apart; the major step is two entries above it.
    // Returns the decimals of the labels: the minor step's, or more where the major step, at
    // which the labels stand, needs them.
    static int ChooseFormat(double range, int pixels, int spacing, double* step, double* majorStep);
    // The label of `value`: decimals + extraDecimals digits after the point, or the
    // exponential form when decimals is 0.
    static CString Format(int decimals, double value, int extraDecimals);
};

// The 1-2-5 sequence from 1e-6 to 5e15 and the label decimals of each step.
inline constexpr int kScaleEntries = 66;
extern const double ScaleStepTable[kScaleEntries];
extern const int32_t ScaleDecimalsTable[kScaleEntries];
