// The plot drawable base: definition ownership, the print cycle and the saved bitmap.
#include "graphics/drawing/PlotDrawable.h"

#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CPrintInfo.h"
#include "tests/graphics/support/RasterTarget.h"

#include <gtest/gtest.h>

namespace {

// Fills its bounding rectangle, so that a saved bitmap has something to show.
class FilledPlot : public PlotDrawable {
public:
    using PlotDrawable::PlotDrawable;
    CDC* Draw(CDC* dc) override {
        draws++;
        CBrush brush(RGB(0, 0, 255));
        dc->FillRect(&m_boundingRect, &brush);
        return dc;
    }
    int draws = 0;
};

TEST(PlotDrawableTest, DefinitionOwnership) {
    PlotDrawable own;
    ASSERT_NE(own.GetDrawDef(), nullptr);
    EXPECT_TRUE(own.GetDrawDef()->IsKindOf(RUNTIME_CLASS(DefChrom)));

    DrawDef2D* made = own.GetDrawDef();
    own.SetDrawDef(made, 1); // the held one: nothing changes
    EXPECT_EQ(own.GetDrawDef(), made);

    DrawDef2D handed;
    own.SetDrawDef(&handed, 0); // deletes its own default, never owns the handed one
    EXPECT_EQ(own.GetDrawDef(), &handed);

    auto* old = new DrawDef2D;
    PlotDrawable borrowing(old);
    borrowing.SetDrawDef(&handed, 1); // asked to delete the previous one
    EXPECT_EQ(borrowing.GetDrawDef(), &handed);

    // A copy shares the definition but owns nothing.
    PlotDrawable source;
    PlotDrawable copy(source);
    EXPECT_EQ(copy.GetDrawDef(), source.GetDrawDef());

    // Given back its own copy, the source keeps its definition alive and owned.
    source = copy;
    EXPECT_TRUE(source.GetDrawDef()->IsKindOf(RUNTIME_CLASS(DefChrom)));
    PlotDrawable other;
    other = copy; // shares the definition, owns nothing
    EXPECT_EQ(other.GetDrawDef(), source.GetDrawDef());
}

TEST(PlotDrawableTest, PrintCycleRestoresRectangleAndFills) {
    struct Case {
        int backOff, areaOff;
    } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const Case& c : cases) {
        DrawDef2D def;
        def.m_printNoFill = 1;
        def.m_noBackFill = c.backOff;
        def.m_noAreaFill = c.areaOff;
        FilledPlot plot(&def);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        const CRect screen(0, 0, 300, 200);
        plot.SetBoundingRect(screen, &dc);

        CPrintInfo info;
        info.m_rectDraw = CRect(0, 0, 8000, 10000);
        plot.OnBeginPrinting(&dc, &info);
        EXPECT_EQ(info.GetMinPage(), 1u);
        EXPECT_EQ(info.GetMaxPage(), 1u);
        EXPECT_EQ(def.m_noBackFill, 1); // a print carries no fills
        EXPECT_EQ(def.m_noAreaFill, 1);
        plot.OnPrint(&dc, &info);
        EXPECT_EQ(plot.GetBoundingRect(), info.m_rectDraw);
        plot.OnEndPrinting(&dc, &info);

        EXPECT_EQ(plot.GetBoundingRect(), screen);
        EXPECT_EQ(def.m_noBackFill, c.backOff);
        EXPECT_EQ(def.m_noAreaFill, c.areaOff);
    }
}

TEST(PlotDrawableTest, SavedBitmap) {
    FilledPlot plot;
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    EXPECT_EQ(plot.DrawSavedBitmap(&screen), 0); // nothing saved yet

    plot.SetBoundingRect(CRect(0, 0, 0, 0), &screen);
    EXPECT_EQ(plot.SaveBitmap(&screen), 0); // empty rectangle
    EXPECT_EQ(plot.m_bitmap, nullptr);

    plot.SetBoundingRect(CRect(0, 0, 40, 30), &screen);
    EXPECT_EQ(plot.SaveBitmap(&screen), 1);
    ASSERT_NE(plot.m_bitmap, nullptr);
    EXPECT_EQ(plot.m_redraw, 0);
    EXPECT_EQ(plot.draws, 1);
    CBitmap* saved = plot.m_bitmap;
    EXPECT_EQ(plot.SaveBitmap(&screen), 0); // redraw flag clear: the bitmap stays
    EXPECT_EQ(plot.m_bitmap, saved);

    zvr::test::RasterTarget target(100, 100);
    EXPECT_EQ(plot.DrawSavedBitmap(&target.dc()), 1);
    EXPECT_EQ(target.Pixels()[0] & 0xFFFFFF, 0x0000FFu); // blue, as drawn
}

} // namespace
