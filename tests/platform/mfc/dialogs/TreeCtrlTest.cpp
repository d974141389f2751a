// The tree-view control through CTreeCtrl: inserting, walking, sorting and deleting items,
// selection that the parent may refuse, label editing, the mouse and key notifications, and scrolling
// rows that do not fit.
#include "platform/mfc/dialogs/CTreeCtrl.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/win32/user/User.h"
#include "platform/win32/user/UserHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One WM_NOTIFY as the parent saw it, copied out because the control's record is valid only while
// the message is handled.
struct Seen {
    UINT code;
    LPARAM param;     // the new item's data word, when the record has one
    std::string text; // the edited text of TVN_ENDLABELEDIT
};
// In order of arrival, so back() is the latest notification; emptied before each test.
std::vector<Seen> g_seen;
bool g_refuseSelection = false;
bool g_acceptLabel = true;

// Stands in for a real parent window: logs each WM_NOTIFY from the tree and answers the two that
// ask permission from the flags above.
LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_NOTIFY)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    auto* hdr = (NMHDR*)lParam;
    Seen seen{hdr->code, 0, {}};
    // The record is read as NMTREEVIEW for these codes alone, since others carry a different
    // structure. A deleted item is described in itemOld, the others in itemNew.
    if (hdr->code == TVN_SELCHANGING || hdr->code == TVN_SELCHANGED || hdr->code == TVN_BEGINDRAG ||
        hdr->code == TVN_DELETEITEM)
        seen.param = hdr->code == TVN_DELETEITEM ? ((NMTREEVIEW*)lParam)->itemOld.lParam
                                                 : ((NMTREEVIEW*)lParam)->itemNew.lParam;
    // The text is null when the edit was cancelled; then the entry's text stays empty.
    if (hdr->code == TVN_ENDLABELEDIT && ((NMTVDISPINFO*)lParam)->item.pszText)
        seen.text = ((NMTVDISPINFO*)lParam)->item.pszText;
    g_seen.push_back(seen);
    // The two answers have opposite senses: nonzero forbids a selection change, but accepts an
    // edited label.
    if (hdr->code == TVN_SELCHANGING)
        return g_refuseSelection;
    if (hdr->code == TVN_ENDLABELEDIT)
        return g_acceptLabel;
    return 0;
}

class TreeCtrlTest : public testing::Test {
protected:
    void SetUp() override {
        // These are globals that would otherwise carry over from one test to the next.
        g_seen.clear();
        g_refuseSelection = false;
        g_acceptLabel = true;
        WNDCLASS wc{};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "TreeParent";
        RegisterClass(&wc);
        parent = CreateWindowEx(0, "TreeParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                nullptr, nullptr);
        // TVS_EDITLABELS is needed for the label test, and the height of 200 decides how many rows
        // show in the scrolling test.
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_EDITLABELS, CRect(0, 0, 300, 200),
                                CWnd::FromHandle(parent), 77));
    }
    // The tree goes before its parent, and the class can be unregistered only after its last
    // window has gone.
    void TearDown() override {
        tree.DestroyWindow();
        DestroyWindow(parent);
        zvr::user::ResetForTest();
        UnregisterClass("TreeParent", nullptr);
    }
    // Appends after the existing siblings, so the order of calls is the order on screen. The data
    // word is what the tests use to tell items apart in the notifications.
    HTREEITEM Add(const char* text, LPARAM data, HTREEITEM under = TVI_ROOT) {
        return tree.InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, 3, 3, 0, 0,
                               data, under, TVI_LAST);
    }
    // Lists one level in display order, without going deeper. The root level has no item of its
    // own, so it starts from the first top-level item.
    std::vector<std::string> Children(HTREEITEM under) {
        std::vector<std::string> texts;
        for (HTREEITEM i = under == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(under); i;
             i = tree.GetNextSiblingItem(i))
            texts.push_back((LPCTSTR)tree.GetItemText(i));
        return texts;
    }
    int Count(UINT code) const {
        int n = 0;
        // The comparison yields 0 or 1, which is added up.
        for (const Seen& s : g_seen)
            n += s.code == code;
        return n;
    }
    HWND parent = nullptr;
    CTreeCtrl tree;
};

