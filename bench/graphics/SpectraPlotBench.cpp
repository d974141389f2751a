// Spectrum plots at the sizes a laboratory meets: a spectrum-index plot of 50 peaks with five
// spectra each, an overlay of 20 spectra of 1,000 points, and the GPC distribution plot of 50
// peaks over a growing number of slices (its cost must grow linearly in the slices). Each is
// drawn to a 2,000 by 1,200 raster and to a metafile.
#include "graphics/chromatograms/GpcDistDrawable.h"
#include "graphics/spectra/GrPdaSpectrum.h"
#include "graphics/spectra/SIDrawable.h"
#include "graphics/spectra/SIInfo.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Peaks.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/drawing/CMetaFileDC.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 2000, kHeight = 1200;
constexpr int kPeaks = 50;
constexpr int kTimes = 3000, kWavelengths = 201; // 0.01 minute by 1 nm
constexpr int kSpectra = 20, kSpectrumPoints = 1000;

using DrawFn = std::function<void(CDC*, const CRect&)>;

// Times only the draw calls: the bitmap and its context are made once before the loop, and each
// pass paints over the last.
void ToRaster(benchmark::State& state, const DrawFn& draw) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWidth;
    // A negative height makes the bitmap top-down, with row 0 at the top.
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc.m_hDC, bitmap);
    for (auto _ : state)
        draw(&dc, CRect(0, 0, kWidth, kHeight));
    SelectObject(dc.m_hDC, old);
    DeleteObject(bitmap);
}

// Each iteration needs a new context, since CloseEnhanced ends the recording and hands over a
// metafile that must be deleted. The counter keeps the size from the last iteration.
void ToMetafile(benchmark::State& state, const DrawFn& draw) {
    double bytes = 0;
    for (auto _ : state) {
        CMetaFileDC dc;
        dc.CreateEnhanced(nullptr, nullptr, nullptr, "bench\0spectra\0");
        draw(&dc, CRect(0, 0, kWidth, kHeight));
        HENHMETAFILE emf = dc.CloseEnhanced();
        bytes = GetEnhMetaFileBits(emf, 0, nullptr);
        DeleteEnhMetaFile(emf);
    }
    state.counters["metafile_bytes"] = bytes;
}

// ---- Spectrum index: 50 peaks of photodiode-array data, apex, both edges and both ends

struct PdaRun : Chrom3DPDA {
    PdaRun() {
        std::vector<double> t(kTimes), nm(kWavelengths), grid, channel(kTimes);
        for (int w = 0; w < kWavelengths; ++w)
            nm[w] = 200.0 + w;
        for (int i = 0; i < kTimes; ++i) {
            t[i] = i * 0.01;
            // Each peak has 3000 / 50 = 60 samples, or 0.6 minutes. Sample 100 has t = 1.0 and k =
            // 1, whose centre is 0.9, so d = 2 and h = 100 * exp(-2) = 13.5.
            const int k = std::min(kPeaks - 1, i * kPeaks / kTimes);
            const double d = (t[i] - (k + 0.5) * 0.6) / 0.05;
            const double h = 100.0 * std::exp(-0.5 * d * d);
            channel[i] = h;
            // Values go in one whole spectrum after another, time by time. The factor stays
            // between 0 and 2, so nothing is negative, and 7 * k shifts the bands so that
            // neighbouring peaks differ in their spectra.
            for (int w = 0; w < kWavelengths; ++w)
                grid.push_back(h * (1.0 + std::sin((nm[w] + 7 * k) / 15.0)));
        }
        // The rate of 100 points a minute matches the 0.01 minute step of t, so the channel and
        // the grid share one time scale.
        SetCurve(0.0, 100.0, channel);
        m_grid = Itr3D(new Data1DBuffer(t), new Data1DBuffer(nm), grid);
    }
};

struct IndexScene {
    // info takes the address of def and is declared after it, so def is built first and destroyed
    // later.
    IndexScene() : info(&def) {
        result.m_type = Result::TypePDA;
        for (int k = 0; k < kPeaks; ++k) {
            auto* p = new PeakPDA;
            // The same centres as in PdaRun, so each apex falls on its peak's maximum. Bounds 0.2
            // minutes either side leave 0.2 minutes between one peak's end and the next one's
            // start.
            p->m_retTime = p->m_apexTime = (k + 0.5) * 0.6;
            p->m_startTime = p->m_apexTime - 0.2;
            p->m_endTime = p->m_apexTime + 0.2;
            result.m_peaks.Add(p);
        }
        def.m_inflection = def.m_boundary = 1;
        info.SetData(&run, &run, &result);
        info.UpdateSpectra();
    }
    // The drawable is made anew on each call, so the time includes setting it up and laying it
    // out; the data in info is reused.
    void Draw(CDC* dc, const CRect& r) {
        SIDrawable plot;
        plot.SetDrawDef(&def, 0);
        plot.SetInfo(&info);
        plot.m_indexRange =
            FRect(info.m_firstTime, info.m_lastWavelength, info.m_lastTime, info.m_firstWavelength);
        plot.SetBoundingRect(r, dc);
        plot.Draw(dc);
    }
    PdaRun run;
    Result result;
    DefSpecIndex def;
    SIInfo info;
};

IndexScene& TheIndex() {
    static IndexScene scene;
    return scene;
}

