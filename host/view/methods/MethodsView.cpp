/*
 * Shows the stored report methods as a tree of methods, lists and groups, and carries out the
 * commands on them. Refill reads the outlines into m_methods and gives each tree item a number
 * that leads to its Node in m_nodes; Selected goes the way back. Adding, removing and moving go
 * through Edit, which loads the method, changes it, stores it and refills the tree. Opening a
 * group runs a modal sheet on a freshly loaded MethodGroup, which m_open and m_openSheet make
 * reachable while the sheet is up. A refill replaces both vectors, so no pointer or reference into
 * them may be used after it.
 */
#include "host/view/methods/MethodsView.h"

#include "host/view/methods/GroupPalette.h"
#include "host/view/methods/NewMethodDialog.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectContext.h"
#include "report/engine/RptGrp.h"
#include "sheets/MPreviewSheet.h"

#include <cctype>

IMPLEMENT_DYNCREATE(MethodsView, CView)

namespace {

constexpr UINT kTreeId = 1;
// The buttons under the tree, left to right, with their commands' ids.
struct MethodsButton {
    // The ids have to agree with the ON_BN_CLICKED entries of the message map and differ from
    // kTreeId.
    UINT id;
    const char* text;
};
constexpr MethodsButton kMethodsButtons[] = {{2, "Open"},         {3, "New method..."}, {4, "Add group..."},
                                             {5, "Remove group"}, {6, "Move up"},       {7, "Move down"}};
constexpr int kButtonWidth = 104, kButtonHeight = 24, kButtonGap = 4;

// A group's sheet, its live preview beside the pages.
class GroupSheet : public MPreviewSheet {
public:
    GroupSheet(RptGrp& group, CWnd* owner, MDrawable& preview)
        : MPreviewSheet(group.Def()->m_name.IsEmpty() ? "Properties" : (LPCTSTR)group.Def()->m_name, owner,
                        group.Def(), 0, &preview) {}
    // The base class goes first, so that the sheet's own set-up is done when the preview is
    // placed.
    BOOL OnInitDialog() override {
        const BOOL result = MPreviewSheet::OnInitDialog();
        zvr::host::MethodGroup::PlacePreview(*this);
        return result;
    }
};

// The id for a new method's project; 0 when no project is current.
int CurrentProjectId() {
    const ProjectContext* project = ProjectContext::Current();
    return project ? static_cast<int>(project->GetId()) : 0;
}

} // namespace

BEGIN_MESSAGE_MAP(MethodsView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_NOTIFY(NM_DBLCLK, kTreeId, OnTreeOpen)
ON_NOTIFY(NM_RETURN, kTreeId, OnTreeOpen)
ON_NOTIFY(TVN_KEYDOWN, kTreeId, OnTreeKey)
ON_BN_CLICKED(2, OpenGroup)
ON_BN_CLICKED(3, NewMethod)
ON_BN_CLICKED(4, AddGroup)
ON_BN_CLICKED(5, RemoveGroup)
ON_BN_CLICKED(6, OnUp)
ON_BN_CLICKED(7, OnDown)
ON_MESSAGE(MPreviewSheet::kApplied, OnApplied)
END_MESSAGE_MAP()

int MethodsView::OnCreate(LPCREATESTRUCT create) {
    if (CView::OnCreate(create) == -1)
        return -1;
    // Tree and buttons start with empty rectangles; OnSize gives them their places.
    if (!m_tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_LINESATROOT |
                           TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP,
                       CRect(0, 0, 0, 0), this, kTreeId))
        return -1;
    for (size_t i = 0; i < std::size(kMethodsButtons); ++i)
        if (!m_buttons[i].Create(kMethodsButtons[i].text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                 CRect(0, 0, 0, 0), this, kMethodsButtons[i].id))
            return -1;
    return 0;
}

