// MethodsView: the page of zvr2-view that shows the database's report methods as a tree: each method, its
// body, headers and footers, and their groups. Enter or a double click opens a group's property sheet with
// its live preview, drawn on the result the program shows; what Apply or OK takes is stored back into the
// report method, so that the next report made with it shows the change. Its commands (also on its buttons)
// make a new method from a template, add a group of any kind through the palette and the kind's wizard,
// remove a group and move one within its list; each change is stored at once. It tells the host's log.
#pragma once

#include "host/sheets/GroupPreview.h"
#include "host/sheets/MethodGroup.h"
#include "host/view/ViewLog.h"
#include "platform/mfc/dialogs/CTreeCtrl.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/mfc/windows/CView.h"

#include <string>
#include <vector>

class MPreviewSheet;

class MethodsView : public CView {
    DECLARE_DYNCREATE(MethodsView)
public:
    // Lists the current database's report methods.
    void ShowGroups();
    void SetLog(ViewLog log) { m_log = std::move(log); }
    // The result whose data the sheets' previews show (0: the groups' sample data).
    void SetPreviewResult(unsigned resultId);

    // The commands. A group's sheet, opened on the selected group, returns when it is closed.
    void OpenGroup();
    void NewMethod();
    // Adds the group to the selected method: after the selected group, at the end of the selected list,
    // or at the end of the body.
    void AddGroup();
    void RemoveGroup();
    // Moves the selected group by `by` places within its list.
    void MoveGroup(int by);

    void OnDraw(CDC*) override {}

protected:
    MethodsView() = default;
    int OnCreate(LPCREATESTRUCT create);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd*);
    void OnTreeOpen(NMHDR*, LRESULT* result);
    void OnTreeKey(NMHDR* header, LRESULT* result);
    void OnUp() { MoveGroup(-1); }
    void OnDown() { MoveGroup(1); }
    LRESULT OnApplied(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // A tree item: a method (list -1), one of its lists (index -1) or a group.
    struct Node {
        int method;
        int list = -1;
        int index = -1;
    };

    // Fills the tree anew and selects the item of group `index` of `list` of `method` (a list for index
    // -1, the method for list -1).
    void Refill(const std::string& method, int list, int index);
    const Node* Selected() const;
    const Node* SelectedGroup() const;
    // Fetches the selected node's method, applies `change` to it, stores it and shows the tree as it now
    // is, with `list` and `index` selected; tells the user why when it cannot.
    template <class Change> bool Edit(const Node& node, int list, int index, Change change);
    // Stores the open group's method, telling the log or the user how it went.
    void Store();
    void Warn(const std::string& reason);

    CTreeCtrl m_tree;
    CButton m_buttons[6];
    std::vector<zvr::host::StoredMethod::Outline> m_methods;
    std::vector<Node> m_nodes; // by tree item data less one
    zvr::host::PreviewData m_preview;
    zvr::host::MethodGroup* m_open = nullptr; // the group whose sheet is open
    MPreviewSheet* m_openSheet = nullptr;
    ViewLog m_log;
};
