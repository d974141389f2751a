/*
 * Puts a table into real windows so that tests can drive it with scripted input and read what it
 * told its parent. The table window's message switch hands messages to the interactor, and notices
 * come back to the host as WM_NOTIFY, where a rule may write its answer into the info block. The
 * fixture builds the host, the table and the rows in that order, then measures scrolling and
 * empties the log. Its mouse helpers inject input and pump it through before they return, so a
 * test can check the outcome right after a call.
 */
#include "tests/table/support/TestTableWindow.h"

#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/transfer/COleDataSource.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/user/UserHooks.h"

#include <cstring>

namespace zvr::test {

void PutClipboardText(const std::string& text) {
    auto* source = new COleDataSource;
    // The extra byte holds the terminating zero by which readers of CF_TEXT find the end: "abc"
    // takes 4 bytes.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(::GlobalLock(block), text.c_str(), text.size() + 1);
    ::GlobalUnlock(block);
    // The data source owns the block from here and the clipboard keeps the source, so neither is
    // freed in this function.
    source->CacheGlobalData(CF_TEXT, block);
    source->SetClipboard();
}

LRESULT HostWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        auto* info = reinterpret_cast<TableNotifyInfo*>(lParam);
        // The rule runs before the notice is logged, so a rule that changes one of the three
        // logged words shows up in the log with its own value.
        if (auto rule = rules.find(info->hdr.code); rule != rules.end()) {
            rule->second(*info);
        }
        log.push_back({info->hdr.code, info->words[TableNotifyInfo::W0C], info->words[TableNotifyInfo::W10],
                       info->words[TableNotifyInfo::W18]});
        // The result is the same for each notice; a rule answers only through the words of the
        // info block.
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

std::vector<Notice> HostWindow::Of(UINT code) const {
    std::vector<Notice> out;
    for (const Notice& n : log) {
        if (n.code == code) {
            out.push_back(n);
        }
    }
    return out;
}

TestTableWindow::~TestTableWindow() {
    // The window must go while the interactor and drawable still exist, since its last messages
    // are forwarded to them. A window that the fixture has already destroyed leaves no handle and
    // is skipped.
    if (GetSafeHwnd()) {
        DestroyWindow();
    }
}

LRESULT TestTableWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Meaningful for the mouse messages only. The signed macros keep coordinates left of or above
    // the client area negative, as they occur while the mouse is captured.
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_PAINT: {
        CPaintDC dc(this);
        interactor.Draw(&dc);
        return 0;
    }
    case WM_ERASEBKGND: return interactor.OnEraseBkgnd(zvr::mfc::DCFromHandle(reinterpret_cast<HDC>(wParam)));
    case WM_SIZE: interactor.Size(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_VSCROLL: interactor.VScroll(LOWORD(wParam), HIWORD(wParam), nullptr); return 0;
    case WM_HSCROLL: interactor.HScroll(LOWORD(wParam), HIWORD(wParam), nullptr); return 0;
    case WM_LBUTTONDOWN: interactor.LButtonDown(static_cast<UINT>(wParam), point); return 0;
    case WM_LBUTTONUP: interactor.LButtonUp(static_cast<UINT>(wParam), point); return 0;
    case WM_LBUTTONDBLCLK: interactor.LButtonDblClk(static_cast<UINT>(wParam), point); return 0;
    case WM_RBUTTONDOWN: interactor.RButtonDown(static_cast<UINT>(wParam), point); return 0;
    case WM_RBUTTONUP: interactor.RButtonUp(static_cast<UINT>(wParam), point); return 0;
    case WM_MOUSEMOVE: interactor.MouseMove(static_cast<UINT>(wParam), point); return 0;
    case WM_CAPTURECHANGED:
        interactor.CaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
        return 0;
    case WM_KEYDOWN:
        // A key that the interactor does not take falls out of the switch to the default handling.
        if (interactor.KeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam))) {
            return 0;
        }
        break;
    case WM_KEYUP:
        if (interactor.KeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam))) {
            return 0;
        }
        break;
    case WM_SETFOCUS: interactor.SetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    case WM_KILLFOCUS: interactor.KillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    case WM_ENABLE: interactor.OnEnable(static_cast<BOOL>(wParam)); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_INITMENUPOPUP: return 0; // the table prepares its popup itself
    case WM_NCCALCSIZE:
        // The default handling comes first, so the interactor gets the rectangle after the
        // standard frame has been taken off it.
        CWnd::WindowProc(message, wParam, lParam);
        interactor.NcCalcSize(static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
        return 0;
    case WM_NCPAINT:
        CWnd::WindowProc(message, wParam, lParam);
        interactor.NcPaint();
        return 0;
    case LVM_GETCOLUMN:
    case LVM_GETITEMTEXT:
    case LVM_SETITEM: return interactor.ListView(static_cast<int>(message), wParam, lParam);
    default:
        if (message == TableInteractor::m_uInfoMessage) {
            return interactor.OnGetTableInfo(wParam, lParam);
        }
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// The members are declared with the rows before the table, so the table is destroyed first and its
// rows outlive it.
TableFixture::TableFixture(int count, CRect rect, bool withBoolean) : rows(MakeRows(count)) {
    host.CreateEx(0, AfxDefaultWindowClass(), "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600),
                  nullptr, 0);
    table.Create(AfxDefaultWindowClass(), "Table", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, rect,
                 &host, 1001);
    Fill(table.drawable, rows, withBoolean);
    table.interactor.ForceScrollRecalc();
    // The window got its size while it was still empty, so the size is passed on again now that
    // there are rows.
    table.interactor.Size(SIZE_RESTORED, rect.Width(), rect.Height());
    table.UpdateWindow();
    // Drops the notices of the setup, so that a test counts only what it causes itself.
    host.log.clear();
}

TableFixture::~TableFixture() {
    table.DestroyWindow();
    host.DestroyWindow();
    zvr::user::ResetForTest();
}

void TableFixture::Pump() {
    while (AfxPumpMessage()) {
    }
}

// A negative index picks a heading: (-1, 2) is the heading of column 2, (3, -1) that of row 3 and
// (-1, -1) the corner. Other indexes must exist in the table.
CPoint TableFixture::CellPoint(int row, int column) {
    CellDef cell;
    if (row < 0 && column < 0) {
        cell.SetCorner();
    } else if (row < 0) {
        cell.Set(Col(column), 0);
    } else if (column < 0) {
        cell.Set(Row(row), 0);
    } else {
        cell = CellDef(Row(row), Col(column), CellDef::Data, 0);
    }
    CClientDC dc(&table);
    CRect rect;
    table.interactor.CalcCellRect(&dc, cell, rect, nullptr, TRUE);
    return rect.CenterPoint();
}

void TableFixture::Press(CPoint client) {
    table.ClientToScreen(&client);
    // Injected input takes screen coordinates, and the move puts the mouse over the point before
    // the button goes down.
    zvr::user::InjectMouse(WM_MOUSEMOVE, client);
    zvr::user::InjectMouse(WM_LBUTTONDOWN, client);
    Pump();
}

void TableFixture::MoveTo(CPoint client) {
    table.ClientToScreen(&client);
    zvr::user::InjectMouse(WM_MOUSEMOVE, client);
    Pump();
}

void TableFixture::Release(CPoint client) {
    table.ClientToScreen(&client);
    zvr::user::InjectMouse(WM_LBUTTONUP, client);
    Pump();
}

void TableFixture::Drag(CPoint from, CPoint to) {
    Press(from);
    // The halfway stop gives the table two moves with the button down: a drag from x 10 to x 110
    // passes 60.
    MoveTo(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
    MoveTo(to);
    Release(to);
}

void TableFixture::AllowEditing() {
    It().SetAllowedStates(It().GetAllowedStates() | StateEditing);
}

void TableFixture::SupplyRows(int count) {
    // Rows handed out point into this pool, so it must not be refilled while the table still holds
    // one of them.
    spare = MakeRows(count);
    const auto give = [this](TableNotifyInfo& info) {
        auto* row = reinterpret_cast<RowDef*>(info.words[TableNotifyInfo::W0C]);
        for (SampleRow& r : spare) {
            // The sign marks what is taken: row 3 becomes -3 and is passed over from then on. Both
            // rules share the pool, and once it is used up the new row's data is left as it came.
            if (r.number > 0) {
                r.number = -r.number; // handed out
                row->m_data = &r;
                return;
            }
        }
    };
    host.rules[TN_OKTOAPPENDROW] = give;
    host.rules[TN_OKTOINSERTROW] = give;
}

std::vector<int> TableFixture::Selected() {
    std::vector<int> out;
    const RowDefs& selected = It().SelectedRows();
    for (int i = 0; i < selected.GetSize(); ++i) {
        out.push_back(selected[i]->m_index);
    }
    return out;
}

} // namespace zvr::test
