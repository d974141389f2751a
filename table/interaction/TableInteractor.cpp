// The interactor's life, its states and styles, the definition and the per-user layout.
#include "table/interaction/TableInteractor.h"

#include "platform/datamodel/storage/Pref.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/win32/kernel/Atom.h"
#include "table/drawing/TableDrawable.h"

// Windows gives every program that registers the same name the same number, which lets other
// processes send this message.
UINT TableInteractor::m_uInfoMessage = RegisterWindowMessage("TableInfo");

TableInteractor::TableInteractor(CWnd& window, TableDrawable& drawable, TableInteractor* model)
    : m_drawable(drawable), m_window(window), m_editor(this),
      m_notify(std::make_unique<TableNotifiable>(&window)), m_drawInfo(&drawable, this) {
    m_selRows.SetSize(0, 32);
    m_drawable.SetDrawInfo(&m_drawInfo);
    if (model) {
        // A model lends its styles and allowed states only; selection, focus and notifier start
        // afresh.
        SetStyles(model->m_styles);
        m_allowedStates = model->m_allowedStates;
    } else {
        SetStyles(TS_DEFAULT);
        m_allowedStates = TableAllowedStatesDefault;
    }
}

TableInteractor::~TableInteractor() {
    // The drawable is only referenced and may live on, so it must drop its pointer to m_drawInfo
    // before that member goes.
    m_drawable.SetDrawInfo(nullptr);
}

// Asking for the current state succeeds without clearing or reporting anything. Otherwise the old
// state is left first, and a refusal returns with m_state unchanged. The host is told last, when
// GetState already gives the new state.
BOOL TableInteractor::SetState(eTableStates state, BOOL force) {
    if (state != StateNone && !IsAllowed(state)) {
        return FALSE;
    }
    if (state == m_state) {
        return TRUE;
    }
    switch (m_state) {
    case StateNone:
    case StateRowSizing:
    case StateColSizing:
    case StateColMove: break;
    case StateColSelect:
    case StateCellRange: ClearSelected(TRUE, RowSelStateCols); break;
    case StateRowSelect:
        // Selecting and dragging rows share one selection, so passing between the two keeps it.
        if (state != StateRowDrag && !LeaveRowSelection(force)) {
            return FALSE;
        }
        break;
    case StateRowDrag:
        if (state != StateRowSelect && !LeaveRowSelection(force)) {
            return FALSE;
        }
        break;
    case StateEditing:
        // The commit is tried even when forced; `force` only decides that a failed one is dropped
        // instead of keeping the editor open.
        if (!CommitEdit(nullptr, FALSE) && !force) {
            CClientDC dc(&m_window);
            return BeepAndShow(&dc);
        }
        HideEditor();
        break;
    default: return FALSE;
    }
    m_anchor.Reset();
    m_state = state;
    m_notify->OnTableStateChanged(state);
    return TRUE;
}

BOOL TableInteractor::SetStyles(unsigned styles) {
    if (styles == m_styles) {
        return FALSE;
    }
    // Only the bits that differ are acted on: going from 0x1000 to 0x9000 leaves 0x8000, so just
    // the drop target is registered.
    const unsigned changed = styles ^ m_styles;
    m_styles = styles;
    if (changed & TS_EXPANDCOLS) {
        ColHeadSizeChanged(TRUE);
    } else if (changed & TS_FULLHEIGHT) {
        FullWidth() = FullHeight() = VisibleRight() = VisibleBottom() = -1;
        if (m_window.GetSafeHwnd()) {
            m_window.Invalidate(TRUE);
        }
    }
    if (changed & TS_DROPTARGET) {
        if (styles & TS_DROPTARGET) {
            m_dropTarget.Register(&m_window);
        } else {
            m_dropTarget.Revoke();
        }
    }
    return TRUE;
}

BOOL TableInteractor::SetDefTable(DefTable* def, BOOL owned) {
    // The editor, the focus and the anchor hold pointers to columns of the old definition. The
    // editor is closed before the swap, and stays closed if the drawable refuses the new one.
    HideEditor();
    if (!m_drawable.SetDefTable(def, owned)) {
        return FALSE;
    }
    ColHeadSizeChanged(TRUE);
    if (m_focus.m_col) {
        ResetPosFocus();
    }
    if (m_anchor.m_col) {
        m_anchor.Reset();
    }
    return TRUE;
}

