// Rows and columns changed by the host and by the user: deleting selected rows with the
// host's vetoes, removing and moving rows, replacing all rows, and the popup menu with the
// commands a table's styles offer.
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/UserHooks.h"
#include "tests/table/support/TestTableWindow.h"

#include <gtest/gtest.h>

using namespace zvr::test;
using zvr::user::Script;

namespace {

// Rows join the selection in the order listed, and Selected() reports them in that order. A failed
// ASSERT_TRUE leaves this helper only; the calling test runs on, marked as failed.
void SelectRows(TableFixture& f, std::initializer_list<int> rows) {
    CClientDC dc(&f.table);
    for (int i : rows) {
        ASSERT_TRUE(f.It().SelectRow(&dc, f.Row(i), FALSE, FALSE, RowSelClick));
    }
}

// Reads the numbers out of the host's own row objects in table order. They start at 1, so the row
// at index 1 carries number 2, and they still tell rows apart once a deletion or move has shifted
// the indexes.
std::vector<int> Numbers(TableFixture& f) {
    std::vector<int> out;
    for (int i = 0; i < f.table.drawable.NumRows(); ++i) {
        out.push_back(static_cast<SampleRow*>(f.Row(i)->m_data)->number);
    }
    return out;
}

// Deletion allowed, and agreed for every row but `kept`.
void AgreeToDeleteAllBut(TableFixture& f, int keptNumber) {
    f.It().SetStyles(f.It().GetStyles() | TS_DELETEROWS);
    // The number is captured by value because the rule runs after this helper has returned. A
    // nonzero W10 allows the deletion. Passing -1 keeps no row, as no sample row has that number.
    f.host.rules[TN_OKTODELETEROW] = [keptNumber](TableNotifyInfo& info) {
        const auto* row = reinterpret_cast<RowDef*>(info.words[TableNotifyInfo::W0C]);
        info.words[TableNotifyInfo::W10] = static_cast<SampleRow*>(row->m_data)->number != keptNumber;
    };
}

TEST(TableRows, DeleteKeyDeletesTheRowsTheHostAgreesTo) {
    TableFixture f(6);
    // Indexes 1, 2 and 3 are numbers 2, 3 and 4. Number 3 is refused, so 1, 3, 5 and 6 remain and
    // the refused row ends up at index 1.
    SelectRows(f, {1, 2, 3});
    AgreeToDeleteAllBut(f, 3);
    f.host.log.clear();
    f.table.SetFocus();
    Script().Key(VK_DELETE);
    f.Pump();
    EXPECT_EQ(Numbers(f), (std::vector<int>{1, 3, 5, 6}));
    EXPECT_EQ(f.Selected(), (std::vector<int>{1})) << "the refused row returns to the selection";
    EXPECT_EQ(f.host.Count(TN_ONMODIFIED), 1);
    std::vector<LPARAM> reasons;
    for (const Notice& n : f.host.Of(TN_ONROWSELECTCHANGE)) {
        reasons.push_back(n.w18);
    }
    // Four notices for three selected rows: each leaves the selection, and the refused one comes
    // back.
    EXPECT_EQ(reasons, (std::vector<LPARAM>{512, 512, 512, 512}));
}

// A refusal to let a row leave the selection ends the run, but the rows deleted before it
// are gone: the host is told the table changed, and the answer says rows were deleted.
TEST(TableRows, AStoppedDeletionStillReportsWhatItDeleted) {
    TableFixture f(5);
    SelectRows(f, {0, 2, 4});
    AgreeToDeleteAllBut(f, -1);
    // Taken before the deletion: once row 0 is gone this row stands at index 1, so the rule has to
    // know it by pointer.
    RowDef* stuck = f.Row(2);
    f.host.rules[TN_OKTOSELECTROW] = [stuck](TableNotifyInfo& info) {
        if (reinterpret_cast<RowDef*>(info.words[TableNotifyInfo::W0C]) == stuck) {
            info.words[TableNotifyInfo::W10] = 9;
        }
    };
    f.host.log.clear();
    EXPECT_TRUE(f.It().DeleteSelRows(TRUE));
    EXPECT_EQ(Numbers(f), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(f.host.Count(TN_ONMODIFIED), 1);
    // Number 5 was not reached and is now at index 3. Number 3 is put back at the end of the
    // selection, hence 3 before 1.
    EXPECT_EQ(f.Selected(), (std::vector<int>{3, 1}))
        << "the row not reached stays, the stuck one comes back";

    zvr::user::Beeps().clear();
    f.table.SetFocus();
    // Now each row refuses to leave the selection, so nothing is deleted and the key has only a
    // beep to answer with.
    f.host.rules[TN_OKTOSELECTROW] = [](TableNotifyInfo& info) { info.words[TableNotifyInfo::W10] = 9; };
    Script().Key(VK_DELETE);
    f.Pump();
    EXPECT_EQ(zvr::user::Beeps().size(), 1u) << "nothing deleted: the key beeps";
}

// Data the table does not hold names no rows: nothing is deselected or removed.
TEST(TableRows, RemovingDataTheTableDoesNotHoldChangesNothing) {
    TableFixture f(4);
    SelectRows(f, {0, 1});
    SampleRow stranger;
    f.host.log.clear();
    EXPECT_FALSE(f.It().RemoveRow(&stranger, 2));
    EXPECT_EQ(f.Selected(), (std::vector<int>{0, 1}));
    EXPECT_EQ(f.host.Count(TN_ONROWSELECTCHANGE), 0);
    // The count runs on from the row that holds the data: numbers 2 and 3 go, selected or not.
    // Only number 2 was selected, so a single notice follows.
    EXPECT_TRUE(f.It().RemoveRow(f.Row(1)->m_data, 2));
    EXPECT_EQ(Numbers(f), (std::vector<int>{1, 4}));
    const auto notices = f.host.Of(TN_ONROWSELECTCHANGE);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].w18, 768);
}

