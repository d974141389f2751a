// Laying out and drawing a chromatogram plot of 10,000,000 points with 50 peaks, to a
// 2,000 by 1,200 raster and to a metafile, against the one pass that reduces the curve for
// drawing. The reduction must dominate; the metafile holds the reduced curve, not every point.
#include "graphics/chromatograms/ChromDrawable.h"
#include "graphics/chromatograms/GrChrom.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/results/Peaks.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/framework/curves/Itr2DBunching.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/drawing/CMetaFileDC.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kPoints = 10'000'000;
constexpr int kPeaks = 50;
constexpr double kRate = 6000.0; // points per minute: 100 Hz over about 28 minutes
constexpr int kWidth = 2000, kHeight = 1200;

// Apexes start at 0.5 minutes and lie (10,000,000 / 6000 - 1) / 50 = 33.3 minutes apart, so the
// last one, k = 49, is at about 1632.8.
double PeakApex(int k) {
    return 0.5 + k * (kPoints / kRate - 1.0) / kPeaks;
}

// Peaks on a drifting baseline with noise.
class BenchChrom : public Chrom2D {
public:
    BenchChrom() {
        std::vector<double> y(kPoints);
        uint64_t state = 12345;
        for (int i = 0; i < kPoints; ++i) {
            // A 64-bit linear congruential step: the unsigned product wraps, and the fixed seed
            // gives the same curve on each run.
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            // The top 24 bits over 2^24, less a half, give -0.5 to just below 0.5; the factor 0.2
            // below makes that 0.1 either way.
            const double noise = static_cast<double>(state >> 40) / static_cast<double>(1 << 24) - 0.5;
            const double t = i / kRate;
            // Finds the nearest peak by rounding, so a point costs one exponential and not 50: t =
            // 40 gives 39.5 / 33.3 + 0.5 = 1.69, so peak 1. The clamp keeps the last points of the
            // run on peak 49, where rounding would give 50.
            const int k =
                std::clamp(static_cast<int>((t - 0.5) / (PeakApex(1) - PeakApex(0)) + 0.5), 0, kPeaks - 1);
            const double d = (t - PeakApex(k)) / 0.05;
            y[i] = 2.0 + 0.1 * t + (100.0 + 20.0 * (k % 7)) * std::exp(-0.5 * d * d) + 0.2 * noise;
        }
        SetCurve(0.0, kRate, std::move(y));
        m_name = "Bench";
        m_endTime = static_cast<float>((kPoints - 1) / kRate);
    }
};

// Members are destroyed in reverse order, so the plot, declared last, goes before the curve, peaks
// and definition whose addresses were handed out.
struct Scene {
    Scene() {
        for (int k = 0; k < kPeaks; ++k) {
            auto* p = new Peak;
            p->m_retTime = p->m_apexTime = PeakApex(k);
            // The bounds lie four sigma (0.05 minutes each) from the apex, where even a peak of
            // 220 has fallen to 0.07, within the noise.
            p->m_startTime = PeakApex(k) - 0.2;
            p->m_endTime = PeakApex(k) + 0.2;
            p->m_name.Format("Peak %d", k + 1);
            peaks.Add(p);
        }
        plot.SetDrawDef(&def, 0);
        plot.SetReporting(1);
        auto* object = new GrChrom;
        object->SetChrom(&chrom);
        object->SetPeaks(&peaks);
        object->m_altPen = 1;
        plot.AddGrob(object);
    }
    BenchChrom chrom;
    Peaks peaks;
    DefChrom def;
    ChromDrawable plot;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void LayOutAndDraw(CDC* dc, const CRect& deviceBounds) {
    MDrawable::OnPrepareDC(dc);
    CRect bounds = deviceBounds;
    // DPtoLP works from the mapping the context has at that moment, so OnPrepareDC must come
    // first.
    dc->DPtoLP(&bounds);
    TheScene().plot.SetBoundingRect(bounds, dc);
    TheScene().plot.Draw(dc);
}

void BM_Bunching(benchmark::State& state) {
    // Read stays outside the loop, so only the reduction is timed; the curve it returns is deleted
    // at the end.
    Itr2D* curve = TheScene().chrom.Read();
    for (auto _ : state) {
        Itr2DBunching bunched(curve, curve->XAt(0), curve->XAt(curve->Count() - 1), GrChrom::DrawnPoints);
        benchmark::DoNotOptimize(bunched.Count());
    }
    delete curve;
}
BENCHMARK(BM_Bunching)->Unit(benchmark::kMillisecond);

void BM_DrawToRaster(benchmark::State& state) {
    // Builds the shared scene before the loop, so that making ten million points is not timed.
    TheScene();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc.m_hDC, bitmap);
    for (auto _ : state)
        LayOutAndDraw(&dc, CRect(0, 0, kWidth, kHeight));
    // GDI cannot delete a bitmap while it is selected into a context, so the old one goes back
    // first.
    SelectObject(dc.m_hDC, old);
    DeleteObject(bitmap);
}
BENCHMARK(BM_DrawToRaster)->Unit(benchmark::kMillisecond);

// The point count of the longest polyline record.
int LongestPolyline(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    // Both records hold the count at the same offset, 8 + 16 = 24 bytes in; they differ in the
    // size of a point.
    if (record->iType == EMR_POLYLINE || record->iType == EMR_POLYLINE16) {
        auto* longest = reinterpret_cast<DWORD*>(data);
        DWORD count = 0; // after type, size and bounds
        std::memcpy(&count, reinterpret_cast<const BYTE*>(record) + 24, sizeof count);
        *longest = std::max(*longest, count);
    }
    // A non-zero return keeps the enumeration going.
    return 1;
}

void BM_DrawToMetafile(benchmark::State& state) {
    TheScene();
    double bytes = 0;
    DWORD longest = 0;
    for (auto _ : state) {
        CMetaFileDC dc;
        dc.CreateEnhanced(nullptr, nullptr, nullptr, "bench\0chromatogram\0");
        LayOutAndDraw(&dc, CRect(0, 0, kWidth, kHeight));
        HENHMETAFILE emf = dc.CloseEnhanced();
        // With no buffer the call copies nothing and returns the size in bytes.
        bytes = GetEnhMetaFileBits(emf, 0, nullptr);
        // Walking the records serves the counter only, so it is kept out of the time.
        state.PauseTiming();
        longest = 0;
        EnumEnhMetaFile(nullptr, emf, LongestPolyline, &longest, nullptr);
        state.ResumeTiming();
        DeleteEnhMetaFile(emf);
    }
    state.counters["metafile_bytes"] = bytes;
    state.counters["curve_points"] = longest;
}
BENCHMARK(BM_DrawToMetafile)->Unit(benchmark::kMillisecond);

} // namespace
