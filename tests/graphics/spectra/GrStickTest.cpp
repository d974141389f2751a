// GrStick: which maxima get labels and what they say, the pen of the sticks and what a
// drawing records.
#include "graphics/spectra/GrStick.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/framework/curves/Itr2D.h"
#include "platform/framework/types/Missing.h"
#include "tests/graphics/support/MetafileRecords.h"

#include <gtest/gtest.h>

using zvr::test::AsMovesAndLines;
using zvr::test::EmfRec;
using zvr::test::MetafileCapture;
using zvr::test::OfType;

namespace {

// A stick spectrum over x = 100, 101, ... that owns its curve.
struct Sticks : GrStick {
    // The n-th value of y sits at x = 100 + n, so an expected x of 107 in the cases below means
    // y[7].
    explicit Sticks(std::vector<double> y) {
        std::vector<double> x;
        for (size_t i = 0; i < y.size(); ++i)
            x.push_back(100.0 + double(i));
        Init(new Itr2D(std::move(x), std::move(y)), 1, 1);
    }
    // Reads the labels back in the order GrStick holds them, so a comparison with a list of x
    // values checks their number and order together.
    std::vector<double> LabelX() const {
        std::vector<double> out;
        for (int i = 0; i < GetLabelCount(); ++i)
            out.push_back(GetLabel(i).x);
        return out;
    }
};

// One spectrum with the threshold percent given to SetLabels and the x values that must come out
// labelled; why is printed when a case fails.
struct LabelCase {
    const char* why;
    std::vector<double> y;
    double percent;
    std::vector<double> labelled; // x of the labels, in order
};

// A point's window reaches seven points back and six on, and a strictly greater magnitude inside
// it takes the label away. In the second case the 9 at x 107 loses to the 10 at x 100, exactly
// seven points before it. The threshold is a percent of the largest magnitude: with 100 as the
// largest and 10 percent, the 9 falls short of 10. At percent 0 a least threshold remains, which
// 1e-6 fails and 1e-5 passes.
TEST(GrStickTest, EveryMaximumOfItsWindowAboveTheThresholdIsLabelled) {
    const LabelCase cases[] = {
        {"a maximum at the first and at the last point: the window is cut at both ends",
         {50, 1, 1, 1, 1, 1, 1, 1, 1, 1, 40},
         10.0,
         {100, 110}},
        {"seven points before suppress, the seventh point after does not",
         {10, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 12},
         10.0,
         {100, 114}},
        {"a greater point six after suppresses", {9, 0, 0, 0, 0, 0, 10}, 10.0, {106}},
        {"equal maxima within the window both get labels", {0, 10, 0, 0, 10, 0}, 10.0, {101, 104}},
        {"below the percent of the largest: no label", {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}, 10.0, {100}},
        {"a negative stick counts by magnitude", {5, 0, 0, 0, 0, 0, 0, 0, 0, -8}, 10.0, {100, 109}},
        {"percent 0: the threshold is the least one, not zero",
         {1e-6, 0, 0, 0, 0, 0, 0, 0, 0, 2e-5},
         0.0,
         {109}},
        {"percent 0: every local maximum above the least threshold",
         {1e-5, 0, 0, 0, 0, 0, 0, 0, 0, 2e-5},
         0.0,
         {100, 109}},
    };
    for (const LabelCase& c : cases) {
        Sticks s(c.y);
        // The first argument turns labels on, the third is the threshold percent, and the fourth
        // asks for every local maximum when 1 and for the largest alone when 0.
        s.SetLabels(1, 4, c.percent, 1, GrCurve::LabelX, "", nullptr);
        EXPECT_EQ(s.LabelX(), c.labelled) << c.why;
    }
}

TEST(GrStickTest, LabelTexts) {
    // The two maxima are 5 at index 1 (x 101) and 8 at index 11 (x 111); the indices matter for
    // the value buffer below.
    Sticks s({1, 5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 8, 1});
    s.SetLabels(1, 4, 10.0, 1, GrCurve::LabelY, "", nullptr);
    ASSERT_EQ(s.GetLabelCount(), 2);
    EXPECT_EQ(s.GetLabel(0).text, "5.00000");
    EXPECT_EQ(s.GetLabel(1).y, 8.0);

    // Values beyond the buffer leave the text empty but keep the label.
    const Data1DBuffer values(std::vector<double>{0.0, 123.456, 0.0});
    // Label values are looked up by the point's index: index 1 finds 123.456, shown with one
    // decimal, while index 11 lies past the three values. Each SetLabels call replaces the earlier
    // labels, so the count stays at 2.
    s.SetLabels(1, 4, 10.0, 1, GrCurve::LabelValue, "", &values);
    ASSERT_EQ(s.GetLabelCount(), 2);
    EXPECT_EQ(s.GetLabel(0).text, "123.5");
    EXPECT_EQ(s.GetLabel(1).text, "");

    // One label at the largest; the given text.
    s.SetLabels(1, 4, 10.0, 0, GrCurve::LabelText, "base", nullptr);
    ASSERT_EQ(s.GetLabelCount(), 1);
    EXPECT_EQ(s.GetLabel(0).x, 111.0);
    EXPECT_EQ(s.GetLabel(0).text, "base");
    s.SetLabels(1, 4, 10.0, 0, GrCurve::LabelX, "", nullptr);
    EXPECT_EQ(s.GetLabel(0).text, "111.0");
}

TEST(GrStickTest, NoLabelsWhenOffOrTooShort) {
    // A single point is too few for a label even with labels switched on, whereas the two points
    // below have none because the first argument is 0.
    Sticks one({5});
    one.SetLabels(1, 4, 10.0, 0, GrCurve::LabelX, "", nullptr);
    EXPECT_EQ(one.GetLabelCount(), 0);
    Sticks two({5, 1});
    two.SetLabels(0, 4, 10.0, 0, GrCurve::LabelX, "", nullptr);
    EXPECT_EQ(two.GetLabelCount(), 0);
    GrStick empty;
    empty.SetLabels(1, 4, 10.0, 1, GrCurve::LabelX, "", nullptr);
    EXPECT_EQ(empty.GetLabelCount(), 0);
    EXPECT_EQ(two.Picked(nullptr, nullptr, PickRegion{}), 0);
}

// GetSpectPen may return the stick's own m_pen or a separate pen that the caller has to delete.
// The LOGPEN is copied out first, so the result outlives the pen, and m_pen is left alone because
// the stick still uses it.
LOGPEN PenOf(GrStick& s, MDC* dc, DrawDef2D* def) {
    CPen* pen = s.GetSpectPen(dc, def);
    LOGPEN lp{};
    pen->GetObject(sizeof(lp), &lp);
    if (pen != s.m_pen)
        delete pen;
    return lp;
}

// The settings build up from step to step, so the order of the checks matters: red by default,
// white with the alternate flag, black once printing is also on.
TEST(GrStickTest, PenWithoutADefinitionFollowsTheAlternateFlagAndPrinting) {
    Sticks s({1, 2});
    MetafileCapture capture;
    MDC dc(&capture.dc(), CRect(0, 0, 100, 100), FRect(0, 1, 1, 0), Rotate0, MDC::OriginLeft);
    EXPECT_EQ(PenOf(s, &dc, nullptr).lopnColor, RGB(255, 0, 0));
    s.m_altPen = 1;
    EXPECT_EQ(PenOf(s, &dc, nullptr).lopnColor, RGB(255, 255, 255));
    dc.m_bPrinting = TRUE;
    EXPECT_EQ(PenOf(s, &dc, nullptr).lopnColor, RGB(0, 0, 0));
    DrawDef2D def;
    def.m_pens[6].lopnColor = RGB(1, 2, 3);
    // The alternate flag and printing are both still on here, yet the definition's pen 6 gives the
    // colour instead of white or black.
    s.m_altPenNumber = 6;
    EXPECT_EQ(PenOf(s, &dc, &def).lopnColor, RGB(1, 2, 3));
    capture.Finish();
}

TEST(GrStickTest, DrawsABaseLineAndOneStickPerPoint) {
    Sticks s({0, 10, 5});
    DrawDef2D def;
    // This call sets m_view, which the MDC below is built from, so it has to come before the
    // drawing.
    s.GetMinMax(&def, FRect(99, 10, 103, 0));
    MetafileCapture capture;
    {
        MDC dc(&capture.dc(), CRect(0, 0, 400, 100), s.m_view, Rotate0, MDC::OriginLeft);
        s.Draw(&dc, &def, 0);
    }
    std::vector<EmfRec> records = AsMovesAndLines(capture.Finish());
    std::vector<EmfRec> moves = OfType(records, EMR_MOVETOEX), lines = OfType(records, EMR_LINETO);
    // One move and line for the base plus one for each of the three sticks; the stick of height 0
    // is recorded too.
    ASSERT_EQ(moves.size(), 4u);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(moves[0].Point().x, 0); // the base line across the view
    EXPECT_EQ(lines[0].Point().x, 400);
    EXPECT_EQ(lines[0].Point().y, 100);
    // Record 0 is the base line, so record 2 is the second stick. The view's 4 units of x cover
    // 400 device units, which puts x 101 at (101 - 99) * 100 = 200.
    EXPECT_EQ(moves[2].Point().x, 200); // x 101
    EXPECT_EQ(lines[2].Point().y, 0);   // up to 10, the top
}

// The automatic extent keeps every stick off the frame and the base line inside, however few
// sticks there are; sides that are given stay as given.
TEST(GrStickTest, AutomaticExtentShowsEveryStickAndTheBaseLine) {
    // kMissing in a side of the limits leaves that side to GetMinMax. The margin in x is a
    // twentieth of the span but at least 1: 41 sticks span 40 and get 2, two sticks span 1 and get
    // 1. In y it is a twentieth of the height, so 600 gives 30 above the top and 30 below zero. In
    // the last case only the 50 at x 102 lies within 101.5 to 110, so the 100 at x 101 does not
    // count.
    const double M = kMissing;
    const struct {
        const char* why;
        std::vector<double> y; // at x = 100, 101, ...
        FRect limits, extent;
    } cases[] = {
        {"one stick: a mass unit each side", {600}, FRect(M, M, M, M), FRect(99, 630, 101, -30)},
        {"two sticks a unit apart", {600, 60}, FRect(M, M, M, M), FRect(99, 630, 102, -30)},
        {"a wide spectrum: a twentieth of the span each side", std::vector<double>(41, 10.0),
         FRect(M, M, M, M), FRect(98, 10.5, 142, -0.5)},
        {"negative sticks: zero is the top", {-20, -10}, FRect(M, M, M, M), FRect(99, 1, 102, -21)},
        {"given sides stay; the height is the shown sticks'",
         {5, 100, 50},
         FRect(101.5, M, 110, M),
         FRect(101.5, 52.5, 110, -2.5)},
    };
    for (const auto& c : cases) {
        Sticks s(c.y);
        DrawDef2D def;
        const FRect e = s.GetMinMax(&def, c.limits);
        EXPECT_DOUBLE_EQ(e.left, c.extent.left) << c.why;
        EXPECT_DOUBLE_EQ(e.right, c.extent.right) << c.why;
        EXPECT_DOUBLE_EQ(e.top, c.extent.top) << c.why;
        EXPECT_DOUBLE_EQ(e.bottom, c.extent.bottom) << c.why;
    }

    // Labelled sticks leave room above the largest for its label; the base keeps its margin.
    Sticks labelled({600, 60});
    labelled.SetLabels(1, 4, 10.0, 1, GrCurve::LabelX, "", nullptr);
    ASSERT_TRUE(labelled.HasLabels());
    DrawDef2D def;
    // The top is 600 plus 90, three times the unlabelled margin of 30, while the bottom stays at
    // -30.
    const FRect e = labelled.GetMinMax(&def, FRect(M, M, M, M));
    EXPECT_DOUBLE_EQ(e.top, 690);
    EXPECT_DOUBLE_EQ(e.bottom, -30);
}

} // namespace
