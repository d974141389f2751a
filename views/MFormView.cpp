/*
 * Serves as a form that may stand alone or as one tab of a tab window. It sizes tables around
 * anchor controls, passes edit commands to the focused control, and answers tooltip and help
 * requests from control ids. In a tab window the scroll bars belong to that window and are shared
 * by its views: leaving a tab saves their state, a resize while hidden is only noted, and
 * returning restores the state and then updates the bars if needed.
 */
#include "views/MFormView.h"

#include "foundation/SharedConstants.h"

#include "foundation/MPropertyPage.h"
#include "foundation/MTabBeam.h"
#include "foundation/MTabWnd.h"
#include "platform/framework/ui/Environment.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "table/interaction/TableInteractor.h"
#include "table/windows/TableControl.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

IMPLEMENT_DYNAMIC(MFormView, CFormView)

namespace {

// Class names are compared up to this many characters.
constexpr int kClassNameChars = 18;
// Command strings of the host's resources are read up to this many characters.
constexpr int kCommandStringChars = 256;

} // namespace

BEGIN_MESSAGE_MAP(MFormView, CFormView)
ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
ON_WM_SIZE()
ZVR_MSG_ENTRY(WM_NOTIFY, TTN_NEEDTEXTW, 0, 0xFFFF, nullptr,
              return self->OnToolTipText((UINT)c.wParam, (NMHDR*)c.lParam, (LRESULT*)c.extra);)
ZVR_MSG_ENTRY(WM_NOTIFY, TTN_NEEDTEXTA, 0, 0xFFFF, nullptr,
              return self->OnToolTipText((UINT)c.wParam, (NMHDR*)c.lParam, (LRESULT*)c.extra);)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_WM_CONTEXTMENU()
ON_NOTIFY(MTabBeam::TabSwitchedTo, MTabBeam::StripId, OnTabSwitch)
ON_NOTIFY(MTabBeam::TabSwitchedFrom, MTabBeam::StripId, OnTabAway)
ON_WM_DESTROY()
END_MESSAGE_MAP()

MFormView::MFormView(UINT templateId) : CFormView(templateId) {}

// Covers a view whose OnDestroy did not run; after OnDestroy the handles are null and the call
// does nothing.
MFormView::~MFormView() {
    DetachSharedBars();
}

// The bars are windows of the tab window, merely wrapped here. Without the detach, destroying the
// wrappers would destroy those windows too.
void MFormView::DetachSharedBars() {
    for (CScrollBar& bar : m_sharedBars) {
        if (bar.m_hWnd) {
            bar.Detach();
        }
    }
}

void MFormView::OnDestroy() {
    DetachSharedBars();
    CFormView::OnDestroy();
}

void MFormView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
}

// Null when the parent is not a tab window, which the callers take as a view standing alone.
MTabWnd* MFormView::TabWindow() const {
    return dynamic_cast<MTabWnd*>(GetParent());
}

// ---- Table layout

CRect MFormView::FormArea() const {
    CRect area;
    GetClientRect(&area);
    // The larger of client area and scroll size in each direction: a 400 x 300 client with a 600 x
    // 200 form gives 600 x 300.
    area.right = std::max<LONG>(area.right, m_totalDev.cx);
    area.bottom = std::max<LONG>(area.bottom, m_totalDev.cy);
    return area;
}

BOOL MFormView::AttachTableCtrl(CWnd* table, CWnd* anchor, CRect* out, AttachType type, int gap) {
    if (!table) {
        return FALSE;
    }
    const CRect form = FormArea();
    const CPoint s = GetDeviceScrollPosition();
    CRect a;
    if (anchor) {
        anchor->GetWindowRect(&a);
        ScreenToClient(&a);
    }
    // In client coordinates a scrolled form starts at a negative offset: scrolled down by 50, its
    // top is -50. The anchor's rectangle is measured on screen and so already includes the
    // scrolling. Without an anchor the table gets this whole rectangle, whatever the type.
    CRect r(-s.x, -s.y, form.right - s.x, form.bottom - s.y);
    if (anchor) {
        // Each case moves just the edges facing the anchor; the others stay at the form's borders.
        // With an unscrolled 600 x 400 form, an anchor at (10, 20)-(110, 40) and a gap of 5, Below
        // starts at y = 45 and RightOf at x = 115. LeftOf takes the anchor's width plus the gap
        // off the right side, ending at 495.
        switch (type) {
        case Below: r.top = a.bottom + gap; break;
        case Above: r.bottom = a.top - gap; break;
        case RightOf:
            r.left = a.right + gap;
            r.top = a.top;
            break;
        case LeftOf:
            r.top = a.top;
            r.right -= a.Width() + gap;
            break;
        default: // the whole form
            break;
        }
    }
    table->MoveWindow(&r, TRUE);
    if (out) {
        *out = r;
    }
    return TRUE;
}