// For a definition changed in place: the same clearing as in SetDefTable, but the drawable keeps
// its definition and only sets up its sizes again.
BOOL TableInteractor::RefreshDefTable() {
    HideEditor();
    m_drawable.InitSizes();
    if (m_focus.m_col) {
        ResetPosFocus();
    }
    if (m_anchor.m_col) {
        m_anchor.Reset();
    }
    return TRUE;
}

void TableInteractor::ReplaceNotify(TableNotifiable* notify) {
    // Takes ownership and deletes the previous notifier. It must not be null, since SetState and
    // others call through it untested.
    m_notify.reset(notify);
}

// Storing writes the drawable's layout and stops. Loading reads it, lays the user's stored
// preferences over it and then rebuilds the display. Without an archive only the user's
// preferences are applied, with no redraw.
void TableInteractor::SerializePrefs(CArchive* ar) {
    if (ar) {
        m_drawable.SerializePrefs(*ar);
        if (ar->IsStoring()) {
            return;
        }
    }
    if (CArchive* prefs = Pref::FetchPref("UserPref", "TableDef", 0, 1, 0)) {
        m_drawable.GetDefTable()->SerializeUsrPrefs(*prefs);
        Pref::DestroyArchive(prefs);
    }
    if (ar) {
        // As after the table properties were changed.
        HideEditor();
        ResetSizes(FALSE);
        RefreshDefTable();
        m_editor.OnChangeProperties();
        m_notify->OnChangeProperties();
        if (m_window.GetSafeHwnd()) {
            m_window.Invalidate(TRUE);
        }
    }
}

LRESULT TableInteractor::OnChangeTblProps(WPARAM, LPARAM) {
    ResetSizes(TRUE);
    ResetPosFocus();
    // The definition's columns may have been replaced by copies: no cell may point at the old ones.
    m_anchor.Reset();
    m_pressedCell.Reset();
    m_editor.OnChangeProperties();
    m_notify->OnChangeProperties();
    if (m_window.GetSafeHwnd()) {
        m_window.Invalidate(TRUE);
        // Nothing moves or changes size; SWP_FRAMECHANGED makes Windows calculate the frame again,
        // and with it the title band above the client area.
        m_window.SetWindowPos(nullptr, 0, 0, 0, 0,
                              SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return 0;
}

BOOL TableInteractor::SetImageList(CImageList* list, BOOL redraw) {
    if (!m_drawable.SetImageList(list, redraw)) {
        return FALSE;
    }
    if (redraw) {
        m_vRecalc = TRUE;
        if (m_window.GetSafeHwnd()) {
            m_window.Invalidate(TRUE);
        }
    }
    return TRUE;
}

void TableInteractor::ResetSizes(BOOL stored) {
    // Both scroll bars are only marked stale here; the minimum paddings go back to 0 along with
    // the drawable's sizes.
    m_vRecalc = m_hRecalc = TRUE;
    m_drawable.m_colPaddingMin = CSize(0, 0);
    m_drawable.m_rowPaddingMin = CSize(0, 0);
    m_drawable.ResetSizes(stored);
    if (m_window.GetSafeHwnd() && m_window.IsWindowVisible()) {
        m_window.Invalidate(TRUE);
    }
}

void TableInteractor::ForceScrollRecalc() {
    m_vRecalc = m_hRecalc = TRUE;
}

void TableInteractor::OnEnable(BOOL enable) {
    if (!enable) {
        // Forced, so an edit that cannot be committed is dropped and does not stay open in a
        // disabled window.
        SetState(StateNone, TRUE);
    }
    m_window.Invalidate(TRUE);
}

void TableInteractor::OnInitialUpdate() {
    if (m_drawable.m_boundingRect.IsRectEmpty()) {
        m_window.ShowScrollBar(SB_BOTH, TRUE);
    }
}

int TableInteractor::NumCols() const {
    return m_drawable.NumCols();
}

int TableInteractor::NumRows() const {
    return m_drawable.NumRows();
}
