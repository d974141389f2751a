// The 2-D plot view on a 10,000,000-point chromatogram at 2,000 by 1,200, headless, each change repainted
// until the window is valid again: the full view, zooms down to 1%, scroll steps and thumb tracking (the
// changes that bench/../shared/anchors/chrom_zoom_matplotlib.py makes), the read-out and the rubber band on
// mouse move, picking one of 20 overlaid 1,000,000-point curves, and copying the plot.
#include "graphics/chromatograms/GrChrom.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "platform/win32/user/UserHooks.h"
#include "views/plot/PlotDataSource.h"
#include "views/plot/PlotView2D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 2000, kHeight = 1200;
constexpr double kMinutes = 30.0;

// N points over 30 minutes: 50 peaks on a drifting, waving baseline with noise, raised by `lift`.
class BenchChrom : public Chrom2D {
public:
    BenchChrom(int n, double lift) {
        std::vector<double> y(static_cast<size_t>(n));
        // The fixed seed gives curves of equal length the same noise, so they differ only by their
        // lift and runs stay comparable.
        uint64_t state = 12345;
        // Points per minute, counted over n - 1 intervals so that the last point falls on minute
        // 30; 10,000,000 points give about 333,333 per minute.
        const double rate = (n - 1) / kMinutes;
        for (int i = 0; i < n; ++i) {
            // A linear congruential step that relies on unsigned arithmetic wrapping at 64 bits.
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            // The top 24 bits divided by 2^24 give 0 up to but not including 1, so the noise runs
            // from -0.5 to just under 0.5 and adds at most 0.15 either way below.
            const double noise = static_cast<double>(state >> 40) / static_cast<double>(1 << 24) - 0.5;
            const double t = i / rate;
            y[i] = lift + 2.0 + 0.1 * t + 0.6 * std::sin(2 * M_PI * t / 17.0) + 0.3 * noise;
        }
        for (int k = 0; k < 50; ++k) {
            // Centres run from 1.28 to 28.72 minutes, while the peaks widen from sigma 0.015 to
            // 0.0493 and grow from 10 to 117.8 high.
            const double centre = 1.0 + 28.0 * (k + 0.5) / 50, sigma = 0.015 + 0.0007 * k,
                         height = 10.0 + 2.2 * k;
            // Beyond six sigma a Gaussian is below two hundred-millionths of its height, so only
            // that window is computed. The first peak touches about 60,000 of 10,000,000 points.
            // The clamps keep the window inside the array.
            const int lo = std::max(0, static_cast<int>((centre - 6 * sigma) * rate));
            const int hi = std::min(n, static_cast<int>((centre + 6 * sigma) * rate) + 1);
            for (int i = lo; i < hi; ++i) {
                const double d = (i / rate - centre) / sigma;
                y[i] += height * std::exp(-0.5 * d * d);
            }
        }
        SetCurve(0.0, rate, std::move(y));
        m_name = "Bench";
        m_endTime = static_cast<float>(kMinutes);
    }
};

class BenchView : public PlotView2D {
public:
    explicit BenchView(PlotDrawable2D* drawable) { m_drawable = drawable; }
    // Counts the pick without calling the base class; the picking benchmark divides this count by
    // its clicks.
    void GrobPicked(Grob*) override { ++picks; }
    void OnDraw(CDC* dc) override {
        // Counted before the base class draws, so that ReportValid can tell how many paints a
        // change caused.
        ++paints;
        PlotView2D::OnDraw(dc);
    }
    int picks = 0;
    int paints = 0;
};

// A top-level window holding a plot view of the given chromatograms.
class Scene {
public:
    explicit Scene(const std::vector<Chrom2D*>& chroms) {
        def.m_xTitle = "Time (min)";
        auto* plot = new PlotDrawable2D(&def);
        for (Chrom2D* chrom : chroms) {
            auto* object = new GrChrom;
            object->SetChrom(chrom);
            plot->AddGrob(object, 1);
        }
        top.CreateEx(0, AfxDefaultWindowClass(), "Bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight),
                     nullptr, 0);
        view = new BenchView(plot);
        view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &top,
                     AFX_IDW_PANE_FIRST);
        // The first paint happens here, before a benchmark starts timing.
        Repaint();
    }
    // Destroying the top window also destroys its child, the view's window.
    ~Scene() { top.DestroyWindow(); }
    // Paints whatever is invalid, the view and its bars, until the window is valid.
    void Repaint() { ::RedrawWindow(top.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }
    // GetUpdateRect reports whether an update region is left, so valid means that no painting is
    // pending.
    bool Valid() {
        CRect r;
        return !view->GetUpdateRect(&r);
    }
    PlotDrawable2D& Plot() { return *view->GetDrawable(); }
    PlotInteractor2D& Interactor() { return *view->GetInteractor(); }
    // The x range [a, b] of the full view, the y range whole.
    FRect XRange(double a, double b) {
        // Starting from a copy of the full view keeps its y limits; only the x limits are
        // replaced.
        FRect r = Plot().m_fullView;
        r.left = a;
        r.right = b;
        return r;
    }
    // Goes from world to logical units through the plot area and the object's own view, then to
    // pixels through a device context prepared by MDrawable::OnPrepareDC. Mouse messages need
    // those pixels.
    CPoint ClientOf(FPoint world, const Grob* grob) {
        MDC map(nullptr, Plot().m_plotArea, grob->m_view, Plot().m_rotation, Plot().m_originPosition);
        CPoint p = map.WPtoLP(world);
        CClientDC dc(view);
        MDrawable::OnPrepareDC(&dc);
        dc.LPtoDP(&p);
        return p;
    }

    DrawDef2D def;
    CWnd top;
    BenchView* view = nullptr;
};

