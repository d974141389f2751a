// The table control in a dialog: made by its registered class and taken over, dialog data
// exchange through DDX_Table, sizing to its content within its creation size, sorting on a heading
// click, the wheel, and a print title of any length.
#include "table/windows/TableControl.h"
#include "platform/framework/types/MObArray.h"
#include "platform/mfc/dialogs/CDialog.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/win32/user/UserHooks.h"
#include "tests/table/support/TestTableWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace zvr::test;
using zvr::user::Script;

namespace table_control_test {

// Used both to create the control and to find it in the data exchange, so the two must agree.
constexpr UINT kTableId = 1001;

// A dialog that exchanges its table's data and reflects the table's notices to it first, as MFC does.
class Dialog : public HostWindow {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NOTIFY) {
            const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
            LRESULT result = 0;
            // A notice that the control handles itself ends here: it reaches neither the rules nor
            // the log of the host.
            if (CWnd::ReflectLastMsg(hdr->hwndFrom, message, wParam, lParam, &result)) {
                return result;
            }
        }
        return HostWindow::WindowProc(message, wParam, lParam);
    }
    // UpdateData ends up here, and it returns FALSE to the test when the exchange fails.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Table(pDX, kTableId, checkAll, TRUE); }
    BOOL checkAll = FALSE;
};

// A host row that sorts by its number.
class Peak : public CObject {
public:
    Peak(int n, const char* text) : number(n), name(text) {}
    int number;
    CString name;
};

const FieldDefs& PeakFields() {
    // Built once, on the first call, from a peak that lives only as long as the lambda. The
    // object's address goes along with the member's, and their difference is the member's place in
    // any peak. Tables are handed the address of this static, so it has to outlive them.
    static FieldDefs fields = [] {
        FieldDefs f;
        Peak p(0, "");
        f.AppendMember(1, FieldDef::Long, "Peak", "number", "Number", &p, &p.number);
        f.AppendMember(2, FieldDef::String, "Peak", "name", "Name", &p, &p.name);
        return f;
    }();
    return fields;
}

class TableControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.CreateEx(0, AfxDefaultWindowClass(), "Dialog", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, 600, 500), nullptr, 0));
    }
    void TearDown() override {
        // Left to the destructors, the peaks would go before the control, as they are declared
        // after it. Releasing the control here lets it go while its rows and its parent window
        // still exist.
        control.reset();
        dialog.DestroyWindow();
        zvr::user::ResetForTest();
    }
    // A control of `count` peaks numbered downwards from `count`.
    void Make(int count, CRect rect = CRect(10, 10, 310, 210)) {
        control = std::make_unique<TableControl>(0);
        // A failed assertion leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(control->Create(rect, &dialog, kTableId, WS_CHILD | WS_VISIBLE | WS_VSCROLL));
        for (int i = 0; i < count; ++i) {
            // Make(3) gives 3, 2, 1, so an ascending sort visibly changes the first row. Each peak
            // has its own allocation, which keeps its address valid when the vector grows later.
            peaks.emplace_back(
                std::make_unique<Peak>(count - i, ("Peak " + std::to_string(count - i)).c_str()));
        }
        control->SetCols(&PeakFields());
        CPtrArray rows;
        for (auto& p : peaks) {
            rows.Add(p.get());
        }
        control->SetRows(&rows);
        // Paints at once, so that the tests click into a table that has been drawn.
        control->UpdateWindow();
    }
    TableInteractor& It() { return *control->GetInteractor(); }
    CPoint Point(const CellDef& cell) {
        CClientDC dc(control.get());
        CRect rect;
        It().CalcCellRect(&dc, cell, rect, nullptr, TRUE);
        return rect.CenterPoint();
    }
    CPoint CellPoint(int row, int column) {
        return Point(
            CellDef(It().Drawable().GetRows()[row], It().Drawable().GetCol(column), CellDef::Data, 0));
    }
    CRect WindowRect() {
        CRect rect;
        control->GetWindowRect(&rect);
        return rect;
    }
    static void Pump() {
        while (AfxPumpMessage()) {
        }
    }

    Dialog dialog;
    std::unique_ptr<TableControl> control;
    std::vector<std::unique_ptr<Peak>> peaks;
};

} // namespace table_control_test

using namespace table_control_test;

