// The column properties dialog: opened for the one selected column, its number-format controls only
// for floating-point fields, an alignment outside the three choices reset by the field's type, summary
// rows added and removed, shown and chosen in place by their functions' texts, functions renamed in the
// tree for every column, and the settings written only on OK.
#include "tests/sheets/list/support/ListPageFixture.h"

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/fields/EnumDefs.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/SumDef.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/pages/list/PgColumn.h"
#include "sheets/pages/list/PgTable.h"
#include "sheets/pages/list/common/PgTreePick.h"
#include "table/drawing/TableDrawable.h"

#include <functional>
#include <vector>

using namespace zvr::test;
using namespace zvr::user;

namespace {

enum : int { kSumTree = 16722, kSumTable = 16917, kAdd = 16918, kRemove = 16919, kDecimals = 16726 };

class PgColumnTest : public ListPageFixture {
protected:
    // Opens the dialog on the table's only column and runs `inside` while it is up; the dialog's result.
    int WithDialog(DefTable& def, std::function<void(PgColumn&)> inside) {
        Open(def, RUNTIME_CLASS(PgTable));
        auto& page = Page<PgTable>();
        ClickHeading(page.Control(), 0);
        int result = -1;
        SetModalHook([&](HWND hwnd) {
            auto* dialog = dynamic_cast<PgColumn*>(CWnd::FromHandlePermanent(hwnd));
            ASSERT_NE(dialog, nullptr);
            m_dialog = hwnd;
            inside(*dialog);
        });
        SetMessageBoxHook([&](const MessageBoxRecord&) { return IDOK; });
        m_sheet->GetActivePage()->SendMessage(WM_COMMAND, MAKEWPARAM(16946, BN_CLICKED), (LPARAM)Item(16946));
        Pump();
        result = def.m_changed;
        return result;
    }
    void ClickIn(int id) {
        Script().Click(::GetDlgItem(m_dialog, id));
        Pump();
    }
    static std::vector<int> Functions(const FieldCol& column) {
        std::vector<int> types;
        for (int i = 0; i < column.m_sums.GetSize(); ++i)
            types.push_back(column.m_sums.GetAt(i)->GetType());
        return types;
    }
    // The functions the summary rows show, by their texts.
    static std::vector<std::string> Shown(PgColumn& dialog) {
        const TableDrawable& drawable = dialog.Sums().Table().Drawable();
        const ColDef* function = drawable.GetDefTable()->GetColDefs().Find(SumDef::FunctionField);
        std::vector<std::string> texts;
        for (int i = 0; i < drawable.GetRows().GetSize(); ++i) {
            CString text;
            function->Get(drawable.GetRows()[i]->m_data, text);
            texts.push_back(static_cast<LPCTSTR>(text));
        }
        return texts;
    }
    static const FieldCol& Only(DefTable& def) {
        return static_cast<const FieldCol&>(*def.GetColDefs()[0]->GetFieldDef());
    }

