// The distribution plot's interactor: picking looks in the curve sets, never in stacked mode, and a click
// that picks nothing starts the zoom band only where there are curves.
#include "views/plot/PlotInteractorDist.h"

#include "graphics/chromatograms/GpcDistDrawable.h"
#include "graphics/chromatograms/GrDistCurve.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Peaks.h"
#include "platform/framework/curves/Itr2D.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/user/UserHooks.h"
#include "tests/views/support/PlotViewSupport.h"
#include "views/plot/PlotHostLink.h"

#include <gtest/gtest.h>

using namespace zvr::test;
using namespace zvr::user;

namespace {

// Slices over log M from `from` to `from` + 2 with a hump of dW/dlogM.
struct GpcPeak : PeakGPC {
    // From 4.0 the 21 slices run to 6.0 in steps of 0.1. The hump is 1 - 0 / 100 = 1 at i = 10,
    // log M 5.0, and 1 - 100 / 100 = 0 at either end.
    explicit GpcPeak(double from) {
        m_distListCalc = 1;
        for (int i = 0; i <= 20; ++i) {
            auto* d = new Dist;
            d->m_logMw = from + 0.1 * i;
            d->m_dwdlogm = 1.0 - (i - 10) * (i - 10) / 100.0;
            d->m_height = d->m_dwdlogm / 10.0;
            m_dists.Add(d);
        }
    }
};

// Records the picks that reach the host's parent.
class PickParent : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The message is tested first, because lParam points to a notification header only for
        // WM_NOTIFY.
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == PlotNotifyGrobPicked)
            picked.push_back(reinterpret_cast<PlotGrobNotify*>(lParam)->grob);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<Grob*> picked;
};

// Lays everything out by hand instead of waiting for a paint: the peaks become curves for the y
// field set in the definition, the interactor gets its scroll bars, and both are fitted to the
// client area. The tests then call LButtonDown directly and see the picks arrive at the host's
// parent.
class PlotInteractorDistTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, AfxDefaultWindowClass(), "PickParent", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, 700, 500), nullptr, 0));
        ASSERT_TRUE(host.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent, 5));
        def.m_yFields[0] = "dW/dlogM";
        plot.SetDrawDef(&def, 0);
        peaks.Add(&low);
        peaks.Add(&high);
        plot.SetPeaks(&peaks, &def);
        interactor = std::make_unique<PlotInteractorDist>(plot, host);
        interactor->CreateScrollbars();
        CClientDC dc(&host);
        MDrawable::OnPrepareDC(&dc);
        CRect client;
        host.GetClientRect(&client);
        // The client rectangle is in pixels, while the layout works in the logical units of the
        // prepared DC.
        dc.DPtoLP(&client);
        plot.SetBoundingRect(client, &dc);
        interactor->Resize(&dc, 1);
    }
    void TearDown() override {
        // The interactor is built on the plot and the host window, so it goes before the windows
        // do.
        interactor.reset();
        parent.DestroyWindow();
        ResetForTest();
    }
    GrDistCurve* Curve(int peak) { return plot.GetRecord(peak)->curves[0]; }
    // The client point of a curve's middle slice.
    CPoint OnCurve(GrDistCurve* curve) {
        // Takes the point from world to logical units with the curve's own view; ToClient does the
        // rest. For 21 points the middle index is 10, the top of the hump.
        MDC map(nullptr, plot.m_plotArea, curve->m_view, plot.m_rotation, plot.m_originPosition);
        const Itr2D& c = *curve->m_curve;
        CPoint p = map.WPtoLP(FPoint(c.XAt(c.Count() / 2), c.YAt(c.Count() / 2)));
        return ToClient(host, CRect(p, p)).TopLeft();
    }
    void ClickAndDrag(CPoint at) {
        CPoint end = at + CPoint(120, 60);
        // The events are queued before the call, because LButtonDown may follow the mouse up to
        // the release before it returns. When the click picks a curve instead, they are left over
        // and Clear drops them.
        Script().MouseMove(host.m_hWnd, end).Release(host.m_hWnd, end);
        interactor->LButtonDown(MK_LBUTTON, at);
        Script().Clear();
    }

    PickParent parent;
    CWnd host;
    GpcPeak low{4.0}, high{5.0};
    Peaks peaks{0};
    DefGPCDistPlot def;
    GpcDistDrawable plot;
    std::unique_ptr<PlotInteractorDist> interactor;
};

} // namespace

TEST_F(PlotInteractorDistTest, AClickOnACurvePicksItFromItsCurveSetAndDoesNotZoom) {
    // The second peak's middle lies at log M 6.0, where the first has fallen to 0, so the click is
    // near one curve only.
    ClickAndDrag(OnCurve(Curve(1)));
    EXPECT_EQ(parent.picked, std::vector<Grob*>{Curve(1)});
    EXPECT_EQ(plot.GetZoomStackSize(), 0);
    // Empty plot area: the band zooms.
    const CRect area = ToClient(host, plot.m_plotArea);
    // The top left corner is clear of the curves, which start from 0 at the left.
    ClickAndDrag(CPoint(area.left + 5, area.top + 5));
    EXPECT_EQ(plot.GetZoomStackSize(), 1);
    EXPECT_EQ(parent.picked.size(), 1u);
}

TEST_F(PlotInteractorDistTest, StackedOrWithoutVisibleCurvesAClickNeitherPicksNorZooms) {
    def.m_multiCurve = 1;
    ClickAndDrag(OnCurve(Curve(0)));
    ClickAndDrag(ToClient(host, plot.m_plotArea).TopLeft() + CPoint(5, 5));
    EXPECT_TRUE(parent.picked.empty());
    EXPECT_EQ(plot.GetZoomStackSize(), 0);

    // With 2 the plot is no longer stacked, so this time it is the hidden curves that keep the
    // band away.
    def.m_multiCurve = 2;
    for (int i = 0; i < plot.GetRecordCount(); ++i)
        for (GrDistCurve* c : plot.GetRecord(i)->curves)
            if (c)
                c->m_visible = 0;
    ClickAndDrag(ToClient(host, plot.m_plotArea).TopLeft() + CPoint(5, 5));
    EXPECT_EQ(plot.GetZoomStackSize(), 0);
}
