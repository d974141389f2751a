// The table columns page on a wide table: a definition of 500 columns opened in its page, 100 more
// columns dropped on it one by one from the field tree, and the 100 sorted, each as a user does it.
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/transfer/COleDataObject.h"
#include "platform/win32/kernel/Resource.h"
#include "sheets/MPreviewSheet.h"
#include "sheets/fields/RptDataSource.h"
#include "sheets/fields/RptGrpList.h"
#include "sheets/pages/list/PgTable.h"
#include "table/drawing/TableDrawable.h"
#include "table/drawing/TableNotifiable.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kColumns = 500; // a very wide table
constexpr int kDropped = 100; // fields dropped on it

// Ids are one-based and names zero-based, so Field(0) is id 1 named value_0 and Field(500) is id
// 501 named value_500. Dropped fields start at index 500, so they repeat no column of the wide
// table.
FieldCol Field(int i) {
    CString column;
    column.Format("value_%d", i);
    const FieldDef field((UINT)i + 1, FieldDef::Double, 0, "Peak", column, column);
    return FieldCol(&field, 57);
}

std::unique_ptr<DefTable> WideTable() {
    auto def = std::make_unique<DefTable>();
    for (int i = 0; i < kColumns; ++i) {
        const FieldCol column = Field(i);
        def->GetColDefs().Add(new ColDef(&column, 1, 0, 0, 800));
    }
    return def;
}

bool Templates() {
    // The module is loaded on the first call only, so later calls test the same handle.
    static const HINSTANCE templates = ResourceLoadModule(ZVR_SOURCE "/host/zvr2-sheet-resources.txt");
    return templates != nullptr;
}

// One field dropped on the table's right end, as the table control reports it.
void Drop(PgTable& page, int i) {
    // The item array takes the address of this local, so the drop has to be finished before Drop
    // returns.
    FieldCol field = Field(kColumns + i);
    CObArray items;
    items.Add(&field);
    const auto format = (CLIPFORMAT)RptGrpList::Format(RptGrpList::Columns);
    RptDataSource source(&items, format);
    // The format is only promised here; its data is rendered when the receiver asks for it.
    source.DelayRenderFileData(format);
    COleDataObject data;
    data.Attach(&source);
    TableNotifyInfo record{};
    record.hdr = {page.Control().m_hWnd, 16942, TN_ONDROP};
    record.words[TableNotifyInfo::W10] = (LPARAM)&data;
    record.words[TableNotifyInfo::W1C] = 100000;
    // SendMessage returns after the page has handled the notification, which keeps the field,
    // source and record on this stack alive for as long as they are used.
    page.SendMessage(WM_NOTIFY, 16942, (LPARAM)&record);
    page.Control().UpdateWindow(); // painted, as the user sees it
}

void BM_OpenWideColumnsPage(benchmark::State& state) {
    if (!Templates())
        return state.SkipWithError("no page templates");
    // Built once outside the timing; the sheets receive a bare pointer to it, so it must outlive
    // them.
    auto def = WideTable();
    for (auto _ : state) {
        MPreviewSheet sheet("Peak table", nullptr, def.get(), 0, nullptr);
        // The page is chosen before the windows exist, so that the sheet opens straight on it.
        sheet.SetActivePage(RUNTIME_CLASS(PgTable));
        sheet.Create();
        static_cast<PgTable*>(sheet.GetActivePage())->Control().UpdateWindow(); // painted
        sheet.DestroyWindow();
    }
}
BENCHMARK(BM_OpenWideColumnsPage)->Unit(benchmark::kMillisecond);

void BM_DropHundredColumns(benchmark::State& state) {
    if (!Templates())
        return state.SkipWithError("no page templates");
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass needs a fresh definition, since the drops grow it: a reused one would start
        // the second pass at 600 columns instead of 500.
        auto def = WideTable();
        MPreviewSheet sheet("Peak table", nullptr, def.get(), 0, nullptr);
        sheet.SetActivePage(RUNTIME_CLASS(PgTable));
        sheet.Create();
        auto& page = *static_cast<PgTable*>(sheet.GetActivePage());
        state.ResumeTiming();
        for (int i = 0; i < kDropped; ++i)
            Drop(page, i);
        state.PauseTiming();
        // Reading the count from the definition shows that the drops reached it: 500 + 100 = 600.
        if (def->NumCols() != kColumns + kDropped)
            state.SkipWithError("the drops were not taken");
        sheet.DestroyWindow();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DropHundredColumns)->Unit(benchmark::kMillisecond);

void BM_SortHundredColumns(benchmark::State& state) {
    if (!Templates())
        return state.SkipWithError("no page templates");
    auto def = WideTable();
    for (int i = 0; i < kDropped; ++i) {
        const FieldCol column = Field(kColumns + i);
        def->GetColDefs().Add(new ColDef(&column, 1, 0, 0, 800));
    }
    MPreviewSheet sheet("Peak table", nullptr, def.get(), 0, nullptr);
    sheet.SetActivePage(RUNTIME_CLASS(PgTable));
    sheet.Create();
    auto& page = *static_cast<PgTable*>(sheet.GetActivePage());
    for (auto _ : state) {
        // Columns 500 to 599 are marked anew on each pass, so that no pass depends on the
        // selection the order commands left behind.
        for (int i = kColumns; i < def->NumCols(); ++i)
            def->GetColDefs()[i]->m_selected = 1;
        page.OnOrderAscend();
        page.OnOrderDescend();
        page.OnOrderNone();
        // One update follows all three commands, so a pass measures three reorderings and the
        // painting still pending after them.
        page.Control().UpdateWindow();
        benchmark::DoNotOptimize(def->m_orderBy.GetSize());
    }
    sheet.DestroyWindow();
}
BENCHMARK(BM_SortHundredColumns)->Unit(benchmark::kMillisecond);

} // namespace
