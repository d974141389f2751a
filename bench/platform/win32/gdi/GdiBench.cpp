// Drawing a million-point chromatogram to a bitmap and to a metafile, and playing a hundred report
// pages from their metafiles into one PDF document.
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Three benchmarks time GDI drawing, with this cast turning typed handles into the plain HGDIOBJ
// that SelectObject and DeleteObject take. The two polyline ones draw the same million points, one
// into a single bitmap over and over, the other into a new metafile per iteration. The report one
// records its hundred pages before the loop, so only their playback and the writing of the PDF are
// timed. Handles are released in the order GDI needs: a device context goes before the objects
// selected into it.
template <class H> HGDIOBJ gdi(H handle) {
    return reinterpret_cast<HGDIOBJ>(handle);
}

// A noisy baseline with peaks, one point per pixel column of a 2000 x 1000 plot, traced back and forth.
std::vector<POINT> chromatogram(size_t n) {
    std::vector<POINT> points(n);
    unsigned noise = 12345;
    for (size_t i = 0; i < n; ++i) {
        // x runs from 0 to 1999 and then jumps back to 0, so a million points make 500 traces over
        // the same columns.
        double t = double(i % 2000);
        double peak =
            700 * std::exp(-std::pow((t - 600) / 15, 2)) + 400 * std::exp(-std::pow((t - 1300) / 25, 2));
        noise = noise * 1103515245 + 12345;
        // The noise lifts the line by 0 to 6 pixels: y is 194 to 200 at the top of the peak at x =
        // 600, and 494 to 500 at x = 1300.
        points[i] = {LONG(t), LONG(900 - peak - (noise >> 16) % 7)};
    }
    return points;
}

void BM_PolylineRaster(benchmark::State& state) {
    std::vector<POINT> points = chromatogram(1000000);
    HDC dc = zvr::win32::CreateMemoryDC();
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2000, 1000);
    // Without this the lines would go to the context's own default bitmap instead of the 2000 x
    // 1000 one.
    SelectObject(dc, gdi(bitmap));
    for (auto _ : state)
        Polyline(dc, points.data(), static_cast<int>(points.size()));
    state.SetItemsProcessed(state.iterations() * points.size());
    // The bitmap is still selected into the context, and GDI does not delete a selected bitmap, so
    // the context goes first.
    DeleteDC(dc);
    DeleteObject(gdi(bitmap));
}
BENCHMARK(BM_PolylineRaster)->Unit(benchmark::kMillisecond);

void BM_PolylineMetafile(benchmark::State& state) {
    std::vector<POINT> points = chromatogram(1000000);
    UINT bytes = 0;
    for (auto _ : state) {
        HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
        Polyline(dc, points.data(), static_cast<int>(points.size()));
        HENHMETAFILE emf = CloseEnhMetaFile(dc);
        // With no buffer the call only returns the size in bytes; 4,000,000 bytes for the million
        // points would read as 4.0 per point.
        bytes = GetEnhMetaFileBits(emf, 0, nullptr);
        DeleteEnhMetaFile(emf);
    }
    state.SetItemsProcessed(state.iterations() * points.size());
    state.counters["bytes_per_point"] = double(bytes) / double(points.size());
}
BENCHMARK(BM_PolylineMetafile)->Unit(benchmark::kMillisecond);

