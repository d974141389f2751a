// PlotControl: a child-window control showing a 2-D plot in a host's dialog or window. It zooms, scrolls,
// picks, shows the read-out and the context menu as the plot view does, and tells its parent of each event
// by WM_NOTIFY records. Dialog templates name it by the window class "MPlotControl", registered when the
// library loads; a host can also turn an existing child window into one with ReclassPlot.
#pragma once

#include "platform/mfc/windows/CWnd.h"

class DrawDef2D;
class PlotDrawable2D;
class PlotInteractor2D;

class PlotControl : public CWnd {
public:
    // The definition is not used: the plot draws on the drawable's default definition, which the
    // properties command edits.
    explicit PlotControl(DrawDef2D* def = nullptr);
    ~PlotControl() override;

    // Registers "MPlotControl"; TRUE on success. Called once when the library loads.
    static BOOL Register();
    static BOOL _registered;
    static constexpr const char* ClassName = "MPlotControl";

    // Takes over the window of `wnd` (which lets go of it): the control gets its plot, bars and layout
    // there as if it had been created on it. 0 for null.
    int ReclassPlot(CWnd* wnd);
    void DoPaint(CDC& dc);

    PlotDrawable2D* GetDrawable() const { return m_drawable; }
    PlotInteractor2D* GetInteractor() const { return m_interactor; }

    // Set, the control deletes itself once its window is gone. The class procedure sets it for the
    // controls it makes; a control that is a member of another object, or that its maker deletes, keeps
    // it clear.
    int m_autoDelete = 0;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnNcDestroy();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    DECLARE_MESSAGE_MAP()

private:
    static LRESULT ClassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The drawable (when there is none yet), a new interactor and its bars.
    void MakePlot();

    PlotDrawable2D* m_drawable = nullptr;     // owned
    PlotInteractor2D* m_interactor = nullptr; // owned
};
