/*
 * Runs a table as a child window: the interactor does the table's work, while the code here
 * handles what belongs to the window, namely its size, painting, sorting and the takeover of
 * another control's window. Sizing runs in a circle: a recalculated table can resize the window,
 * and the resulting WM_SIZE comes back through OnSize, which may recalculate again. m_nResizing
 * marks the resizes the control makes itself and keeps them from replacing m_rectCreate, the limit
 * for growing back. The interactor is bound to one drawable, so replacing the drawable means
 * rebuilding the interactor.
 */
#include "table/windows/TableControl.h"

#include "foundation/ControlClass.h"
#include "platform/framework/types/MObArray.h"
#include "platform/mfc/dialogs/CDialog.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "table/drawing/TableDrawable.h"

#include <algorithm>
#include <cstdarg>

IMPLEMENT_DYNCREATE(TableControl, CWnd)

const char TableControl::m_szClassName[] = "MTableControl";
BOOL TableControl::_registered = FALSE;

namespace {

// Click flags of a heading click that must not sort: the right button, Shift or Ctrl.
constexpr LPARAM kNoSortFlags = MK_RBUTTON | MK_SHIFT | MK_CONTROL;

// Adds one to a counter for the life of the scope.
class Nesting {
public:
    // A counter and not a flag, because resizes nest: when an inner scope ends, the count stays
    // above zero until the outermost one ends, also on an early return.
    explicit Nesting(int& counter) : m_counter(counter) { ++m_counter; }
    ~Nesting() { --m_counter; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    int& m_counter;
};

} // namespace

BEGIN_MESSAGE_MAP(TableControl, CWnd)
ON_MESSAGE(LVM_GETCOLUMN, OnListViewGetColumn)
ON_MESSAGE(LVM_GETITEMTEXT, OnListViewGetItemText)
ON_MESSAGE(LVM_SETITEM, OnListViewSetItem)
ON_REGISTERED_MESSAGE(TableInteractor::m_uInfoMessage, OnGetTableInfo)
ON_WM_PAINT()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_CAPTURECHANGED()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_SETCURSOR()
ON_WM_SIZE()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_CREATE()
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
ON_WM_GETDLGCODE()
ON_WM_ERASEBKGND()
ON_WM_ENABLE()
ON_WM_MOUSEWHEEL()
ON_WM_INITMENUPOPUP()
ON_NOTIFY_REFLECT_EX(TN_ONTABLESIZED, OnTableSized)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_MESSAGE(WM_CUT, OnCutMessage)
ON_MESSAGE(WM_COPY, OnCopyMessage)
ON_MESSAGE(WM_PASTE, OnPasteMessage)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
END_MESSAGE_MAP()

TableControl::TableControl(int bAutoDelete) : TableWindow(new TableDrawable), m_bAutoDelete(bAutoDelete) {}

BOOL TableControl::Create(const RECT& rect, CWnd* pParent, UINT nID, DWORD dwStyle,
                          CCreateContext* pContext) {
    return CWnd::Create(nullptr, "", dwStyle, rect, pParent, nID, pContext);
}

BOOL TableControl::Register() {
    return RegisterControlClass(m_szClassName, &TableControl::ClassProcedure);
}

// A window made by class name gets its object on its first message; the window owns it from then on.
LRESULT TableControl::ClassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return AttachControlObject(hwnd, message, wParam, lParam, []() -> CWnd* { return new TableControl(1); });
}

BOOL TableControl::ReclassTable(TableControl* pOld, BOOL bDeleteOld) {
    if (!pOld) {
        return 0;
    }
    // The old object must let go of the window before this one subclasses it, since a window
    // handle belongs to one CWnd at a time. It also leaves pOld without a window, so deleting it
    // below does not destroy the window.
    const HWND hwnd = pOld->UnsubclassWindow();
    SubclassWindow(hwnd);
    TableInteractor* old = m_pInteractor;
    // Built from the old control's interactor, so it has to happen while pOld still exists.
    m_pInteractor = new TableInteractor(*this, *m_pDrawable, pOld->m_pInteractor);
    delete old;
    m_rectCreate = pOld->m_rectCreate;
    if (m_bSizeToContent && !pOld->m_bSizeToContent) {
        // Without the nesting, OnSize would take the present window rectangle as the creation
        // rectangle just copied from pOld.
        Nesting nesting(m_nResizing);
        OnSize(SIZE_RESTORED, m_rectCreate.Width(), m_rectCreate.Height());
    }
    if (bDeleteOld) {
        delete pOld;
    }
    return 1;
}

// Takes ownership of the drawable, which must come from new and must not be the one already in
// use, as that one is deleted first.
BOOL TableControl::ReplaceDrawable(TableDrawable* drawable) {
    delete m_pDrawable;
    m_pDrawable = drawable;
    CRect client;
    if (m_hWnd) {
        GetClientRect(&client);
    }
    m_pDrawable->SetBoundingRect(client, nullptr);
    if (m_pInteractor) {
        TableInteractor* old = m_pInteractor;
        // The old interactor is the source for the new one and is deleted only after the
        // constructor has finished.
        m_pInteractor = new TableInteractor(*this, *m_pDrawable, old);
        delete old;
    }
    return 1;
}

