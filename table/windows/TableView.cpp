/*
 * Shows a table in a document view and answers the table's own questions with defaults that a
 * derived view overrides. A definition may be set before the window exists, when it goes into a
 * drawable made for it, or later through the interactor; OnCreate joins the two. Painting runs
 * from CView through OnPrepareDC to the drawable, then through OnDraw to the interactor. On a tab
 * page, m_vScroll and m_hScroll carry the scroll state while the page is hidden: StoreScrollValues
 * or GetScrollRanges fills them, OnTabSwitch puts them back and OnTableSized drops them.
 */
#include "table/windows/TableView.h"

#include "foundation/MTabWnd.h"
#include "platform/framework/fields/EnumDefs.h"
#include "platform/framework/types/MObArray.h"
#include "platform/mfc/dialogs/CDialog.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/windows/CMenu.h"
#include "table/drawing/TableDrawable.h"

#include <cstring>

IMPLEMENT_DYNCREATE(TableView, CView)

namespace {

// The hint of OnUpdate that makes the table follow the window's enabled state.
constexpr LPARAM kEnableHint = 28;
// The tab window's shared scroll bars and its tab strip.
constexpr int kSharedHScroll = 59904;
constexpr int kSharedVScroll = 59920;
constexpr UINT kTabStrip = 59905;
constexpr UINT kTabShown = 0x721;
constexpr UINT kTabHidden = 0x722;
// Styles every table view gets: its children clipped, and the two low class-specific bits.
constexpr DWORD kViewStyles = 0x02003000;

constexpr int kViewNoSortFlags = MK_RBUTTON | MK_SHIFT | MK_CONTROL;

} // namespace

// WM_PAINT has no entry, because CView answers it by calling OnPrepareDC and OnDraw.
BEGIN_MESSAGE_MAP(TableView, CView)
ON_MESSAGE(LVM_GETCOLUMN, OnListViewGetColumn)
ON_MESSAGE(LVM_GETITEMTEXT, OnListViewGetItemText)
ON_MESSAGE(LVM_SETITEM, OnListViewSetItem)
ON_REGISTERED_MESSAGE(TableInteractor::m_uInfoMessage, OnGetTableInfo)
ON_WM_CREATE()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
ON_WM_ENABLE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_CAPTURECHANGED()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_SETCURSOR()
ON_WM_SIZE()
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_ERASEBKGND()
ON_WM_MOUSEWHEEL()
ON_WM_INITMENUPOPUP()
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_NOTIFY(kTabShown, kTabStrip, OnTabSwitch)
ON_NOTIFY(kTabHidden, kTabStrip, OnTabAway)
END_MESSAGE_MAP()

TableView::TableView() = default;

void TableView::SetDefTable(DefTable* def, BOOL bOwn) {
    m_pDefTable = def;
    if (m_pInteractor) {
        m_pInteractor->SetDefTable(def, bOwn);
        return;
    }
    // No interactor means no window yet, so the drawable is made early to hold the definition;
    // OnCreate finds it and builds the interactor on it.
    if (!m_pDrawable) {
        m_pDrawable = new TableDrawable;
    }
    m_pDrawable->SetDefTable(def, bOwn);
}

// ---- Host hooks

BOOL TableView::OnDrop(COleDataObject*, DROPEFFECT, CPoint) {
    return 0;
}

void TableView::OnColSelectChange(ColDef*) {}

BOOL TableView::ColHeadClicked(ColDef*, int) {
    return 0;
}

BOOL TableView::OkToDeleteRow(RowDef*, int) {
    return 0;
}

BOOL TableView::OkToDeleteCol(ColDef*) {
    return 0;
}

BOOL TableView::OkToEditCell(const FieldDef*, void*) {
    return 1;
}

BOOL TableView::OkToSelectRow(RowDef*, int) {
    return 1;
}

void TableView::RowSelected(RowDef*) {}

void TableView::RowDeselected(RowDef*) {}

BOOL TableView::IsDataHighlighted(const CellDef&) {
    return 0;
}

BOOL TableView::IsDataFaulted(const CellDef&) {
    return 0;
}

BOOL TableView::OnAutoRowChanged(const RowDef*) {
    return 1;
}

void TableView::LoadOwnerCombo(const FieldDef*, UINT, void*, EnumDefs&) {}

void TableView::LoadOwnerCombo(const FieldDef*, UINT, void*, CStringArray&) {}

void TableView::BeginLeftDrag() {}

void TableView::BeginRightDrag() {}

BOOL TableView::CellEdited(const FieldDef*, void*, CString&) {
    return 1;
}

void TableView::CellChangedUpdate(const FieldDef*, void*) {}

void TableView::EditorClosed() {}

BOOL TableView::OkToOpenEditor(TableEntryShow&) {
    return 1;
}

void TableView::OkToAppendRow(RowDef*) {}

void TableView::OkToInsertRow(int, RowDef*) {}

BOOL TableView::OkToMoveRow(RowDef*, int) {
    return 0;
}

