// MethodsView: the page of zvr2-view that lists the groups of the database's report methods. A double click
// opens a group's property sheet with its live preview; what Apply or OK takes is stored back into the
// report method, so that the next report made with it shows the change. It tells the host's log.
#pragma once

#include "host/sheets/MethodGroup.h"
#include "host/view/ViewLog.h"
#include "platform/mfc/dialogs/CDialog.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/mfc/windows/CView.h"

#include <vector>

class MethodsView : public CView {
    DECLARE_DYNCREATE(MethodsView)
public:
    // Lists the groups of the current database's report methods.
    void ShowGroups();
    void SetLog(ViewLog log) { m_log = std::move(log); }
    // Opens the sheet of the listed group at `index` and returns when it is closed.
    void OpenGroup(int index);

    void OnDraw(CDC*) override {}

protected:
    MethodsView() = default;
    int OnCreate(LPCREATESTRUCT create);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd*);
    void OnOpen();
    LRESULT OnApplied(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // Stores the open group's method, telling the log or the user how it went.
    void Store();

    CListBox m_list;
    std::vector<zvr::host::MethodGroup::Listed> m_groups;
    zvr::host::MethodGroup* m_open = nullptr; // the group whose sheet is open
    ViewLog m_log;
};
