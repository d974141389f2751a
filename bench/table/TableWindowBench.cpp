// Scrolling through a table window of up to 1,000,000 rows a page at a time, each step
// painted: the paint works only on the rows that meet the update region, so the time per
// step follows the rows shown and stays flat as the rows held grow a hundredfold.
#include "platform/framework/fields/FieldDefs.h"
#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/win32/user/UserHooks.h"
#include "table/drawing/TableDrawable.h"
#include "table/interaction/TableInteractor.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct BenchRow {
    int number;
    double retTime, area, pctArea;
};

const FieldDefs& BenchFields() {
    static const FieldDefs fields = [] {
        FieldDefs f;
        BenchRow s{};
        f.AppendMember(1, FieldDef::Long, "Peak", "peak_no", "Peak", &s, &s.number);
        f.AppendMember(2, FieldDef::Double, "Peak", "ret_time", "Retention time", &s, &s.retTime);
        f.AppendMember(3, FieldDef::Double, "Peak", "area", "Area", &s, &s.area);
        f.AppendMember(4, FieldDef::Double, "Peak", "pct_area", "% Area", &s, &s.pctArea);
        f.GetDef(2)->SetFormat(8, 3);
        f.GetDef(4)->SetFormat(8, 2);
        return f;
    }();
    return fields;
}

// A window that paints and scrolls its table, as the table control does.
class BenchTableWindow : public CWnd {
public:
    BenchTableWindow() : interactor(*this, drawable, nullptr) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_PAINT: {
            CPaintDC dc(this);
            interactor.Draw(&dc);
            return 0;
        }
        case WM_ERASEBKGND:
            return interactor.OnEraseBkgnd(zvr::mfc::DCFromHandle(reinterpret_cast<HDC>(wParam)));
        case WM_SIZE: interactor.Size(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;
        case WM_VSCROLL: interactor.VScroll(LOWORD(wParam), HIWORD(wParam), nullptr); return 0;
        default: return CWnd::WindowProc(message, wParam, lParam);
        }
    }
    TableDrawable drawable;
    TableInteractor interactor;
};

void BM_ScrollAndPaint(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<BenchRow> rows(static_cast<size_t>(count));
    CPtrArray objects;
    objects.SetSize(0, count);
    for (int i = 0; i < count; ++i) {
        rows[static_cast<size_t>(i)] = {i + 1, 0.5 + i / 100.0, 1000.0 + (i * 37) % 9973, (i % 1000) / 10.0};
        objects.Add(&rows[static_cast<size_t>(i)]);
    }
    CWnd host;
    host.CreateEx(0, AfxDefaultWindowClass(), "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 500),
                  nullptr, 0);
    {
        BenchTableWindow table;
        table.Create(AfxDefaultWindowClass(), "Table", WS_CHILD | WS_VISIBLE | WS_VSCROLL,
                     CRect(0, 0, 600, 400), &host, 1);
        table.drawable.SetCols(&BenchFields());
        // Columns sized from the headings, so that setting up does not read every row.
        for (int i = 0; i < table.drawable.NumCols(); ++i) {
            table.drawable.GetCol(i)->m_width = 1200;
        }
        table.interactor.SetRows(&objects);
        table.interactor.Size(SIZE_RESTORED, 600, 400);
        table.UpdateWindow();
        int pages = 0;
        for (auto _ : state) {
            table.SendMessage(WM_VSCROLL, ++pages % 50 == 0 ? SB_TOP : SB_PAGEDOWN);
            table.UpdateWindow();
        }
        state.counters["first row"] = table.interactor.FirstVisibleRow();
        table.DestroyWindow();
    }
    host.DestroyWindow();
    zvr::user::ResetForTest();
    state.SetComplexityN(count);
}

BENCHMARK(BM_ScrollAndPaint)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

} // namespace