TEST_F(TableControlTest, AControlMadeByItsClassNameWorksAndCanBeTakenOver) {
    EXPECT_TRUE(TableControl::_registered);
    // Only the class name is given, as a dialog template would do it; no C++ object is passed in.
    HWND made = ::CreateWindowEx(0, "MTableControl", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, dialog.m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTableId)), nullptr, nullptr);
    // This lookup makes no temporary wrapper, so finding an object proves that the creation itself
    // attached a TableControl.
    auto* item = DYNAMIC_DOWNCAST(TableControl, CWnd::FromHandlePermanent(made));
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->GetInteractor(), nullptr);
    EXPECT_EQ(item->SendMessage(TableInteractor::m_uInfoMessage, 0x1040002, 0), 0) << "no rows yet";
    // Set on the first object so that the checks below can tell whether the takeover carries them
    // across.
    item->SetStyles(item->GetStyles() | TS_DELETEROWS);
    item->SetAllowedStates(StateRowSelect | StateEditing);

    TableControl member(0);
    // From here on the handle belongs to `member`, so `item` is not used again.
    ASSERT_TRUE(member.ReclassTable(item, TRUE));
    EXPECT_EQ(CWnd::FromHandlePermanent(made), &member);
    EXPECT_TRUE(member.GetStyles() & TS_DELETEROWS);
    EXPECT_EQ(member.GetAllowedStates(), static_cast<UINT>(StateRowSelect | StateEditing));
    // The width given to CreateWindowEx above, known to an object that did not create the window.
    EXPECT_EQ(member.CreationRect().Width(), 300);
    EXPECT_FALSE(member.ReclassTable(nullptr, TRUE));
    member.DestroyWindow();

    // One left to the window: it goes with it (the sanitizer build sees a leak otherwise).
    HWND alone = ::CreateWindowEx(0, "MTableControl", "", WS_CHILD, 0, 0, 100, 100, dialog.m_hWnd, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(CWnd::FromHandlePermanent(alone), nullptr);
    ::DestroyWindow(alone);
    EXPECT_EQ(CWnd::FromHandlePermanent(alone), nullptr);
}

TEST_F(TableControlTest, DataExchangeCommitsTheOpenEditOrFailsOnIt) {
    Make(4);
    It().SetAllowedStates(It().GetAllowedStates() | StateEditing);
    // The click puts the caret where it was; Ctrl+A selects the name for typing over it.
    Script()
        .Click(control->m_hWnd, CellPoint(1, 1))
        .KeyDown(VK_CONTROL)
        .Key('A')
        .KeyUp(VK_CONTROL)
        .Type("Solvent");
    Pump();
    ASSERT_EQ(It().EditorMode(), 1);
    // Nothing has pressed Return: the exchange alone stores the text, and row 1, which was "Peak
    // 3", becomes "Solvent".
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(peaks[1]->name, "Solvent");
    EXPECT_EQ(It().EditorMode(), 0);

    // Refuses by leaving a message in one word and clearing another. It is set only now because
    // the first edit had to be accepted.
    dialog.rules[TN_OKTOCHANGECELL] = [](TableNotifyInfo& info) {
        *reinterpret_cast<CString*>(info.words[TableNotifyInfo::W14]) = "Names are fixed";
        info.words[TableNotifyInfo::W20] = 0;
    };
    // Row 2 of four holds number 4 - 2 = 2, so a refused edit must leave "Peak 2" in it.
    Script().Click(control->m_hWnd, CellPoint(2, 1)).Type("Water");
    Pump();
    EXPECT_FALSE(dialog.UpdateData(TRUE)) << "the host's refusal reaches it during the exchange";
    EXPECT_EQ(peaks[2]->name, "Peak 2");
    EXPECT_EQ(It().EditorMode(), 1) << "the editor stays open on the refused text";
    EXPECT_EQ(CWnd::GetFocus(), It().Editor().CurrentEditor());
}

TEST_F(TableControlTest, ItShrinksToItsTableAndGrowsBackNoFurtherThanItsCreationSize) {
    Make(2);
    control->SetStyles(control->GetStyles() & ~TS_FULLHEIGHT);
    control->SetSizeToContent(TRUE);
    // A move from outside does count as a new creation size: the control was made 200 high, and
    // 220 is the limit from here on.
    control->MoveWindow(10, 10, 300, 220);
    CRect client;
    control->GetClientRect(&client);
    // The content is compared with the client area, the limit with the whole window including its
    // borders.
    EXPECT_EQ(client.Height(), It().MeasuredHeight());
    EXPECT_EQ(client.Width(), It().MeasuredWidth());
    EXPECT_LT(WindowRect().Height(), 220);
    EXPECT_EQ(control->CreationRect().Height(), 220) << "its own shrinking is no new creation size";

    // With 22 rows the content no longer fits, so the growth has to stop at 220. Had the shrunken
    // size been taken for the creation size, the window could not get back there.
    for (int i = 0; i < 20; ++i) {
        peaks.emplace_back(std::make_unique<Peak>(100 + i, "More"));
        control->AppendRow(peaks.back().get(), 1, 0);
    }
    EXPECT_EQ(WindowRect().Height(), 220) << "the vertical bar that came meanwhile is no new creation size";
}

