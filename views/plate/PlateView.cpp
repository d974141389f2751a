/*
 * Connects a window to the drawable that paints the plate and the interactor that handles its
 * input. OnCreate builds both; until then the pointers are null, which the handlers test for, so
 * an earlier call leaves the plate untouched. Mouse messages go to the interactor first and then
 * on to CView, while scroll messages end at the interactor. Painting and printing go straight to
 * the drawable.
 */
#include "views/plate/PlateView.h"

#include "platform/datamodel/samples/DefPlate.h"
#include "platform/framework/ui/MDrawable.h"
#include "views/plate/PlateDrawable.h"

IMPLEMENT_DYNCREATE(PlateView, CView)

BEGIN_MESSAGE_MAP(PlateView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_MOUSEWHEEL()
ON_NOTIFY_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipNeedText)
ON_PLATE_MENU_COMMANDS()
END_MESSAGE_MAP()

PlateView::~PlateView() {
    // The interactor holds a reference to the drawable, so it has to go first.
    delete m_interactor;
    delete m_drawable;
}

void PlateView::ViewUpdate(PlateInteractor::UpdateReason) {}

void PlateView::PropertiesUpdate() {}

int PlateView::RButtonUpNotify(CPoint) {
    return 0;
}

int PlateView::ExecutePopupMenu(CPoint, CMenu&) {
    return -1;
}

void PlateView::WellSelectChanged(WellGrob*) {}

void PlateView::SetPlateDef(PlateDef* def) {
    // The drawable takes the new plate before FullView runs; in the reverse order the view would
    // be reset for the previous plate. Before the window is created both pointers are null and
    // `def` is not kept.
    if (m_drawable) {
        m_drawable->SetPlateDef(def, 0);
    }
    if (m_interactor) {
        m_interactor->FullView();
    }
}

WellGrob* PlateView::GetWellGrob(const CString& label) const {
    return m_drawable ? m_drawable->GetWellGrob(label) : nullptr;
}

WellGrob* PlateView::GetWellGrob(const void* data) const {
    return m_drawable ? m_drawable->GetWellGrob(data) : nullptr;
}

WellGrob* PlateView::SetWellData(const CString& label, void* data) {
    return m_drawable ? m_drawable->SetWellData(label, data) : nullptr;
}

BOOL PlateView::PreTranslateMessage(MSG* msg) {
    if (m_interactor) {
        // The interactor's answer is dropped: relaying a message to the tooltip does not consume
        // it, and normal translation still follows.
        m_interactor->PreTranslateMessage(msg);
    }
    return CWnd::PreTranslateMessage(msg);
}

void PlateView::OnPrepareDC(CDC* dc, CPrintInfo*) {
    MDrawable::OnPrepareDC(dc);
}

void PlateView::OnInitialUpdate() {
    CView::OnInitialUpdate();
}

void PlateView::OnDraw(CDC* dc) {
    if (m_drawable) {
        MDrawable::OnPrepareDC(dc);
        m_drawable->Draw(dc);
    }
}

// The plate is printed as its drawable prints it: fitted into the page's rectangle, with the definition's
// printing colours, the screen's layout given back after.
void PlateView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    if (m_drawable) {
        m_drawable->OnBeginPrinting(dc, info);
    }
}

void PlateView::OnPrint(CDC* dc, CPrintInfo* info) {
    if (m_drawable) {
        m_drawable->OnPrint(dc, info);
    }
}

void PlateView::OnEndPrinting(CDC* dc, CPrintInfo* info) {
    if (m_drawable) {
        m_drawable->OnEndPrinting(dc, info);
    }
}

int PlateView::OnCreate(LPCREATESTRUCT cs) {
    if (CView::OnCreate(cs) == -1) {
        // -1 makes the window's creation fail; neither object has been allocated yet.
        return -1;
    }
    if (!m_drawable) {
        m_drawable = new PlateDrawable(m_def);
    }
    // The interactor takes the drawable by reference, so the drawable must exist by now.
    m_interactor = new PlateInteractor(*m_drawable, *this);
    return 0;
}

void PlateView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    if (m_interactor) {
        m_interactor->SizeToClient();
    }
}

void PlateView::OnMouseMove(UINT flags, CPoint point) {
    if (m_interactor) {
        m_interactor->MouseMove(flags, point);
    }
    CView::OnMouseMove(flags, point);
}

void PlateView::OnLButtonDown(UINT flags, CPoint point) {
    if (m_interactor) {
        m_interactor->LButtonDown(flags, point);
    }
    CView::OnLButtonDown(flags, point);
}

void PlateView::OnRButtonDown(UINT flags, CPoint point) {
    if (m_interactor) {
        m_interactor->RButtonDown(flags, point);
    }
    CView::OnRButtonDown(flags, point);
}

void PlateView::OnRButtonUp(UINT flags, CPoint point) {
    if (m_interactor) {
        m_interactor->RButtonUp(flags, point);
    }
    CView::OnRButtonUp(flags, point);
}

void PlateView::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (m_interactor) {
        m_interactor->VScroll(code, pos, bar);
    }
}

void PlateView::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (m_interactor) {
        m_interactor->HScroll(code, pos, bar);
    }
}

BOOL PlateView::OnMouseWheel(UINT, short delta, CPoint) {
    // Only the sign of the delta counts: 120 and 360 both send a single SB_LINEUP. The message
    // comes back through this window's map to OnVScroll, so the wheel and the scroll bar share one
    // path to the interactor.
    SendMessage(WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN);
    return 1;
}

void PlateView::OnToolTipNeedText(UINT id, NMHDR* header, LRESULT* result) {
    if (m_interactor) {
        m_interactor->ToolTipNeedText(id, header, result);
    }
}
