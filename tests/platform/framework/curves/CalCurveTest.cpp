/*
 * Checks curve fitting by adding points, calling DoFit and comparing the coefficients, statistic,
 * equation and plotted curve with values known beforehand. DoFit returns 0 on success, and the
 * results are read after it. Failed fits are covered too, as are copies that must outlive the
 * points of their source.
 */
#include "platform/framework/curves/CalCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

struct FitCase {
    int type;
    double a, b, c, d; // the curve the points are taken from
};

// The polynomial types share the default branch, because the coefficients a type does not use are
// 0 in its case.
double Truth(const FitCase& f, double x) {
    switch (f.type) {
    case CalCurve::Inverse: return f.a + f.b / x;
    case CalCurve::LogLog: return std::pow(10.0, f.a + f.b * std::log10(x));
    default: return f.a + x * (f.b + x * (f.c + x * f.d));
    }
}

TEST(CalCurveTest, FitsRecoverKnownCoefficients) {
    const FitCase cases[] = {
        {CalCurve::Linear, 2.0, 0.5, 0.0, 0.0},       {CalCurve::LinearThroughZero, 0.0, 3.0, 0.0, 0.0},
        {CalCurve::SinglePoint, 0.0, 1.25, 0.0, 0.0}, {CalCurve::Quadratic, 1.0, -2.0, 0.25, 0.0},
        {CalCurve::Cubic, 1000.0, 12.0, -0.5, 0.01},  {CalCurve::Inverse, 4.0, 20.0, 0.0, 0.0},
        {CalCurve::LogLog, 0.3, 1.5, 0.0, 0.0},
    };
    for (const FitCase& f : cases) {
        SCOPED_TRACE(f.type);
        CalCurve curve(f.type);
        // Every x is above 0, as Inverse divides by it and LogLog takes its logarithm. Six points
        // are more than the four coefficients of a cubic.
        for (double x : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0})
            curve.AddPoint(x, Truth(f, x));
        ASSERT_EQ(curve.DoFit(), 0);
        const double want[] = {f.a, f.b, f.c, f.d};
        // All four coefficients are compared, so unused ones must come back as 0. The tolerance
        // grows with the value: about 1e-6 for 1000, but 1e-9 for 0.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(curve.Coefficient(i), want[i], 1e-9 * (1.0 + std::fabs(want[i])));
        EXPECT_NEAR(curve.Statistic(), 1.0, 1e-12);
        EXPECT_NEAR(curve.Calc(7.0), Truth(f, 7.0), 1e-8 * (1.0 + std::fabs(Truth(f, 7.0))));
    }
}

TEST(CalCurveTest, WeightsAndScatter) {
    CalCurve curve(CalCurve::Linear);
    curve.AddPoint(0.0, 0.0);
    curve.AddPoint(1.0, 1.0);
    curve.AddPoint(2.0, 2.0);
    curve.AddPoint(3.0, 10.0, 0.0); // no weight: left out
    ASSERT_EQ(curve.DoFit(), 0);
    // If the point (3, 10) counted, the slope would be 3.1.
    EXPECT_NEAR(curve.Coefficient(1), 1.0, 1e-12);

    CalCurve scattered(CalCurve::Linear);
    for (auto [x, y] : {std::pair{1.0, 1.0}, {2.0, 3.0}, {3.0, 2.0}, {4.0, 4.0}})
        scattered.AddPoint(x, y);
    ASSERT_EQ(scattered.DoFit(), 0);
    // Both means are 2.5, the sum of the products of deviations is 4 and each sum of squares is 5.
    // The slope is 4 / 5 = 0.8, the intercept 2.5 - 0.8 * 2.5 = 0.5, and R^2 is 16 / 25 = 0.64.
    EXPECT_NEAR(scattered.Coefficient(0), 0.5, 1e-12);
    EXPECT_NEAR(scattered.Coefficient(1), 0.8, 1e-12);
    EXPECT_NEAR(scattered.Statistic(), 0.64, 1e-12);
    EXPECT_EQ(scattered.BuildEquation(false, true), "y = 0.5 + 0.8 x");
    EXPECT_EQ(scattered.BuildEquation(true, true), "y = 0.5 + 0.8 x; R^2 = 0.64");
}

