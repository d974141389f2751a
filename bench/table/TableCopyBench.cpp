// A selection of 12,500 to 100,000 rows of 8 columns copied as the clipboard takes it: tab-separated
// text, a WK1 worksheet and an RTF table, each rendered into a shared memory file as the table's data
// source renders it. The complexity fit shows each format linear in the rows copied.
#include "platform/framework/FieldDefs.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CObArray.h"
#include "table/TableDrawable.h"
#include "table/TableExport.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct CopyRow {
    int number;
    CString name;
    double retTime, area, height, amount, pctArea;
    int vial;
};

const FieldDefs& CopyFields() {
    static const FieldDefs fields = [] {
        FieldDefs f;
        CopyRow s{};
        f.AppendMember(1, FieldDef::Long, "Peak", "peak_no", "Peak", &s, &s.number);
        f.AppendMember(2, FieldDef::String, "Peak", "name", "Name", &s, &s.name);
        f.AppendMember(3, FieldDef::Double, "Peak", "ret_time", "Retention time", &s, &s.retTime);
        f.AppendMember(4, FieldDef::Double, "Peak", "area", "Area", &s, &s.area);
        f.AppendMember(5, FieldDef::Double, "Peak", "height", "Height", &s, &s.height);
        f.AppendMember(6, FieldDef::Double, "Peak", "amount", "Amount", &s, &s.amount);
        f.AppendMember(7, FieldDef::Double, "Peak", "pct_area", "% Area", &s, &s.pctArea);
        f.AppendMember(8, FieldDef::Long, "Vial", "vial_no", "Vial", &s, &s.vial);
        f.GetDef(3)->SetFormat(8, 3);
        f.GetDef(6)->SetFormat(10, 4);
        f.GetDef(7)->SetFormat(8, 2);
        return f;
    }();
    return fields;
}

// Every row of the table selected.
struct CopyTable {
    explicit CopyTable(int count) : rows(static_cast<size_t>(count)) {
        CPtrArray objects;
        for (int i = 0; i < count; ++i) {
            CopyRow& r = rows[static_cast<size_t>(i)];
            r = {i + 1, "", 0.5 + i * 0.01, 1000.0 + (i * 7919) % 100000, 0, 0, (i % 1000) / 10.0, 1 + i / 400};
            r.name.Format("Compound %d", i % 977);
            r.height = r.area / 12.0;
            r.amount = r.area / 3000.0;
            objects.Add(&r);
        }
        table.SetCols(&CopyFields());
        table.SetRows(&objects);
        for (int i = 0; i < count; ++i) {
            selected.Add(table.GetRows()[i]);
        }
    }
    std::vector<CopyRow> rows;
    TableDrawable table;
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

BENCHMARK(BM_CopyRowsAsText)->RangeMultiplier(2)->Range(12'500, 100'000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CopyRowsAsWk1)->RangeMultiplier(2)->Range(12'500, 100'000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CopyRowsAsRtf)->RangeMultiplier(2)->Range(12'500, 100'000)->Unit(benchmark::kMillisecond)->Complexity();
