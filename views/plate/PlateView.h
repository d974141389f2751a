// PlateView: a document view showing one sample plate. It owns its drawable and interactor,
// forwards its mouse, scroll and tooltip messages to the interactor and paints through the
// drawable. A host derives from it and overrides the hooks, which by default do nothing or
// let the interactor go on alone.
#pragma once

#include "platform/mfc/windows/CView.h"
#include "views/plate/PlateInteractor.h"

class CMenu;
class DefPlate;
class PlateDef;
class PlateDrawable;
class WellGrob;

class PlateView : public CView {
    DECLARE_DYNCREATE(PlateView)
public:
    ~PlateView() override;

    // Hooks, called by the interactor through its host link.
    virtual void ViewUpdate(PlateInteractor::UpdateReason reason);
    virtual void PropertiesUpdate();
    // A command for the released right button, or 0 to have the menu shown.
    virtual int RButtonUpNotify(CPoint screen);
    // A command instead of the menu, or -1 to have the interactor run it.
    virtual int ExecutePopupMenu(CPoint screen, CMenu& menu);
    virtual void WellSelectChanged(WellGrob* well);

    void SetPlateDef(PlateDef* def);
    WellGrob* GetWellGrob(const CString& label) const;
    WellGrob* GetWellGrob(const void* data) const;
    WellGrob* SetWellData(const CString& label, void* data);

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);

    PlateDrawable* Drawable() const { return m_drawable; }
    PlateInteractor* Interactor() const { return m_interactor; }

protected:
    explicit PlateView(DefPlate* def = nullptr) : m_def(def) {}

    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnToolTipNeedText(UINT id, NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    PlateDrawable* m_drawable = nullptr;
    PlateInteractor* m_interactor = nullptr;
    DefPlate* m_def = nullptr;
};