int TableView::ExecutePopupMenu(CPoint, CMenu&) {
    return -1;
}

void TableView::DoubleClick(const FieldDef*, void*) {}

void TableView::OnPropertiesChanged() {}

// A new size makes the kept positions and page sizes stale. Clearing cbSize is enough to make
// IsStored fail, so the next use calculates them afresh.
void TableView::OnTableSized() {
    m_vScroll.cbSize = 0;
    m_hScroll.cbSize = 0;
}

void TableView::OnTableStateChanged(eTableStates) {}

void TableView::OnModified() {}

void TableView::OnColMoved(ColDef*) {}

void TableView::OnRowMoved(RowDef*) {}

void TableView::RegisterDataFormats(COleDataSource*) {}

DROPEFFECT TableView::WillAccept(CWnd*, COleDataObject*, CPoint) {
    return DROPEFFECT_NONE;
}

BOOL TableView::RenderData(FORMATETC*, CFile*) {
    return 0;
}

// The cast of m_data is unchecked, so a view that keeps this default needs rows whose data is a
// serializable CObject.
BOOL TableView::CanCopyRow(RowDef* row, CArchive* ar) {
    static_cast<CObject*>(row->m_data)->Serialize(*ar);
    return 1;
}

BOOL TableView::CanPasteRow(RowDef* row, CArchive* ar, const char* className, int index) {
    if (!row) {
        row = m_pInteractor->DoInsertRow(index, FALSE);
        if (!row) {
            return 0;
        }
    }
    auto* object = static_cast<CObject*>(row->m_data);
    // The names are compared before Serialize, because data written by one class and read by
    // another would be split at the wrong places. A null className is replaced first, since strcmp
    // takes no null pointer.
    if (std::strcmp(object->GetRuntimeClass()->m_lpszClassName, className ? className : "") != 0) {
        return 0;
    }
    object->Serialize(*ar);
    return 1;
}

CObject* TableView::CreateNewRowDataObject() {
    return nullptr;
}

// ---- Passed to the interactor

BOOL TableView::SetOwnerCombo(int column) {
    return m_pInteractor->SetOwnerCombo(column, 3);
}

BOOL TableView::SetOwnerCombo(const FieldDef* field) {
    return m_pInteractor->SetOwnerCombo(field, 3);
}

void TableView::DoDataExchange(CDataExchange* pDX) {
    m_pInteractor->Exchange(pDX, 0, 1);
}

BOOL TableView::SortColumn(ColDef* column, int nFlags, MObArray& rows) {
    if (nFlags & kViewNoSortFlags) {
        return 0;
    }
    m_sortParams.AddSort(column->GetFieldDef());
    // The rows leave the table before the array is reordered and come back in the new order.
    // m_sortParams outlives the call and is not reset here, so AddSort meets what earlier sorts
    // left in it.
    RemoveAllRows();
    rows.Sort(m_sortParams);
    SetRows(static_cast<CObArray*>(&rows));
    return 1;
}

// ---- Tab windows

MTabWnd* TableView::TabWindow() const {
    // GetParent needs a window, hence the test of m_hWnd; a parent of another class also gives
    // null.
    return m_hWnd ? DYNAMIC_DOWNCAST(MTabWnd, GetParent()) : nullptr;
}

BOOL TableView::GetScrollRanges(Range& rows, Range& cols) {
    MTabWnd* tabs = TabWindow();
    if (!tabs || tabs->GetCurrentView() == this || !m_pInteractor) {
        return 0;
    }
    if (m_pDrawable->m_boundingRect.IsRectEmpty()) {
        return 0; // never sized: nothing to compute from
    }
    // A calculated state is kept as if it had been stored when the tab went: later calls reuse it
    // and OnTabSwitch puts it on the bars. cbSize is set after the calculation, whatever that
    // leaves in it.
    CClientDC dc(this);
    if (!IsStored(m_hScroll)) {
        m_hScroll = SCROLLINFO{};
        m_pInteractor->CalcHScroll(&dc, m_hScroll);
        m_hScroll.cbSize = sizeof(SCROLLINFO);
    }
    if (!IsStored(m_vScroll)) {
        m_vScroll = SCROLLINFO{};
        m_pInteractor->CalcVScroll(&dc, m_vScroll);
        m_vScroll.cbSize = sizeof(SCROLLINFO);
    }
    // The last index is inclusive: position 10 with a page of 5 gives 10..14, and a page of 0
    // gives a last one below the first. Without SIF_POS in the mask the position counts as 0.
    const auto range = [](const SCROLLINFO& si) {
        Range r;
        r.first = (si.fMask & SIF_POS) ? si.nPos : 0;
        r.last = r.first + static_cast<int>(si.nPage) - 1;
        return r;
    };
    rows = range(m_vScroll);
    cols = range(m_hScroll);
    return 1;
}

