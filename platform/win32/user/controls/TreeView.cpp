// The tree-view control "SysTreeView32": items with a text, two images and a data word, in a
// tree of any depth; one selected item (the caret), expanding and collapsing, sorting a
// parent's children by text, in-place label editing in an edit child, and notifications to
// the parent for selection, deletion, label editing, dragging, clicks and keys. Rows that do not
// fit scroll: with the frame's scroll bar, the wheel and the keys. The right and left arrows, + and -
// open and close the selected row.
#include "platform/win32/user/TreeView.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/user/WindowSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zvr::user {
namespace {

// Rows have one fixed height in pixels, so a row index becomes a y position by multiplying and a y
// position an index by dividing.
constexpr int kRowHeight = 16;
// Pixels per level. A row's text starts at (depth + 1) * 19, so a top-level text starts at 19 and
// its child's at 38.
constexpr int kIndent = 19;
constexpr int kTreeEditId = 1;

// One node of the tree. The links do not own: TreeState::items owns each node, so unlinking and
// erasing are two separate steps.
struct TreeItem {
    std::string text;
    int image = 0;
    int selectedImage = 0;
    LPARAM param = 0;
    // TVIS_ bits. TVIS_EXPANDED decides whether Visible goes into the children; TVIS_SELECTED is
    // turned on only by Select.
    UINT state = 0;
    TreeItem* parent = nullptr;
    TreeItem* first = nullptr; // children, linked both ways
    TreeItem* last = nullptr;
    TreeItem* prev = nullptr;
    TreeItem* next = nullptr;
};

// State of one control. Every operation works on raw TreeItem pointers, and the parent can delete
// items from inside a notification, so code that goes on with an item after notifying first looks
// it up in `items` again.
struct TreeState : ControlState {
    TreeItem root; // the parent of the top-level items; never handed out
    // Owns the items and also tells which handles are live. The nodes are allocated one by one, so
    // their addresses, which are the handles, stay the same when the map grows.
    std::unordered_map<TreeItem*, std::unique_ptr<TreeItem>> items;
    TreeItem* caret = nullptr;
    HIMAGELIST images = nullptr;
    // `edit` and `editing` are set together when the edit child exists and cleared together at the
    // start of EndEdit.
    HWND edit = nullptr;
    TreeItem* editing = nullptr;
    TreeItem* pressed = nullptr; // the item the left button went down on, until a drag starts
    POINT pressedAt{0, 0};
    RowScroll scroll; // the first row shown, an index among the visible items
};

// The handle is the item's address; a null item gives a null handle.
HTREEITEM Handle(TreeItem* item) {
    return reinterpret_cast<HTREEITEM>(item);
}

// The item behind a handle; null for no item, a removed one or a special handle.
TreeItem* Lookup(TreeState& s, HTREEITEM handle) {
    // The handle is only compared as a key and never dereferenced, so the address of a removed
    // item can be looked up without touching freed memory.
    auto found = s.items.find(reinterpret_cast<TreeItem*>(handle));
    return found == s.items.end() ? nullptr : found->first;
}

// Both TVI_ROOT and a null handle mean the hidden root. The result is null only for a handle that
// matches no item.
TreeItem* ParentOf(TreeState& s, HTREEITEM handle) {
    return handle == TVI_ROOT || handle == nullptr ? &s.root : Lookup(s, handle);
}

// Sends synchronously and returns the parent's answer, so structures on the caller's stack live
// long enough. `hdr` is the header inside the larger notification structure, which the parent
// reaches through the same address. The parent may send messages back to this control before the
// call returns.
LRESULT Notify(HWND hwnd, NMHDR& hdr, UINT code) {
    hdr = {hwnd, (UINT_PTR)GetDlgCtrlID(hwnd), code};
    return SendMessage(GetParent(hwnd), WM_NOTIFY, hdr.idFrom, (LPARAM)&hdr);
}

// A null item gives a null handle and zeros, which is how a selection change reports that there
// was, or will be, no selected item.
void Describe(const TreeItem* item, TVITEM& out) {
    out.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    out.hItem = Handle(const_cast<TreeItem*>(item));
    out.lParam = item ? item->param : 0;
    out.state = item ? item->state : 0;
}

// Either item may be null. Deletion fills only the old one, expanding and dragging only the new
// one, and a selection change can fill both.
LRESULT NotifyTree(HWND hwnd, UINT code, const TreeItem* oldItem, const TreeItem* newItem, UINT action = 0,
                   POINT at = {0, 0}) {
    NMTREEVIEW nm{};
    nm.action = action;
    Describe(oldItem, nm.itemOld);
    Describe(newItem, nm.itemNew);
    nm.ptDrag = at;
    return Notify(hwnd, nm.hdr, code);
}

// Puts an unlinked item behind `after`, or at the front when `after` is null. `after` must already
// be a child of `parent`; this is not checked. At either end of the list the parent's `first` or
// `last` is updated in place of a neighbour.
void Link(TreeItem& parent, TreeItem* item, TreeItem* after) {
    item->parent = &parent;
    item->prev = after;
    item->next = after ? after->next : parent.first;
    (item->prev ? item->prev->next : parent.first) = item;
    (item->next ? item->next->prev : parent.last) = item;
}

// Joins the two neighbours, or moves the parent's `first` or `last` when there is none on that
// side. The item keeps its own children and its memory; DeleteTree erases it afterwards.
void Unlink(TreeItem* item) {
    TreeItem& parent = *item->parent;
    (item->prev ? item->prev->next : parent.first) = item->next;
    (item->next ? item->next->prev : parent.last) = item->prev;
    item->prev = item->next = nullptr;
}

// Where a new item goes after: null for the front.
TreeItem* InsertionPoint(TreeState& s, TreeItem& parent, HTREEITEM after, const std::string& text) {
    if (after == TVI_FIRST)
        return nullptr;
    // Walks to the last child before the first greater one, so a new "c" among "a", "c", "d" goes
    // behind the existing "c". This relies on the children being in order already: among "c", "a"
    // a new "b" stops at once and goes to the front.
    if (after == TVI_SORT) {
        TreeItem* point = nullptr;
        for (TreeItem* c = parent.first; c && CompareNoCase(c->text, text) <= 0; c = c->next)
            point = c;
        return point;
    }
    // Anything that is not a child of this parent, such as TVI_LAST, a removed item or an item of
    // another branch, means the end of the list.
    TreeItem* sibling = Lookup(s, after);
    return sibling && sibling->parent == &parent ? sibling : parent.last;
}

// Copies only the fields named in the mask, for new and existing items alike. A null text becomes
// an empty one.
void Store(TreeItem& item, const TVITEM& in) {
    if (in.mask & TVIF_TEXT)
        item.text = in.pszText ? in.pszText : "";
    if (in.mask & TVIF_IMAGE)
        item.image = in.iImage;
    if (in.mask & TVIF_SELECTEDIMAGE)
        item.selectedImage = in.iSelectedImage;
    if (in.mask & TVIF_PARAM)
        item.param = in.lParam;
    // Only bits in stateMask change. The selected bit cannot be turned on here, because that must
    // go through Select, which also moves the caret and asks the parent.
    if (in.mask & TVIF_STATE)
        item.state = (item.state & ~in.stateMask) | (in.state & in.stateMask & ~TVIS_SELECTED);
}

LRESULT Insert(HWND hwnd, TreeState& s, const TVINSERTSTRUCT* in) {
    TreeItem* parent = in ? ParentOf(s, in->hParent) : nullptr;
    if (!parent)
        return 0;
    auto owned = std::make_unique<TreeItem>();
    TreeItem* item = owned.get();
    // The text must be stored before linking, because TVI_SORT places the item by it.
    Store(*item, in->item);
    Link(*parent, item, InsertionPoint(s, *parent, in->hInsertAfter, item->text));
    s.items.emplace(item, std::move(owned));
    InvalidateRect(hwnd, nullptr, TRUE);
    return (LRESULT)Handle(item);
}

// An item counts as within itself, and every linked item is within the root, so deleting the root
// also clears the caret, the edit and the pressed item.
bool IsWithin(const TreeItem* item, const TreeItem* ancestor) {
    for (; item; item = item->parent)
        if (item == ancestor)
            return true;
    return false;
}

void EndEdit(HWND hwnd, TreeState& s, bool cancel);

// Deletes an item with its children, telling the parent of each as it goes.
void DeleteTree(HWND hwnd, TreeState& s, TreeItem* item) {
    // Each call removes the current first child, so the loop ends when none is left. Children go
    // before their parent, whose memory they still point to.
    while (item->first)
        DeleteTree(hwnd, s, item->first);
    if (item == &s.root)
        return;
    // The parent must be told while the item is still alive, since the notification carries its
    // handle, data word and state.
    NotifyTree(hwnd, TVN_DELETEITEM, item, nullptr);
    Unlink(item);
    s.items.erase(item);
}

// A null handle deletes the whole tree, just as TVI_ROOT does. Pointers into the doomed branch are
// dropped first, because DeleteTree notifies the parent, which could otherwise reach a freed item
// through the caret. Losing the caret this way sends no selection notification.
LRESULT Delete(HWND hwnd, TreeState& s, HTREEITEM handle) {
    TreeItem* item = handle == TVI_ROOT || handle == nullptr ? &s.root : Lookup(s, handle);
    if (!item)
        return FALSE;
    // The edit is cancelled while its item still exists, so that TVN_ENDLABELEDIT can describe it.
    if (s.editing && IsWithin(s.editing, item))
        EndEdit(hwnd, s, true);
    if (s.caret && IsWithin(s.caret, item))
        s.caret = nullptr;
    if (s.pressed && IsWithin(s.pressed, item))
        s.pressed = nullptr;
    DeleteTree(hwnd, s, item);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

bool Expanded(const TreeItem* item) {
    return (item->state & TVIS_EXPANDED) != 0;
}

// The items shown, top to bottom: the children of expanded items only.
std::vector<TreeItem*> Visible(TreeState& s) {
    std::vector<TreeItem*> shown;
    std::vector<TreeItem*> open;
    // The stack is filled from last to first so that the first child is popped first. With A open
    // over A1 and A2, followed by B, it holds B, A; popping A pushes A2, A1, and the result is A,
    // A1, A2, B.
    for (TreeItem* c = s.root.last; c; c = c->prev)
        open.push_back(c);
    while (!open.empty()) {
        TreeItem* item = open.back();
        open.pop_back();
        shown.push_back(item);
        if (Expanded(item))
            for (TreeItem* c = item->last; c; c = c->prev)
                open.push_back(c);
    }
    return shown;
}

// Counts the steps up to the root, so a top-level item has depth 0, its child 1, and the root
// itself -1.
int Depth(const TreeItem* item) {
    int depth = -1;
    for (; item; item = item->parent)
        ++depth;
    return depth - 1;
}

TreeItem* NextItem(TreeState& s, UINT relation, HTREEITEM handle) {
    if (relation == TVGN_ROOT)
        return s.root.first;
    if (relation == TVGN_CARET)
        return s.caret;
    if (relation == TVGN_FIRSTVISIBLE || relation == TVGN_LASTVISIBLE) {
        const std::vector<TreeItem*> shown = Visible(s);
        if (shown.empty())
            return nullptr;
        // The first row may lie past the end until the next paint corrects it, hence the limit:
        // with 3 rows left and a first row of 5, the answer is row 2.
        return relation == TVGN_LASTVISIBLE ? shown.back()
                                            : shown[(size_t)std::min(s.scroll.top, (int)shown.size() - 1)];
    }
    TreeItem* item = Lookup(s, handle);
    if (relation == TVGN_CHILD && (handle == TVI_ROOT || handle == nullptr))
        return s.root.first;
    if (!item)
        return nullptr;
    switch (relation) {
    case TVGN_NEXT: return item->next;
    case TVGN_PREVIOUS: return item->prev;
    // The root is never handed out, so a top-level item reports no parent.
    case TVGN_PARENT: return item->parent == &s.root ? nullptr : item->parent;
    case TVGN_CHILD: return item->first;
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        const std::vector<TreeItem*> shown = Visible(s);
        // Visible here means lying under open parents, not being inside the window; rows scrolled
        // out of view count too. An item in a closed branch has no neighbours of this kind.
        auto at = std::find(shown.begin(), shown.end(), item);
        if (at == shown.end())
            return nullptr;
        if (relation == TVGN_NEXTVISIBLE)
            return at + 1 == shown.end() ? nullptr : *(at + 1);
        return at == shown.begin() ? nullptr : *(at - 1);
    }
    }
    return nullptr;
}

// Moves the caret; the parent may refuse with TVN_SELCHANGING. Whether the caret is `item`.
bool Select(HWND hwnd, TreeState& s, TreeItem* item, UINT action) {
    // Selecting the caret again succeeds without any notification. A null item clears the
    // selection.
    if (item == s.caret)
        return true;
    TreeItem* old = s.caret;
    if (NotifyTree(hwnd, TVN_SELCHANGING, old, item, action))
        return false;
    // The parent may have deleted items meanwhile.
    if ((item && !s.items.count(item)) || (old && !s.items.count(old)))
        return false;
    if (old)
        old->state &= ~TVIS_SELECTED;
    s.caret = item;
    if (item) {
        item->state |= TVIS_SELECTED;
        // Opens the closed parents directly, without the TVN_ITEMEXPANDING and TVN_ITEMEXPANDED
        // that Expand sends.
        for (TreeItem* up = item->parent; up && up != &s.root; up = up->parent)
            up->state |= TVIS_EXPANDED;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    // The parent may delete the item during this call too, so a true result does not prove that
    // the item still exists; callers that go on with it must check `items`.
    NotifyTree(hwnd, TVN_SELCHANGED, old, item, action);
    return true;
}

// Returns FALSE for no item, an item without children or a refusal by the parent. An item already
// in the wanted state gives TRUE without notifications. Any `how` other than TVE_EXPAND and
// TVE_TOGGLE closes.
LRESULT Expand(HWND hwnd, TreeState& s, UINT how, TreeItem* item) {
    if (!item || !item->first)
        return FALSE;
    const bool open = how == TVE_EXPAND || (how == TVE_TOGGLE && !Expanded(item));
    if (open == Expanded(item))
        return TRUE;
    if (NotifyTree(hwnd, TVN_ITEMEXPANDING, nullptr, item, open ? TVE_EXPAND : TVE_COLLAPSE))
        return FALSE;
    if (!s.items.count(item))
        return FALSE;
    item->state = open ? item->state | TVIS_EXPANDED : item->state & ~TVIS_EXPANDED;
    // Closing would hide a caret deeper in the branch, so it moves up to the closed item. Select
    // opens only that item's parents, so the item itself stays closed. If the parent refuses the
    // move, the caret stays on a hidden row.
    if (!open && s.caret && s.caret != item && IsWithin(s.caret, item))
        Select(hwnd, s, item, TVC_UNKNOWN);
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyTree(hwnd, TVN_ITEMEXPANDED, nullptr, item, open ? TVE_EXPAND : TVE_COLLAPSE);
    return TRUE;
}

LRESULT SortChildren(HWND hwnd, TreeState& s, BOOL recurse, HTREEITEM handle) {
    TreeItem* parent = ParentOf(s, handle);
    if (!parent)
        return FALSE;
    std::vector<TreeItem*> children;
    for (TreeItem* c = parent->first; c; c = c->next)
        children.push_back(c);
    // The sort is stable, so children whose texts compare equal keep their order.
    std::stable_sort(children.begin(), children.end(), [](const TreeItem* a, const TreeItem* b) {
        return CompareNoCase(a->text, b->text) < 0;
    });
    // The list is emptied first so that Link, adding each child behind `last`, builds it anew from
    // the sorted vector. Link overwrites the old `prev` and `next`, so they need no clearing.
    parent->first = parent->last = nullptr;
    for (TreeItem* c : children)
        Link(*parent, c, parent->last);
    if (recurse)
        for (TreeItem* c : children)
            SortChildren(hwnd, s, TRUE, Handle(c));
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

// Fills only what the mask asks for. A removed or unknown handle gives FALSE and leaves the
// structure untouched.
LRESULT GetItem(TreeState& s, TVITEM* out) {
    TreeItem* item = out ? Lookup(s, out->hItem) : nullptr;
    if (!item)
        return FALSE;
    if ((out->mask & TVIF_TEXT) && out->pszText && out->cchTextMax > 0) {
        // One place is kept for the terminating zero: with room for 5 characters, "Folder" comes
        // back as "Fold".
        const size_t n = std::min(item->text.size(), (size_t)out->cchTextMax - 1);
        std::memcpy(out->pszText, item->text.data(), n);
        out->pszText[n] = '\0';
    }
    if (out->mask & TVIF_IMAGE)
        out->iImage = item->image;
    if (out->mask & TVIF_SELECTEDIMAGE)
        out->iSelectedImage = item->selectedImage;
    if (out->mask & TVIF_PARAM)
        out->lParam = item->param;
    if (out->mask & TVIF_STATE)
        out->state = item->state & out->stateMask;
    if (out->mask & TVIF_CHILDREN)
        out->cChildren = item->first ? 1 : 0;
    return TRUE;
}

// The item's row in client coordinates; false when it is not shown.
bool RowOf(TreeState& s, HWND hwnd, const TreeItem* item, RECT& row) {
    const std::vector<TreeItem*> shown = Visible(s);
    auto at = std::find(shown.begin(), shown.end(), item);
    if (at == shown.end())
        return false;
    RECT client{};
    GetClientRect(hwnd, &client);
    // With first row 2, the item at index 5 starts at (5 - 2) * 16 = 48. Rows scrolled above the
    // window get a negative top and still count as shown.
    const int top = ((int)(at - shown.begin()) - s.scroll.top) * kRowHeight;
    row = {Depth(item) * kIndent, top, client.right, top + kRowHeight};
    return true;
}

TreeItem* HitTest(TreeState& s, POINT at) {
    // Division rounds toward zero, so without this test a y of -5 would hit the first row.
    if (at.y < 0)
        return nullptr;
    const std::vector<TreeItem*> shown = Visible(s);
    // With first row 3, a y of 40 gives 40 / 16 + 3 = row 5. The x position plays no part, so the
    // whole width of a row hits its item.
    const size_t index = (size_t)(at.y / kRowHeight + s.scroll.top);
    return index < shown.size() ? shown[index] : nullptr;
}

int PageRows(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    // Counts whole rows only: a height of 100 holds 6. At least 1 is reported, even for a window
    // lower than one row.
    return std::max(1, (int)client.bottom / kRowHeight);
}

// Whether the tree shows its scroll bar, which TVS_NOSCROLL leaves alone.
bool TreeHasScrollBar(HWND hwnd) {
    return !(GetWindowLong(hwnd, GWL_STYLE) & TVS_NOSCROLL);
}

// Keeps the first row shown within the rows there are, and the scroll bar in step with it.
void TellScrollBar(HWND hwnd, TreeState& s, int rows) {
    s.scroll.Keep(hwnd, rows, PageRows(hwnd), TreeHasScrollBar(hwnd));
}

void ScrollTo(HWND hwnd, TreeState& s, int top) {
    s.scroll.MoveTo(hwnd, top, (int)Visible(s).size(), PageRows(hwnd), TreeHasScrollBar(hwnd));
}

// Opens the item's parents and scrolls the least that shows its row.
BOOL EnsureVisible(HWND hwnd, TreeState& s, TreeItem* item) {
    if (!item)
        return FALSE;
    for (TreeItem* up = item->parent; up && up != &s.root; up = up->parent)
        up->state |= TVIS_EXPANDED;
    const std::vector<TreeItem*> shown = Visible(s);
    // The item is sure to be found, since all its parents have just been opened.
    const int index = (int)(std::find(shown.begin(), shown.end(), item) - shown.begin());
    const int page = PageRows(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (index < s.scroll.top)
        ScrollTo(hwnd, s, index);
    else if (index >= s.scroll.top + page)
        ScrollTo(hwnd, s, index - page + 1);
    return TRUE;
}

void OnVScroll(HWND hwnd, TreeState& s, WPARAM wParam) {
    ScrollTo(hwnd, s, s.scroll.After(wParam, (int)s.items.size(), PageRows(hwnd)));
}

LRESULT EditLabel(HWND hwnd, TreeState& s, TreeItem* item) {
    if (!item)
        return 0;
    // An edit already running is ended with its text offered to the parent, not cancelled, because
    // the control holds only one edit.
    if (s.editing)
        EndEdit(hwnd, s, false);
    NMTVDISPINFO info{};
    Describe(item, info.item);
    info.item.mask |= TVIF_TEXT;
    info.item.pszText = item->text.data();
    // The parent refuses with a nonzero answer. The lookup comes second on purpose, since the item
    // may have been deleted during the notification.
    if (Notify(hwnd, info.hdr, TVN_BEGINLABELEDIT) || !s.items.count(item))
        return 0;
    Select(hwnd, s, item, TVC_UNKNOWN);
    // Stands in when RowOf finds no row, so that the edit still gets a row's height.
    RECT row{0, 0, 0, kRowHeight};
    RowOf(s, hwnd, item, row);
    s.edit = CreateWindowEx(0, "Edit", item->text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                            row.left + kIndent, row.top, row.right - row.left - kIndent, row.bottom - row.top,
                            hwnd, (HMENU)(UINT_PTR)kTreeEditId, nullptr, nullptr);
    if (!s.edit)
        return 0;
    s.editing = item;
    SendMessage(s.edit, WM_SETFONT, (WPARAM)s.font, 0);
    SetFocus(s.edit);
    return (LRESULT)s.edit;
}

void EndEdit(HWND hwnd, TreeState& s, bool cancel) {
    if (!s.edit)
        return;
    HWND edit = s.edit;
    TreeItem* item = s.editing;
    // Cleared before the window is destroyed, because a focused edit sends EN_KILLFOCUS on its way
    // out; WM_COMMAND then no longer matches `edit`, and the label is not ended twice.
    s.edit = nullptr;
    s.editing = nullptr;
    const int length = GetWindowTextLength(edit);
    // One extra character takes the terminating zero that GetWindowText writes; the resize below
    // drops it again.
    std::string text((size_t)length + 1, '\0');
    GetWindowText(edit, text.data(), length + 1);
    text.resize((size_t)length);
    DestroyWindow(edit);
    if (!s.items.count(item))
        return;
    NMTVDISPINFO info{};
    Describe(item, info.item);
    info.item.mask |= TVIF_TEXT;
    // A null text tells the parent that the edit was cancelled.
    info.item.pszText = cancel ? nullptr : text.data();
    // The new text is kept only if the parent accepts it with a nonzero answer, the edit was not
    // cancelled and the item survived the notification.
    if (Notify(hwnd, info.hdr, TVN_ENDLABELEDIT) && !cancel && s.items.count(item))
        item->text = text;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The box left of a row with children: a minus when they are shown, a plus when they can be.
void PaintExpandBox(HDC dc, int left, int top, bool expanded) {
    // A box of 9 by 9 pixels within the indent before the text. For a text at 19 in the top row it
    // spans x 6 to 15 and y 4 to 13, its centre is (10, 8), and the bar runs from 8 to 13, which
    // leaves equal margins.
    RECT box{left - 13, top + 4, left - 4, top + 13};
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &box, GetSysColorBrush(COLOR_GRAYTEXT));
    const int x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
    RECT bar{box.left + 2, y, box.right - 2, y + 1};
    FillRect(dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
    if (!expanded) {
        bar = {x, box.top + 2, x + 1, box.bottom - 2};
        FillRect(dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
}

void Paint(HWND hwnd, TreeState& s) {
    const std::vector<TreeItem*> shown = Visible(s);
    // Inserting, deleting and expanding only invalidate the window, so this is where the first row
    // is brought back into range. It must come before the loop, which starts at that row.
    TellScrollBar(hwnd, s, (int)shown.size());
    PAINTSTRUCT ps;
    HDC dc = BeginControlPaint(hwnd, s, ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    int top = 0;
    for (size_t row = (size_t)s.scroll.top; row < shown.size(); ++row) {
        TreeItem* item = shown[row];
        if (top >= client.bottom)
            break;
        const int left = Depth(item) * kIndent + kIndent;
        SIZE ext{0, 0};
        GetTextExtentPoint32(dc, item->text.c_str(), (int)item->text.size(), &ext);
        // Two pixels of margin on each side of the text; the highlight and the focus frame cover
        // this rectangle, not the whole row.
        RECT text{left, top, left + ext.cx + 4, top + kRowHeight};
        if (item == s.caret) {
            FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        }
        TextOut(dc, left + 2, top + 1, item->text.c_str(), (int)item->text.size());
        if (item == s.caret && s.focus)
            DrawFocusRect(dc, &text);
        if (item->first)
            PaintExpandBox(dc, left, top, item->state & TVIS_EXPANDED);
        top += kRowHeight;
    }
    EndPaint(hwnd, &ps);
}

void OnButtonDown(HWND hwnd, TreeState& s, LPARAM lParam) {
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Taking the focus ends a label edit in progress through EN_KILLFOCUS, and the parent may
    // change the tree then, so the hit test comes after it.
    SetFocus(hwnd);
    TreeItem* item = HitTest(s, at);
    if (!item)
        return;
    // Everything left of the text toggles an item with children, not just the box: at depth 1 that
    // is any x below 38. The selection does not move.
    if (at.x < Depth(item) * kIndent + kIndent && item->first) {
        Expand(hwnd, s, TVE_TOGGLE, item);
        return;
    }
    if (Select(hwnd, s, item, TVC_BYMOUSE)) {
        s.pressed = item;
        s.pressedAt = at;
    }
}

void OnMouseMove(HWND hwnd, TreeState& s, WPARAM keys, LPARAM lParam) {
    if (!s.pressed || !(keys & MK_LBUTTON))
        return;
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The mouse must travel the system's drag distance along at least one axis before a drag
    // begins.
    if (std::abs(at.x - s.pressedAt.x) < GetSystemMetrics(SM_CXDRAG) &&
        std::abs(at.y - s.pressedAt.y) < GetSystemMetrics(SM_CYDRAG))
        return;
    TreeItem* item = s.pressed;
    // Cleared before notifying, so one press starts at most one drag. The point reported is where
    // the button went down, not where the mouse is now.
    s.pressed = nullptr;
    if (!(GetWindowLong(hwnd, GWL_STYLE) & TVS_DISABLEDRAGDROP))
        NotifyTree(hwnd, TVN_BEGINDRAG, nullptr, item, 0, s.pressedAt);
}

void OnKeyDown(HWND hwnd, TreeState& s, WPARAM key) {
    NMTVKEYDOWN down{};
    down.wVKey = (WORD)key;
    Notify(hwnd, down.hdr, TVN_KEYDOWN);
    // The parent may have destroyed the control while handling the key, so the state is looked up
    // again before `s` is used.
    if (!Control<TreeState>(hwnd))
        return;
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END: {
        const std::vector<TreeItem*> shown = Visible(s);
        if (shown.empty())
            break;
        const int last = (int)shown.size() - 1;
        const int at = (int)(std::find(shown.begin(), shown.end(), s.caret) - shown.begin());
        // A page step is one row short of the window, so one row stays in view as a landmark: 6
        // rows give a step of 5.
        const int page = std::max(1, PageRows(hwnd) - 1);
        // With no caret, or one in a closed branch, the search ends past the last row, and any of
        // these keys then selects the first row.
        int to = at > last ? 0 : at;
        if (at <= last) {
            switch (key) {
            case VK_UP: to = at - 1; break;
            case VK_DOWN: to = at + 1; break;
            case VK_PRIOR: to = at - page; break;
            case VK_NEXT: to = at + page; break;
            case VK_HOME: to = 0; break;
            case VK_END: to = last; break;
            }
        }
        // Steps beyond either end stop there: page up from row 1 by 5 gives -4, which becomes row
        // 0.
        TreeItem* item = shown[(size_t)std::clamp(to, 0, last)];
        if (Select(hwnd, s, item, TVC_BYKEYBOARD) && s.items.count(item))
            EnsureVisible(hwnd, s, item);
        break;
    }
    case VK_RIGHT:
    case VK_LEFT: Expand(hwnd, s, key == VK_RIGHT ? TVE_EXPAND : TVE_COLLAPSE, s.caret); break;
    case VK_RETURN: {
        NMHDR hdr;
        Notify(hwnd, hdr, NM_RETURN);
        break;
    }
    }
}

} // namespace

// A null state means there is nothing more to do here and `result` already holds the answer.
// Handles from messages go through Lookup or ParentOf before they are used as items.
LRESULT TreeViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    auto* s = ControlFor<TreeState, Paint>(hwnd, msg, wParam, lParam, result);
    if (!s)
        return result;
    switch (msg) {
    case TVM_INSERTITEM: return Insert(hwnd, *s, (const TVINSERTSTRUCT*)lParam);
    case TVM_DELETEITEM: return Delete(hwnd, *s, (HTREEITEM)lParam);
    case TVM_EXPAND: return Expand(hwnd, *s, (UINT)wParam, Lookup(*s, (HTREEITEM)lParam));
    case TVM_GETCOUNT: return (LRESULT)s->items.size();
    case TVM_GETIMAGELIST: return wParam == TVSIL_NORMAL ? (LRESULT)s->images : 0;
    case TVM_SETIMAGELIST: {
        if (wParam != TVSIL_NORMAL)
            return 0;
        HIMAGELIST old = s->images;
        // Only the handle is stored and the previous one goes back to the caller; this code
        // destroys neither list.
        s->images = (HIMAGELIST)lParam;
        InvalidateRect(hwnd, nullptr, TRUE);
        return (LRESULT)old;
    }
    case TVM_GETNEXTITEM: return (LRESULT)Handle(NextItem(*s, (UINT)wParam, (HTREEITEM)lParam));
    case TVM_SELECTITEM: {
        if (wParam != TVGN_CARET)
            return FALSE;
        TreeItem* item = Lookup(*s, (HTREEITEM)lParam);
        // A null handle clears the selection, while a nonzero one that matches no item is refused
        // and does not clear it.
        if (!item && lParam)
            return FALSE;
        if (!Select(hwnd, *s, item, TVC_UNKNOWN))
            return FALSE;
        if (item && s->items.count(item))
            EnsureVisible(hwnd, *s, item);
        return TRUE;
    }
    case TVM_ENSUREVISIBLE: return EnsureVisible(hwnd, *s, Lookup(*s, (HTREEITEM)lParam));
    case TVM_GETVISIBLECOUNT: return PageRows(hwnd);
    case TVM_GETITEM: return GetItem(*s, (TVITEM*)lParam);
    case TVM_SETITEM: {
        auto* in = (const TVITEM*)lParam;
        TreeItem* item = in ? Lookup(*s, in->hItem) : nullptr;
        if (!item)
            return FALSE;
        Store(*item, *in);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case TVM_GETITEMRECT: {
        auto* rect = (RECT*)lParam;
        // The caller passes the item's handle in the first bytes of the rectangle, so it must be
        // read before RowOf writes the result over it.
        TreeItem* item = rect ? Lookup(*s, *(HTREEITEM*)rect) : nullptr;
        return item && RowOf(*s, hwnd, item, *rect);
    }
    case TVM_HITTEST: {
        auto* info = (TVHITTESTINFO*)lParam;
        if (!info)
            return 0;
        TreeItem* item = HitTest(*s, info->pt);
        info->hItem = Handle(item);
        info->flags = item ? TVHT_ONITEM : TVHT_NOWHERE;
        return (LRESULT)info->hItem;
    }
    case TVM_SORTCHILDREN: return SortChildren(hwnd, *s, (BOOL)wParam, (HTREEITEM)lParam);
    case TVM_EDITLABEL: return EditLabel(hwnd, *s, Lookup(*s, (HTREEITEM)lParam));
    case TVM_GETEDITCONTROL: return (LRESULT)s->edit;
    case TVM_ENDEDITLABELNOW: EndEdit(hwnd, *s, wParam != 0); return TRUE;
    case WM_COMMAND:
        // Losing the focus ends the edit and offers its text to the parent. Comparing the window
        // ignores a late message from an edit already being closed.
        if (LOWORD(wParam) == kTreeEditId && HIWORD(wParam) == EN_KILLFOCUS && (HWND)lParam == s->edit)
            EndEdit(hwnd, *s, false);
        return 0;
    // Inside a dialog this makes the arrow keys and characters reach the control, where they would
    // otherwise serve dialog navigation.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: OnButtonDown(hwnd, *s, lParam); return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, *s, wParam, lParam); return 0;
    case WM_LBUTTONUP: s->pressed = nullptr; return 0;
    case WM_LBUTTONDBLCLK: {
        NMHDR hdr;
        Notify(hwnd, hdr, NM_DBLCLK);
        return 0;
    }
    case WM_KEYDOWN: OnKeyDown(hwnd, *s, wParam); return 0;
    case WM_CHAR:
        // By the character, so that + and - open and close a row from the keypad and on every layout.
        if (wParam == '+' || wParam == '-') {
            Expand(hwnd, *s, wParam == '+' ? TVE_EXPAND : TVE_COLLAPSE, s->caret);
            return 0;
        }
        break;
    case WM_VSCROLL: OnVScroll(hwnd, *s, wParam); return 0;
    case WM_MOUSEWHEEL: ScrollTo(hwnd, *s, s->scroll.AfterWheel(wParam)); return 0;
    // The state is still alive here, so a label edit left open can be cancelled by the same
    // deletion.
    case WM_DESTROY:
        // Items go with the window, each told to the parent as the control deletes it.
        Delete(hwnd, *s, TVI_ROOT);
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace zvr::user