// ---- Passed to the interactor

void TableControl::SetRows(CPtrArray* rows) {
    m_pInteractor->SetRows(rows);
    // Recalculating may show or hide a scroll bar and so send WM_SIZE; the count keeps OnSize from
    // recording that as a new creation rectangle.
    Nesting nesting(m_nResizing);
    CalcTblSize();
}

BOOL TableControl::SetOwnerCombo(int column) {
    return m_hWnd ? m_pInteractor->SetOwnerCombo(column, 3) : 0;
}

BOOL TableControl::SetOwnerCombo(const FieldDef* field) {
    return m_hWnd ? m_pInteractor->SetOwnerCombo(field, 3) : 0;
}

BOOL TableControl::SortColumn(NMHDR* record, MObArray& rows) {
    auto* info = reinterpret_cast<TableNotifyInfo*>(record);
    if (info->words[TableNotifyInfo::W18] & kNoSortFlags) {
        return 0;
    }
    const auto* column = reinterpret_cast<ColDef*>(info->words[TableNotifyInfo::W0C]);
    // The sort parameters are a member, so they carry over from one heading click to the next.
    m_sortParams.AddSort(column->GetFieldDef());
    // The table gives up its rows before the array is reordered, and SetRows then hands them back
    // in the new order.
    RemoveAllRows();
    rows.Sort(m_sortParams);
    SetRows(static_cast<CObArray*>(&rows));
    info->words[TableNotifyInfo::W18] = 1; // handled
    return 1;
}

void TableControl::SetPrintTitle(const char* format, ...) {
    va_list args;
    va_start(args, format);
    CString title;
    title.FormatV(format ? format : "", args);
    va_end(args);
    Nesting nesting(m_nResizing);
    // The title is already formatted, so it goes through "%s"; passed as the format itself, a
    // title such as "50% done" would have its percent sign read again.
    m_pInteractor->SetPrintTitle("%s", static_cast<const char*>(title));
}

void TableControl::BufferedPaint(CDC& dc) {
    CRect clip;
    dc.GetClipBox(&clip);
    // An empty clip box leaves nothing to draw and would ask for a bitmap without a size.
    if (clip.IsRectEmpty()) {
        return;
    }
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, clip.Width(), clip.Height());
    DCScope scope(&memory);
    scope.Select(&bitmap);
    // Shifts the origin so that drawing keeps its client coordinates. With a clip box from (40,30)
    // to (140,80) the bitmap is 100 by 50, and point (40,30) lands on its pixel (0,0).
    memory.SetWindowOrg(clip.left, clip.top);
    m_pInteractor->OnEraseBkgnd(&memory);
    m_pInteractor->Draw(&memory);
    dc.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &memory, clip.left, clip.top, SRCCOPY);
}

// ---- Messages

void TableControl::PostNcDestroy() {
    // Nothing may touch the object after this, and an object with m_bAutoDelete set must come from
    // new; one held as a member or on the stack needs 0.
    if (m_bAutoDelete) {
        delete this;
    }
}

int TableControl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    GetWindowRect(&m_rectCreate);
    if (!m_pInteractor) {
        m_pInteractor = new TableInteractor(*this, *m_pDrawable, nullptr);
        // Windows asked for the frame size before WM_CREATE, when there was no interactor yet.
        // SWP_FRAMECHANGED makes it send WM_NCCALCSIZE again, this time reaching the interactor.
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    CRect client;
    GetClientRect(&client);
    m_pDrawable->SetBoundingRect(client, nullptr);
    return 0;
}

void TableControl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    m_pDrawable->SetBoundingRect(client, &dc);
    if (m_bBufferedPaint) {
        BufferedPaint(dc);
    } else {
        m_pInteractor->Draw(&dc);
    }
}

void TableControl::OnSize(UINT nType, int cx, int cy) {
    TableWindow::OnSize(nType, cx, cy);
    // A minimized window reports 0 by 0, which must not become the creation rectangle.
    if (cx <= 0 || cy < 1) {
        return;
    }
    // A scroll bar that comes or goes during a recalculation is no new size of the control.
    if (m_nResizing == 0 && m_pInteractor->ScrollNesting() == 0) {
        GetWindowRect(&m_rectCreate);
    }
    if (m_bSizeToContent) {
        SizeToContent(cx, cy);
    }
}

// Only shrinks; growing back is done in OnSizeChanged. For a client area of 300 by 200 and a table
// of 180 by 90 the client becomes 180 by 90, or 180 by 200 with TS_FULLHEIGHT.
void TableControl::SizeToContent(int cx, int cy) {
    CalcTblSize();
    int width = cx;
    int height = cy;
    if (m_pInteractor->MeasuredWidth() < width) {
        width = m_pInteractor->MeasuredWidth();
    }
    if (m_pInteractor->MeasuredHeight() < height && !(m_pInteractor->GetStyles() & TS_FULLHEIGHT)) {
        height = m_pInteractor->MeasuredHeight();
    }
    if (width != cx || height != cy) {
        Nesting nesting(m_nResizing);
        ResizeClient(width, height);
    }
}

