// The table interactor in a window: its states and what leaving each does, the style word,
// the host's answers through WM_NOTIFY records, layout and scroll bars, and painting.
#include "foundation/MTabWnd.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/win32/user/UserHooks.h"
#include "tests/table/support/TestTableWindow.h"

#include <gtest/gtest.h>

using namespace zvr::test;

namespace {

// The default mask 0x73 holds neither StateEditing nor StateCellRange, so SetState answers FALSE
// for both. A state must be in the mask before the table can be moved into it.
TEST(TableInteractorStates, ABareTableAcceptsOnlyItsDefaultStates) {
    TableFixture f(5);
    TableInteractor& it = f.It();
    EXPECT_EQ(it.GetStyles(), 0x801138u);
    EXPECT_EQ(it.GetAllowedStates(), 0x73u);
    EXPECT_FALSE(it.SetState(StateEditing, FALSE)) << "editing is not allowed until the host says so";
    EXPECT_FALSE(it.SetState(StateCellRange, FALSE));
    EXPECT_TRUE(it.SetState(StateNone, FALSE)) << "StateNone is never outside the mask";
    // The new mask is built from the current one, so the default states stay allowed beside
    // StateEditing.
    it.SetAllowedStates(it.GetAllowedStates() | StateEditing);
    EXPECT_TRUE(it.SetState(StateEditing, FALSE));
    // The count covers the whole test so far: the two refused changes and the request for
    // StateNone have sent no notice, and only the real change to StateEditing has.
    EXPECT_EQ(f.host.Count(TN_ONTABLESTATECHANGED), 1);
    EXPECT_TRUE(it.SetState(StateEditing, FALSE));
    EXPECT_EQ(f.host.Count(TN_ONTABLESTATECHANGED), 1) << "the same state again sends nothing";
}

// Row selection is tied to the state. Going from StateRowSelect to StateRowDrag and back keeps the
// selected rows, while going to StateNone deselects each of them and tells the host.
TEST(TableInteractorStates, RowsSurviveADragButNotALeaveToNone) {
    TableFixture f(5);
    TableInteractor& it = f.It();
    CClientDC dc(&f.table);
    // StateRowDrag is not among the default states this test relies on, so it is allowed
    // explicitly before the change is tried.
    it.SetAllowedStates(it.GetAllowedStates() | StateRowDrag);
    ASSERT_TRUE(it.SelectRow(&dc, f.Row(1), FALSE, FALSE, RowSelClick));
    ASSERT_TRUE(it.SelectRow(&dc, f.Row(3), FALSE, FALSE, RowSelClick));
    EXPECT_TRUE(it.SetState(StateRowDrag, FALSE));
    EXPECT_TRUE(it.SetState(StateRowSelect, FALSE));
    EXPECT_EQ(f.Selected(), (std::vector<int>{1, 3}));
    // Selecting rows 1 and 3 sent notices of its own. Clearing the log leaves just those caused by
    // the change to StateNone.
    f.host.log.clear();
    EXPECT_TRUE(it.SetState(StateNone, FALSE));
    const auto notices = f.host.Of(TN_ONROWSELECTCHANGE);
    ASSERT_EQ(notices.size(), 2u);
    for (const Notice& n : notices) {
        // In this notice w10 is the row's new selected flag, 0 for a dropped row, and w18 is the
        // reason, here the one given when a state change drops the rows.
        EXPECT_EQ(n.w10, 0);
        EXPECT_EQ(n.w18, 0x800);
    }
    EXPECT_TRUE(f.Selected().empty());
}

// A host that keeps a row selected must not leave the table in a state that says no rows
// are: an unforced change is refused, a forced one drops the rows and says so.
TEST(TableInteractorStates, ARefusedDeselectionKeepsStateAndSelectionInStep) {
    TableFixture f(6);
    TableInteractor& it = f.It();
    CClientDC dc(&f.table);
    for (int i : {1, 3, 4}) {
        ASSERT_TRUE(it.SelectRow(&dc, f.Row(i), FALSE, FALSE, RowSelClick));
    }
    RowDef* kept = f.Row(3);
    // W10 arrives holding the wanted flag and leaves holding the answer. The rule acts on row 3
    // alone and only when the flag is 0, so selecting that row still works; changing the 0 to 7
    // refuses the deselection.
    f.host.rules[TN_OKTOSELECTROW] = [kept](TableNotifyInfo& info) {
        if (reinterpret_cast<RowDef*>(info.words[TableNotifyInfo::W0C]) == kept &&
            info.words[TableNotifyInfo::W10] == 0) {
            info.words[TableNotifyInfo::W10] = 7;
        }
    };
    // ClearSelected goes through 1, 3, 4 in order. Row 1 is dropped, row 3 is refused and the walk
    // ends there, so row 4 stays as well. A FALSE result therefore does not mean that nothing
    // changed.
    EXPECT_FALSE(it.ClearSelected(TRUE, RowSelStateRows));
    EXPECT_EQ(f.Selected(), (std::vector<int>{3, 4})) << "rows from the refused one on stay selected";
    // An unforced change to StateNone has to clear the rows first. Row 3 now comes first and is
    // refused at once, so the state stays StateRowSelect and {3, 4} is untouched.
    EXPECT_FALSE(it.SetState(StateNone, FALSE));
    EXPECT_EQ(it.GetState(), StateRowSelect);
    EXPECT_EQ(f.Selected(), (std::vector<int>{3, 4}));
    f.host.log.clear();
    // Forcing overrides the host's answer: rows 3 and 4 both go, which gives the two notices
    // counted below.
    EXPECT_TRUE(it.SetState(StateNone, TRUE));
    EXPECT_EQ(it.GetState(), StateNone);
    EXPECT_TRUE(f.Selected().empty());
    EXPECT_EQ(f.host.Count(TN_ONROWSELECTCHANGE), 2) << "the dropped rows are reported";
}

// SetStyles returns TRUE only when the word differs from the stored one. Adding TS_APPENDROWS is a
// change the first time; reading the word back and setting it again is not.
TEST(TableInteractorStyles, SettingTheSameWordDoesNothing) {
    TableFixture f(3);
    TableInteractor& it = f.It();
    EXPECT_FALSE(it.SetStyles(it.GetStyles()));
    EXPECT_TRUE(it.SetStyles(it.GetStyles() | TS_APPENDROWS));
    EXPECT_FALSE(it.SetStyles(it.GetStyles()));
}

// The host has no rules here, so each call returns the answer its record started with. The
// starting answer depends on the question: deleting begins as a no, the other yes-or-no questions
// below as a yes.
TEST(TableNotifyRecords, UnhandledQuestionsGetTheirStartingAnswers) {
    TableFixture f(3);
    TableNotifiable& notify = f.It().Notify();
    CString text = "x";
    EXPECT_FALSE(notify.OkToDeleteRow(f.Row(0), 1)) << "a host that does not answer keeps every row";
    EXPECT_TRUE(notify.OkToChangeCell(f.Row(0), f.Col(0), text)) << "and accepts every edit";
    EXPECT_TRUE(notify.OkToEditCell(f.Row(0), f.Col(0)));
    EXPECT_TRUE(notify.CellHasData(CellDef(f.Row(0), f.Col(0), CellDef::Data, 0)));
    EXPECT_TRUE(notify.OkToSelectRow(f.Row(0), TRUE));
    EXPECT_TRUE(notify.OnAutoRowChanged(f.Row(1)));
    CMenu menu;
    // With no host showing the menu the result is -1, which keeps "nobody handled it" apart from a
    // command of 0.
    EXPECT_EQ(notify.ExecutePopupMenu(CPoint(1, 2), menu), -1);
    const auto& changed = f.host.Of(TN_OKTOCHANGECELL);
    // The host logs a question even when it has no rule for it, so the words of the OkToChangeCell
    // call above can be examined.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].w0C, reinterpret_cast<LPARAM>(f.Col(0))) << "column first, then row";
    EXPECT_EQ(changed[0].w10, reinterpret_cast<LPARAM>(f.Row(0)));
}

TEST(TableNotifyRecords, AHostRewritesTheTextAndItsRefusalComesBack) {
    TableFixture f(3);
    f.host.rules[TN_OKTOCHANGECELL] = [](TableNotifyInfo& info) {
        *reinterpret_cast<CString*>(info.words[TableNotifyInfo::W14]) = "too large";
        // W14 points at the caller's own CString, so the host's text is already in place when the
        // call returns. W20 is the answer, and 0 refuses the edit; the new text comes back even
        // with a refusal.
        info.words[TableNotifyInfo::W20] = 0;
    };
    CString text = "12";
    EXPECT_FALSE(f.It().Notify().OkToChangeCell(f.Row(0), f.Col(0), text));
    EXPECT_EQ(text, "too large");
}

// A dialog that takes notifications through its message map, where the framework ignores
// them while the dialog exchanges its data.
class MappedHost : public CWnd {
public:
    // The handlers only count. They never look at the record, so the test can pass null for the
    // row and the column.
    void OnChange(NMHDR*, LRESULT*) { ++changes; }
    void OnModified(NMHDR*, LRESULT*) { ++modified; }
    int changes = 0;
    int modified = 0;

protected:
    DECLARE_MESSAGE_MAP()
};

// Entries match on both the notification code and the control ID, so the control has to be created
// with ID 7 for either handler to run.
BEGIN_MESSAGE_MAP(MappedHost, CWnd)
ON_NOTIFY(TN_OKTOCHANGECELL, 7, OnChange)
ON_NOTIFY(TN_ONMODIFIED, 7, OnModified)
END_MESSAGE_MAP()

TEST(TableNotifyRecords, ValidationQuestionsPassTheParentsDataExchange) {
    MappedHost host;
    host.CreateEx(0, AfxDefaultWindowClass(), "Host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0);
    CWnd control;
    control.Create(AfxDefaultWindowClass(), "T", WS_CHILD, CRect(0, 0, 100, 100), &host, 7);
    TableNotifiable notify(&control);
    // MFC marks a window this way while UpdateData runs and drops control notifications sent to it
    // meanwhile. Setting the mark by hand gives the same condition without a real data exchange.
    zvr::mfc::SetNotifyLockoutWindow(host.GetSafeHwnd());
    CString text = "1";
    notify.OkToChangeCell(nullptr, nullptr, text);
    notify.OnModified();
    // Checked before the mark is cleared below: the question has to get past the lock-out to reach
    // the host, and must then restore it for the rest of the exchange.
    EXPECT_EQ(zvr::mfc::NotifyLockoutWindow(), host.GetSafeHwnd()) << "the lock-out is put back";
    zvr::mfc::SetNotifyLockoutWindow(nullptr);
    EXPECT_EQ(host.changes, 1) << "a validation question reaches the host during its data exchange";
    EXPECT_EQ(host.modified, 0) << "a plain notice does not";
    control.DestroyWindow();
    host.DestroyWindow();
    zvr::user::ResetForTest();
}

// ---- Layout

TEST(TableLayout, BeforeTheFirstSizeNothingIsLaidOutOrSelected) {
    TableDrawable drawable;
    auto rows = MakeRows(4);
    Fill(drawable, rows);
    HostWindow host;
    host.CreateEx(0, AfxDefaultWindowClass(), "Host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0);
    CWnd plain;
    plain.Create(AfxDefaultWindowClass(), "T", WS_CHILD, CRect(0, 0, 0, 0), &host, 5);
    // The interactor sits on a plain CWnd that knows nothing of it, and nobody calls Size, so it
    // stays in the condition before its first layout. Every call below that needs cell positions
    // must then fail.
    TableInteractor it(plain, drawable, nullptr);
    CClientDC dc(&plain);
    CRect rect;
    EXPECT_FALSE(it.CalcTblSize(&dc));
    EXPECT_FALSE(it.CalcCellRect(&dc, CellDef(drawable.GetRows()[0], drawable.GetCol(0), CellDef::Data, 0),
                                 rect, nullptr, FALSE));
    EXPECT_FALSE(it.SelectRow(&dc, drawable.GetRows()[0], TRUE, FALSE, RowSelClick));
    EXPECT_FALSE(it.ClearSelected(TRUE, RowSelClick));
    CellDef cell;
    EXPECT_FALSE(it.PointToCell(CPoint(5, 5), cell));
    // The position tells a caller that there is no layout yet, which is different from a point
    // that merely hits no cell.
    EXPECT_EQ(cell.m_position, CellDef::NotMeasured);
    plain.DestroyWindow();
    host.DestroyWindow();
    zvr::user::ResetForTest();
}

TEST(TableLayout, CellsFollowTheHeadingsAndTheScrollPosition) {
    TableFixture f(50);
    TableInteractor& it = f.It();
    TableDrawable& d = f.table.drawable;
    CClientDC dc(&f.table);
    CRect rect;
    // The last argument chooses the rectangle: TRUE gives the whole cell with its grid lines,
    // FALSE the inside, whose top is one pixel lower.
    ASSERT_TRUE(it.CalcCellRect(&dc, CellDef(f.Row(2), f.Col(1), CellDef::Data, 0), rect, nullptr, TRUE));
    // Nothing is scrolled yet, so row 2 lies under the column heading and two full rows, and
    // column 1 starts after the row heading and column 0.
    EXPECT_EQ(rect.top, d.HeadHeight() + 2 * d.RowHeight());
    EXPECT_EQ(rect.left, d.RowHeadWidth() + f.Col(0)->m_size.cx);
    EXPECT_EQ(rect.Width(), f.Col(1)->m_size.cx);
    ASSERT_TRUE(it.CalcCellRect(&dc, CellDef(f.Row(2), f.Col(1), CellDef::Data, 0), rect, nullptr, FALSE));
    EXPECT_EQ(rect.top, d.HeadHeight() + 2 * d.RowHeight() + 1) << "inside the grid lines";

    f.table.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    f.table.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(it.FirstVisibleRow(), 2);
    ASSERT_TRUE(it.CalcCellRect(&dc, CellDef(f.Row(2), f.Col(1), CellDef::Data, 0), rect, nullptr, TRUE));
    // With row 2 as the first visible row, the same cell moves up to directly below the heading.
    // The heading itself does not scroll.
    EXPECT_EQ(rect.top, d.HeadHeight());
    f.table.SendMessage(WM_VSCROLL, SB_BOTTOM);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    f.table.GetScrollInfo(SB_VERT, &si);
    EXPECT_EQ(si.nMax, 49);
    // nMax is the last row index, and the highest position is nMax - nPage + 1. With a page of 10
    // rows that would be 49 - 10 + 1 = 40, showing rows 40 to 49.
    EXPECT_EQ(it.FirstVisibleRow(), 50 - static_cast<int>(si.nPage)) << "the last page ends at the last row";
    f.table.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7));
    EXPECT_EQ(it.FirstVisibleRow(), 7) << "the vertical bar scrolls while the thumb is dragged";
    f.table.SendMessage(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(it.FirstVisibleRow(), 0);
}

// The range ends at the last line's index: 30 rows give 29, and the empty line for appending makes
// it 30.
TEST(TableLayout, AppendingAddsAnEmptyScrollLine) {
    TableFixture f(30);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    f.table.GetScrollInfo(SB_VERT, &si);
    EXPECT_EQ(si.nMax, 29);
    f.It().SetStyles(f.It().GetStyles() | TS_APPENDROWS);
    // The bar is read again only after a recalculation has been requested and the layout has run
    // with the new style.
    f.It().ForceScrollRecalc();
    f.table.UpdateWindow();
    CClientDC dc(&f.table);
    f.It().CalcTblSize(&dc);
    f.table.GetScrollInfo(SB_VERT, &si);
    EXPECT_EQ(si.nMax, 30);
}

// The window is only 200 pixels wide, so that the columns do not fit and there is something to
// scroll.
TEST(TableLayout, HorizontalScrollingStopsAtColumnEdgesAndWaitsForTheThumb) {
    TableFixture f(5, CRect(0, 0, 200, 150));
    TableInteractor& it = f.It();
    CDWordArray stops;
    it.GetTabStops(stops);
    // stops[1] is read below, so a table with a single stop has to end the test here.
    ASSERT_GE(stops.GetSize(), 2);
    EXPECT_EQ(stops[0], 0u);
    f.table.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    EXPECT_EQ(it.HScrollPos(), static_cast<int>(stops[1]));
    f.table.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3));
    EXPECT_EQ(it.HScrollPos(), static_cast<int>(stops[1])) << "thumb tracking waits for the release";
    f.table.SendMessage(WM_HSCROLL, SB_LINELEFT);
    EXPECT_EQ(it.HScrollPos(), 0);
    f.table.SendMessage(WM_HSCROLL, SB_RIGHT);
    EXPECT_EQ(it.HScrollPos(), static_cast<int>(stops[stops.GetSize() - 1]));
    CClientDC dc(&f.table);
    // The view stands at the last stop, so making column 0 visible must scroll all the way back.
    EXPECT_TRUE(it.MakeColVisible(&dc, f.Col(0)));
    EXPECT_EQ(it.HScrollPos(), 0);
}

