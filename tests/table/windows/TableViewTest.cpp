// The table view: a view that overrides nothing edits its table but refuses to delete or move rows;
// a view on a tab window keeps its scroll position while its tab is hidden, stores an open edit when its tab
// is left, and answers the rows it shows; rows copied to the view's archive paste back only into rows of
// their own class; the wheel.
#include "table/windows/TableView.h"
#include "foundation/MTabWnd.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CFile.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/win32/user/UserHooks.h"
#include "table/drawing/TableDrawable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using zvr::user::Script;

namespace table_view_test {

class Peak : public CObject {
    DECLARE_SERIAL(Peak)
public:
    // The serialization macros need it: they create an empty object first and then load into it.
    Peak() = default;
    Peak(int n, const char* text) : number(n), name(text) {}
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            // The number is stored before the name, and loading must read them in the same order.
            // It travels as a LONG, hence the local variable on the way back to the int.
            ar << static_cast<LONG>(number) << name;
        } else {
            LONG n = 0;
            ar >> n >> name;
            number = n;
        }
    }
    int number = 0;
    CString name;
};
IMPLEMENT_SERIAL(Peak, CObject, 1)

class Other : public CObject {
    DECLARE_SERIAL(Other)
};
IMPLEMENT_SERIAL(Other, CObject, 1)

const FieldDefs& PeakFields() {
    // Made once from a short-lived peak; the address of each member is passed with that of the
    // object it lies in.
    static FieldDefs fields = [] {
        FieldDefs f;
        Peak p;
        f.AppendMember(1, FieldDef::Long, "Peak", "number", "Number", &p, &p.number);
        f.AppendMember(2, FieldDef::String, "Peak", "name", "Name", &p, &p.name);
        return f;
    }();
    return fields;
}

void Pump() {
    while (AfxPumpMessage()) {
    }
}

class TableViewTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The tab window is a child of the frame and must go before it. The frame needs no delete,
        // and the peaks are freed only with the fixture, after the windows that show them.
        if (tabs) {
            tabs->DestroyWindow();
            tabs.reset();
        }
        if (frame) {
            frame->DestroyWindow();
        }
        zvr::user::ResetForTest();
    }
    // A frame around one table view.
    TableView* MakeFramedView() {
        CCreateContext context;
        // The frame creates the view itself from this class, so the test has to look it up by its
        // pane id afterwards.
        context.m_pNewViewClass = RUNTIME_CLASS(TableView);
        frame = new CFrameWnd;
        EXPECT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300),
                                  nullptr, nullptr, 0, &context));
        // Sends the view its initial update, which creating the window alone does not do.
        frame->InitialUpdateFrame(nullptr, TRUE);
        return DYNAMIC_DOWNCAST(TableView, frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    }
    // The first of two table views on the tabs of a frame, shown.
    TableView* TabbedView() {
        frame = new CFrameWnd;
        EXPECT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 480, 320)));
        tabs = std::make_unique<MTabWnd>();
        EXPECT_TRUE(tabs->CreateWnd(frame, nullptr, nullptr));
        frame->RecalcLayout();
        EXPECT_TRUE(tabs->AddView("Peaks", RUNTIME_CLASS(TableView), nullptr));
        EXPECT_TRUE(tabs->AddView("Other", RUNTIME_CLASS(TableView), nullptr));
        // Chosen explicitly, so that the view returned does not depend on which page is shown
        // after the adding.
        tabs->SwitchToTab(0);
        return static_cast<TableView*>(tabs->GetCurrentView());
    }
    void Fill(TableView* view, int count) {
        view->SetCols(&PeakFields());
        CPtrArray rows;
        for (int i = 0; i < count; ++i) {
            // Numbers run upwards from 0, so row i shows peaks[i] as long as a test fills only one
            // view, once.
            peaks.emplace_back(std::make_unique<Peak>(i, ("Peak " + std::to_string(i)).c_str()));
            rows.Add(peaks.back().get());
        }
        view->SetRows(&rows);
        view->UpdateWindow();
    }
    static RowDef* Row(TableView* view, int i) { return view->GetDrawable()->GetRows()[i]; }
    // Gives the middle of a data cell in client coordinates; the view must have been filled
    // before, as the row and column are looked up.
    static CPoint CellPoint(TableView* view, int row, int column) {
        CClientDC dc(view);
        CRect rect;
        const CellDef cell(Row(view, row), view->GetDrawable()->GetCol(column), CellDef::Data, 0);
        view->GetInteractor()->CalcCellRect(&dc, cell, rect, nullptr, TRUE);
        return rect.CenterPoint();
    }

    CFrameWnd* frame = nullptr; // deletes itself
    std::unique_ptr<MTabWnd> tabs;
    std::vector<std::unique_ptr<Peak>> peaks;
};

} // namespace table_view_test

using namespace table_view_test;

