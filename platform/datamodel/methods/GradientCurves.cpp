/*
 * Reads a gradient table from the database and samples it as curves. FakePoly hands out only
 * tables with at least one step, sorted by time; Curve spaces the points evenly and asks ValueAt
 * for each.
 */
#include "platform/datamodel/methods/GradientCurves.h"

#include "platform/datamodel/storage/DbQuery.h"

#include <algorithm>
#include <memory>

GradientCurves* GradientCurves::FakePoly(unsigned& instMethId) {
    auto curves = std::make_unique<GradientCurves>();
    Step step;
    DbQuery query(
        "SELECT time, flow, pct_a, pct_b, pct_c, pct_d FROM gradient WHERE instmeth_id = :id ORDER BY seq");
    query.In(":id", instMethId)
        .Out(step.time)
        .Out(step.flow)
        .Out(step.pct[0])
        .Out(step.pct[1])
        .Out(step.pct[2]);
    query.Out(step.pct[3]);
    if (!query.Run()) {
        return nullptr;
    }
    while (query.Next()) {
        curves->m_steps.push_back(step);
    }
    if (curves->m_steps.empty()) {
        return nullptr;
    }
    // ValueAt searches by time and needs this order. Steps at the same time keep their seq order,
    // so a sudden jump keeps its direction.
    std::stable_sort(curves->m_steps.begin(), curves->m_steps.end(),
                     [](const Step& a, const Step& b) { return a.time < b.time; });
    return curves.release();
}

double GradientCurves::ValueAt(int column, double t) const {
    auto value = [column](const Step& s) { return column == 4 ? s.flow : s.pct[column]; };
    // Finds the first step later than t, so a.time <= t < b.time below and the divisor cannot be
    // zero. From 10 at 0 min to 50 at 10 min, t = 5 gives 10 + 40 * 5 / 10 = 30.
    auto next = std::upper_bound(m_steps.begin(), m_steps.end(), t,
                                 [](double v, const Step& s) { return v < s.time; });
    if (next == m_steps.begin()) {
        return value(m_steps.front());
    }
    if (next == m_steps.end()) {
        return value(m_steps.back());
    }
    const Step& a = *(next - 1);
    const Step& b = *next;
    return value(a) + (value(b) - value(a)) * (t - a.time) / (b.time - a.time);
}

Itr2D* GradientCurves::Curve(int column, double start, double end, unsigned points) const {
    if (m_steps.empty() || points == 0) {
        return new Itr2D();
    }
    std::vector<double> x(points), y(points);
    for (unsigned i = 0; i < points; ++i) {
        // The last point is set to end exactly, free of rounding, and a single point takes start,
        // which avoids dividing by zero. Five points from 0 to 10 fall at 0, 2.5, 5, 7.5 and 10.
        x[i] = i == 0 ? start : i + 1 == points ? end : start + (end - start) * i / (points - 1);
        y[i] = ValueAt(column, x[i]);
    }
    return new Itr2D(std::move(x), std::move(y));
}
