// PlotView2D: the document view of one 2-D plot. It owns the plot drawable and the interactor, hands
// them its mouse and scroll messages, paints and prints the plot and answers the properties sheet's
// request for its axis limits. Hosts derive from it and override the notification hooks.
#pragma once

#include "platform/mfc/windows/CView.h"
#include "views/plot/PlotInteractor2D.h"

class CMenu;
class DrawDef2D;
class Grob;
class PlotDrawable2D;

class PlotView2D : public CView {
    DECLARE_DYNCREATE(PlotView2D)
public:
    ~PlotView2D() override;

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    // A print lays the plot out on the page, without its background fills when the definition says so,
    // and leaves the definition and the screen layout as they were.
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // Hooks: what the interactor tells its host. The defaults do nothing, or let the interactor go on
    // alone (RButtonNotify 0 shows the menu, ExecutePopupMenu -1 tracks it).
    virtual void ViewUpdate(PlotInteractor2D::UpdateReason reason);
    virtual void PropertiesUpdate();
    virtual void GrobPicked(Grob* grob);
    virtual void ZoomOut();
    virtual void FullView();
    virtual int RButtonNotify(CPoint screen);
    virtual int ExecutePopupMenu(CPoint screen, CMenu& menu);

    // The sheet's owner messages: WM_USER+3 writes the current view into a 2-D definition's axis limits;
    // the host routes WM_USER+2 (normalisation changed) to OnChangeNormalization.
    LRESULT OnChangeScaling(WPARAM, LPARAM lParam);
    LRESULT OnChangeNormalization(WPARAM, LPARAM lParam);

    PlotDrawable2D* GetDrawable() const { return m_drawable; }
    PlotInteractor2D* GetInteractor() const { return m_interactor; }

protected:
    PlotView2D() = default;
    explicit PlotView2D(DrawDef2D* def) : m_def(def) {}

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    LRESULT OnChangeScalingMessage(WPARAM wParam, LPARAM lParam) { return OnChangeScaling(wParam, lParam); }
    // The client area becomes the plot's bounding rectangle.
    void FitToClient();

    // A derived view may set its own drawable (or interactor) before the window is created.
    PlotDrawable2D* m_drawable = nullptr;     // owned
    PlotInteractor2D* m_interactor = nullptr; // owned
    DrawDef2D* m_def = nullptr;               // not owned

    DECLARE_MESSAGE_MAP()
};