TEST_F(TableViewTest, AViewThatOverridesNothingEditsButDeletesAndMovesNoRows) {
    TableView* view = MakeFramedView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(view->GetRuntimeClass()->m_lpszClassName), "TableView");
    EXPECT_TRUE(view->GetStyle() & WS_CLIPCHILDREN);
    Fill(view, 5);
    TableInteractor& it = *view->GetInteractor();
    // Deleting is switched on in the table, so that a refusal comes from the view's own answer and
    // not from a missing style.
    it.SetStyles(it.GetStyles() | TS_DELETEROWS);
    it.SetAllowedStates(it.GetAllowedStates() | StateEditing);

    // The click puts the caret where it was; Ctrl+A selects the name for typing over it.
    Script()
        .Click(view->m_hWnd, CellPoint(view, 2, 1))
        .KeyDown(VK_CONTROL)
        .Key('A')
        .KeyUp(VK_CONTROL)
        .Type("Solvent")
        .Key(VK_RETURN);
    Pump();
    EXPECT_EQ(peaks[2]->name, "Solvent") << "every change is accepted";

    CClientDC dc(view);
    // Selected by code because a click would open the cell's editor, which would then take the
    // Delete key.
    ASSERT_TRUE(it.SelectRow(&dc, Row(view, 1), TRUE, FALSE, RowSelClick));
    view->SetFocus();
    // Forgets earlier beeps, so that the one counted below belongs to the refused Delete.
    zvr::user::Beeps().clear();
    Script().Key(VK_DELETE);
    Pump();
    EXPECT_EQ(it.NumRows(), 5) << "no row is deleted";
    EXPECT_EQ(zvr::user::Beeps().size(), 1u);
    EXPECT_FALSE(it.MoveRow(Row(view, 4), nullptr));
    // The refused move leaves the last row with the peak it had.
    EXPECT_EQ(Row(view, 4)->m_data, peaks[4].get());
}

TEST_F(TableViewTest, CopiedRowsPasteOnlyIntoRowsOfTheirOwnClass) {
    TableView* view = MakeFramedView();
    Fill(view, 2);
    CMemFile file;
    {
        // The archive writes through a buffer and flushes it when it is destroyed. Without this
        // inner scope the file could still be empty when it is read back.
        CArchive out(&file, CArchive::store);
        EXPECT_TRUE(view->CanCopyRow(Row(view, 0), &out));
    }
    file.SeekToBegin();
    CArchive in(&file, CArchive::load);
    // The refusal must come before anything is read: the next call loads the peak from the same
    // archive and needs it at its start.
    EXPECT_FALSE(view->CanPasteRow(Row(view, 1), &in, "Other", 1));
    EXPECT_TRUE(view->CanPasteRow(Row(view, 1), &in, "Peak", 1));
    // Row 1 held "Peak 1" and has taken over the contents of row 0.
    EXPECT_EQ(peaks[1]->name, "Peak 0");
    EXPECT_FALSE(view->CanPasteRow(nullptr, &in, "Peak", 2)) << "the view makes no new rows by itself";
}

TEST_F(TableViewTest, AWheelTurnScrollsOneLine) {
    TableView* view = MakeFramedView();
    Fill(view, 60);
    view->SetFocus();
    // A turn of five notches and one of a single notch move one row each, which makes row 2.
    Script().Wheel(view->m_hWnd, -600).Wheel(view->m_hWnd, -120);
    Pump();
    EXPECT_EQ(view->GetInteractor()->FirstVisibleRow(), 2);
    Script().Wheel(view->m_hWnd, 0);
    Pump();
    EXPECT_EQ(view->GetInteractor()->FirstVisibleRow(), 3) << "a turn of 0 goes down";
}

TEST_F(TableViewTest, ATabKeepsItsScrollPositionWhileHidden) {
    TableView* view = TabbedView();
    ASSERT_NE(view, nullptr);
    // Gives the view a vertical bar of its own, whose position and page the test reads and sets.
    view->ModifyStyle(0, WS_VSCROLL);
    Fill(view, 80);
    // The high word of the parameter is the thumb's position, so row 12 becomes the first one
    // shown.
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 12));
    ASSERT_EQ(view->GetScrollPos(SB_VERT), 12);
    Range rows, pixels;
    EXPECT_FALSE(view->GetScrollRanges(rows, pixels)) << "the page shown answers nothing";

    tabs->SwitchToTab(1);
    ASSERT_TRUE(view->GetScrollRanges(rows, pixels));
    EXPECT_EQ(rows.first, 12);
    SCROLLINFO si{sizeof si, SIF_PAGE, 0, 0, 0, 0, 0};
    view->GetScrollInfo(SB_VERT, &si, SIF_PAGE);
    // The range includes its last row: a page of 10 that starts at row 12 ends at 21.
    EXPECT_EQ(rows.last, 12 + static_cast<int>(si.nPage) - 1);
    view->SetScrollPos(SB_VERT, 0); // as a shared bar would be moved by the other tab
    tabs->SwitchToTab(0);
    EXPECT_EQ(view->GetScrollPos(SB_VERT), 12) << "the stored position comes back with the tab";

    tabs->SwitchToTab(1);
    // Makes the view drop the position it stored on leaving; without this call the range would
    // start at 12 again.
    view->OnTableSized();
    ASSERT_TRUE(view->GetScrollRanges(rows, pixels));
    EXPECT_EQ(rows.first, 0) << "a table sized meanwhile is measured afresh";
}

TEST_F(TableViewTest, WhatWasTypedIntoACellIsStoredWhenItsTabIsLeft) {
    TableView* view = TabbedView();
    ASSERT_NE(view, nullptr);
    Fill(view, 3);
    view->GetInteractor()->SetAllowedStates(view->GetInteractor()->GetAllowedStates() | StateEditing);
    // Nothing is selected first, so the X lands wherever the click put the caret in "Peak 1". The
    // check therefore looks for the letter and not for a whole name.
    Script().Click(view->m_hWnd, CellPoint(view, 1, 1)).Type("X");
    Pump();
    ASSERT_EQ(view->GetInteractor()->EditorMode(), 1);
    // The open edit must be stored without holding up the switch, which the last check confirms.
    tabs->SwitchToTab(1);
    EXPECT_NE(peaks[1]->name.Find('X'), -1) << (LPCTSTR)peaks[1]->name;
    EXPECT_EQ(view->GetInteractor()->EditorMode(), 0);
    EXPECT_NE(tabs->GetCurrentView(), view) << "one switch shows the other page";
}
