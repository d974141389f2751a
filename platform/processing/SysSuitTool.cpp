/*
 * Measures a peak's width between the tangents to its two flanks. Init must first take over the
 * curve; without one, TangentWidth reports everything as missing. TangentWidth turns the peak's
 * times into point indexes, has Steepest fit a line on each side of the apex, and intersects both
 * lines with the baseline.
 */
#include "platform/processing/SysSuitTool.h"
#include "platform/framework/types/Missing.h"

#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/signals/Chrom2D.h"

#include <algorithm>
#include <cmath>

int SysSuitTool::Init(Result&, const ProcMeth&, Chrom2D& chrom) {
    m_curve.reset(chrom.Read());
    return m_curve && m_curve->Count() > 0 ? 0 : 1;
}

// Binary search, so x must ascend along the curve. An x beyond the last point gives Count(), which
// is not a valid index.
int SysSuitTool::IndexAt(double x) const {
    int lo = 0, hi = m_curve->Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (m_curve->XAt(mid) < x)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

bool SysSuitTool::Steepest(int first, int last, int h, bool rising, double& slope, double& intercept) const {
    const int n = m_curve->Count();
    bool found = false;
    // These bounds keep i - h and i + h inside the curve, even when last is Count(). The slope
    // window itself may reach past [first, last].
    for (int i = std::max(first, h); i <= last && i + h < n; ++i) {
        const double dx = m_curve->XAt(i + h) - m_curve->XAt(i - h);
        if (!(dx > 0.0))
            continue;
        const double s = (m_curve->YAt(i + h) - m_curve->YAt(i - h)) / dx;
        if (!found || (rising ? s > slope : s < slope)) {
            slope = s;
            // The line passes through point i itself, with the slope of the chord around it.
            intercept = m_curve->YAt(i) - s * m_curve->XAt(i);
            found = true;
        }
    }
    return found;
}

double SysSuitTool::TangentWidth(Peak& peak, double setting, double* leftSlope, double* leftIntercept,
                                 double* rightSlope, double* rightIntercept) {
    double ls = kMissing, li = kMissing, rs = kMissing, ri = kMissing;
    const bool framed = peak.m_startTime != kMissing && peak.m_endTime != kMissing &&
                        peak.m_startTime < peak.m_retTime && peak.m_retTime < peak.m_endTime;
    if (m_curve && framed) {
        // The fraction is cut off: 2.9 gives 2 points, and 0.5 gives the minimum of 1.
        const int h = std::max(1, static_cast<int>(setting));
        const int start = IndexAt(peak.m_startTime), apex = IndexAt(peak.m_retTime);
        const int end = IndexAt(peak.m_endTime);
        if (!Steepest(start, apex, h, true, ls, li))
            ls = li = kMissing;
        if (!Steepest(apex, end, h, false, rs, ri))
            rs = ri = kMissing;
    }
    *leftSlope = ls;
    *leftIntercept = li;
    *rightSlope = rs;
    *rightIntercept = ri;
    // A level tangent never crosses the baseline, so there is no width, though the tangents found
    // are still handed out.
    if (ls == kMissing || rs == kMissing || ls == 0.0 || rs == 0.0)
        return kMissing;
    const double base = peak.BaselineValue(peak.m_retTime);
    return (base - ri) / rs - (base - li) / ls;
}