TEST(CalCurveTest, TooFewPointsAndUnknownTypes) {
    CalCurve quadratic(CalCurve::Quadratic);
    quadratic.AddPoint(1.0, 1.0);
    quadratic.AddPoint(2.0, 4.0);
    EXPECT_NE(quadratic.DoFit(), 0);
    EXPECT_FALSE(quadratic.IsFitted());
    // Reading after a failed fit still gives an object to delete, not null: an empty curve with
    // its failure flag set.
    std::unique_ptr<Itr2D> none(quadratic.Read(100));
    EXPECT_EQ(none->Count(), 0);
    EXPECT_NE(none->Failed(), 0);

    CalCurve same(CalCurve::Linear); // all points at one x
    same.AddPoint(2.0, 1.0);
    same.AddPoint(2.0, 3.0);
    EXPECT_NE(same.DoFit(), 0);

    // Two distinct points would be enough for a line, so it is the type that makes this fit fail.
    CalCurve odd(99);
    odd.AddPoint(1.0, 1.0);
    odd.AddPoint(2.0, 2.0);
    EXPECT_NE(odd.DoFit(), 0);
    EXPECT_EQ(CalCurve().DoFit(), 1);
}

TEST(CalCurveTest, ReadGivesTheCurveInPlottedCoordinates) {
    CalCurve linear(CalCurve::Linear);
    // The larger x is added first, yet the curve read back runs from the smallest x to the
    // largest.
    linear.AddPoint(10.0, 1.0);
    linear.AddPoint(0.0, 0.0);
    ASSERT_EQ(linear.DoFit(), 0);
    std::unique_ptr<Itr2D> line(linear.Read(100));
    ASSERT_EQ(line->Count(), 100);
    EXPECT_EQ(line->XAt(0), 0.0);
    EXPECT_EQ(line->XAt(99), 10.0);
    EXPECT_NEAR(line->YAt(99), 1.0, 1e-12);

    CalCurve inverse(CalCurve::Inverse); // plotted against 1/x: a straight line
    // The points lie on y = 1 + 2 / x. Plotted against 1/x they span 0.5 to 2, so the last point
    // read is x = 0.5, where y = 5.
    inverse.AddPoint(0.5, 5.0);
    inverse.AddPoint(2.0, 2.0);
    inverse.AddPoint(0.0, 9.0); // x = 0 takes no part
    ASSERT_EQ(inverse.DoFit(), 0);
    std::unique_ptr<Itr2D> inv(inverse.Read(3));
    ASSERT_EQ(inv->Count(), 3);
    EXPECT_EQ(inv->XAt(0), 0.5);
    EXPECT_EQ(inv->XAt(2), 2.0);
    EXPECT_NEAR(inv->YAt(2), 5.0, 1e-12);

    CalCurve p2p(CalCurve::PointToPoint);
    p2p.AddPoint(3.0, 30.0);
    p2p.AddPoint(1.0, 10.0);
    p2p.AddPoint(2.0, 25.0);
    ASSERT_EQ(p2p.DoFit(), 0);
    // Point to point gives the three vertices in order of x, whatever count is asked for here.
    // Calc goes straight between them: half way from 10 to 25 is 17.5.
    std::unique_ptr<Itr2D> vertices(p2p.Read(100));
    ASSERT_EQ(vertices->Count(), 3);
    EXPECT_EQ(vertices->XAt(1), 2.0);
    EXPECT_DOUBLE_EQ(p2p.Calc(1.5), 17.5);
}

TEST(CalCurveTest, CopiesOwnTheirPoints) {
    CalCurve curve(CalCurve::Linear);
    curve.AddPoint(1.0, 2.0);
    curve.AddPoint(2.0, 4.0);
    curve.DoFit();
    CalCurve copy(curve);
    // Emptying the source after the copy shows that the copy holds points of its own.
    curve.m_points.DeleteAll();
    EXPECT_EQ(copy.GetPointCount(), 2);
    EXPECT_TRUE(copy.IsFitted());
    EXPECT_NEAR(copy.Coefficient(1), 2.0, 1e-12);
}

} // namespace