void BM_SpectrumIndexToRaster(benchmark::State& state) {
    ToRaster(state, [](CDC* dc, const CRect& r) { TheIndex().Draw(dc, r); });
}
BENCHMARK(BM_SpectrumIndexToRaster)->Unit(benchmark::kMillisecond);

void BM_SpectrumIndexToMetafile(benchmark::State& state) {
    ToMetafile(state, [](CDC* dc, const CRect& r) { TheIndex().Draw(dc, r); });
}
BENCHMARK(BM_SpectrumIndexToMetafile)->Unit(benchmark::kMillisecond);

// ---- An overlay of 20 UV spectra of 1,000 points, labelled at their maxima

struct OverlayScene {
    OverlayScene() {
        for (int s = 0; s < kSpectra; ++s) {
            std::vector<double> x(kSpectrumPoints), y(kSpectrumPoints);
            for (int i = 0; i < kSpectrumPoints; ++i) {
                // x runs from 200 to 399.8. The sine's period grows with s, so the first spectrum
                // has four maxima in that range (x / 10 goes from 20 to 39.98) and the last has
                // one.
                x[i] = 200.0 + 0.2 * i;
                y[i] = (s + 1) * (1.0 + std::sin(x[i] / (10.0 + s)));
            }
            auto spectrum = std::make_unique<UVSpectrum>();
            spectrum->m_data = Itr2D(std::move(x), std::move(y));
            spectra.push_back(std::move(spectrum));
        }
    }
    void Draw(CDC* dc, const CRect& r) {
        PlotDrawable2D plot;
        plot.SetDrawDef(&def, 0);
        for (auto& s : spectra) {
            // New objects are made for each draw, but they are given raw pointers to the scene's
            // spectra, which must therefore outlive the plot.
            auto* g = new GrPdaSpectrum;
            g->SetSpectrum(s.get(), -2147483648, kMissing);
            g->SetSpectrumLabel(&def);
            plot.AddGrob(g, 1);
        }
        plot.SetBoundingRect(r, dc);
        plot.Draw(dc);
    }
    DefSpectraPlot def;
    std::vector<std::unique_ptr<Spectrum>> spectra;
};

void BM_SpectraOverlayToRaster(benchmark::State& state) {
    // Static, so it is built once, before ToRaster starts its loop, however often the library
    // calls this function; the lambda can use it without a capture.
    static OverlayScene scene;
    ToRaster(state, [](CDC* dc, const CRect& r) { scene.Draw(dc, r); });
}
BENCHMARK(BM_SpectraOverlayToRaster)->Unit(benchmark::kMillisecond);

void BM_SpectraOverlayToMetafile(benchmark::State& state) {
    static OverlayScene scene;
    ToMetafile(state, [](CDC* dc, const CRect& r) { scene.Draw(dc, r); });
}
BENCHMARK(BM_SpectraOverlayToMetafile)->Unit(benchmark::kMillisecond);

// ---- GPC distributions: 50 peaks of n slices each, every peak in its own pen

struct DistScene {
    explicit DistScene(int slices) : peaks(1) {
        def.m_yFields[0] = "dW/dlogM";
        def.m_yFields[1] = "Cumulative %";
        def.m_altAxis = 1;
        def.m_showMarkerLines = 1;
        for (int k = 0; k < kPeaks; ++k) {
            auto* p = new PeakGPC;
            p->m_distListCalc = 1;
            for (int i = 0; i < slices; ++i) {
                auto* d = new Dist;
                // More slices divide the same range, 3 to just under 7, more finely: with 1000 the
                // step is 0.004. Peak k is centred at 4 + 0.04 * k, so the centres run from 4 to
                // 5.96.
                d->m_logMw = 3.0 + 4.0 * i / slices;
                const double z = (d->m_logMw - 4.0 - k * 0.04) / 0.5;
                d->m_dwdlogm = std::exp(-0.5 * z * z);
                // A straight rise to just under 100, not the integral of the curve above.
                d->m_cumPct = 100.0 * i / slices;
                p->m_dists.Add(d);
            }
            // A plain value of about 31,623, not its logarithm; 4.5 lies within the slices' range.
            p->m_markers[0] = std::pow(10.0, 4.5);
            peaks.Add(p);
        }
    }
    void Draw(CDC* dc, const CRect& r) {
        GpcDistDrawable plot;
        plot.SetDrawDef(&def, 0);
        plot.SetPeaks(&peaks, &def);
        plot.SetBoundingRect(r, dc);
        plot.Draw(dc);
    }
    DefGPCDistPlot def;
    Peaks peaks;
};

void BM_GpcDistributionToRaster(benchmark::State& state) {
    // Built before the timing starts. The lambda can hold it by reference, as ToRaster returns
    // before it goes out of scope.
    DistScene scene(static_cast<int>(state.range(0)));
    ToRaster(state, [&scene](CDC* dc, const CRect& r) { scene.Draw(dc, r); });
    // N is the slices in one peak; the 50 peaks are a constant factor.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GpcDistributionToRaster)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_GpcDistributionToMetafile(benchmark::State& state) {
    DistScene scene(static_cast<int>(state.range(0)));
    ToMetafile(state, [&scene](CDC* dc, const CRect& r) { scene.Draw(dc, r); });
    state.SetComplexityN(state.range(0));
}
// Complexity without an argument lets the library choose the growth curve that best fits the three
// sizes.
BENCHMARK(BM_GpcDistributionToMetafile)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace
