// A plate of 1,536 wells in a control of 2,000 by 1,200 pixels, every well holding a sample and
// some selected: a full paint; a mouse move with its hit test and tooltip text; a zoom with
// its repaint. Each must stay far below what a user notices (10 ms, 0.1 ms, 10 ms).
#include "host/reportmethods/DemoPlates.h"
#include "platform/mfc/dialogs/CToolTipCtrl.h"
#include "platform/win32/user/UserHooks.h"
#include "views/plate/PlateControl.h"
#include "views/plate/PlateDrawable.h"
#include "views/plate/PlateInteractor.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int kWidth = 2000, kHeight = 1200;

void Pump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!AfxPreTranslateMessage(&msg)) {
            ::DispatchMessage(&msg);
        }
    }
}

// The control in its host window, showing the plate with a sample in every well.
class Bench {
public:
    Bench() : def(zvr::host::MicroPlate(1536)) {
        PlateControl::Register();
        host.CreateEx(0, AfxDefaultWindowClass(), "Host", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight),
                      nullptr, 0);
        plate.Create(PlateControl::ClassName, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &host,
                     1);
        plate.SetPlateDef(&def);
        const WellGrobs& wells = plate.Drawable()->Wells();
        for (int i = 0; i < wells.GetSize(); ++i) {
            wells[i]->m_data = &def;
            wells[i]->m_selected = i % 7 == 0;
        }
        plate.UpdateWindow();
    }
    ~Bench() {
        host.DestroyWindow();
        zvr::user::ResetForTest();
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    void Repaint() { plate.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

    PlateDef def;
    CWnd host;
    PlateControl plate;
};

void BM_PlateFullPaint(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        b.Repaint();
    }
}
BENCHMARK(BM_PlateFullPaint)->Unit(benchmark::kMillisecond);

// The mouse moves on to the next well: the tooltip hears of it, the interactor hit-tests, and the
// tooltip asks for the well's text as it does when its delay has passed.
void BM_PlateMouseMoveWithTip(benchmark::State& state) {
    Bench b;
    const WellGrobs& wells = b.plate.Drawable()->Wells();
    std::vector<CPoint> points;
    for (int i = 0; i < wells.GetSize(); i += 37) {
        const WellGrob& w = *wells[i];
        const FRect& view = b.plate.Drawable()->GetFittedView();
        const CRect& port = b.plate.Drawable()->GetViewport();
        // World to logical to device: the mapping of the drawable and of MDrawable::OnPrepareDC.
        const double x = port.left + (w.m_x - view.left) / view.Width() * port.Width();
        const double y = port.top + (view.top - w.m_y) / view.Height() * port.Height();
        points.emplace_back(static_cast<int>(x * 96 / 1000), static_cast<int>(y * 96 / 1000));
    }
    size_t k = 0;
    NMTTDISPINFOA info{};
    for (auto _ : state) {
        CPoint p = points[k++ % points.size()];
        b.plate.ClientToScreen(&p);
        zvr::user::InjectMouse(WM_MOUSEMOVE, p);
        Pump();
        std::memset(&info, 0, sizeof info);
        info.hdr = {b.plate.Interactor()->ToolTip()->m_hWnd, 0, TTN_NEEDTEXTA};
        b.plate.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        benchmark::DoNotOptimize(info.szText[0]);
    }
    if (info.szText[0] == 0) {
        state.SkipWithError("no tooltip text");
    }
}
BENCHMARK(BM_PlateMouseMoveWithTip)->Unit(benchmark::kMicrosecond);

// Zoom in to 90 % or back out, by turns, each with its repaint. The plate is zoomed once first, so
// that the scroll bars stay: a user zooming further in does not see them come and go each time.
void BM_PlateZoomAndRepaint(benchmark::State& state) {
    Bench b;
    PlateInteractor& zoom = *b.plate.Interactor();
    zoom.ZoomPct(80.0, 0);
    b.plate.UpdateWindow();
    for (auto _ : state) {
        if (!(b.plate.Drawable()->IsZoomed() ? zoom.UnZoom() : zoom.ZoomPct(90.0, 1))) {
            state.SkipWithError("zoom refused");
        }
        b.plate.UpdateWindow();
    }
}
BENCHMARK(BM_PlateZoomAndRepaint)->Unit(benchmark::kMillisecond);

} // namespace
