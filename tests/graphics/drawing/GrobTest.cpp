// Grob and Grobs: degenerate extents, pick regions, copies, the object list and the two labels.
#include "graphics/drawing/Grob.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/framework/curves/Itr2D.h"
#include "platform/framework/types/Missing.h"
#include "tests/graphics/support/AutoRange.h"
#include "tests/graphics/support/MetafileRecords.h"

#include <gtest/gtest.h>

#include <cstdio>

using zvr::test::AsMovesAndLines;
using zvr::test::EmfRec;
using zvr::test::MetafileCapture;
using zvr::test::OfType;

namespace {

using zvr::test::M;

TEST(GrobTest, GetMinMaxWidensACollapsedRangeTowardTheFreeSide) {
    const struct {
        double lo, hi, limitLo, limitHi, wantLo, wantHi;
    } cases[] = {
        {5, 5, M, M, 4, 5}, {5, 5, M, 8, 7, 8}, // ends at the fixed limit, never inverted
        {5, 5, 3, M, 3, 4},                     // starts at the fixed limit
        {5, 5, 3, 8, 4, 5}, {6, 5, M, M, 4, 5}, // inverted counts as collapsed
        {M, 5, M, M, M, 5},                     // an unset edge is left alone
        {2, 5, M, 8, 2, 5},                     // a proper range too
    };
    for (const auto& c : cases) {
        Grob x;
        x.m_extent = FRect(c.lo, 1, c.hi, 0);
        FRect r = x.GetMinMax(nullptr, FRect(c.limitLo, M, c.limitHi, M));
        EXPECT_EQ(r.left, c.wantLo) << c.lo << " " << c.hi << " " << c.limitLo << " " << c.limitHi;
        EXPECT_EQ(r.right, c.wantHi) << c.lo << " " << c.hi << " " << c.limitLo << " " << c.limitHi;
        EXPECT_EQ(x.m_extent, r);

        Grob y; // the same with bottom in the place of left and top in the place of right
        y.m_extent = FRect(0, c.hi, 1, c.lo);
        r = y.GetMinMax(nullptr, FRect(M, c.limitHi, M, c.limitLo));
        EXPECT_EQ(r.bottom, c.wantLo);
        EXPECT_EQ(r.top, c.wantHi);
    }
}

TEST(GrobTest, PickRegionCoversTwentyFiveDeviceUnitsAroundThePoint) {
    MDC dc(nullptr, CRect(0, 0, 1000, 500), FRect(0, 10, 100, 0), Rotate0, MDC::OriginLeft);
    Grob g;
    PickRegion r = g.CalcPickRegion(&dc, CPoint(100, 100));
    EXPECT_EQ(r.m_pickPoint, FPoint(10, 8));
    EXPECT_EQ(r.m_pickRect, FRect(7.5, 8.5, 12.5, 7.5)); // normalised: top above bottom
    EXPECT_EQ(r.m_devicePoint, CPoint(100, 100));
    EXPECT_EQ(r.m_control, 0);
    EXPECT_EQ(g.Picked(&dc, nullptr, r), 0);
}

TEST(GrobTest, CopiesMakeTheirOwnPenAndIteratorAndLeaveTheRest) {
    Grob a;
    a.m_extent = FRect(1, 2, 3, 0);
    a.m_penNumber = 4;
    a.m_visible = 0;
    a.m_marker = 3;
    a.m_name = "name";
    a.SetTitle("T", 2, 3, MDC::BottomRight);
    a.m_pen = new CPen(PS_DASH, 1, RGB(1, 2, 3));
    Itr2D curve({0, 1}, {1, 2});
    a.m_curve = &curve;

    Grob* b = a.Clone();
    EXPECT_EQ(b->m_extent, a.m_extent);
    EXPECT_EQ(b->m_penNumber, 4);
    EXPECT_STREQ(b->m_title, "T");
    EXPECT_EQ(b->m_titleLocation, MDC::BottomRight);
    EXPECT_EQ(b->m_visible, 1);
    EXPECT_EQ(b->m_marker, 0);
    EXPECT_TRUE(b->m_name.IsEmpty());
    ASSERT_NE(b->m_pen, nullptr);
    EXPECT_NE(b->m_pen, a.m_pen);
    LOGPEN lp{};
    b->m_pen->GetLogPen(&lp);
    EXPECT_EQ(lp.lopnStyle, UINT(PS_DASH));
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    ASSERT_NE(b->m_curve, nullptr);
    EXPECT_NE(b->m_curve, &curve);
    EXPECT_EQ(b->m_curve->Count(), 2);
    *b = a; // the copy's own pen and iterator are replaced, not leaked
    delete b;
    a.m_curve = nullptr;
}

struct Counted : Grob {
    explicit Counted(int* deaths) : m_deaths(deaths) {}
    ~Counted() override { ++*m_deaths; }
    int* m_deaths;
};

TEST(GrobTest, GrobsFindAssignAndCopy) {
    int deaths = 0;
    Grobs list;
    auto* first = new Counted(&deaths);
    auto* second = new Counted(&deaths);
    list.Add(first);
    list.Add(second);

    int index = -7;
    EXPECT_TRUE(list.Find(second, index, 0));
    EXPECT_EQ(index, 1);
    index = -7;
    EXPECT_FALSE(list.Find(first, index, 1));
    EXPECT_FALSE(list.Find(first, index, list.GetSize()));
    EXPECT_EQ(index, -7);

    Grobs copy(list); // clones: plain Grobs
    ASSERT_EQ(copy.GetSize(), 2);
    EXPECT_NE(copy[0], first);
    EXPECT_EQ(copy[0]->GetRuntimeClass(), RUNTIME_CLASS(Grob));

    Grobs shared;
    shared.SetOwnsElements(0);
    shared = list; // a non-owning list shares the objects
    EXPECT_EQ(shared[1], second);

    Grobs owner;
    owner.Add(new Counted(&deaths));
    owner = copy; // an owning list deletes what it held
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(owner.GetSize(), 2);
    shared.SetSize(0);
}

class GrobLabelTest : public ::testing::Test {
protected:
    GrobLabelTest() {
        lf.lfHeight = -40;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
    }
    // Width and height of the text in the label font, as the routine measures them.
    CSize Extent(const char* text) {
        CFont font;
        LOGFONT rotated = lf;
        rotated.lfEscapement = 900;
        font.CreateFontIndirect(&rotated);
        CFont* old = capture.dc().SelectObject(&font);
        CSize size = capture.dc().GetTextExtent(text);
        capture.dc().SelectObject(old);
        return size;
    }

