// The fonts page: listing the machine's font families into its face box, opening the page (which lists
// them), and repainting its sample after a change, as a user clicking through the styles sees it.
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/win32/Win32.h"
#include "sheets/MPreviewSheet.h"
#include "sheets/pages/look/PgFont.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kFace = 16017;
constexpr int kBold = 16005;

HINSTANCE Templates() {
    static const HINSTANCE templates = ResourceLoadModule(ZVR_SOURCE "/host/zvr2-sheet-resources.txt");
    return templates;
}

void ListFontFamilies(benchmark::State& state) {
    HWND parent =
        CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    HWND box = CreateWindowEx(0, "ComboBox", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, 0, 0, 200, 200,
                              parent, nullptr, nullptr, nullptr);
    HDC dc = GetDC(box);
    LOGFONT wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    for (auto _ : state) {
        SendMessage(box, CB_RESETCONTENT, 0, 0);
        EnumFontFamiliesEx(dc, &wanted, &PgFont::LoadFontNames, (LPARAM)box, 0);
    }
    state.counters["families"] = (double)SendMessage(box, CB_GETCOUNT, 0, 0);
    ReleaseDC(box, dc);
    DestroyWindow(parent);
}
BENCHMARK(ListFontFamilies)->Unit(benchmark::kMillisecond);

void OpenFontPage(benchmark::State& state) {
    if (!Templates()) {
        state.SkipWithError("no page templates");
        return;
    }
    DefTable def;
    for (auto _ : state) {
        MPreviewSheet sheet("Table", nullptr, &def, 1, nullptr);
        sheet.Create();
        sheet.SetActivePage(RUNTIME_CLASS(PgFont));
        benchmark::DoNotOptimize(sheet.GetActivePage()->GetDlgItem(kFace));
        sheet.DestroyWindow();
    }
}
BENCHMARK(OpenFontPage)->Unit(benchmark::kMillisecond);

void RepaintSampleOnAChange(benchmark::State& state) {
    if (!Templates()) {
        state.SkipWithError("no page templates");
        return;
    }
    DefTable def;
    MPreviewSheet sheet("Table", nullptr, &def, 1, nullptr);
    sheet.Create();
    sheet.ShowWindow(SW_SHOW);
    sheet.SetActivePage(RUNTIME_CLASS(PgFont));
    HWND bold = sheet.GetActivePage()->GetDlgItem(kBold)->m_hWnd;
    for (auto _ : state)
        SendMessage(bold, BM_CLICK, 0, 0); // the page takes the change and repaints its sample at once
    sheet.DestroyWindow();
}
BENCHMARK(RepaintSampleOnAChange)->Unit(benchmark::kMicrosecond);

} // namespace