TEST_F(TableControlTest, AHeadingClickSortsUnlessShiftCtrlOrTheRightButtonIsHeld) {
    Make(3);
    MObArray rows(0);
    for (auto& p : peaks) {
        rows.Add(p.get());
    }
    // The rule refers to the local `rows`, so a heading may be clicked only while this test body
    // runs.
    dialog.rules[TN_COLHEADCLICKED] = [this, &rows](TableNotifyInfo& info) {
        control->SortColumn(&info.hdr, rows);
    };
    const CPoint number = Point([this] {
        CellDef heading;
        heading.Set(It().Drawable().GetCol(0), 0);
        return heading;
    }());
    // Looks up row 0 afresh on each call, as sorting changes which peak stands there.
    const auto first = [this] { return static_cast<Peak*>(It().Drawable().GetRows()[0]->m_data)->number; };
    // The click with Shift must leave the order 3, 2, 1; the plain clicks then bring 1 and again 3
    // to the top.
    Script().KeyDown(VK_SHIFT).Click(control->m_hWnd, number).KeyUp(VK_SHIFT);
    Pump();
    EXPECT_EQ(first(), 3);
    Script().Click(control->m_hWnd, number);
    Pump();
    EXPECT_EQ(first(), 1);
    // Sorting must neither lose nor double a row.
    EXPECT_EQ(It().NumRows(), 3);
    Script().Click(control->m_hWnd, number);
    Pump();
    EXPECT_EQ(first(), 3) << "a second click turns the order";
}

TEST_F(TableControlTest, AWheelTurnScrollsOneLineWhateverItsSize) {
    Make(40);
    // The wheel goes to the window with the focus.
    control->SetFocus();
    // Three notches of 120 in one message, yet the table moves from row 0 to row 1 only.
    Script().Wheel(control->m_hWnd, -360);
    Pump();
    EXPECT_EQ(It().FirstVisibleRow(), 1);
    // One line down to row 2, then one line up to row 1, although the second turn is six times as
    // large.
    Script().Wheel(control->m_hWnd, -120).Wheel(control->m_hWnd, 720);
    Pump();
    EXPECT_EQ(It().FirstVisibleRow(), 1);
}

TEST_F(TableControlTest, APrintTitleKeepsEveryCharacter) {
    Make(2);
    const std::string words(3000, 'x');
    control->SetPrintTitle("%s: %d", words.c_str(), 7);
    // The number stands behind 3000 characters, so a title cut off anywhere would lack the ": 7"
    // at its end.
    EXPECT_EQ(std::string(control->GetDrawable()->GetDefTable()->m_title), words + ": 7");
    EXPECT_FALSE(It().TitleArea().IsRectEmpty());
}

namespace table_control_test {

// A frame with a message bar whose table control refuses every edit with a message.
class RefusingFrame : public CFrameWnd {
public:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        auto* info = reinterpret_cast<TableNotifyInfo*>(lParam);
        // Until the code is known only the header is read, which each notification has. Returning
        // TRUE marks the notice as handled, so the base class does not see it.
        if (info->hdr.code == TN_OKTOCHANGECELL) {
            *reinterpret_cast<CString*>(info->words[TableNotifyInfo::W14]) = "Names are fixed";
            info->words[TableNotifyInfo::W20] = 0;
            return TRUE;
        }
        return CFrameWnd::OnNotify(wParam, lParam, pResult);
    }
};

} // namespace table_control_test

TEST_F(TableControlTest, ARefusedEditIsToldOnTheFramesMessageBar) {
    // A frame window deletes itself when its window is destroyed, so it is made with new and never
    // deleted here.
    auto* frame = new RefusingFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
    CStatic bar;
    ASSERT_TRUE(
        bar.Create("Ready", WS_CHILD | WS_VISIBLE, CRect(0, 250, 500, 270), frame, AFX_IDW_STATUS_BAR));
    // The frame finds its message bar by the child id AFX_IDW_STATUS_BAR, which is why a plain
    // static control can serve as one.
    EXPECT_EQ(frame->GetMessageBar(), &bar);
    TableControl table(0);
    ASSERT_TRUE(table.Create(CRect(0, 0, 400, 200), frame, kTableId, WS_CHILD | WS_VISIBLE));
    table.SetCols(&PeakFields());
    Peak peak(1, "Peak 1");
    CPtrArray rows;
    rows.Add(&peak);
    table.SetRows(&rows);
    // Both ways of showing an error are switched on, so the missing tip below shows that the bar
    // wins.
    table.SetStyles(table.GetStyles() | TS_ERRORMSGBAR | TS_ERRORTIP);
    table.SetAllowedStates(table.GetAllowedStates() | StateEditing);
    table.UpdateWindow();
    TableInteractor& it = *table.GetInteractor();
    ASSERT_TRUE(
        it.StartCellEdit(CellDef(it.Drawable().GetRows()[0], it.Drawable().GetCol(1), CellDef::Data, 0)));
    // The scripted keys go to the focus window, so the editor needs the focus before they are
    // played.
    it.Editor().SetFocus(TRUE);
    Script().Type("Water").Key(VK_RETURN);
    Pump();
    CString shown;
    bar.GetWindowText(shown);
    EXPECT_EQ(shown, "Names are fixed");
    EXPECT_EQ(it.FailureTip(), nullptr) << "the bar takes the place of the tip";
    EXPECT_EQ(peak.name, "Peak 1");
    // The table's window goes before `peak` leaves scope, and both children go before their parent
    // frame.
    table.DestroyWindow();
    bar.DestroyWindow();
    frame->DestroyWindow();
}