TEST(TableRows, MovingARowAsksTheHostAndRenumbers) {
    TableFixture f(5);
    f.host.rules[TN_OKTOMOVEROW] = [](TableNotifyInfo& info) { info.words[TableNotifyInfo::W10] = 1; };
    // A null second argument means the top; otherwise the row goes behind the one given. Moving
    // number 4 up gives 4, 1, 2, 3, 5.
    EXPECT_TRUE(f.It().MoveRow(f.Row(3), nullptr));
    EXPECT_EQ(Numbers(f), (std::vector<int>{4, 1, 2, 3, 5}));
    EXPECT_TRUE(f.It().MoveRow(f.Row(2), f.Row(1)));
    EXPECT_EQ(f.host.Count(TN_OKTOMOVEROW), 1) << "after its own predecessor a row is where it is";
    EXPECT_TRUE(f.It().MoveRow(f.Row(0), f.Row(4)));
    EXPECT_EQ(Numbers(f), (std::vector<int>{1, 2, 3, 5, 4}));
    EXPECT_EQ(f.Row(4)->m_index, 4);
    EXPECT_EQ(f.host.Count(TN_ONROWMOVED), 2);
    f.host.rules.clear();
    EXPECT_FALSE(f.It().MoveRow(f.Row(3), nullptr)) << "a host that does not answer keeps the order";
}

TEST(TableRows, NewRowsReplaceTheOldWithoutDeselectionNotices) {
    TableFixture f(4);
    SelectRows(f, {1, 2});
    auto fresh = MakeRows(2);
    CObArray none;
    f.host.log.clear();
    // An empty array first shows the state without rows: the selected rows vanish without a notice
    // and there is no auto row. The new rows set below then make their first one the auto row.
    f.It().SetRows(&none);
    EXPECT_EQ(f.host.Count(TN_ONROWSELECTCHANGE), 0);
    EXPECT_EQ(f.It().GetState(), StateNone);
    EXPECT_EQ(f.It().GetAutoRow(), nullptr);
    CPtrArray objects;
    for (SampleRow& r : fresh) {
        objects.Add(&r);
    }
    f.It().SetRows(&objects);
    EXPECT_EQ(f.It().GetAutoRow(), f.Row(0));
}