TEST(TableLayout, SpareWidthIsSharedOutLeftmostSmallest) {
    TableFixture f(3, CRect(0, 0, 700, 150));
    TableInteractor& it = f.It();
    TableDrawable& d = f.table.drawable;
    // The widths are noted before TS_EXPANDCOLS is set, since the stretch writes into the same
    // m_size.cx fields.
    std::vector<int> before;
    for (int i = 0; i < d.NumCols(); ++i) {
        before.push_back(f.Col(i)->m_size.cx);
    }
    it.SetStyles(it.GetStyles() | TS_EXPANDCOLS);
    CClientDC dc(&f.table);
    it.Size(SIZE_RESTORED, 700, 150);
    it.CalcTblSize(&dc);
    // After the stretch the columns reach the window's right edge.
    int total = d.RowHeadWidth();
    std::vector<int> shares;
    for (int i = 0; i < d.NumCols(); ++i) {
        total += f.Col(i)->m_size.cx;
        shares.push_back(f.Col(i)->m_size.cx - before[static_cast<size_t>(i)]);
    }
    // The sum may fall up to two pixels short: 698 + 1 >= 699 still passes.
    EXPECT_GE(total + 1, 700 - 1);
    // Each share may equal the one to its left or exceed it by one pixel. For example, 11 spare
    // pixels over four columns fit as 2, 3, 3, 3, but not as 3, 3, 3, 2.
    for (size_t i = 1; i < shares.size(); ++i) {
        EXPECT_LE(shares[i - 1], shares[i]) << "the remainder goes to the later columns";
        EXPECT_LE(shares[i] - shares[i - 1], 1);
    }
}

} // namespace