// The bar is 24 + 2 * 4 = 32 high: in a view 500 high the tree gets 468 and the buttons start at
// 472. Each button is 108 to the right of the one before, from 4 on. In a view lower than the bar
// the tree's height stops at 0.
void MethodsView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    const int bar = kButtonHeight + 2 * kButtonGap;
    m_tree.MoveWindow(0, 0, cx, std::max(0, cy - bar));
    for (size_t i = 0; i < std::size(kMethodsButtons); ++i)
        m_buttons[i].MoveWindow(kButtonGap + static_cast<int>(i) * (kButtonWidth + kButtonGap),
                                cy - bar + kButtonGap, kButtonWidth, kButtonHeight);
}

// The view has no keyboard handling of its own; Insert, Delete and Return reach it as
// notifications from the tree.
void MethodsView::OnSetFocus(CWnd*) {
    m_tree.SetFocus();
}

// Takes effect with the next group opened, as OpenGroup hands m_preview to the sheet's preview.
// With id 0 the preview source stays empty.
void MethodsView::SetPreviewResult(unsigned resultId) {
    m_preview = {};
    if (resultId) {
        m_preview.dbClass = DbResult;
        m_preview.ids.push_back(resultId);
    }
}

void MethodsView::ShowGroups() {
    Refill("", -1, -1);
}

// Selects what the arguments name: the method itself when list is negative, the list when index is
// negative, else the group. ("A", 1, 2) selects the third group of A's list 1. When nothing
// matches, the first item is selected.
void MethodsView::Refill(const std::string& method, int list, int index) {
    m_methods = zvr::host::StoredMethod::ListAll();
    m_nodes.clear();
    m_tree.DeleteAllItems();
    HTREEITEM selected = nullptr;
    const auto insert = [this](const CString& text, HTREEITEM parent, const Node& node) {
        m_nodes.push_back(node);
        const HTREEITEM item = m_tree.InsertItem(text, parent);
        // The size after the push is the node's position plus one: the first item gets 1, and 0 is
        // left to mean no node. A pointer would not do, since m_nodes moves its elements as it
        // grows.
        m_tree.SetItemData(item, m_nodes.size());
        return item;
    };
    for (size_t m = 0; m < m_methods.size(); ++m) {
        const auto& outline = m_methods[m];
        const int methodIndex = static_cast<int>(m);
        // The members left out have to default to negative values: the commands tell a method or a
        // list from a group by the sign of list and index.
        const HTREEITEM methodItem = insert(outline.name.c_str(), TVI_ROOT, {methodIndex});
        const bool wanted = outline.name == method;
        if (wanted && list < 0)
            selected = methodItem;
        for (int l = 0; l < RptMethod::ListCount; ++l) {
            const HTREEITEM listItem =
                insert(zvr::host::StoredMethod::ListName(static_cast<RptMethod::List>(l)), methodItem,
                       {methodIndex, l});
            if (wanted && l == list && index < 0)
                selected = listItem;
            const auto& groups = outline.groups[l];
            for (size_t g = 0; g < groups.size(); ++g) {
                const HTREEITEM groupItem =
                    insert(groups[g], listItem, {methodIndex, l, static_cast<int>(g)});
                if (wanted && l == list && static_cast<int>(g) == index)
                    selected = groupItem;
            }
            // A method opens on all of its groups.
            if (!groups.empty())
                m_tree.Expand(listItem, TVE_EXPAND);
        }
    }
    m_tree.SelectItem(selected ? selected : m_tree.GetRootItem());
}

// The pointer is good until the next Refill; a command that refills copies what it needs first.
const MethodsView::Node* MethodsView::Selected() const {
    const HTREEITEM item = m_tree.GetSelectedItem();
    const size_t data = item ? static_cast<size_t>(m_tree.GetItemData(item)) : 0;
    return data > 0 && data <= m_nodes.size() ? &m_nodes[data - 1] : nullptr;
}

