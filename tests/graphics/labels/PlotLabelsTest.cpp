// Labels placed where nothing else is: the room's grid, and labels written on a raster after the
// curves of their plot, moved along their leader off a line and off each other, or left out; leaders
// that never run along or across a line, and figures that take their room before the labels.
#include "graphics/labels/PlotLabels.h"
#include "graphics/drawing/MDC.h"
#include "graphics/labels/LabelRoom.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "tests/graphics/support/RasterTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using zvr::test::RasterTarget;

namespace {

constexpr int kSize = 200;
constexpr int kTextLeft = 40; // where the labels start; their leader stands left of them

TEST(LabelRoomTest, ASegmentOrBoxTakesItsCellsAndABoxLooksForRoomAlongItsStep) {
    LabelRoom room(CRect(0, 0, 1000, 500));
    room.MarkSegment(CPoint(-100, 250), CPoint(1100, 250)); // cut at the frame
    const CRect onLine(100, 200, 300, 300);
    EXPECT_FALSE(room.IsFree(onLine));
    EXPECT_TRUE(room.IsFree(CRect(100, 100, 300, 200)));
    EXPECT_FALSE(room.IsFree(CRect(-10, 100, 100, 200))); // past the frame

    // Up by 50 a step: one step clears the line (a box may touch a line with its edge).
    EXPECT_EQ(room.FindRoom(onLine, CPoint(0, -50), 5, CPoint(200, 0), 2), CPoint(0, -50));
    room.MarkBox(CRect(0, 0, 1000, 240));
    // Nothing above: aside does not help either, the box is left out.
    EXPECT_FALSE(room.FindRoom(onLine, CPoint(0, -50), 5, CPoint(200, 0), 2).has_value());
    // Down is free.
    EXPECT_EQ(room.FindRoom(onLine, CPoint(0, 50), 5, CPoint(200, 0), 2), CPoint(0, 50));
    // A leader may cross a line, but not a label: past one, the box goes aside.
    room.MarkBox(CRect(150, 320, 250, 360), LabelRoom::Label);
    EXPECT_EQ(room.FindRoom(onLine, CPoint(0, 50), 5, CPoint(200, 0), 2, CPoint(200, 300)), CPoint(200, 50));
}

// Along its text a box's ends reach its first and last letters: they keep off a line and off the frame.
// Across the text its edges hold only the room above and below the letters: they may stand on a line.
TEST(LabelRoomTest, ATextsEndsKeepOffLinesAndTheFrameWhileItsEdgesMayStandOnALine) {
    LabelRoom room(CRect(0, 0, 1000, 500)); // cells of 3 units
    room.MarkSegment(CPoint(0, 300), CPoint(1000, 300));
    room.MarkSegment(CPoint(600, 0), CPoint(600, 500));
    const struct {
        CRect box;
        bool upright, free;
    } cases[] = {
        {CRect(100, 200, 300, 300), false, true},  // on the line below it
        {CRect(100, 300, 300, 400), false, true},  // hanging from the line above it
        {CRect(400, 100, 600, 200), false, false}, // its last letter on a line
        {CRect(0, 100, 200, 200), false, false},   // its first letter on the frame
        {CRect(2, 100, 200, 200), false, true},
        {CRect(550, 100, 600, 200), true, true},  // upright, beside the line
        {CRect(700, 250, 750, 300), true, false}, // upright, its first letter on a line
        {CRect(700, 0, 750, 100), true, false},   // upright, its last letter on the frame
    };
    for (const auto& c : cases)
        EXPECT_EQ(room.IsFree(c.box, c.upright ? LabelRoom::Box::UprightText : LabelRoom::Box::Text), c.free)
            << c.box.left << "," << c.box.top << " " << (c.upright ? "upright" : "across");
}

// A leader that crossed a curve or a stick would read as part of the data: it crosses nothing drawn but
// what it leaves at its tip. A label moved straight along its step stays in line with what it names and
// may stand beyond a curve in the way, without its leader.
TEST(LabelRoomTest, ALeaderCrossesNothingDrawnAndALabelInLineGoesWithoutIt) {
    LabelRoom room(CRect(0, 0, 1000, 500));               // cells of 3 units
    room.MarkSegment(CPoint(600, 0), CPoint(600, 500));   // a stick
    room.MarkSegment(CPoint(100, 100), CPoint(200, 200)); // a curve, falling
    const struct {
        CPoint tip, end;
        bool clear;
    } cases[] = {
        {{200, 400}, {800, 400}, false}, // across the stick
        {{200, 400}, {590, 400}, true},  // short of it
        {{600, 300}, {300, 300}, true},  // leaving the stick it names
        {{100, 200}, {200, 100}, false}, // across the curve, through the corners of its cells
        {{100, 300}, {200, 300}, true},  // under it
    };
    for (const auto& c : cases)
        EXPECT_EQ(room.LeaderClear(c.tip, c.end), c.clear) << c.tip.x << "," << c.tip.y << " " << c.end.x;

    // Over a peak in the way: straight up it goes, in line with its tip, where no leader is clear.
    LabelRoom peak(CRect(0, 0, 1000, 500));
    peak.MarkBox(CRect(380, 300, 480, 410));
    const CPoint tip(430, 420);
    EXPECT_EQ(peak.FindRoom(CRect(400, 380, 460, 420), CPoint(0, -10), 30, CPoint(60, 0), 2, tip),
              CPoint(0, -120));
    EXPECT_FALSE(peak.LeaderClear(tip, CPoint(430, 300)));

    // Aside, a leader must be clear: past a stick the only free place is no place at all.
    LabelRoom sticks(CRect(0, 0, 1000, 500));
    sticks.MarkSegment(CPoint(600, 0), CPoint(600, 500));
    sticks.MarkSegment(CPoint(0, 390), CPoint(1000, 390));
    sticks.MarkBox(CRect(470, 0, 590, 375), LabelRoom::Label); // over the label and beside it
    sticks.MarkBox(CRect(300, 0, 445, 500));                   // two widths to its left
    const CRect beforeStick(500, 380, 560, 420);
    EXPECT_EQ(sticks.FindRoom(beforeStick, CPoint(0, -10), 30, CPoint(60, 0), 2), CPoint(120, -30));
    EXPECT_FALSE(
        sticks.FindRoom(beforeStick, CPoint(0, -10), 30, CPoint(60, 0), 2, CPoint(530, 420)).has_value());
}

// A figure's ink reaches all its edges: none of them may stand on a line, and all keep off the frame.
TEST(LabelRoomTest, AFiguresBoxTakesNoMarkedCellAtAll) {
    LabelRoom room(CRect(0, 0, 1000, 500));
    room.MarkSegment(CPoint(0, 300), CPoint(1000, 300));
    EXPECT_TRUE(room.IsFree(CRect(100, 200, 300, 300)));
    EXPECT_FALSE(room.IsFree(CRect(100, 200, 300, 300), LabelRoom::Box::Figure));
    EXPECT_TRUE(room.IsFree(CRect(100, 200, 300, 290), LabelRoom::Box::Figure));
    EXPECT_FALSE(room.IsFree(CRect(100, 0, 300, 100), LabelRoom::Box::Figure)); // on the frame's top
    EXPECT_EQ(room.FindRoom(CRect(100, 260, 300, 340), CPoint(0, -20), 10, CPoint(200, 0), 2, std::nullopt,
                            LabelRoom::Box::Figure),
              CPoint(0, -60));
}

TEST(LabelRoomTest, ALeaderStopsAtTheEdgeOfItsLabel) {
    const CRect box(100, 100, 200, 150);
    const struct {
        CPoint tip, end, met;
    } cases[] = {
        {{150, 300}, {150, 125}, {150, 150}}, // up into the box: at its lower edge
        {{50, 120}, {150, 120}, {100, 120}},  // aside into the box: at its near side
        {{20, 20}, {150, 125}, {119, 100}},   // slanting in through its top
        {{50, 300}, {50, 125}, {50, 125}},    // beside the box: the whole way
        {{150, 120}, {150, 50}, {150, 120}},  // from inside: no leader
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelRoom::LeaderEnd(box, c.tip, c.end), c.met) << c.tip.x << "," << c.tip.y;
}

// Pixels of the raster by their hue.
struct Hues {
    CRect red, green;
    int redOnLine = 0;
};

Hues Look(const RasterTarget& raster, int lineY) {
    Hues hues;
    hues.red = hues.green = CRect(kSize, kSize, 0, 0);
    auto widen = [](CRect& r, int x, int y) {
        r = CRect(std::min<int>(r.left, x), std::min<int>(r.top, y), std::max<int>(r.right, x + 1),
                  std::max<int>(r.bottom, y + 1));
    };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const uint32_t p = raster.Pixels()[y * kSize + x];
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (r > g + 60 && r > b + 60) {
                hues.redOnLine += y == lineY;
                if (x >= kTextLeft) // the text, not its leader
                    widen(hues.red, x, y);
            }
            if (g > r + 60 && g > b + 60)
                widen(hues.green, x, y);
        }
    }
    return hues;
}

