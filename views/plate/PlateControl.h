// PlateControl: a sample plate as a child-window control of the window class "MPlateControl",
// which a dialog template can hold. It owns its drawable and interactor and tells its parent
// of events by WM_NOTIFY records (PlateHostLink). A window made by the class gets its control
// object on its first message and deletes it when the window is destroyed; a host-side control
// can take such a window over with ReclassPlate.
#pragma once

#include "platform/mfc/windows/CWnd.h"

class CDC;
class DrawDef;
class PlateDef;
class PlateDrawable;
class PlateInteractor;
class WellGrob;

class PlateControl : public CWnd {
public:
    static constexpr const char* ClassName = "MPlateControl";

    // The definition is not used: the control makes its own default display definition.
    explicit PlateControl(DrawDef* def = nullptr, int autoDelete = 0);
    ~PlateControl() override;

    // Takes over the window of `other`: this object's drawable (or, when it has none, the one
    // `other` had, or else a new one) is shown there with a new interactor. A self-deleting
    // control that had the window is deleted. 0 for null.
    int ReclassPlate(CWnd* other);

    void SetPlateDef(PlateDef* def);
    WellGrob* GetWellGrob(const CString& label) const;
    WellGrob* GetWellGrob(const void* data) const;
    WellGrob* SetWellData(const CString& label, void* data);
    BOOL PreTranslateMessage(MSG* msg) override;
    void DoPaint(CDC& dc);

    PlateDrawable* Drawable() const { return m_drawable; }
    PlateInteractor* Interactor() const { return m_interactor; }

    // Registers the window class; called once when the library loads.
    static BOOL Register();
    static BOOL _registered;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    void OnNcDestroy();
    BOOL OnEraseBkgnd(CDC* dc);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnToolTipNeedText(UINT id, NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    static LRESULT ClassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void MakeInteractor();

    PlateDrawable* m_drawable = nullptr;
    PlateInteractor* m_interactor = nullptr;
    int m_reserved = 0;
    int m_autoDelete = 0;
};