// An anchor id with no control gives a null anchor and thus the whole form; a missing table gives
// FALSE.
BOOL MFormView::AttachTableCtrl(int tableId, int anchorId, CRect* out, AttachType type, int gap) {
    return AttachTableCtrl(GetDlgItem(tableId), GetDlgItem(anchorId), out, type, gap);
}

void MFormView::SimpleAttachTable(CWnd* table, CWnd* anchor) {
    if (!table || !anchor) {
        return;
    }
    CRect a;
    anchor->GetWindowRect(&a);
    ScreenToClient(&a);
    const CRect form = FormArea();
    const int x = m_nMapMode == MM_TEXT ? -GetDeviceScrollPosition().x : 0;
    // Leaves half the anchor's height as the gap: an anchor from 20 to 40 puts the table at 50.
    const int y = a.bottom + a.Height() / 2;
    table->MoveWindow(x, y, form.Width(), form.bottom - y, TRUE);
}

void MFormView::SimpleAttachTable(int tableId, int anchorId) {
    SimpleAttachTable(GetDlgItem(tableId), GetDlgItem(anchorId));
}

// ---- Edit commands

BOOL MFormView::CanFocusEdit(int commandId) {
    // Checked before the focus is looked at, so without text on the clipboard paste is off for
    // tables as well.
    if (commandId == ID_EDIT_PASTE && !::IsClipboardFormatAvailable(CF_TEXT)) {
        return FALSE;
    }
    CWnd* focus = CWnd::GetFocus();
    if (!focus) {
        return FALSE;
    }
    char name[kClassNameChars + 1] = {};
    ::GetClassName(focus->m_hWnd, name, sizeof name);
    // Cut and copy need a selection, paste just a caret. With the caret at 5 and nothing selected,
    // start and end are both 5, so only paste is enabled.
    if (strcasecmp(name, "Edit") == 0) {
        DWORD start = 0;
        DWORD end = 0;
        focus->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return start != end || commandId == ID_EDIT_PASTE;
    }
    // The low two style bits hold the type: simple 1, drop-down 2, drop-down list 3. Each of these
    // gives FALSE.
    if (strcasecmp(name, "ComboBox") == 0) {
        // A combo box with an edit hands the focus to it; one that keeps it is a list to pick from.
        return (focus->GetStyle() & 3) == 0;
    }
    if (strcasecmp(name, TableControl::m_szClassName) == 0) {
        // The class name alone does not prove that a TableControl object is behind the window; a
        // temporary wrapper fails the cast and the command stays disabled.
        auto* table = dynamic_cast<TableControl*>(focus);
        TableInteractor* interactor = table ? table->GetInteractor() : nullptr;
        if (!interactor) {
            return FALSE;
        }
        switch (commandId) {
        case ID_EDIT_COPY: return interactor->CanCopyToClipboard();
        case ID_EDIT_CUT: return interactor->CanCutToClipboard();
        case ID_EDIT_PASTE: return interactor->CanPasteFromClipboard();
        default: return FALSE;
        }
    }
    return FALSE;
}

// Uses the focus at the time of the command and does nothing when no window of this thread has it.
void MFormView::SendToFocus(UINT message) {
    if (CWnd* focus = CWnd::GetFocus()) {
        focus->SendMessage(message, 0, 0);
    }
}

void MFormView::OnEditCut() {
    SendToFocus(WM_CUT);
}

