// SysSuitTool: the system-suitability computations on one result's chromatogram. The tangent
// width of a peak: on each edge, the tangent through the point of steepest slope (the largest
// rise on the leading edge, the largest fall on the trailing one); the width is the distance
// between the tangents' crossings of the peak's baseline at its apex.
#pragma once

#include "platform/framework/curves/Itr2D.h"

#include <memory>

class Chrom2D;
class Peak;
class ProcMeth;
class Result;

class SysSuitTool {
public:
    SysSuitTool() = default;

    // Takes the chromatogram's curve; 0 when it has points, nonzero otherwise.
    int Init(Result& result, const ProcMeth& method, Chrom2D& chrom);
    // The tangent width of `peak`, and each edge's tangent y = slope x + intercept. Slopes are
    // taken over `setting` points on either side (at least one). An edge without a tangent
    // (no start or end, too few points) is left Unset, and so is the width.
    double TangentWidth(Peak& peak, double setting, double* leftSlope, double* leftIntercept,
                        double* rightSlope, double* rightIntercept);

private:
    // The first point at or after x.
    int IndexAt(double x) const;
    // The tangent at the steepest point in [first, last]: rising when `rising`, else falling.
    bool Steepest(int first, int last, int h, bool rising, double& slope, double& intercept) const;

    std::unique_ptr<Itr2D> m_curve;
};