// For commands that need a group: with a method, a list or nothing selected it tells the user so
// and returns null, and the caller just returns.
const MethodsView::Node* MethodsView::SelectedGroup() const {
    const Node* node = Selected();
    if (node && node->index >= 0)
        return node;
    AfxMessageBox("Select a group of a report method first.", MB_ICONINFORMATION);
    return nullptr;
}

// Handles both double click and Return. The result of 1 holds back the tree's own handling of the
// double click, which would otherwise toggle the item a second time.
void MethodsView::OnTreeOpen(NMHDR*, LRESULT* result) {
    *result = 1;
    const Node* node = Selected();
    if (node && node->index >= 0)
        OpenGroup();
    else if (const HTREEITEM item = m_tree.GetSelectedItem())
        m_tree.Expand(item, TVE_TOGGLE);
}

void MethodsView::OnTreeKey(NMHDR* header, LRESULT* result) {
    *result = 0;
    switch (reinterpret_cast<NMTVKEYDOWN*>(header)->wVKey) {
    case VK_INSERT: AddGroup(); break;
    case VK_DELETE: RemoveGroup(); break;
    }
}

void MethodsView::OpenGroup() {
    const Node* node = SelectedGroup();
    if (!node)
        return;
    // Copied, because the Refill at the end clears the nodes that node points into.
    const std::string name = m_methods[static_cast<size_t>(node->method)].name;
    const int list = node->list, index = node->index;
    const int number = zvr::host::MethodGroup::Number(m_methods[static_cast<size_t>(node->method)],
                                                      static_cast<RptMethod::List>(list), index);
    // Fetched afresh each time: what a sheet left unapplied is forgotten with it.
    zvr::host::MethodGroup group;
    std::string error;
    if (!group.Load(name, number, error)) {
        Warn(error);
        return;
    }
    m_log("opened " + std::string((LPCTSTR)group.Describe()));
    // Sheet and preview work on the one group loaded above. Being locals they go in reverse order,
    // so the group outlives both.
    zvr::host::GroupPreview preview(group.Group(), m_preview, group.ProjectId());
    GroupSheet sheet(group.Group(), this, preview);
    // From here until the sheet closes, OnApplied can reach the group and its sheet.
    m_open = &group;
    m_openSheet = &sheet;
    // Cancel stores nothing more, but what was applied before it is stored already.
    if (sheet.DoModal() == IDOK)
        Store();
    // Both point to locals of this function, so they must not stay set after it.
    m_open = nullptr;
    m_openSheet = nullptr;
    // The group's name may have changed.
    Refill(name, list, index);
}

// The method is made by the dialog; here the tree is only read again, with the new method selected
// and opened.
void MethodsView::NewMethod() {
    NewMethodDialog dialog(CurrentProjectId(), this);
    if (dialog.DoModal() != IDOK)
        return;
    m_log("made report method " + dialog.Name());
    Refill(dialog.Name(), -1, -1);
    if (const HTREEITEM item = m_tree.GetSelectedItem())
        m_tree.Expand(item, TVE_EXPAND);
}

void MethodsView::AddGroup() {
    const Node* selected = Selected();
    if (!selected) {
        AfxMessageBox("Select the report method to add a group to first.", MB_ICONINFORMATION);
        return;
    }
    // A copy, since Edit refills the tree and so clears the node that selected points to.
    const Node node = *selected;
    GroupPalette palette(this);
    if (palette.DoModal() != IDOK)
        return;
    std::unique_ptr<DrawDef> def = palette.TakeChosen();
    // When the wizard is cancelled, def still owns the definition and deletes it.
    if (!def || !GroupPalette::RunWizard(*def, this))
        return;
    // With a method selected the group goes to the end of Body, with a list selected to the end of
    // that list, and with a group selected right after it. In a list of three groups that is index
    // 3 for the list, and index 2 for the group at 1.
    const int list = node.list < 0 ? RptMethod::Body : node.list;
    const int index = node.index < 0
                          ? static_cast<int>(m_methods[static_cast<size_t>(node.method)].groups[list].size())
                          : node.index + 1;
    // Taken before Edit, after which def is empty and m_methods has been read anew.
    const std::string kind = def->GetRuntimeClass()->m_lpszClassName;
    const std::string name = m_methods[static_cast<size_t>(node.method)].name;
    const bool added = Edit(node, list, index, [&](zvr::host::StoredMethod& method, std::string& error) {
        // Ownership passes only when Add succeeds; after a refusal def still deletes the
        // definition.
        if (!method.Add(static_cast<RptMethod::List>(list), index, def.get())) {
            error = "a " + kind + " makes no report group";
            return false;
        }
        def.release(); // the group's now
        return true;
    });
    if (added)
        m_log("added a " + kind + " to report method " + name);
}