void MFormView::OnEditCopy() {
    SendToFocus(WM_COPY);
}

void MFormView::OnEditPaste() {
    SendToFocus(WM_PASTE);
}

void MFormView::OnUpdateEditCut(CCmdUI* ui) {
    ui->Enable(CanFocusEdit(ID_EDIT_CUT));
}

void MFormView::OnUpdateEditCopy(CCmdUI* ui) {
    ui->Enable(CanFocusEdit(ID_EDIT_COPY));
}

void MFormView::OnUpdateEditPaste(CCmdUI* ui) {
    ui->Enable(CanFocusEdit(ID_EDIT_PASTE));
}

// ---- Tooltips and help

BOOL MFormView::OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
    UINT_PTR id = header->idFrom;
    const bool wide = header->code == TTN_NEEDTEXTW;
    // The flags lie behind the text buffer, whose size depends on the character width, so the
    // notification code must pick the structure first.
    const UINT flags = wide ? reinterpret_cast<NMTTDISPINFOW*>(header)->uFlags
                            : reinterpret_cast<NMTTDISPINFOA*>(header)->uFlags;
    // With this flag idFrom is a window handle, not an id, and the control's id has to be fetched
    // from it.
    if (flags & TTF_IDISHWND) {
        id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)) & 0xFFFF);
    }
    CString tip;
    if (id != 0) {
        CString full;
        full.LoadString(static_cast<UINT>(id));
        full = full.Left(kCommandStringChars);
        // The tip is the part between the first and second newline: "Cut the selection\nCut" gives
        // "Cut". A string without a newline gives an empty tip.
        const int newline = full.Find('\n');
        if (newline >= 0) {
            tip = full.Mid(newline + 1);
            const int next = tip.Find('\n');
            if (next >= 0) {
                tip = tip.Left(next);
            }
        }
    }
    // The buffer holds 80 characters with the terminating zero; a longer tip is cut.
    if (wide) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        const size_t n = std::min<size_t>(tip.GetLength(), std::size(info->szText) - 1);
        for (size_t i = 0; i < n; ++i) {
            // Going through unsigned char keeps characters above 127 in the range 128 to 255; a
            // signed char would be sign-extended to a different wide character.
            info->szText[i] = static_cast<unsigned char>(static_cast<LPCTSTR>(tip)[i]);
        }
        info->szText[n] = 0;
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        const size_t n = std::min<size_t>(tip.GetLength(), sizeof info->szText - 1);
        std::memcpy(info->szText, static_cast<LPCTSTR>(tip), n);
        info->szText[n] = 0;
    }
    // The tooltip window is then raised without being activated, moved or resized, so that other
    // windows do not cover it.
    if (result) {
        *result = 0;
    }
    ::SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

void MFormView::OnHelpFinder() {
    CString path;
    Environment::HelpDirectory(path);
    CString prefix;
    prefix.LoadString(kMainHelpPrefix);
    const CWinApp* app = AfxGetApp();
    ::WinHelp(m_hWnd, path + prefix + (app && app->m_pszAppName ? app->m_pszAppName : ""), HELP_FINDER, 0);
}

LRESULT MFormView::OnHelpHitTest(WPARAM, LPARAM lParam) {
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    HWND child = ::ChildWindowFromPointEx(m_hWnd, p, CWP_SKIPTRANSPARENT);
    const int id = child ? ::GetDlgCtrlID(child) : 0;
    // Zero means no topic here: the point is outside the controls, on the view itself, or on a
    // child without an id of its own.
    if (!child || child == m_hWnd || id == 0 || id == AFX_IDW_PANE_FIRST) {
        return 0;
    }
    return static_cast<LRESULT>(id) + kControlTopics;
}

void MFormView::OnContextMenu(CWnd* wnd, CPoint) {
    if (!wnd) {
        return;
    }
    const DWORD id = static_cast<DWORD>(wnd->GetDlgCtrlID());
    // The background of the form has no topic. For a control the topic is computed as in
    // OnHelpHitTest, so both ways of asking for help reach the same one.
    if (wnd == this || id == AFX_IDW_PANE_FIRST) {
        return;
    }
    const DWORD topic = id + kControlTopics;
    // WinHelp reads pairs of control id and topic up to a pair of zeros.
    DWORD pairs[4] = {id, topic, 0, 0};
    ::WinHelp(wnd->m_hWnd, MPropertyPage::HelpFile(topic), HELP_CONTEXTMENU,
              reinterpret_cast<ULONG_PTR>(pairs));
}

