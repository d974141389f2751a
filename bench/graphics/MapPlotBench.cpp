// Contour maps with ten levels of a 3,000 by 400 and a 30,000 by 400 photodiode-array grid (40
// peaks, each a Gaussian in time times absorbance bands in wavelength, on a drifting background
// with noise), drawn as whole plots to a 2,000 by 1,200 raster and to a metafile; and the
// wireframe and the raster contour of the same data. The tracer's strip stays within its bound
// whatever the number of spectra, and the metafile follows the device size, not the data's.
#include "graphics/drawing/PlotDrawable2D.h"
#include "graphics/drawing/PlotDrawable3D.h"
#include "graphics/maps/Contour.h"
#include "graphics/maps/MSContour.h"
#include "graphics/maps/Wireframe.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/drawing/CMetaFileDC.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kWaves = 400;
constexpr int kPeaks = 40;
constexpr int kLevels = 10;
constexpr int kWidth = 2000, kHeight = 1200;

class Random {
public:
    double Uniform(double low = 0.0, double high = 1.0) {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return low + (high - low) * static_cast<double>(m_state >> 11) / 9007199254740992.0;
    }
    double Normal(double sigma) {
        const double u = Uniform(1e-12, 1.0), v = Uniform();
        return sigma * std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

private:
    uint64_t m_state = 1;
};

Itr3D MakeGrid(int times) {
    Random rng;
    std::vector<double> t(static_cast<size_t>(times)), w(kWaves);
    for (int i = 0; i < times; ++i)
        t[static_cast<size_t>(i)] = 30.0 * i / (times - 1);
    for (int j = 0; j < kWaves; ++j)
        w[static_cast<size_t>(j)] = 200.0 + 400.0 * j / (kWaves - 1);
    std::vector<double> grid(static_cast<size_t>(times) * kWaves);
    for (int i = 0; i < times; ++i)
        for (int j = 0; j < kWaves; ++j)
            grid[static_cast<size_t>(i) * kWaves + j] =
                0.002 * t[static_cast<size_t>(i)] / 30.0 + rng.Normal(0.0005);
    for (int k = 0; k < kPeaks; ++k) {
        const double rt = 1.0 + 28.0 * k / kPeaks;
        const double height = 0.05 + 0.9 * rng.Uniform();
        const double c1 = rng.Uniform(220, 450), w1 = rng.Uniform(15, 60);
        const double c2 = rng.Uniform(250, 550), w2 = rng.Uniform(10, 40);
        std::vector<double> band(kWaves);
        for (int j = 0; j < kWaves; ++j) {
            const double a = (w[static_cast<size_t>(j)] - c1) / w1, b = (w[static_cast<size_t>(j)] - c2) / w2;
            band[static_cast<size_t>(j)] = std::exp(-a * a) + 0.5 * std::exp(-b * b);
        }
        for (int i = 0; i < times; ++i) {
            const double d = (t[static_cast<size_t>(i)] - rt) / 0.08;
            const double profile = height * std::exp(-d * d);
            if (profile < 1e-12)
                continue;
            for (int j = 0; j < kWaves; ++j)
                grid[static_cast<size_t>(i) * kWaves + j] += profile * band[static_cast<size_t>(j)];
        }
    }
    return Itr3D(new Data1DBuffer(std::move(t)), new Data1DBuffer(std::move(w)), std::move(grid));
}

template <class Kind> class BenchChrom : public Kind {
public:
    explicit BenchChrom(const Itr3D& grid) { this->m_grid = grid; }
};

// One data set as photodiode-array and as mass-spectrometer data, with ten levels from 2 to 90
// percent of the greatest value.
struct Scene {
    explicit Scene(int times) : grid(MakeGrid(times)), pda(grid), ms(grid) {
        Itr3D::MinMaxInfo range = Itr3D::SeededInfo();
        grid.GetMinMaxInfo(&range);
        std::vector<double> cut = {range.minY};
        for (int i = 0; i < kLevels; ++i)
            cut.push_back(range.maxY * (0.02 + 0.88 * i / (kLevels - 1)));
        cut.push_back(range.maxY);
        for (DefContour* def : {static_cast<DefContour*>(&contourDef), static_cast<DefContour*>(&def3D)}) {
            def->m_autoLevels = 0;
            def->m_levelCount = kLevels;
            def->m_cutoffs = cut;
        }
    }
    Itr3D grid;
    BenchChrom<Chrom3DPDA> pda;
    BenchChrom<Chrom3DMS> ms;
    DefContour contourDef;
    Def3D def3D;
};

Scene& TheScene(int times) {
    static std::map<int, std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene>& scene = scenes[times];
    if (!scene)
        scene = std::make_unique<Scene>(times);
    return *scene;
}

// A 2,000 by 1,200 pixel raster in the report's logical units.
class Raster {
public:
    Raster() {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc.CreateCompatibleDC(nullptr);
        m_old = SelectObject(dc.m_hDC, m_bitmap);
    }
    ~Raster() {
        SelectObject(dc.m_hDC, m_old);
        DeleteObject(m_bitmap);
    }
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;
    CDC dc;

private:
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

// The plot's bounds: the whole device in logical units.
CRect Bounds(CDC* dc) {
    MDrawable::OnPrepareDC(dc);
    CRect bounds(0, 0, kWidth, kHeight);
    dc->DPtoLP(&bounds);
    return bounds;
}

// A contour map of the PDA data, or the raster map of the same data as mass spectra. Returns the
// tracer's strip size in bytes: 7 a grid point over the first strip's columns.
double DrawMap(CDC* dc, Scene& scene, bool raster) {
    Contour* traced = nullptr;
    PlotDrawable2D plot;
    plot.SetDrawDef(&scene.contourDef, 0);
    plot.SetReporting(1);
    if (raster) {
        auto* map = new MSContour;
        map->SetChrom(&scene.ms, nullptr);
        plot.AddGrob(map, 1);
    } else {
        traced = new Contour;
        traced->SetChrom(&scene.pda, nullptr);
        plot.AddGrob(traced, 1);
    }
    plot.SetBoundingRect(Bounds(dc), dc);
    plot.Draw(dc);
    if (!traced)
        return 0.0;
    const int columns = traced->StripStarts().size() > 1 ? traced->StripStarts()[1] + 1 : traced->Cols();
    return 7.0 * traced->Rows() * columns;
}

void DrawWireframe(CDC* dc, Scene& scene) {
    PlotDrawable3D plot;
    plot.SetDrawDef(&scene.def3D, 0);
    auto* wireframe = new Wireframe;
    wireframe->SetChrom(&scene.pda, nullptr);
    plot.SetGrob(wireframe, 1);
    plot.SetBoundingRect(Bounds(dc), dc);
    plot.Draw(dc);
}

void BM_ContourToRaster(benchmark::State& state) {
    Scene& scene = TheScene(static_cast<int>(state.range(0)));
    Raster raster;
    double stripBytes = 0;
    for (auto _ : state)
        stripBytes = DrawMap(&raster.dc, scene, false);
    state.counters["strip_bytes"] = stripBytes;
}
BENCHMARK(BM_ContourToRaster)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_ContourToMetafile(benchmark::State& state) {
    Scene& scene = TheScene(static_cast<int>(state.range(0)));
    double bytes = 0;
    for (auto _ : state) {
        CMetaFileDC dc;
        dc.CreateEnhanced(nullptr, nullptr, nullptr, "bench\0contour\0");
        DrawMap(&dc, scene, false);
        HENHMETAFILE emf = dc.CloseEnhanced();
        bytes = GetEnhMetaFileBits(emf, 0, nullptr);
        DeleteEnhMetaFile(emf);
    }
    state.counters["metafile_bytes"] = bytes;
}
BENCHMARK(BM_ContourToMetafile)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_WireframeToRaster(benchmark::State& state) {
    Scene& scene = TheScene(static_cast<int>(state.range(0)));
    Raster raster;
    for (auto _ : state)
        DrawWireframe(&raster.dc, scene);
}
BENCHMARK(BM_WireframeToRaster)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_RasterContourToRaster(benchmark::State& state) {
    Scene& scene = TheScene(static_cast<int>(state.range(0)));
    Raster raster;
    for (auto _ : state)
        DrawMap(&raster.dc, scene, true);
}
BENCHMARK(BM_RasterContourToRaster)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace
