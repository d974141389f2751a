// The property sheet of a report table, the definition with the most pages and the largest: opened with
// its pages, each page shown, and closed, as a user looking through its properties does.
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/fields/FieldDef.h"
#include "platform/win32/kernel/Resource.h"
#include "sheets/MPreviewSheet.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kColumns = 60; // a wide report table

struct Table {
    Table() {
        for (int i = 0; i < kColumns; ++i) {
            CString column;
            column.Format("value_%d", i);
            fields.push_back(std::make_unique<FieldDef>(i + 1, FieldDef::Double, 0, "peak", column, column));
            def.GetColDefs().Add(new ColDef(fields.back().get(), 1, 0, 0, 800));
        }
    }
    std::vector<std::unique_ptr<FieldDef>> fields;
    DefTable def;
};

void OpenShowAndClose(benchmark::State& state) {
    static const HINSTANCE templates = ResourceLoadModule(ZVR_SOURCE "/host/zvr2-sheet-resources.txt");
    if (!templates) {
        state.SkipWithError("no page templates");
        return;
    }
    Table table;
    for (auto _ : state) {
        MPreviewSheet sheet("Peak table", nullptr, &table.def, 0, nullptr);
        sheet.Create();
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            sheet.SetActivePage(i);
        sheet.DestroyWindow();
        benchmark::DoNotOptimize(sheet.GetPageCount());
    }
}
BENCHMARK(OpenShowAndClose)->Unit(benchmark::kMillisecond);

} // namespace