// ---- Scroll bars and tabs

CScrollBar* MFormView::GetScrollBarCtrl(int bar) const {
    // Null tells the framework that the bar is part of the window's own frame, so there is no
    // control to use.
    if (GetStyle() & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) {
        return nullptr;
    }
    if (MTabWnd* tabs = TabWindow()) {
        const BOOL has = bar == SB_HORZ ? tabs->HasHScroll() : tabs->HasVScroll();
        return has ? SharedBar(*tabs, bar) : nullptr;
    }
    return CFormView::GetScrollBarCtrl(bar);
}

CScrollBar* MFormView::SharedBar(MTabWnd& tabs, int bar) const {
    CWnd* item = tabs.GetDlgItem(bar == SB_HORZ ? MTabWnd::HScrollId : MTabWnd::VScrollId);
    if (!item) {
        return nullptr;
    }
    // A handle can have one permanent wrapper. It may be this view's own from an earlier call, or
    // another object's, which is then used in place of a second one. A wrapper that is not a
    // scroll bar gives null.
    if (CWnd* permanent = CWnd::FromHandlePermanent(item->m_hWnd)) {
        return DYNAMIC_DOWNCAST(CScrollBar, permanent);
    }
    CScrollBar& mine = m_sharedBars[bar == SB_HORZ ? 0 : 1];
    // Reached when the wrapper still holds a different handle from before; it must let go of that
    // before attaching to the new one.
    if (mine.m_hWnd) {
        mine.Detach();
    }
    mine.Attach(item->m_hWnd);
    return &mine;
}

void MFormView::OnSize(UINT type, int cx, int cy) {
    MTabWnd* tabs = TabWindow();
    // Handling the size now would set the shared bars for a view that is not shown. The flag makes
    // RestoreBar catch up when the tab returns.
    if (tabs && tabs->GetCurrentView() != this) {
        m_resizedWhileHidden = TRUE;
        return;
    }
    CFormView::OnSize(type, cx, cy);
}

void MFormView::SaveBar(int bar, SCROLLINFO& saved, BOOL& enabled) {
    CScrollBar* control = GetScrollBarCtrl(bar);
    enabled = control ? control->IsWindowEnabled() : FALSE;
    // A zeroed structure has cbSize 0, which RestoreBar takes as nothing saved.
    if (!GetBarInfo(bar, saved)) {
        saved = SCROLLINFO{};
    }
}

void MFormView::RestoreBar(int bar, const SCROLLINFO& saved, BOOL enabled) {
    CScrollBar* control = GetScrollBarCtrl(bar);
    if (!control) {
        return;
    }
    // Only a state taken when the tab was left is put back: a view shown for the first time leaves the
    // bar as it is, enabled.
    if (saved.cbSize != 0) {
        SCROLLINFO info = saved;
        SetBarInfo(bar, info, TRUE);
        if (!enabled) {
            control->EnableWindow(FALSE);
        }
    }
    // Follows the restore, because the saved range and page belong to the size the view had before
    // it was hidden.
    if (m_resizedWhileHidden) {
        UpdateBars();
    }
}

// Must run while the bars still show this view's values, before the next view writes its own into
// them.
void MFormView::OnTabAway(NMHDR*, LRESULT*) {
    SaveBar(SB_VERT, m_savedV, m_vBarEnabled);
    SaveBar(SB_HORZ, m_savedH, m_hBarEnabled);
}

void MFormView::OnTabSwitch(NMHDR*, LRESULT*) {
    RestoreBar(SB_HORZ, m_savedH, m_hBarEnabled);
    RestoreBar(SB_VERT, m_savedV, m_vBarEnabled);
    // Cleared after both calls, since either bar may be missing and its RestoreBar then returns
    // before looking at the flag.
    m_resizedWhileHidden = FALSE;
}