// A white raster in Arial, and a plot over all of it whose labels wait for their turn.
struct LabelCanvas {
    RasterTarget raster{kSize, kSize};
    CDC& dc = raster.dc();
    DCScope scope{&dc};
    PlotLabels labels{CRect(0, 0, kSize, kSize)};
    MDC mdc{&dc, CRect(0, 0, kSize, kSize), FRect(0, 10, 10, 0), Rotate0, MDC::OriginLeft};

    LabelCanvas() {
        dc.FillSolidRect(0, 0, kSize, kSize, RGB(255, 255, 255));
        LOGFONT lf{};
        lf.lfHeight = -14;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
        scope.Select(lf);
        mdc.SetLabels(&labels);
    }
};

TEST(PlotLabelsTest, LabelsStandOffTheLinesDrawnAfterThemAndOffEachOther) {
    LabelCanvas canvas;
    RasterTarget& raster = canvas.raster;
    CDC& dc = canvas.dc;
    DCScope& scope = canvas.scope;
    PlotLabels& labels = canvas.labels;
    MDC& mdc = canvas.mdc;
    scope.Select(LOGPEN{PS_SOLID, {2, 0}, RGB(0, 0, 255)});

    const LabelMove up{mdc.UpStep(5), 30, CPoint(kTextLeft - 10, 100)};
    // Both labels want the place the line takes; the line is drawn after them.
    scope.TextColor(RGB(255, 0, 0));
    mdc.PutLabel(CPoint(kTextLeft, 92), "red", up);
    scope.TextColor(RGB(0, 160, 0));
    mdc.PutLabel(CPoint(kTextLeft, 92), "green", LabelMove{up.step, up.steps, std::nullopt});
    // A label with no room along its leader or aside is left out.
    scope.TextColor(RGB(255, 0, 0));
    mdc.PutLabel(CPoint(kTextLeft, 192), "gone", LabelMove{CPoint(0, 5), 10, std::nullopt});
    mdc.MoveTo(0.0, 5.0);
    mdc.LineTo(10.0, 5.0);
    EXPECT_EQ(Look(raster, 100).red, CRect(kSize, kSize, 0, 0))
        << "nothing is written before the labels' turn";
    labels.Write(&dc);

    const Hues hues = Look(raster, 100);
    EXPECT_EQ(hues.redOnLine, 0) << "no red on the line: the leader is not the label's colour";
    ASSERT_LT(hues.red.top, hues.red.bottom);
    ASSERT_LT(hues.green.top, hues.green.bottom);
    EXPECT_LT(hues.red.bottom, 100);
    EXPECT_LE(hues.green.bottom, hues.red.top) << "the second label stands above the first";
    EXPECT_LT(hues.red.bottom, 150) << "the label near the bottom edge is left out";

    // The red label's leader, left of it from the line up: grey and dotted.
    int grey = 0, gaps = 0;
    for (int y = hues.red.top; y < 100; ++y) {
        const uint32_t p = raster.Pixels()[y * kSize + kTextLeft - 10];
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (r < 200 && std::abs(r - g) < 30 && std::abs(g - b) < 30)
            ++grey;
        else if (grey > 0 && r > 230 && g > 230 && b > 230)
            ++gaps;
    }
    EXPECT_GT(grey, 0);
    EXPECT_GT(gaps, 0);
}

TEST(PlotLabelsTest, AFigureTakesItsRoomAfterTheLinesAndBeforeTheLabels) {
    LabelCanvas canvas;
    MDC& mdc = canvas.mdc;
    canvas.scope.TextColor(RGB(255, 0, 0));
    CRect drawn;
    mdc.PutFigure(CRect(20, 80, 80, 120), LabelMove{CPoint(0, -10), 10, std::nullopt},
                  [&](CDC*, const CRect& box) { drawn = box; });
    mdc.PutLabel(CPoint(30, 60), "red", LabelMove{mdc.UpStep(5), 30, std::nullopt});
    mdc.MoveTo(0.0, 5.0); // y 100, through the figure's place
    mdc.LineTo(10.0, 5.0);
    EXPECT_TRUE(drawn.IsRectEmpty()) << "nothing is drawn before the labels' turn";
    canvas.labels.Write(&canvas.dc);

    EXPECT_EQ(drawn, CRect(20, 50, 80, 90)) << "up off the line, its edges too";
    const Hues hues = Look(canvas.raster, 100);
    ASSERT_LT(hues.red.top, hues.red.bottom);
    EXPECT_LE(hues.red.bottom, drawn.top + 1) << "the label keeps off the figure";
}

} // namespace