// SetWindowPos wants the outer size, so whatever lies between window and client is added. With a
// window of 304 by 204 around a client of 300 by 200, asking for 180 by 90 sets 184 by 94.
BOOL TableControl::ResizeClient(int width, int height) {
    CRect window;
    CRect client;
    GetWindowRect(&window);
    GetClientRect(&client);
    return SetWindowPos(nullptr, 0, 0, width + window.Width() - client.Width(),
                        height + window.Height() - client.Height(), SWP_NOMOVE | SWP_NOZORDER);
}

void TableControl::CalcTblSize() {
    if (!m_hWnd) {
        return;
    }
    CClientDC dc(this);
    m_pInteractor->CalcTblSize(&dc);
}

// Growing goes straight to the creation size, and the WM_SIZE this causes lets SizeToContent cut
// it back to the table. Example with a frame of 4, a window of 200 by 150 and a creation size of
// 300 by 200: a table of 250 by 190 first gives 300 by 200, then 254 by 194; a table of 120 by 80
// gives 124 by 84 at once.
BOOL TableControl::OnSizeChanged() {
    CRect window;
    CRect client;
    GetWindowRect(&window);
    GetClientRect(&client);
    const int frameWidth = window.Width() - client.Width();
    const int frameHeight = window.Height() - client.Height();
    const int tableWidth = m_pInteractor->MeasuredWidth();
    const int tableHeight = m_pInteractor->MeasuredHeight();
    const int grownWidth = m_rectCreate.Width();
    const int grownHeight = m_rectCreate.Height();
    int width = window.Width();
    if (m_bSizeToContent) {
        if (tableWidth > client.Width() && grownWidth > width) {
            width = grownWidth;
        } else if (tableWidth < client.Width()) {
            width = tableWidth + frameWidth;
        }
    }
    Nesting nesting(m_nResizing);
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER;
    // With TS_FULLHEIGHT the height never follows the table; it is only restored to the creation
    // height when the window is lower.
    if (m_pInteractor->GetStyles() & TS_FULLHEIGHT) {
        if (window.Height() < grownHeight) {
            return SetWindowPos(nullptr, 0, 0, width, grownHeight, flags);
        }
    } else if (m_bSizeToContent) {
        if (tableHeight > client.Height() && grownHeight > window.Height()) {
            return SetWindowPos(nullptr, 0, 0, width, grownHeight, flags);
        }
        if (tableHeight < client.Height()) {
            return SetWindowPos(nullptr, 0, 0, width, std::min(tableHeight + frameHeight, grownHeight),
                                flags);
        }
    }
    if (width != window.Width()) {
        return SetWindowPos(nullptr, 0, 0, width, window.Height(), flags);
    }
    return 0;
}

void TableControl::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
    CWnd::OnNcCalcSize(bCalcValidRects, lpncsp);
    // The first WM_NCCALCSIZE arrives during creation, before OnCreate has made the interactor.
    if (m_pInteractor) {
        m_pInteractor->NcCalcSize(bCalcValidRects, lpncsp);
    }
}

UINT TableControl::OnGetDlgCode() {
    // Keeps the dialog from using Tab, the arrows, Enter and Escape for itself, so that they reach
    // the table as key messages.
    return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
}

BOOL TableControl::OnEraseBkgnd(CDC* pDC) {
    // When buffered, the background is erased inside the bitmap by BufferedPaint; erasing the
    // window here as well would bring the flicker back.
    return m_bBufferedPaint ? 1 : TableWindow::OnEraseBkgnd(pDC);
}

BOOL TableControl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    // One line per message, whatever the turn.
    SendMessage(WM_VSCROLL, zDelta <= 0 ? SB_LINEDOWN : SB_LINEUP);
    return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

BOOL TableControl::OnTableSized(NMHDR*, LRESULT*) {
    return OnSizeChanged();
}

LRESULT TableControl::OnCutMessage(WPARAM, LPARAM) {
    OnEditCut();
    return 0;
}

LRESULT TableControl::OnCopyMessage(WPARAM, LPARAM) {
    OnEditCopy();
    return 0;
}

LRESULT TableControl::OnPasteMessage(WPARAM, LPARAM) {
    OnEditPaste();
    return 0;
}

void DDX_Table(CDataExchange* pDX, int nIDC, int bCheckAll, int bFailOnError) {
    // The cast gives null when the item is missing or of another class, and the exchange is then
    // skipped without an error.
    auto* control = DYNAMIC_DOWNCAST(TableControl, pDX->m_pDlgWnd->GetDlgItem(nIDC));
    if (control && control->GetInteractor()) {
        control->Exchange(pDX, bCheckAll, bFailOnError);
    }
}
