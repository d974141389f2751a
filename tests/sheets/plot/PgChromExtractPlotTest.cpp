// The extract pages: rows appended, deleted and moved keep the definition's list in step (the extract
// table's too), a row the list does not hold is not deleted, the derivative-and-smoothing rule per row,
// the band check on leaving, and the columns the project's data brings.
#include "tests/sheets/plot/support/PageDriver.h"

#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/definitions/tables/DefExtractTable.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/pages/plot/PgChromExtractPlot.h"
#include "table/drawing/TableDrawable.h"
#include "table/drawing/TableNotifiable.h"

#include <gtest/gtest.h>

using zvr::test::PageDriver;

namespace {

constexpr int kSpectTable = 17077, kChromTable = 17078;
constexpr UINT kSmoothing = 29815, kDerivative = 29816, kMS = 29797;

TableInteractor& Table(PageDriver& page, int id) {
    auto* control = DYNAMIC_DOWNCAST(TableControl, CWnd::FromHandlePermanent(page.Item(id)));
    EXPECT_NE(control, nullptr);
    return *control->GetInteractor();
}

// A cell edit as the table asks its host about it; whether the host let it through.
bool ChangeCell(PageDriver& page, int id, int row, UINT field, const char* text) {
    TableInteractor& table = Table(page, id);
    CString newText = text;
    TableNotifyInfo info{};
    info.hdr.hwndFrom = page.Item(id);
    info.hdr.idFrom = (UINT_PTR)id;
    info.hdr.code = TN_OKTOCHANGECELL;
    info.words[TableNotifyInfo::W0C] = (LPARAM)table.Drawable().FindColDefFromFieldId(field);
    info.words[TableNotifyInfo::W10] = (LPARAM)table.Drawable().GetRows()[row];
    info.words[TableNotifyInfo::W14] = (LPARAM)&newText;
    info.words[TableNotifyInfo::W20] = 1;
    page.Page()->SendMessage(WM_NOTIFY, (WPARAM)id, (LPARAM)&info);
    return info.words[TableNotifyInfo::W20] != 0;
}

} // namespace

TEST(PgChromExtractPlotTest, AppendedDeletedAndMovedRowsKeepTheExtractTablesListInStep) {
    DefExtractTable def;
    PageDriver page(&def, RUNTIME_CLASS(PgExtractTable));
    TableInteractor& table = Table(page, kSpectTable);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(table.DoAppendRow(FALSE), nullptr);
    ASSERT_EQ(def.m_extracts.GetSize(), 3);
    CObject* first = def.m_extracts.GetAt(0);
    CObject* last = def.m_extracts.GetAt(2);

    ASSERT_TRUE(table.MoveRow(table.Drawable().GetRows()[0], table.Drawable().GetRows()[2]));
    EXPECT_EQ(def.m_extracts.GetAt(2), first) << "moved to the end";
    def.m_changed = 0;

    CClientDC dc(CWnd::FromHandle(page.Item(kSpectTable)));
    table.SelectRow(&dc, table.Drawable().GetRows()[1], TRUE, FALSE, RowSelClick);
    ASSERT_TRUE(table.DoDeleteRow());
    ASSERT_EQ(def.m_extracts.GetSize(), 2);
    EXPECT_EQ(def.m_extracts.GetAt(1), first);
    EXPECT_NE(def.m_extracts.GetAt(0), last) << "the deleted row's object went with it";
    EXPECT_EQ(def.m_changed, 1);

    // A row whose object the definition does not hold stays.
    SpectExtract foreign;
    RowDef* stranger = table.AppendRow(&foreign, 1, 0);
    table.SelectRow(&dc, stranger, TRUE, FALSE, RowSelClick);
    EXPECT_FALSE(table.DoDeleteRow());
    EXPECT_EQ(table.Drawable().GetRows().GetSize(), 3);
    EXPECT_EQ(def.m_extracts.GetSize(), 2);
    table.RemoveRow(&foreign, 1);
}

TEST(PgChromExtractPlotTest, ARowsDerivativeBringsItsSmoothingAndNoSmoothingUnderOneIsRefused) {
    DefExtractPlot def;
    def.m_spectExtracts.Add(new SpectExtract(2.5));
    PageDriver page(&def, RUNTIME_CLASS(PgSpectExtractPlot), 0, {1, 5});
    auto* row = def.m_spectExtracts.GetAt(0);
    EXPECT_TRUE(ChangeCell(page, kSpectTable, 0, kDerivative, "First"));
    EXPECT_EQ(row->m_smoothNum, 5);
    EXPECT_EQ(row->m_a, 1);
    row->m_derivLevel = 1; // the table stores the edit it let through
    EXPECT_FALSE(ChangeCell(page, kSpectTable, 0, kSmoothing, "None"));
    EXPECT_TRUE(ChangeCell(page, kSpectTable, 0, kDerivative, "None"));
    EXPECT_EQ(row->m_smoothNum, 0) << "the smoothing the page brought goes with the derivative";
    EXPECT_EQ(def.m_changed, 1);
}

TEST(PgChromExtractPlotTest, ABandWhoseStartLiesAboveItsEndKeepsThePage) {
    struct Case {
        int op;
        bool leaves;
    } cases[] = {{1, false}, {3, false}, {0, true}}; // an extract without an operator makes nothing
    for (const Case& c : cases) {
        DefExtractPlot def;
        def.m_chromExtracts.Add(new ChromExtract(c.op, 5.0, 4.0));
        PageDriver page(&def, RUNTIME_CLASS(PgChromExtractPlot));
        zvr::user::MessageBoxes().clear();
        EXPECT_EQ(page.Leave(), c.leaves) << c.op;
        EXPECT_EQ(zvr::user::MessageBoxes().size(), c.leaves ? 0u : 1u) << c.op;
    }
}

TEST(PgChromExtractPlotTest, TheMassColumnNeedsTheProjects3DData) {
    for (bool with3D : {false, true}) {
        DefExtractPlot def;
        PageDriver page(&def, RUNTIME_CLASS(PgChromExtractPlot), 0,
                        with3D ? std::initializer_list<int>{5} : std::initializer_list<int>{});
        EXPECT_EQ(Table(page, kChromTable).Drawable().FindColDefFromFieldId(kMS) != nullptr, with3D);
    }
}