// A report page in thousandths of an inch, y downwards: a title, ruled lines, a 10 x 30 table grid
// with numbers, and a 2000-point curve.
HENHMETAFILE reportPage(int page) {
    // The frame is in hundredths of a millimetre: 215.9 x 279.4 mm, which is 8.5 x 11 inches.
    RECT frame{0, 0, 21590, 27940};
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, "ZelvarReport");
    // MM_HIENGLISH sets the extents for 0.001 inch per unit, with y upwards. MM_ANISOTROPIC keeps
    // those extents but allows them to be changed, so negating the window height turns y
    // downwards. The fixed mode would ignore SetWindowExtEx.
    SetMapMode(dc, MM_HIENGLISH);
    SetMapMode(dc, MM_ANISOTROPIC);
    SIZE ext;
    GetWindowExtEx(dc, &ext);
    SetWindowExtEx(dc, ext.cx, -ext.cy, nullptr);
    LOGFONT lf{};
    // A negative height asks for the character height: 0.139 inch is 10 points.
    lf.lfHeight = -139;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirect(&lf);
    SelectObject(dc, gdi(font));
    SetBkMode(dc, TRANSPARENT);
    std::string title = "Sample set " + std::to_string(page) + ": system suitability";
    TextOut(dc, 500, 500, title.c_str(), static_cast<int>(title.size()));
    MoveToEx(dc, 500, 750, nullptr);
    LineTo(dc, 8000, 750);
    for (int row = 0; row <= 30; ++row) {
        MoveToEx(dc, 500, 1000 + row * 150, nullptr);
        LineTo(dc, 8000, 1000 + row * 150);
    }
    for (int col = 0; col <= 10; ++col) {
        MoveToEx(dc, 500 + col * 750, 1000, nullptr);
        LineTo(dc, 500 + col * 750, 5500);
    }
    for (int row = 0; row < 30; ++row)
        for (int col = 0; col < 10; ++col) {
            // Page 1, row 2, column 3 gives "24.25", so the text differs from cell to cell and
            // from page to page.
            std::string cell = std::to_string(row * 10 + col + page) + ".25";
            TextOut(dc, 550 + col * 750, 1010 + row * 150, cell.c_str(), static_cast<int>(cell.size()));
        }
    std::vector<POINT> curve(2000);
    // x goes from 500 to 7996 in whole units. The peak is at i = 900, where x is 3875 and y is
    // 10000 - 3000 - 3 = 6997.
    for (int i = 0; i < 2000; ++i)
        curve[i] = {500 + i * 15 / 4,
                    LONG(10000 - 3000 * std::exp(-std::pow((i - 900) / 60.0, 2)) - (i % 13))};
    Polyline(dc, curve.data(), static_cast<int>(curve.size()));
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    DeleteObject(gdi(font));
    return emf;
}

void BM_ReportPagesToPdf(benchmark::State& state) {
    std::vector<HENHMETAFILE> pages;
    for (int i = 0; i < 100; ++i)
        pages.push_back(reportPage(i + 1));
    std::string path = (std::filesystem::temp_directory_path() / "zvr-bench-report.pdf").string();
    for (auto _ : state) {
        // 612 x 792 points at 72 to the inch is the same 8.5 x 11 inch page as the metafile frame.
        HDC pdf = zvr::win32::CreatePdfDC(path.c_str(), 612, 792);
        SetMapMode(pdf, MM_ANISOTROPIC);
        SetWindowExtEx(pdf, 1000, 1000, nullptr);
        // 1,000 window units span one inch of device pixels, so a unit is 0.001 inch and the 8500
        // x 11000 rectangle below fills the page at the recorded size.
        SetViewportExtEx(pdf, GetDeviceCaps(pdf, LOGPIXELSX), GetDeviceCaps(pdf, LOGPIXELSY), nullptr);
        RECT rect{0, 0, 8500, 11000};
        for (HENHMETAFILE page : pages) {
            StartPage(pdf);
            PlayEnhMetaFile(pdf, page, &rect);
            EndPage(pdf);
        }
        EndDoc(pdf);
        DeleteDC(pdf);
    }
    state.SetItemsProcessed(state.iterations() * pages.size());
    // The size is read before the file is removed; every iteration writes to the same path, so it
    // is that of the last document.
    state.counters["pdf_bytes"] = double(std::filesystem::file_size(path));
    for (HENHMETAFILE page : pages)
        DeleteEnhMetaFile(page);
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReportPagesToPdf)->Unit(benchmark::kMillisecond);

} // namespace
