// A selection of 12,500 to 100,000 rows of 8 columns copied as the clipboard takes it: tab-separated
// text, a WK1 worksheet and an RTF table, each rendered into a shared memory file as the table's data
// source renders it. The complexity fit shows each format linear in the rows copied.
#include "bench/table/PeakTable.h"
#include "platform/mfc/objects/CFile.h"
#include "table/export/TableExport.h"

#include <benchmark/benchmark.h>

namespace {

// Every row of the table selected.
struct CopyTable : PeakTable {
    explicit CopyTable(int count) : PeakTable(count) {
        for (int i = 0; i < count; ++i) {
            selected.Add(table.GetRows()[i]);
        }
    }
    RowDefs selected{0};
};

// One format, rendered into a shared memory file that grows in steps of 4096 bytes.
template <class Render> void CopyAs(benchmark::State& state, Render render) {
    CopyTable bench(static_cast<int>(state.range(0)));
    const CRect noRange(-1, -1, -1, -1);
    DWORD bytes = 0;
    for (auto _ : state) {
        CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
        TableExport exporter(bench.table, bench.selected, noRange);
        render(exporter, file);
        bytes = file.GetLength();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = bytes;
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0) * 8);
}

void BM_CopyRowsAsText(benchmark::State& state) {
    CopyAs(state, [](TableExport& e, CFile& f) { e.CopySelToTextFile(&f); });
}

void BM_CopyRowsAsWk1(benchmark::State& state) {
    CopyAs(state, [](TableExport& e, CFile& f) { e.CopySelToWk1File(&f); });
}

void BM_CopyRowsAsRtf(benchmark::State& state) {
    CopyAs(state, [](TableExport& e, CFile& f) { e.CopySelToRtfFile(&f); });
}

} // namespace

BENCHMARK(BM_CopyRowsAsText)
    ->RangeMultiplier(2)
    ->Range(12'500, 100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_CopyRowsAsWk1)
    ->RangeMultiplier(2)
    ->Range(12'500, 100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_CopyRowsAsRtf)
    ->RangeMultiplier(2)
    ->Range(12'500, 100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
