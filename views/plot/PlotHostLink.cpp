/*
 * Reports plot events to the host by one of two routes, chosen in the constructor by whether the
 * host is a CView. Apart from DoubleClick, an event method first tries a plot view and calls its
 * hook; otherwise it fills a record on the stack, which Send passes to the control's parent. A
 * view that is no plot view leaves m_window null, so nothing is sent and the preset result comes
 * back.
 */
#include "views/plot/PlotHostLink.h"

#include "graphics/drawing/Grob.h"
#include "platform/mfc/windows/CView.h"
#include "views/plot/PlotView2D.h"

PlotHostLink::PlotHostLink(CWnd* host) {
    if (!host)
        return;
    if (host->IsKindOf(RUNTIME_CLASS(CView)))
        m_view = static_cast<CView*>(host);
    else
        m_window = host;
}

PlotView2D* PlotHostLink::PlotView() const {
    return dynamic_cast<PlotView2D*>(m_view);
}

LRESULT PlotHostLink::Send(NMHDR& hdr, UINT code) const {
    CWnd* parent = m_window ? m_window->GetParent() : nullptr;
    if (!parent)
        return 0;
    hdr.hwndFrom = m_window->GetSafeHwnd();
    hdr.idFrom = static_cast<UINT_PTR>(m_window->GetDlgCtrlID());
    hdr.code = code;
    // SendMessage returns after the parent has handled the record, so a record on the stack is
    // enough and its result can be read at once.
    return parent->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

int PlotHostLink::RButtonNotify(CPoint screen) {
    if (PlotView2D* view = PlotView())
        return view->RButtonNotify(screen);
    PlotPointNotify record{{}, screen.x, screen.y, 0};
    Send(record.hdr, PlotNotifyRButton);
    return record.result;
}

int PlotHostLink::ExecutePopupMenu(CPoint screen, CMenu& menu) {
    if (PlotView2D* view = PlotView())
        return view->ExecutePopupMenu(screen, menu);
    // With no parent, or one that leaves the record alone, the preset -1 makes the interactor
    // track the menu itself.
    PlotMenuNotify record{{}, &menu, -1, screen.x, screen.y};
    Send(record.hdr, PlotNotifyPopupMenu);
    return record.result;
}

void PlotHostLink::ViewUpdate(int reason) {
    if (PlotView2D* view = PlotView()) {
        view->ViewUpdate(static_cast<PlotInteractor2D::UpdateReason>(reason));
        return;
    }
    PlotReasonNotify record{{}, reason};
    Send(record.hdr, PlotNotifyViewUpdate);
}

void PlotHostLink::PropertiesUpdate() {
    if (PlotView2D* view = PlotView()) {
        view->PropertiesUpdate();
        return;
    }
    NMHDR record{};
    Send(record, PlotNotifyProperties);
}

void PlotHostLink::GrobPicked(Grob* grob) {
    if (PlotView2D* view = PlotView()) {
        view->GrobPicked(grob);
        return;
    }
    PlotGrobNotify record{{}, grob};
    Send(record.hdr, PlotNotifyGrobPicked);
}

int PlotHostLink::DoubleClick(CPoint client) {
    if (m_view)
        return 0;
    PlotPointNotify record{{}, client.x, client.y, 0};
    Send(record.hdr, static_cast<UINT>(NM_DBLCLK));
    return record.result;
}