CScrollBar* TableView::GetScrollBarCtrl(int nBar) const {
    const DWORD own = nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    // Null tells the CWnd scroll functions to use the window's own bar. Otherwise the bar returned
    // here is the one that SetScrollInfo and GetScrollInfo work on.
    if (GetStyle() & own) {
        return nullptr;
    }
    if (MTabWnd* tabs = TabWindow()) {
        const BOOL shared = nBar == SB_HORZ ? tabs->HasHScroll() : tabs->HasVScroll();
        if (shared) {
            return DYNAMIC_DOWNCAST(CScrollBar,
                                    tabs->GetDlgItem(nBar == SB_HORZ ? kSharedHScroll : kSharedVScroll));
        }
    }
    return CView::GetScrollBarCtrl(nBar);
}

void TableView::StoreScrollValues() {
    const auto store = [this](int bar, SCROLLINFO& si) {
        si = SCROLLINFO{};
        if (GetScrollInfo(bar, &si, SIF_ALL)) {
            si.cbSize = sizeof(SCROLLINFO);
        } else {
            // A bar that cannot be read leaves no usable state; with cbSize 0, OnTabSwitch
            // calculates instead of putting back zeros.
            si.cbSize = 0;
        }
    };
    store(SB_VERT, m_vScroll);
    store(SB_HORZ, m_hScroll);
}

// Each direction is decided on its own. A state stays marked as stored after it is put back, until
// a change of size clears it or StoreScrollValues replaces it.
void TableView::OnTabSwitch(NMHDR*, LRESULT*) {
    CClientDC dc(this);
    if (IsStored(m_hScroll)) {
        SetScrollInfo(SB_HORZ, &m_hScroll, TRUE);
    } else {
        m_pInteractor->CalcHScroll(&dc);
    }
    if (IsStored(m_vScroll)) {
        SetScrollInfo(SB_VERT, &m_vScroll, TRUE);
    } else {
        m_pInteractor->CalcVScroll(&dc);
    }
}

void TableView::OnTabAway(NMHDR*, LRESULT*) {
    // What was typed into a cell is stored as the page goes, as when the table loses the keys; an edit the
    // host refuses stays open for when the page comes back.
    m_pInteractor->StoreEdit(nullptr);
    StoreScrollValues();
}

// ---- The view

BOOL TableView::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CView::PreCreateWindow(cs)) {
        return FALSE;
    }
    // The class of the first view is copied under the new name, and later views reuse it. If
    // registration fails, the view keeps the class it came with and the next view tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        if (::GetClassInfo(nullptr, cs.lpszClass ? cs.lpszClass : AfxDefaultWindowClass(), &wc)) {
            wc.lpszClassName = "TableView";
            registered = AfxRegisterClass(&wc);
        }
    }
    if (registered) {
        cs.lpszClass = "TableView";
    }
    cs.style |= kViewStyles;
    return TRUE;
}

int TableView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CView::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    if (!m_pDrawable) {
        m_pDrawable = new TableDrawable;
    }
    if (!m_pInteractor) {
        m_pInteractor = new TableInteractor(*this, *m_pDrawable, nullptr);
    }
    // Read back from the drawable, so that m_pDefTable names the definition the table really uses.
    m_pDefTable = m_pDrawable->GetDefTable();
    return 0;
}

void TableView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    CRect client;
    GetClientRect(&client);
    // No DC is at hand yet, so null goes with the rectangle; OnDraw sets it again with a real one.
    // GetScrollRanges gives no answer while this rectangle is empty.
    m_pDrawable->SetBoundingRect(client, nullptr);
}

void TableView::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    m_pDrawable->SetBoundingRect(client, pDC);
    m_pInteractor->Draw(pDC);
}

void TableView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    // CView's version is not called, so what the print loop expects in pInfo has to come from the
    // drawable.
    m_pDrawable->OnPrepareDC(pDC, pInfo);
}

void TableView::OnUpdate(CView*, LPARAM lHint, CObject*) {
    // CView's version, which invalidates the whole client area, is not called: other hints,
    // including the 0 that comes with OnInitialUpdate, redraw nothing.
    if (lHint == kEnableHint) {
        m_pInteractor->OnEnable(IsWindowEnabled());
    }
}

void TableView::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
    CView::OnNcCalcSize(bCalcValidRects, lpncsp);
    // WM_NCCALCSIZE arrives during creation before WM_CREATE, when there is no interactor yet.
    // Without bCalcValidRects the parameter points to a single RECT, not to a full
    // NCCALCSIZE_PARAMS.
    if (!bCalcValidRects && m_pInteractor) {
        m_pInteractor->NcCalcSize(bCalcValidRects, lpncsp);
    }
}

BOOL TableView::OnMouseWheel(UINT, short zDelta, CPoint) {
    // Each wheel message scrolls one line whatever its size, so a delta of 240 moves no further
    // than 120, and a delta of 0 counts as down. Sending WM_VSCROLL takes the same path through
    // OnVScroll as a click on the bar.
    SendMessage(WM_VSCROLL, zDelta <= 0 ? SB_LINEDOWN : SB_LINEUP);
    return TRUE;
}