TEST_F(TreeCtrlTest, ItemsAreInsertedWalkedSortedAndDeleted) {
    // Added out of alphabetical order on purpose, as are "z" and "y" below, so that sorting has
    // something to change. "Alpha" with its capital checks that case is ignored.
    HTREEITEM b = Add("beta", 2);
    Add("Alpha", 1);
    HTREEITEM c = Add("gamma", 3);
    Add("z", 12, b);
    HTREEITEM y = Add("y", 11, b);
    EXPECT_EQ(tree.GetCount(), 5u);
    EXPECT_EQ(tree.GetParentItem(y), b);
    EXPECT_EQ(tree.GetParentItem(b), nullptr);
    EXPECT_TRUE(tree.ItemHasChildren(b));
    EXPECT_FALSE(tree.ItemHasChildren(c));
    EXPECT_EQ(tree.GetItemData(y), 11u);
    int image = 0, selected = 0;
    ASSERT_TRUE(tree.GetItemImage(y, image, selected));
    EXPECT_EQ(image, 3);

    ASSERT_TRUE(tree.SortChildren(TVI_ROOT)); // by text, without case, not below the root level
    EXPECT_EQ(Children(TVI_ROOT), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(Children(b), (std::vector<std::string>{"z", "y"}));
    tree.SortChildren(b);
    EXPECT_EQ(Children(b), (std::vector<std::string>{"y", "z"}));
    // TVI_SORT places the new item by its text among siblings already in order, here between
    // "beta" and "gamma".
    tree.InsertItem("delta", TVI_ROOT, TVI_SORT);
    EXPECT_EQ(Children(TVI_ROOT), (std::vector<std::string>{"Alpha", "beta", "delta", "gamma"}));

    ASSERT_TRUE(tree.DeleteItem(b)); // with its children, each told to the parent
    // One each for "beta", "y" and "z". With "delta" there were six items, so three remain.
    EXPECT_EQ(Count(TVN_DELETEITEM), 3);
    EXPECT_EQ(tree.GetCount(), 3u);
    EXPECT_EQ(tree.GetItemData(y), 0u); // a removed item's handle answers nothing
    EXPECT_FALSE(tree.DeleteItem(y));
    ASSERT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetRootItem(), nullptr);
}

TEST_F(TreeCtrlTest, SelectionAsksTheParentFirst) {
    HTREEITEM a = Add("a", 1);
    HTREEITEM b = Add("b", 2);
    ASSERT_TRUE(tree.SelectItem(a));
    EXPECT_EQ(tree.GetSelectedItem(), a);
    EXPECT_EQ(Count(TVN_SELCHANGED), 1);
    // The parent now says no: SelectItem fails, the old selection stays, and no TVN_SELCHANGED
    // follows, so the count remains 1.
    g_refuseSelection = true;
    EXPECT_FALSE(tree.SelectItem(b));
    EXPECT_EQ(tree.GetSelectedItem(), a);
    EXPECT_EQ(Count(TVN_SELCHANGED), 1);
    g_refuseSelection = false;
    // The arrow key moves on from the selected item, and with the refusal lifted it reaches "b".
    tree.SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(tree.GetSelectedItem(), b);
    // Removing the selected item leaves nothing selected; the selection does not jump to a
    // neighbour.
    tree.DeleteItem(b);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
}

TEST_F(TreeCtrlTest, LabelsAreEditedInPlaceWhenTheParentAgrees) {
    HTREEITEM a = Add("old", 1);
    CEdit* edit = tree.EditLabel(a);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(tree.GetEditControl()->GetSafeHwnd(), edit->GetSafeHwnd());
    ::SetWindowText(edit->GetSafeHwnd(), "new");
    // FALSE keeps the typed text, provided the parent agrees; TRUE, used at the end, throws it
    // away even though the parent would accept it.
    ASSERT_TRUE(tree.EndEditLabelNow(FALSE));
    // The end of the edit is the last thing the parent hears, so the new text is in the latest
    // entry.
    EXPECT_EQ(g_seen.back().text, "new");
    EXPECT_EQ(tree.GetItemText(a), "new");
    EXPECT_EQ(tree.GetEditControl(), nullptr);

    g_acceptLabel = false; // the parent refuses the text
    edit = tree.EditLabel(a);
    ASSERT_NE(edit, nullptr);
    ::SetWindowText(edit->GetSafeHwnd(), "refused");
    // The parent sees "refused" and turns it down, so the label keeps the text of the first edit.
    tree.EndEditLabelNow(FALSE);
    EXPECT_EQ(tree.GetItemText(a), "new");
    g_acceptLabel = true;
    edit = tree.EditLabel(a);
    ::SetWindowText(edit->GetSafeHwnd(), "cancelled");
    tree.EndEditLabelNow(TRUE);
    EXPECT_EQ(tree.GetItemText(a), "new");
}

