// MFormView: the base of the host's dialog-template views. Beyond the form view it places a table
// control beside another control of the form, lets Cut, Copy and Paste act on whatever control has the
// focus, gives the form's controls tooltips from the host's command strings, opens context help, and
// keeps its scroll state while it is a tab of an MTabWnd, whose shared scroll bars it then uses.
#pragma once

#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/mfc/windows/CFormView.h"

class CCmdUI;
class MTabWnd;

class MFormView : public CFormView {
    DECLARE_DYNAMIC(MFormView)
public:
    // An int, as the host passes it: a value outside 0 to 3 lays the table over the whole form.
    enum AttachType : int { Below = 0, Above = 1, RightOf = 2, LeftOf = 3 };

    explicit MFormView(UINT templateId);
    ~MFormView() override;

    // Moves the table next to the anchor (or over the whole form without one); the rectangle given to
    // the table goes to `out`. FALSE without a table.
    BOOL AttachTableCtrl(CWnd* table, CWnd* anchor, CRect* out, AttachType type, int gap);
    BOOL AttachTableCtrl(int tableId, int anchorId, CRect* out, AttachType type, int gap);
    // Puts the table below the anchor, half the anchor's height down, across and down the whole form.
    void SimpleAttachTable(CWnd* table, CWnd* anchor);
    void SimpleAttachTable(int tableId, int anchorId);
    // Whether Cut, Copy or Paste applies to the focus window.
    BOOL CanFocusEdit(int commandId);

    CScrollBar* GetScrollBarCtrl(int bar) const override;
    void OnInitialUpdate() override;

protected:
    MFormView() : MFormView(0) {}

    void OnHelpFinder();
    LRESULT OnHelpHitTest(WPARAM, LPARAM lParam);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnUpdateEditCut(CCmdUI* ui);
    void OnUpdateEditCopy(CCmdUI* ui);
    void OnUpdateEditPaste(CCmdUI* ui);
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnTabSwitch(NMHDR* header, LRESULT* result);
    void OnTabAway(NMHDR* header, LRESULT* result);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    MTabWnd* TabWindow() const;
    // The tab window's bar as a scroll-bar object: its own when it has one, else one of this view's,
    // attached to the bar's window while the view lives.
    CScrollBar* SharedBar(MTabWnd& tabs, int bar) const;
    void DetachSharedBars();
    // The form's area: the client rectangle, grown to the total scroll size.
    CRect FormArea() const;
    void SendToFocus(UINT message);
    void SaveBar(int bar, SCROLLINFO& saved, BOOL& enabled);
    void RestoreBar(int bar, const SCROLLINFO& saved, BOOL enabled);

    SCROLLINFO m_savedV{};
    SCROLLINFO m_savedH{};
    BOOL m_vBarEnabled = FALSE;
    BOOL m_hBarEnabled = FALSE;
    BOOL m_resizedWhileHidden = FALSE;
    mutable CScrollBar m_sharedBars[2]; // horizontal, vertical
};