TEST(TableRows, AnAutoRowTheHostRefusesStaysWhereItWas) {
    TableFixture f(4);
    RowDef* first = f.It().GetAutoRow();
    f.host.rules[TN_ONAUTOROWCHANGED] = [](TableNotifyInfo& info) { info.words[TableNotifyInfo::W10] = 0; };
    f.It().SetAutoRow(f.Row(2));
    EXPECT_EQ(f.It().GetAutoRow(), first);
}

// ---- The popup menu

class TablePopup : public ::testing::Test {
protected:
    TablePopup() : f(5) {
        module = ResourceCreateModule("table-popup");
        ResMenu menu;
        menu.id = 4117;
        // The commands sit in a popup one level down, and it is that inner popup the host is
        // offered: Offered reads the ids straight from it. The tests compare the ids in the order
        // added here.
        ResMenuItem popup;
        popup.flags = MF_POPUP;
        for (UINT id : {4706u, 4710u, 4711u, 4700u, 4701u, 4702u, 4804u, 5114u, 0xE122u, 0xE123u, 0xE125u}) {
            ResMenuItem item;
            item.id = id;
            item.text = "item";
            popup.popup.push_back(item);
        }
        menu.items.push_back(popup);
        ResourceGetModule(module)->AddMenu(menu);
        ResourceAddToChain(module);
    }
    ~TablePopup() override { ResourceFreeModule(module); }

    // The ids of the menu the host is offered, and their greyed flags.
    std::vector<std::pair<UINT, bool>> Offered() {
        std::vector<std::pair<UINT, bool>> items;
        f.host.rules[TN_EXECUTEPOPUPMENU] = [&items](TableNotifyInfo& info) {
            auto* menu = reinterpret_cast<CMenu*>(info.words[TableNotifyInfo::W0C]);
            for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
                const UINT id = menu->GetMenuItemID(i);
                items.emplace_back(id, (menu->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0);
            }
            info.words[TableNotifyInfo::W10] = 0;
        };
        CPoint at(10, 10);
        f.It().ShowMenu(at);
        return items;
    }

    HINSTANCE module;
    TableFixture f;
};

TEST_F(TablePopup, WithoutRowStylesTheRowCommandsAndTheFirstItemGo) {
    f.It().SetStyles(f.It().GetStyles() & ~(TS_APPENDROWS | TS_INSERTROWS | TS_DELETEROWS));
    const auto items = Offered();
    std::vector<UINT> ids;
    for (const auto& item : items) {
        ids.push_back(item.first);
    }
    // Of the eleven commands the first four go, 4706, 4710, 4711 and 4700, and the rest keep their
    // order.
    EXPECT_EQ(ids, (std::vector<UINT>{4701, 4702, 4804, 5114, 0xE122, 0xE123, 0xE125}));
}

TEST_F(TablePopup, ColumnPropertiesNeedExactlyOneSelectedColumn) {
    CClientDC dc(&f.table);
    f.It().SelectColumn(&dc, f.Col(0), TRUE);
    for (const auto& [id, greyed] : Offered()) {
        if (id == 5114) {
            EXPECT_FALSE(greyed);
        }
        if (id == 4700) {
            EXPECT_FALSE(greyed) << "hide the selected columns";
        }
    }
    f.It().SelectColumn(&dc, f.Col(1), TRUE);
    for (const auto& [id, greyed] : Offered()) {
        if (id == 5114) {
            EXPECT_TRUE(greyed) << "greyed with two columns selected";
        }
    }
}

TEST_F(TablePopup, TheChosenCommandDeletesTheRowsUnderARightClick) {
    f.SupplyRows(0);
    AgreeToDeleteAllBut(f, -1);
    HWND t = f.table.GetSafeHwnd();
    Script().Click(t, f.CellPoint(1, 0)).KeyDown(VK_CONTROL).Click(t, f.CellPoint(3, 0)).KeyUp(VK_CONTROL);
    f.Pump();
    // The command has to be queued before the right click, since the menu takes its answer while
    // it is being shown. The click falls on row 3, inside the selection, so numbers 2 and 4 both
    // go.
    zvr::user::ScriptMenuCommand(4711);
    Script().RightClick(t, f.CellPoint(3, 1));
    f.Pump();
    EXPECT_EQ(Numbers(f), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(zvr::user::MenusShown().size(), 1u);
}

} // namespace