    MetafileCapture capture;
    LOGFONTA lf{};
    const CRect device{0, 0, 1000, 1000};
    const FRect world{0, 100, 100, 0};
};

TEST_F(GrobLabelTest, ATickLabelNearTheTopFlipsBelowThePoint) {
    const CSize size = Extent("Caffeine");
    Grob g;
    {
        MDC dc(&capture.dc(), device, world, Rotate0, MDC::OriginLeft);
        // At y 95 (device 50) the label would cross t + 10 above the point.
        g.DrawLabelWithTick(&dc, lf, FPoint(50, 95), "Caffeine", 0, 30, 20);
        g.DrawLabelWithTick(&dc, lf, FPoint(150, 50), "Outside", 0, 30, 20);
    }
    EXPECT_EQ(lf.lfEscapement, 900); // left in the caller's font
    std::vector<EmfRec> records = AsMovesAndLines(capture.Finish());
    std::vector<EmfRec> moves = OfType(records, EMR_MOVETOEX), lines = OfType(records, EMR_LINETO);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(moves[0].Point().y, 50 - 20); // from the far length above ...
    EXPECT_EQ(lines[0].Point().y, 50 + 30); // ... to the near length below
    std::vector<EmfRec> texts = OfType(records, EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].TextAt().x, 500 - size.cy / 2);
    EXPECT_EQ(texts[0].TextAt().y, 50 + 55 + size.cx);
}

TEST_F(GrobLabelTest, AnArrowLabelBesideItsTargetGoesRightAndPointsBack) {
    const CSize size = Extent("P");
    Grob g;
    {
        MDC dc(&capture.dc(), device, world, Rotate0, MDC::OriginLeft);
        g.DrawLabelWithArrow(&dc, lf, FPoint(50, 20), FPoint(50, 40), "P", 1);
    }
    std::vector<EmfRec> records = AsMovesAndLines(capture.Finish());
    std::vector<EmfRec> texts = OfType(records, EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 1u);
    // s = -50: the text starts right of the point; y = 800 - 25
    EXPECT_EQ(texts[0].TextAt().x, 500 - size.cy / 2 + 50);
    EXPECT_EQ(texts[0].TextAt().y, 775);
    // a = -20: the tip at (tx + 20, ty), the head opening to the right
    std::vector<EmfRec> moves = OfType(records, EMR_MOVETOEX), lines = OfType(records, EMR_LINETO);
    // The target lies above the arrow start (sx, sy) = (550, 775 - W - 10): the shaft continues.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(moves[0].Point().x, 520);
    EXPECT_EQ(moves[0].Point().y, 600);
    EXPECT_EQ(lines[0].Point().x, 560);
    EXPECT_EQ(lines[0].Point().y, 640);
    EXPECT_EQ(lines[1].Point().y, 560);
    EXPECT_EQ(lines[2].Point().x, 550);
    EXPECT_EQ(lines[2].Point().y, 600);
    EXPECT_EQ(lines[3].Point().x, 550);
    EXPECT_EQ(lines[3].Point().y, 775 - size.cx - 10);
}

TEST_F(GrobLabelTest, TitleInThePenColour) {
    DrawDef2D def;
    def.m_pens[3].lopnColor = RGB(10, 20, 30);
    Grob g;
    g.m_penNumber = 3;
    g.SetTitle("Sample 7", 3, 1, MDC::TopLeft);
    {
        MDC dc(&capture.dc(), device, world, Rotate0, MDC::OriginLeft);
        g.Draw(&dc, &def, 0);
    }
    std::vector<EmfRec> records = capture.Finish();
    std::vector<EmfRec> texts = OfType(records, EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text(), "Sample 7");
    EXPECT_EQ(texts[0].TextAt().x, 50);
    EXPECT_EQ(texts[0].TextAt().y, 25);
    std::vector<EmfRec> colours = OfType(records, EMR_SETTEXTCOLOR);
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(DWORD(colours[0].I32(8)), RGB(10, 20, 30));
}

} // namespace