TEST_F(TreeCtrlTest, MouseAndKeysNotifyTheParent) {
    Add("first", 1);
    HTREEITEM second = Add("second", 2);
    CRect row;
    // TRUE asks for the rectangle of the text alone rather than the whole row. Just its top is
    // used, to find a point 4 pixels into the second row.
    ASSERT_TRUE(tree.GetItemRect(second, &row, TRUE));
    const CPoint at(60, row.top + 4);
    EXPECT_EQ(tree.HitTest(at), second);
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(tree.GetSelectedItem(), second);
    tree.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x + 1, at.y)); // within the drag threshold
    EXPECT_EQ(Count(TVN_BEGINDRAG), 0);
    // 30 pixels each way is past the threshold, so the drag begins. The item reported is the one
    // pressed, with the data word 2, not whatever lies under the pointer now.
    tree.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x + 30, at.y + 30));
    ASSERT_EQ(Count(TVN_BEGINDRAG), 1);
    EXPECT_EQ(g_seen.back().param, 2);
    tree.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x + 60, at.y + 60)); // one drag per press
    EXPECT_EQ(Count(TVN_BEGINDRAG), 1);
    tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    tree.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(Count(NM_DBLCLK), 1);
    // Enter is reported twice, as NM_RETURN and as an ordinary TVN_KEYDOWN.
    tree.SendMessage(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(Count(NM_RETURN), 1);
    EXPECT_EQ(Count(TVN_KEYDOWN), 1);
}

// The tree is 200 pixels high: 12 rows of 16 show at a time, of 40.
TEST_F(TreeCtrlTest, RowsThatDoNotFitScrollByBarWheelAndKeys) {
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 40; ++i)
        items.push_back(Add(("item " + std::to_string(i)).c_str(), i));
    // Each item's data word is its row number, so this gives the index of the first row on screen.
    const auto top = [&] { return (int)tree.GetItemData(tree.GetFirstVisibleItem()); };
    const auto scrollPos = [&] {
        tree.UpdateWindow(); // the bar learns of the rows when the tree paints
        return tree.GetScrollPos(SB_VERT);
    };
    tree.Invalidate();
    EXPECT_EQ(scrollPos(), 0);
    EXPECT_EQ(tree.SendMessage(TVM_GETVISIBLECOUNT), 12);

    // Each step starts where the last one ended. A page is 12 rows: 1 + 12 = 13, and 28 - 12 = 16.
    // The furthest position is 40 - 12 = 28. One wheel notch is three rows, so 28 - 3 = 25, and
    // two notches the other way would give 31, which is held at 28.
    const struct {
        UINT message;
        WPARAM wParam;
        int top;
    } steps[] = {
        {WM_VSCROLL, SB_LINEDOWN, 1},
        {WM_VSCROLL, SB_PAGEDOWN, 13},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 20), 20},
        {WM_VSCROLL, SB_BOTTOM, 28}, // the last row at the foot, no further
        {WM_VSCROLL, SB_LINEDOWN, 28},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 25},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(-2 * WHEEL_DELTA)), 28},
        {WM_VSCROLL, SB_PAGEUP, 16},
        {WM_VSCROLL, SB_TOP, 0},
    };
    for (const auto& step : steps) {
        tree.SendMessage(step.message, step.wParam);
        EXPECT_EQ(top(), step.top) << step.message << " " << step.wParam;
        EXPECT_EQ(scrollPos(), step.top);
    }

    // A click hits the row under it on the screen; the keys move the caret and scroll to it.
    tree.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10));
    // With row 10 at the top, a point 4 pixels down lies in that row; without the scroll offset
    // the test would find row 0.
    EXPECT_EQ(tree.HitTest(CPoint(60, 4)), items[10]);
    tree.SelectItem(items[10]);
    // Rows 10 to 21 are showing. Page Down moves the caret by 11, to the last of them, so the view
    // stays; the next Down reaches row 22 and scrolls by one.
    tree.SendMessage(WM_KEYDOWN, VK_NEXT);
    EXPECT_EQ(tree.GetSelectedItem(), items[21]);
    EXPECT_EQ(top(), 10);
    tree.SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(top(), 11);
    tree.SendMessage(WM_KEYDOWN, VK_END);
    EXPECT_EQ(tree.GetSelectedItem(), items[39]);
    EXPECT_EQ(top(), 28);
    tree.SendMessage(WM_KEYDOWN, VK_HOME);
    EXPECT_EQ(top(), 0);
    // Selecting a row out of view, or asking for it, brings it into view.
    tree.SelectItem(items[30]);
    // The view moves no further than needed: coming from the top, row 30 ends up at the foot,
    // since 19 + 11 = 30. Row 5 below is reached from the other side and becomes the top row.
    EXPECT_EQ(top(), 19);
    tree.EnsureVisible(items[5]);
    EXPECT_EQ(top(), 5);
    // Fewer rows than fit: back to the top.
    for (int i = 39; i >= 3; --i)
        tree.DeleteItem(items[(size_t)i]);
    // Three rows are left. scrollPos() paints the tree first, so the bar has learned of the
    // deletions before its position is read.
    EXPECT_EQ(scrollPos(), 0);
    EXPECT_EQ(top(), 0);
}

} // namespace