Scene& Chromatogram() {
    // The curve is declared before the scene that points to it, so it is built first and destroyed
    // last. Benchmarks share this scene and inherit the view left by the previous one, so each
    // sets the view it needs.
    static BenchChrom chrom(10'000'000, 0.0);
    static Scene scene({&chrom});
    return scene;
}

// Whether the window was valid at the end, and the paints per change.
void ReportValid(benchmark::State& state, Scene& scene, int paintsBefore) {
    state.counters["valid"] = scene.Valid() ? 1 : 0;
    // A value of 1 means one paint per change; 0 would mean that the changes left nothing to
    // paint.
    state.counters["paints"] =
        static_cast<double>(scene.view->paints - paintsBefore) / static_cast<double>(state.iterations());
}

void BM_FullViewRepaint(benchmark::State& state) {
    Scene& scene = Chromatogram();
    const int paints = scene.view->paints;
    for (auto _ : state) {
        scene.Interactor().FullView();
        scene.Repaint();
    }
    ReportValid(state, scene, paints);
}
BENCHMARK(BM_FullViewRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZoomRepaint(benchmark::State& state) {
    Scene& scene = Chromatogram();
    const double fractions[] = {0.5, 0.25, 0.1, 0.05, 0.01};
    size_t k = 0;
    const int paints = scene.view->paints;
    for (auto _ : state) {
        // The fractions repeat in turn around minute 15: 0.1 shows 13.5 to 16.5 minutes.
        // Consecutive passes therefore ask for different ranges.
        const double f = fractions[k++ % 5], mid = kMinutes / 2;
        scene.Interactor().ZoomIn(scene.XRange(mid - kMinutes * f / 2, mid + kMinutes * f / 2), 0);
        scene.Repaint();
    }
    ReportValid(state, scene, paints);
}
BENCHMARK(BM_ZoomRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// Scrolling a 10% view: a line step either way, or the thumb dragged across in steps.
void Scroll(benchmark::State& state, bool thumb) {
    Scene& scene = Chromatogram();
    // Starts at the left end, showing minutes 0 to 3.
    scene.Interactor().ZoomIn(scene.XRange(0.0, kMinutes * 0.1), 0);
    scene.Repaint();
    auto* bar = static_cast<CScrollBar*>(scene.view->GetDlgItem(PlotInteractor2D::BottomBarId));
    int k = 0;
    const int paints = scene.view->paints;
    for (auto _ : state) {
        // The thumb goes through positions 0, 100 and so on to 1000, then jumps back to 0. Line
        // steps go 20 to the right, then 20 to the left, so that a long run does not stay stuck at
        // one end.
        if (thumb)
            scene.Interactor().HScroll(SB_THUMBTRACK, static_cast<UINT>(100 * (k % 11)), bar);
        else
            scene.Interactor().HScroll((k / 20) % 2 ? SB_LINELEFT : SB_LINERIGHT, 0, bar);
        ++k;
        scene.Repaint();
    }
    ReportValid(state, scene, paints);
}
void BM_ScrollStep(benchmark::State& state) {
    Scroll(state, false);
}
void BM_ThumbTrack(benchmark::State& state) {
    Scroll(state, true);
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThumbTrack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadoutOnMouseMove(benchmark::State& state) {
    Scene& scene = Chromatogram();
    scene.Interactor().FullView();
    scene.Repaint();
    const CRect area = scene.Plot().m_plotArea;
    CClientDC dc(scene.view);
    MDrawable::OnPrepareDC(&dc);
    CRect client = area;
    // The plot area is in logical units, but WM_MOUSEMOVE carries client pixels.
    dc.LPtoDP(&client);
    int k = 0;
    for (auto _ : state) {
        // The remainders keep the pointer inside the plot area, while the strides of 37 and 23
        // move it on each pass.
        const int x = client.left + (k * 37) % client.Width(), y = client.top + (k * 23) % client.Height();
        scene.view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        ++k;
    }
    // Nothing is repainted in the loop, so an update region left by the read-out would still show
    // here.
    state.counters["repaint_queued"] = scene.Valid() ? 0 : 1;
}
BENCHMARK(BM_ReadoutOnMouseMove)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One rubber band of 200 mouse moves, cancelled with Escape; items per second are moves per second.
void BM_RubberBandOnMouseMove(benchmark::State& state) {
    Scene& scene = Chromatogram();
    scene.Interactor().FullView();
    scene.Repaint();
    scene.view->SetFocus();
    constexpr int kMoves = 200;
    const HWND hwnd = scene.view->m_hWnd;
    for (auto _ : state) {
        state.PauseTiming();
        // The input is queued before tracking starts, because TrackRubberBand does not return to
        // this loop between moves. The Escape after the last move is what ends it. Moves run from
        // (300, 200) to (1693, 996), inside the window.
        auto& script = zvr::user::Script();
        for (int i = 0; i < kMoves; ++i)
            script.MouseMove(hwnd, {300 + i * 7, 200 + i * 4});
        script.Key(VK_ESCAPE);
        PlotTrackerView tracker(&scene.Interactor());
        state.ResumeTiming();
        tracker.TrackRubberBand(scene.view, CPoint(290, 190), TRUE);
    }
    state.SetItemsProcessed(state.iterations() * kMoves); // moves per second
    state.counters["repaint_queued"] = scene.Valid() ? 0 : 1;
}
BENCHMARK(BM_RubberBandOnMouseMove)->Unit(benchmark::kMillisecond)->UseRealTime();

// 20 overlaid chromatograms of 1,000,000 points; the click lands on the last one, after every other has
// been tried.
void BM_PickOneOfTwentyCurves(benchmark::State& state) {
    static std::vector<std::unique_ptr<BenchChrom>> chroms;
    std::vector<Chrom2D*> curves;
    for (int i = 0; i < 20; ++i) {
        // Each curve is raised 40 above the one before. Their peaks overlap, but the baselines
        // stay well apart compared with noise of 0.15.
        chroms.push_back(std::make_unique<BenchChrom>(1'000'000, 40.0 * i));
        curves.push_back(chroms.back().get());
    }
    Scene scene(curves);
    const Grob* last = scene.Plot().m_grobs[19];
    const double t = 0.5; // before the first peak: the baseline
    // Repeats the baseline formula of BenchChrom without noise: 760 + 2 + 0.05 + 0.11 is about
    // 762.16 at half a minute. A change to that formula must be made here too, or the click misses
    // the curve.
    const CPoint at =
        scene.ClientOf(FPoint(t, 40.0 * 19 + 2.0 + 0.05 + 0.6 * std::sin(2 * M_PI * t / 17.0)), last);
    for (auto _ : state)
        scene.view->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
    // Picks per click, so 1 means that each click found a curve.
    state.counters["picked"] =
        static_cast<double>(scene.view->picks) / static_cast<double>(state.iterations());
    chroms.clear();
}
BENCHMARK(BM_PickOneOfTwentyCurves)->Unit(benchmark::kMillisecond)->UseRealTime();

int LongestPolyline(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    if (record->iType == EMR_POLYLINE || record->iType == EMR_POLYLINE16) {
        auto* longest = reinterpret_cast<DWORD*>(data);
        DWORD count = 0;
        // In both record types the point count follows the 8-byte record header and the 16-byte
        // bounds, hence offset 24.
        std::memcpy(&count, reinterpret_cast<const BYTE*>(record) + 24, sizeof count);
        *longest = std::max(*longest, count);
    }
    // A nonzero result keeps the enumeration going, so that later records are compared as well.
    return 1;
}

void BM_CopyPlot(benchmark::State& state) {
    Scene& scene = Chromatogram();
    scene.Interactor().FullView();
    scene.Repaint();
    for (auto _ : state)
        scene.Interactor().CopyToClipboard();
    DWORD longest = 0;
    if (::OpenClipboard(nullptr)) {
        // The clipboard owns the metafile handle, so it is read before the clipboard is closed and
        // is not deleted here. Only the last copy is examined, outside the timing.
        EnumEnhMetaFile(nullptr, static_cast<HENHMETAFILE>(::GetClipboardData(CF_ENHMETAFILE)),
                        LongestPolyline, &longest, nullptr);
        state.counters["picture"] = ::GetClipboardData(CF_METAFILEPICT) ? 1 : 0;
        ::CloseClipboard();
    }
    // Stays 0 if the clipboard could not be opened or the picture holds neither kind of polyline
    // record.
    state.counters["curve_points"] = longest;
}
BENCHMARK(BM_CopyPlot)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