    HWND m_dialog = nullptr;
};

TEST_F(PgColumnTest, NumberFormatIsForFloatingFieldsAndAStrayAlignmentFollowsTheType) {
    struct Case {
        UINT field;
        int storedAlignment;
        int shownAlignment;
        bool numberFormat;
    } cases[] = {
        {kArea, 5, 2, true},   // a number: right
        {kLabel, 5, 0, false}, // text: left
        {kArea, 1, 1, true},   // a valid choice stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        DefTable def;
        FieldCol column = Column(c.field);
        column.m_alignment = c.storedAlignment;
        def.GetColDefs().Add(new ColDef(&column, 1, 0, 0, -1));
        bool enabled = false;
        WithDialog(def, [&](PgColumn& dialog) {
            AdvanceClock(400);
            Pump();
            enabled = ::IsWindowEnabled(::GetDlgItem(m_dialog, kDecimals));
            ClickIn(IDOK);
        });
        EXPECT_EQ(enabled, c.numberFormat);
        EXPECT_EQ(Only(def).m_alignment, c.shownAlignment);
        EXPECT_EQ(def.GetColDefs()[0]->m_alignment, c.shownAlignment) << "OK gives the column its alignment";
        m_sheet.reset();
    }
}

TEST_F(PgColumnTest, SummaryRowsAreAddedRemovedAndRenamedForTheWholeTable) {
    DefTable def;
    FieldCol column = Column(kArea);
    column.m_sums.Add(new SumDef(5));
    def.GetColDefs().Add(new ColDef(&column, 1, 0, 0, -1));
    WithDialog(def, [&](PgColumn& dialog) {
        CTreeCtrl& tree = dialog.Tree();
        HTREEITEM sum =
            tree.GetNextSiblingItem(tree.GetNextSiblingItem(tree.GetNextSiblingItem(tree.GetRootItem())));
        tree.SelectItem(sum); // the fourth function: Sum (3)
        ClickIn(kAdd);
        EXPECT_EQ(Functions(Only(def)), (std::vector<int>{5, 3}));

        // Renamed in the tree: the definition's texts change, for every column.
        TVITEM item{};
        item.hItem = sum;
        item.lParam = (LPARAM)tree.GetItemData(sum);
        NMTVDISPINFO edit{{tree.m_hWnd, (UINT_PTR)kSumTree, TVN_ENDLABELEDIT}, item};
        char text[] = "Total";
        edit.item.pszText = text;
        EXPECT_EQ(dialog.SendMessage(WM_NOTIFY, kSumTree, (LPARAM)&edit), -1);
        EXPECT_EQ(Shown(dialog), (std::vector<std::string>{"Mean", "Total"})) << "the rows read the new text";
        edit.item.pszText = nullptr; // cancelled: a beep, nothing changes
        Beeps().clear();
        EXPECT_EQ(dialog.SendMessage(WM_NOTIFY, kSumTree, (LPARAM)&edit), 0);
        EXPECT_EQ(Beeps().size(), 1u);

        // The first row removed: rows go first, then what they held.
        TableControl& table = dialog.Sums().Control();
        CClientDC dc(&table);
        table.SelectRow(&dc, table.GetDrawable()->GetRows()[0], TRUE, FALSE);
        ClickIn(kRemove);
        EXPECT_EQ(Functions(Only(def)), (std::vector<int>{3}));
        EXPECT_EQ(dialog.Sums().Table().NumRows(), 1);
        ClickIn(IDCANCEL);
    });
    EXPECT_EQ(PgTreePick::SumFunctions().GetText(3), "Total");
    EXPECT_EQ(Functions(Only(def)), (std::vector<int>{3})) << "the summary list changes at once";
}

TEST_F(PgColumnTest, SummaryRowsShowTheirFunctionsByNameAndAreChosenInPlaceByName) {
    DefTable def;
    FieldCol column = Column(kArea);
    column.m_sums.Add(new SumDef(5));
    column.m_sums.Add(new SumDef(7));
    def.GetColDefs().Add(new ColDef(&column, 1, 0, 0, -1));
    WithDialog(def, [&](PgColumn& dialog) {
        EXPECT_EQ(Shown(dialog), (std::vector<std::string>{"Mean", "Std. deviation"}));

        // A click on the second row's function drops the functions' texts, as the tree shows them; the
        // fourth (Sum) is taken.
        TableControl& table = dialog.Sums().Control();
        Script().Click(table.m_hWnd, RowCell(table, 1));
        Pump();
        EXPECT_EQ(DroppedChoices(), Texts(PgTreePick::SumFunctions()));
        ClickDroppedChoice(3);
        Script().Click(table.m_hWnd, {2, RowCell(table, 0).y}); // leaving the cell stores the choice
        Pump();
        EXPECT_EQ(Functions(Only(def)), (std::vector<int>{5, 3}));
        ClickIn(IDCANCEL);
    });
}

TEST_F(PgColumnTest, OnlyOKWritesTheColumnsSettings) {
    DefTable def;
    FieldCol column = Column(kArea);
    column.SetFormat(10, 2);
    def.GetColDefs().Add(new ColDef(&column, 1, 0, 0, -1));
    for (int closing : {IDCANCEL, IDOK}) {
        WithDialog(def, [&](PgColumn&) {
            ::SetWindowText(::GetDlgItem(m_dialog, kDecimals), "4");
            ClickIn(closing);
        });
        EXPECT_EQ(Only(def).GetPrecision(), closing == IDOK ? 4 : 2);
        m_sheet.reset();
    }
}

} // namespace
