// Printing a table of 50,000 rows and 8 columns page by page, as a report does, into one
// page metafile per page and onto a raster page. The rows are measured once per job, so the
// cost grows with the rows drawn; the complexity fit over 12,500 to 50,000 rows shows it.
#include "bench/table/PeakTable.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "platform/mfc/drawing/CPrintInfo.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <benchmark/benchmark.h>

namespace {

// Letter paper with half-inch margins, in thousandths of an inch.
const CRect kPage(500, 500, 8000, 10500);

struct BenchTable : PeakTable {
    explicit BenchTable(int count) : PeakTable(count) { table.SetPrintTitle("Peak table"); }
};

// Prints every page through `page`, which gives the DC of one page and ends it.
template <class Page> int PrintJob(TableDrawable& table, CDC& reference, Page page) {
    table.OnBeginPrinting(&reference, nullptr);
    CPrintInfo info;
    info.m_rectDraw = kPage;
    int pages = 0;
    for (info.m_nCurPage = 1; info.m_bContinuePrinting; ++info.m_nCurPage) {
        page([&](CDC& dc) { table.OnPrint(&dc, &info); });
        ++pages;
    }
    table.OnEndPrinting(&reference, nullptr);
    return pages;
}

void BM_TableIntoPageMetafiles(benchmark::State& state) {
    BenchTable bench(static_cast<int>(state.range(0)));
    CDC reference;
    reference.CreateCompatibleDC(nullptr);
    int pages = 0;
    for (auto _ : state) {
        bench.table.InitSizes(); // each job measures afresh
        pages = PrintJob(bench.table, reference, [](auto print) {
            CMetaFileDC dc;
            dc.CreateEnhanced(nullptr, nullptr, nullptr, "ZelvarReport");
            dc.m_bPrinting = TRUE;
            MDrawable::OnPrepareDC(&dc);
            print(dc);
            DeleteEnhMetaFile(dc.CloseEnhanced());
        });
    }
    state.counters["pages"] = pages;
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TableOntoRaster(benchmark::State& state) {
    BenchTable bench(static_cast<int>(state.range(0)));
    // A letter page at 100 dots per inch.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 850;
    info.bmiHeader.biHeight = -1100;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc.m_hDC, bitmap);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1000, 1000);
    dc.SetViewportExt(100, 100);
    int pages = 0;
    for (auto _ : state) {
        bench.table.InitSizes();
        pages = PrintJob(bench.table, dc, [&](auto print) {
            dc.FillSolidRect(0, 0, 8500, 11000, RGB(255, 255, 255));
            print(dc);
        });
    }
    SelectObject(dc.m_hDC, old);
    DeleteObject(bitmap);
    state.counters["pages"] = pages;
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_TableIntoPageMetafiles)
    ->Arg(12'500)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_TableOntoRaster)
    ->Arg(12'500)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