namespace {

// The horizontal bar of a tab window is shared by its pages: a table that is not the page
// shown leaves it alone.
TEST(TableLayout, AHiddenPageLeavesTheTabWindowsSharedBarAlone) {
    HostWindow host;
    host.CreateEx(0, AfxDefaultWindowClass(), "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300),
                  nullptr, 0);
    MTabWnd tabs;
    CRect area(0, 0, 300, 200);
    ASSERT_TRUE(tabs.CreateWnd(&host, nullptr, &area));
    auto rows = MakeRows(3);
    // The same table is built twice, first as a child of the tab window and then of an ordinary
    // host. The second round shows that these columns do need a bar, so the 0 in the first round
    // comes from the parent.
    for (CWnd* parent : {static_cast<CWnd*>(&tabs), static_cast<CWnd*>(&host)}) {
        TestTableWindow t;
        // The table becomes a child window of the tabs but is never added as a page, so it cannot
        // be the page shown.
        t.Create(AfxDefaultWindowClass(), "T", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 100), parent, 7);
        Fill(t.drawable, rows);
        t.interactor.Size(SIZE_RESTORED, 120, 100);
        CClientDC dc(&t);
        t.interactor.CalcTblSize(&dc);
        SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
        t.GetScrollInfo(SB_HORZ, &si);
        if (parent == &tabs) {
            EXPECT_EQ(si.nMax, 0) << "not the page shown";
        } else {
            EXPECT_GT(si.nMax, 0);
        }
        t.DestroyWindow();
    }
    tabs.DestroyWindow();
    host.DestroyWindow();
    zvr::user::ResetForTest();
}

} // namespace
