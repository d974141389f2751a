/*
 * Turns the messages of one child window into calls on two owned objects: a drawable that paints
 * the plate, and an interactor, built on that drawable, that answers mouse, scroll, size and
 * tooltip events. Both exist once window creation or ReclassPlate has run. Until then the pointers
 * are null, so the handlers that use them test first and do nothing, and a plate definition set
 * that early is dropped.
 */
#include "views/plate/PlateControl.h"

#include "foundation/ControlClass.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "views/plate/PlateDrawable.h"
#include "views/plate/PlateInteractor.h"

BOOL PlateControl::_registered = FALSE;

BEGIN_MESSAGE_MAP(PlateControl, CWnd)
ON_WM_CREATE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_NCDESTROY()
ON_WM_ERASEBKGND()
ON_WM_MOUSEWHEEL()
ON_NOTIFY_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipNeedText)
ON_PLATE_MENU_COMMANDS()
END_MESSAGE_MAP()

PlateControl::PlateControl(DrawDef*, int autoDelete) : m_autoDelete(autoDelete) {}

// The interactor was built with a reference to the drawable, so it goes first.
PlateControl::~PlateControl() {
    delete m_interactor;
    delete m_drawable;
}

BOOL PlateControl::Register() {
    return RegisterControlClass(ClassName, &PlateControl::ClassProcedure);
}

// A window made by class name gets its object on its first message; the window owns it from then on.
LRESULT PlateControl::ClassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The 1 marks the object for deletion in OnNcDestroy.
    return AttachControlObject(hwnd, message, wParam, lParam,
                               []() -> CWnd* { return new PlateControl(nullptr, 1); });
}

// Needs a drawable, which it dereferences; it must run again whenever m_drawable is replaced.
void PlateControl::MakeInteractor() {
    delete m_interactor;
    m_interactor = new PlateInteractor(*m_drawable, *this);
}

int PlateControl::ReclassPlate(CWnd* other) {
    if (!other) {
        return 0;
    }
    auto* previous = dynamic_cast<PlateControl*>(other);
    // The old object lets go of the window before this one takes it, so deleting that object later
    // cannot destroy the window.
    const HWND hwnd = other->UnsubclassWindow();
    SubclassWindow(hwnd);
    // A control that never ran its own creation has no drawable: it takes the one the window
    // showed, or makes one, so that the plate works at once.
    if (!m_drawable && previous && previous->m_drawable) {
        m_drawable = previous->m_drawable;
        // Cleared so that the previous control's destructor, which may run below, does not delete
        // the drawable now in use.
        previous->m_drawable = nullptr;
    }
    if (!m_drawable) {
        m_drawable = new PlateDrawable(nullptr);
    }
    MakeInteractor();
    if (previous && previous != this && previous->m_autoDelete) {
        delete previous; // it belonged to the window, which is this object's now
    }
    // Subclassing sends no WM_SIZE, so the new interactor is fitted to the window here.
    m_interactor->SizeToClient();
    return 1;
}

void PlateControl::SetPlateDef(PlateDef* def) {
    // With 0 an earlier borrowed definition is not deleted; the new one is borrowed too and must
    // stay alive while it is shown. An invalid one is refused and the old plate stays.
    if (m_drawable) {
        m_drawable->SetPlateDef(def, 0);
    }
    if (m_interactor) {
        m_interactor->FullView();
    }
}

WellGrob* PlateControl::GetWellGrob(const CString& label) const {
    return m_drawable ? m_drawable->GetWellGrob(label) : nullptr;
}

WellGrob* PlateControl::GetWellGrob(const void* data) const {
    return m_drawable ? m_drawable->GetWellGrob(data) : nullptr;
}

WellGrob* PlateControl::SetWellData(const CString& label, void* data) {
    return m_drawable ? m_drawable->SetWellData(label, data) : nullptr;
}

BOOL PlateControl::PreTranslateMessage(MSG* msg) {
    if (m_interactor) {
        m_interactor->PreTranslateMessage(msg);
    }
    return CWnd::PreTranslateMessage(msg);
}

void PlateControl::DoPaint(CDC& dc) {
    if (m_drawable) {
        MDrawable::OnPrepareDC(&dc);
        m_drawable->Draw(&dc);
    }
}

int PlateControl::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) {
        return -1;
    }
    // A fresh drawable has no plate definition, so SetPlateDef has to follow creation.
    delete m_drawable;
    m_drawable = new PlateDrawable(nullptr);
    MakeInteractor();
    return 0;
}

void PlateControl::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    SetFocus();
    if (m_interactor) {
        m_interactor->HScroll(code, pos, bar);
    }
}

void PlateControl::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    SetFocus();
    if (m_interactor) {
        m_interactor->VScroll(code, pos, bar);
    }
}

void PlateControl::OnMouseMove(UINT flags, CPoint point) {
    if (m_interactor) {
        m_interactor->MouseMove(flags, point);
    }
}

void PlateControl::OnLButtonDown(UINT flags, CPoint point) {
    SetFocus();
    if (m_interactor) {
        m_interactor->LButtonDown(flags, point);
    }
}

void PlateControl::OnRButtonDown(UINT flags, CPoint point) {
    SetFocus();
    if (m_interactor) {
        m_interactor->RButtonDown(flags, point);
    }
}

void PlateControl::OnRButtonUp(UINT flags, CPoint point) {
    if (m_interactor) {
        m_interactor->RButtonUp(flags, point);
    }
}

void PlateControl::OnLButtonDblClk(UINT flags, CPoint point) {
    if (m_interactor) {
        m_interactor->LButtonDblClk(flags, point);
    }
}

void PlateControl::OnSize(UINT, int, int) {
    if (m_interactor) {
        m_interactor->SizeToClient();
    }
}

void PlateControl::OnPaint() {
    CPaintDC dc(this);
    DoPaint(dc);
}

void PlateControl::OnNcDestroy() {
    CWnd::OnNcDestroy();
    if (m_autoDelete) {
        // No member may be touched after this, hence the base handler runs first.
        delete this;
    }
}

BOOL PlateControl::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
    return 1;
}

BOOL PlateControl::OnMouseWheel(UINT, short delta, CPoint) {
    // One line per message whatever the size of delta: 120 and 240 both go one line up, -120 one
    // line down. The message passes through OnVScroll, which also takes the focus.
    SendMessage(WM_VSCROLL, delta < 1 ? SB_LINEDOWN : SB_LINEUP);
    return 1;
}

void PlateControl::OnToolTipNeedText(UINT id, NMHDR* header, LRESULT* result) {
    if (m_interactor) {
        m_interactor->ToolTipNeedText(id, header, result);
    }
}
