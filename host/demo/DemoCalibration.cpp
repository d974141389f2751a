/*
 * Fits the line through a curve's points and averages each level, both passing over excluded
 * points, so that the stored curve and its averages rest on the same data.
 */
#include "host/demo/DemoCalibration.h"

#include "platform/framework/curves/CalCurve.h"

#include <cmath>

namespace zvr::demo {

CalLine FitLine(const std::vector<CalPoint>& points) {
    CalCurve curve(CalCurve::Linear);
    for (const CalPoint& p : points) {
        if (!p.excluded) {
            curve.AddPoint(p.amount, p.response);
        }
    }
    curve.DoFit();
    return {curve.Coefficient(0), curve.Coefficient(1), curve.Statistic()};
}

namespace {

CalLevel Average(int level, const std::vector<const CalPoint*>& used) {
    const double n = static_cast<double>(used.size());
    CalLevel avg{level, 0.0, 0.0, 0.0};
    for (const CalPoint* p : used) {
        avg.amount += p->amount / n;
        avg.response += p->response / n;
    }
    double squares = 0.0;
    for (const CalPoint* p : used) {
        squares += (p->response - avg.response) * (p->response - avg.response);
    }
    // Divides by n - 1: responses 2 and 4 have mean 3 and squares 2, giving about 1.41. The caller
    // never passes an empty list, which would divide by zero above.
    avg.deviation = used.size() > 1 ? std::sqrt(squares / (n - 1.0)) : 0.0;
    return avg;
}

} // namespace

std::vector<CalLevel> AverageLevels(const std::vector<CalPoint>& points) {
    std::vector<CalLevel> levels;
    std::vector<const CalPoint*> used;
    for (size_t k = 0; k < points.size(); ++k) {
        if (!points[k].excluded) {
            used.push_back(&points[k]);
        }
        // Points must arrive grouped by level, since a level that comes back later gives a second
        // entry. Testing for the last point first keeps points[k + 1] within the vector.
        const bool levelEnds = k + 1 == points.size() || points[k + 1].level != points[k].level;
        if (levelEnds && !used.empty()) {
            levels.push_back(Average(points[k].level, used));
        }
        if (levelEnds) {
            used.clear();
        }
    }
    return levels;
}

} // namespace zvr::demo
