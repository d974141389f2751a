// GradientCurves: the gradient table of an instrument method, and its solvent
// compositions and flow as curves over a time range.
#pragma once

#include "platform/framework/curves/Itr2D.h"

#include <vector>

class GradientCurves {
public:
    struct Step {
        double time = 0.0; // minutes
        double flow = 0.0; // mL/min
        double pct[4] = {0.0, 0.0, 0.0, 0.0};
    };

    // A new object of the gradient table of instrument method `instMethId`; null when the
    // method has none. The caller deletes it.
    static GradientCurves* FakePoly(unsigned& instMethId);

    // New curves of `points` points from start to end; the caller deletes them. Between two
    // steps the values change linearly; before the first and after the last they hold.
    Itr2D* GradientA(double start, double end, unsigned points) const { return Curve(0, start, end, points); }
    Itr2D* GradientB(double start, double end, unsigned points) const { return Curve(1, start, end, points); }
    Itr2D* GradientC(double start, double end, unsigned points) const { return Curve(2, start, end, points); }
    Itr2D* GradientD(double start, double end, unsigned points) const { return Curve(3, start, end, points); }
    Itr2D* GradientFlow(double start, double end, unsigned points) const {
        return Curve(4, start, end, points);
    }

    std::vector<Step> m_steps; // ascending in time

private:
    // Column 0..3 a solvent, 4 the flow.
    double ValueAt(int column, double t) const;
    Itr2D* Curve(int column, double start, double end, unsigned points) const;
};