void MethodsView::RemoveGroup() {
    const Node* selected = SelectedGroup();
    if (!selected)
        return;
    const Node node = *selected;
    const auto& outline = m_methods[static_cast<size_t>(node.method)];
    const CString question = "Remove the group " +
                             outline.groups[node.list][static_cast<size_t>(node.index)] +
                             " from the report method \"" + outline.name.c_str() + "\"?";
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const int size = static_cast<int>(outline.groups[node.list].size());
    // Selects the group that moves into the gap, or the new last one: of three groups, removing
    // index 2 gives min(2, 1) = 1. Removing the only group gives min(0, -1) = -1, which selects
    // the list.
    Edit(node, node.list, std::min(node.index, size - 2), [&](zvr::host::StoredMethod& method, std::string&) {
        return method.Remove(static_cast<RptMethod::List>(node.list), node.index);
    });
}

void MethodsView::MoveGroup(int by) {
    const Node* selected = SelectedGroup();
    if (!selected)
        return;
    const Node node = *selected;
    // The selection follows the group: from index 2 with by = -1 it goes to 1.
    Edit(node, node.list, node.index + by, [&](zvr::host::StoredMethod& method, std::string& error) {
        if (method.Move(static_cast<RptMethod::List>(node.list), node.index, by))
            return true;
        error = "the group is at the end of its list";
        return false;
    });
}

// The steps run in order and the first that fails ends the edit with its reason shown, the tree
// left as it was. A change that returns false is therefore not stored. It works on a method loaded
// anew by name, while its list and index come from the last Refill.
template <class Change> bool MethodsView::Edit(const Node& node, int list, int index, Change change) {
    // Refill takes the name by reference and replaces m_methods before comparing it, so an
    // element's own name must not be passed.
    const std::string name = m_methods[static_cast<size_t>(node.method)].name;
    zvr::host::StoredMethod method;
    std::string error;
    if (!method.Load(name, error) || !change(method, error) || !method.Store(error)) {
        Warn(error);
        return false;
    }
    m_log("stored report method " + name);
    Refill(name, list, index);
    return true;
}

// Sent when a sheet applies its pages; without an open group there is nothing to store, and the
// message is ignored.
LRESULT MethodsView::OnApplied(WPARAM, LPARAM) {
    if (!m_open)
        return 0;
    Store();
    // Some pages write their controls into the definition only now.
    m_openSheet->UpdatePreview();
    return 0;
}

// Needs m_open set. OpenGroup calls it after OK, and OnApplied while the sheet is still up.
void MethodsView::Store() {
    std::string error;
    if (m_open->Store(error))
        m_log("stored report method " + std::string((LPCTSTR)m_open->MethodName()));
    else
        Warn(error);
}

void MethodsView::Warn(const std::string& reason) {
    // The reasons come as the middle of a sentence.
    std::string sentence = reason;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a char outside ASCII can have. "the group is at the end of its list" is shown as "The group
    // is at the end of its list."
    if (!sentence.empty())
        sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    AfxMessageBox((sentence + ".").c_str(), MB_ICONEXCLAMATION);
}
