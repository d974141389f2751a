// Calibration of the demo's standards: the least-squares line of a curve and the average of
// each of its levels, both over the points the curve uses. An excluded point stays listed
// with the curve but is neither fitted nor averaged.
#pragma once

#include <cstdint>
#include <vector>

namespace zvr::demo {

// One calibration point: amount, response, level and the result it comes from.
struct CalPoint {
    double amount, response;
    int level;
    int64_t result;
    bool excluded = false;
};

struct CalLine {
    double intercept, slope;
    double r2; // coefficient of determination
};

// A level's mean amount and response, with the sample standard deviation of its responses
// (0 for a single point).
struct CalLevel {
    int level;
    double amount, response, deviation;
};

// The least-squares line through the points that are not excluded (the data system's linear
// fit); at least two of them, at two amounts.
CalLine FitLine(const std::vector<CalPoint>& points);
// One entry per run of points of the same level, in their order; a level whose points are all
// excluded has none.
std::vector<CalLevel> AverageLevels(const std::vector<CalPoint>& points);

} // namespace zvr::demo
