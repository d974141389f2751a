// PlotView3D: the document view of a 3-D plot. The user turns the plot by dragging the hot spot of its
// axis box with the left button; the new viewing angle goes into the plot's definition. A right click
// shows the plot menu without its zoom entries. Hosts derive from it and override its hooks.
#pragma once

#include "platform/mfc/windows/CView.h"

class CMenu;
class DrawDef;
class PlotDrawable3D;

class PlotView3D : public CView {
    DECLARE_DYNCREATE(PlotView3D)
public:
    ~PlotView3D() override;

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnDraw(CDC* pDC) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // Hooks; both empty.
    virtual void PropertiesUpdate();
    virtual void FullView();
    // The host may run the menu itself: the command it answers is carried out; -1 (the default) has the view
    // track the menu.
    virtual int ExecutePopupMenu(CPoint screen, CMenu& menu);

    // A press this close to the hot spot (logical units, on both axes) starts turning the plot.
    static constexpr int HotSpotReach = 40;
    static BOOL Proximate(CPoint a, CPoint b, int d);
    static CPoint ForcePointInRect(CPoint point, CRect rect);

    int ShowProperties();
    // WM_USER+1 from the properties sheet: an edited definition of the plot's own class is applied.
    LRESULT OnChangeProperties(WPARAM, LPARAM lParam);
    // WM_USER+4: a 3-D definition receives the plot's current data box as its axis limits.
    LRESULT OnChangeScaling(WPARAM, LPARAM lParam);

    PlotDrawable3D* GetDrawable() const { return m_drawable; }
    BOOL IsDragging() const { return m_dragging; }

protected:
    PlotView3D() = default;
    void UpdateProperties(DrawDef* def);

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

    PlotDrawable3D* m_drawable = nullptr; // owned; a derived view may set its own before creation
    BOOL m_dragging = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    // Moves the hot spot to a logical point, within its range, and shows the box outline there.
    void MoveHotSpot(CDC& dc, CPoint point);
    void FitToClient();
};
