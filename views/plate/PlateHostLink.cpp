/*
 * Delivers the events of a plate to its host in one of two ways, settled when the link is made. A
 * view host is called directly on its hooks, while any other window has a notification record sent
 * to its parent. At most one of the two pointers is set, and with a null host neither is, so each
 * event method tests the view first, then the window, and otherwise gives its neutral answer.
 * Where an answer is wanted, the record carries a preset result that the parent may overwrite.
 */
#include "views/plate/PlateHostLink.h"

#include "platform/mfc/windows/CView.h"
#include "views/plate/PlateInteractor.h"
#include "views/plate/PlateView.h"

PlateHostLink::PlateHostLink(CWnd* host) {
    if (host && host->IsKindOf(RUNTIME_CLASS(CView))) {
        m_view = static_cast<CView*>(host);
    } else {
        m_window = host;
    }
}

NMHDR PlateHostLink::Header(UINT code) const {
    // Needs m_window, so callers test it first.
    return NMHDR{m_window->GetSafeHwnd(), static_cast<UINT_PTR>(m_window->GetDlgCtrlID()), code};
}

template <class Record> LRESULT PlateHostLink::Send(Record& record) const {
    CWnd* parent = m_window->GetParent();
    if (!parent) {
        return 0;
    }
    // SendMessage returns only after the parent has handled the record, so a record on the
    // caller's stack is enough and its result can be read at once. Without a parent the preset
    // result stands.
    return parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(m_window->GetDlgCtrlID()),
                               reinterpret_cast<LPARAM>(&record));
}

namespace {

// The hooks are PlateView's; a view of another class has none.
PlateView* Hooks(CView* view) {
    return dynamic_cast<PlateView*>(view);
}

} // namespace

LRESULT PlateHostLink::ViewUpdate(int reason) const {
    if (m_view) {
        if (PlateView* v = Hooks(m_view)) {
            v->ViewUpdate(static_cast<PlateInteractor::UpdateReason>(reason));
        }
        return 0;
    }
    if (!m_window) {
        return 0;
    }
    PlateNotifyReason record{Header(PlateNotifyViewUpdate), reason};
    return Send(record);
}

LRESULT PlateHostLink::PropertiesUpdate() const {
    if (m_view) {
        if (PlateView* v = Hooks(m_view)) {
            v->PropertiesUpdate();
        }
        return 0;
    }
    if (!m_window) {
        return 0;
    }
    NMHDR record = Header(PlateNotifyProperties);
    return Send(record);
}

LRESULT PlateHostLink::WellSelectChanged(WellGrob* well) const {
    if (m_view) {
        if (PlateView* v = Hooks(m_view)) {
            v->WellSelectChanged(well);
        }
        return 0;
    }
    if (!m_window) {
        return 0;
    }
    PlateNotifyWell record{Header(PlateNotifyWellSelect), well};
    return Send(record);
}

int PlateHostLink::ExecutePopupMenu(CPoint screen, CMenu& menu) const {
    if (m_view) {
        PlateView* v = Hooks(m_view);
        // -1 means nobody ran the menu, and the interactor then shows it itself.
        return v ? v->ExecutePopupMenu(screen, menu) : -1;
    }
    if (!m_window) {
        return -1;
    }
    PlateNotifyMenu record{Header(PlateNotifyPopupMenu), &menu, -1, screen.x, screen.y};
    Send(record);
    return record.result;
}

int PlateHostLink::RButtonUpNotify(CPoint screen) const {
    if (m_view) {
        PlateView* v = Hooks(m_view);
        return v ? v->RButtonUpNotify(screen) : 0;
    }
    if (!m_window) {
        return 0;
    }
    PlateNotifyPoint record{Header(PlateNotifyRButtonUp), screen.x, screen.y, 0};
    Send(record);
    return record.result;
}

int PlateHostLink::DoubleClick(CPoint client) const {
    // Views have no hook for a double click, so only a window's parent hears of it.
    if (m_view || !m_window) {
        return 0;
    }
    PlateNotifyPoint record{Header(NM_DBLCLK), client.x, client.y, 0};
    Send(record);
    return record.result;
}
