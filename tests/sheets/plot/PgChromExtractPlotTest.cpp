// The extract pages: rows appended, deleted and moved keep the definition's list in step (the extract
// table's too), a row the list does not hold is not deleted, every column of a spectrum extract edited and
// stored, the derivative-and-smoothing rule per row, the band check on leaving, and the columns the
// project's data brings and a row's switches empty.
#include "tests/sheets/plot/support/PageDriver.h"

#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/definitions/tables/DefExtractTable.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/pages/plot/PgChromExtractPlot.h"
#include "table/drawing/TableDrawable.h"
#include "table/drawing/TableNotifiable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using zvr::test::PageDriver;

namespace {

constexpr int kSpectTable = 17077, kChromTable = 17078;
constexpr UINT kSmoothing = 29815, kDerivative = 29816, kMS = 29797;
// The other columns of a spectrum extract.
constexpr UINT kOffset = 29808, kSpectPDA = 29809, kSpectMS = 29810, kParamA = 29811, kTime = 29812,
               kParam = 29813, kParamB = 29814, kParamC = 29817;

TableInteractor& Table(PageDriver& page, int id) {
    auto* control = DYNAMIC_DOWNCAST(TableControl, CWnd::FromHandlePermanent(page.Item(id)));
    EXPECT_NE(control, nullptr);
    return *control->GetInteractor();
}

// A cell edit as the table asks its host about it; whether the host let it through.
bool ChangeCell(PageDriver& page, int id, int row, UINT field, const char* text) {
    // The notification is built by hand and sent to the page, so the table itself stores nothing:
    // a caller that needs the new value in the row has to set it there.
    TableInteractor& table = Table(page, id);
    CString newText = text;
    TableNotifyInfo info{};
    info.hdr.hwndFrom = page.Item(id);
    info.hdr.idFrom = (UINT_PTR)id;
    info.hdr.code = TN_OKTOCHANGECELL;
    info.words[TableNotifyInfo::W0C] = (LPARAM)table.Drawable().FindColDefFromFieldId(field);
    info.words[TableNotifyInfo::W10] = (LPARAM)table.Drawable().GetRows()[row];
    info.words[TableNotifyInfo::W14] = (LPARAM)&newText;
    // The answer starts as allowed; a page that refuses the edit sets it to 0, and one that does
    // not react lets it through.
    info.words[TableNotifyInfo::W20] = 1;
    page.Page()->SendMessage(WM_NOTIFY, (WPARAM)id, (LPARAM)&info);
    return info.words[TableNotifyInfo::W20] != 0;
}

// The columns the page's table shows, by field.
std::vector<UINT> Columns(PageDriver& page, int id) {
    std::vector<UINT> fields;
    // The ten ids run without a gap from 29808 to 29817, smoothing and derivative included, so the
    // result comes in id order whatever order the table shows. kMS, 29797, lies outside the range.
    for (UINT field = kOffset; field <= kParamC; ++field)
        if (Table(page, id).Drawable().FindColDefFromFieldId(field))
            fields.push_back(field);
    return fields;
}

// Whether the table draws the cell of `field` in `row` with data, as the page answers it.
bool CellHasData(PageDriver& page, int id, int row, UINT field) {
    TableInteractor& table = Table(page, id);
    const CellDef cell(table.Drawable().GetRows()[row], table.Drawable().FindColDefFromFieldId(field),
                       CellDef::Data, 0);
    return table.Notify().CellHasData(cell) != FALSE;
}

} // namespace

TEST(PgChromExtractPlotTest, EveryColumnOfARowEditedInTheTableIsStoredAndComesBack) {
    DefExtractTable def;
    PageDriver page(&def, RUNTIME_CLASS(PgExtractTable), 0, {1, 5});
    TableInteractor& table = Table(page, kSpectTable);
    ASSERT_NE(table.DoAppendRow(FALSE), nullptr);
    ASSERT_EQ(def.m_extracts.GetSize(), 1);
    const SpectExtract* fresh = def.m_extracts.GetAt(0);
    EXPECT_EQ(fresh->m_param, 0.1) << "a new row's values";
    EXPECT_EQ(std::vector<int>({fresh->m_usePDA, fresh->m_useMS, fresh->m_a, fresh->m_b, fresh->m_c}),
              std::vector<int>({1, 1, 0, 0, 1}));

    // The order matters: the diode array switch goes off and on again before the derivative is
    // set, because the derivative cell is empty while that switch is 0.
    struct Edit {
        UINT field;
        const char* text;
    } edits[] = {{kTime, "3.5"},   {kOffset, "0.25"},      {kParam, "2"},   {kParamA, "4"},
                 {kParamB, "-3"},  {kParamC, "6"},         {kSpectMS, "0"}, {kSpectPDA, "0"},
                 {kSpectPDA, "1"}, {kDerivative, "Second"}};
    RowDef* row = table.Drawable().GetRows()[0];
    for (const Edit& e : edits) {
        CString error;
        EXPECT_TRUE(
            table.SetValue(CellDef(row, table.Drawable().FindColDefFromFieldId(e.field), CellDef::Data, 0),
                           e.text, &error, FALSE, FALSE))
            << e.field << ": " << (const char*)error;
    }
    ASSERT_TRUE(page.Apply());

    CString error;
    // A round trip through the archive shows that the edits are stored with the definition and not
    // just held by the open page. The unique_ptr owns the loaded object; back only points to it.
    std::unique_ptr<CObject> loaded(
        MethodStore::FromArchive(MethodStore::ToArchive(def), RUNTIME_CLASS(DefExtractTable), error));
    auto* back = dynamic_cast<DefExtractTable*>(loaded.get());
    ASSERT_NE(back, nullptr) << (const char*)error;
    ASSERT_EQ(back->m_extracts.GetSize(), 1);
    const SpectExtract* e = back->m_extracts.GetAt(0);
    EXPECT_EQ(std::vector<double>({e->m_time, e->m_offset, e->m_param}),
              std::vector<double>({3.5, 0.25, 2.0}));
    EXPECT_EQ(std::vector<int>({e->m_a, e->m_b, e->m_c, e->m_usePDA, e->m_useMS}),
              std::vector<int>({4, -3, 6, 1, 0}));
    // Only the derivative was edited: Second stored level 2, and the page added smoothing 5 with
    // the automatic flag.
    EXPECT_EQ(std::vector<int>({e->m_derivLevel, e->m_smoothNum, e->m_autoSmoothing}),
              std::vector<int>({2, 5, 1}))
        << "the smoothing the derivative brought, and that it brought it";
}

TEST(PgChromExtractPlotTest, ASpectrumExtractsColumnsComeWithTheProjectsDataAndItsSwitchesEmptyThem) {
    // Listed by rising field id, the order in which Columns collects them, since the vectors are
    // compared element by element.
    const std::vector<UINT> all = {kOffset, kSpectPDA, kSpectMS,   kParamA,     kTime,
                                   kParam,  kParamB,   kSmoothing, kDerivative, kParamC};
    // Option 1 brings the diode array columns and option 5 the mass columns; kTime and kParamB
    // appear with either, so the two short lists overlap in those two.
    struct Case {
        CRuntimeClass* page;
        std::initializer_list<int> options;
        std::vector<UINT> columns;
    } cases[] = {
        {RUNTIME_CLASS(PgExtractTable), {1, 5}, all},
        {RUNTIME_CLASS(PgExtractTable), {1}, {kSpectPDA, kTime, kParam, kParamB, kSmoothing, kDerivative}},
        {RUNTIME_CLASS(PgSpectExtractPlot), {1, 5}, all},
        {RUNTIME_CLASS(PgSpectExtractPlot), {5}, {kOffset, kSpectMS, kParamA, kTime, kParamB, kParamC}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page->m_lpszClassName);
        DefExtractTable table;
        DefExtractPlot plot;
        const bool isTable = c.page == RUNTIME_CLASS(PgExtractTable);
        PageDriver page(isTable ? static_cast<DrawDef*>(&table) : &plot, c.page, 0, c.options);
        EXPECT_EQ(Columns(page, kSpectTable), c.columns);
    }

    // A row's switches empty the cells of the data it skips.
    struct Row {
        // Switching the mass data off empties kOffset and kParamA but not kParamC; switching the
        // diode array off empties kParam, kSmoothing and kDerivative.
        int pda, ms;
        std::vector<UINT> empty;
    } rows[] = {{1, 1, {}}, {1, 0, {kOffset, kParamA}}, {0, 1, {kParam, kSmoothing, kDerivative}}};
    for (const Row& r : rows) {
        DefExtractTable def;
        auto* extract = new SpectExtract(2.0);
        extract->m_usePDA = r.pda;
        extract->m_useMS = r.ms;
        def.m_extracts.Add(extract);
        PageDriver page(&def, RUNTIME_CLASS(PgExtractTable), 0, {1, 5});
        std::vector<UINT> empty;
        for (UINT field : all)
            if (!CellHasData(page, kSpectTable, 0, field))
                empty.push_back(field);
        EXPECT_EQ(empty, r.empty) << "diode array " << r.pda << ", mass " << r.ms;
    }
}

TEST(PgChromExtractPlotTest, AppendedDeletedAndMovedRowsKeepTheExtractTablesListInStep) {
    DefExtractTable def;
    PageDriver page(&def, RUNTIME_CLASS(PgExtractTable));
    TableInteractor& table = Table(page, kSpectTable);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(table.DoAppendRow(FALSE), nullptr);
    ASSERT_EQ(def.m_extracts.GetSize(), 3);
    // Kept to compare identity only: last points to an object that is gone after the deletion and
    // must not be dereferenced.
    CObject* first = def.m_extracts.GetAt(0);
    CObject* last = def.m_extracts.GetAt(2);

    // With rows A, B, C the move gives B, C, A, so row 1 is now C, the object held in last.
    // Deleting it leaves B, A, which puts first at index 1.
    ASSERT_TRUE(table.MoveRow(table.Drawable().GetRows()[0], table.Drawable().GetRows()[2]));
    EXPECT_EQ(def.m_extracts.GetAt(2), first) << "moved to the end";
    // Cleared so that the 1 checked below can come only from the deletion, not from the rows
    // appended or moved before.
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
    // Appended to the table alone, so the table has three rows and the definition two; the refused
    // deletion must leave both counts as they are.
    RowDef* stranger = table.AppendRow(&foreign, 1, 0);
    table.SelectRow(&dc, stranger, TRUE, FALSE, RowSelClick);
    EXPECT_FALSE(table.DoDeleteRow());
    EXPECT_EQ(table.Drawable().GetRows().GetSize(), 3);
    EXPECT_EQ(def.m_extracts.GetSize(), 2);
    // foreign is a local and goes before the page does, so its row has to be taken out while the
    // object still exists.
    table.RemoveRow(&foreign, 1);
}

TEST(PgChromExtractPlotTest, ARowsDerivativeBringsItsSmoothingAndNoSmoothingUnderOneIsRefused) {
    DefExtractPlot def;
    def.m_spectExtracts.Add(new SpectExtract(2.5));
    PageDriver page(&def, RUNTIME_CLASS(PgSpectExtractPlot), 0, {1, 5});
    auto* row = def.m_spectExtracts.GetAt(0);
    // ChangeCell only asks, yet the page already writes smoothing 5 and the automatic flag into
    // the extract while it answers.
    EXPECT_TRUE(ChangeCell(page, kSpectTable, 0, kDerivative, "First"));
    EXPECT_EQ(row->m_smoothNum, 5);
    EXPECT_EQ(row->m_autoSmoothing, 1);
    row->m_derivLevel = 1; // the table stores the edit it let through
    // With a derivative in force, None as smoothing is refused; the derivative has to go first,
    // and since the flag says the page brought the smoothing, it falls back from 5 to 0.
    EXPECT_FALSE(ChangeCell(page, kSpectTable, 0, kSmoothing, "None"));
    EXPECT_TRUE(ChangeCell(page, kSpectTable, 0, kDerivative, "None"));
    EXPECT_EQ(row->m_smoothNum, 0) << "the smoothing the page brought goes with the derivative";
    EXPECT_EQ(def.m_changed, 1);
}

// The band runs from 5.0 to 4.0 in each case and only the operator differs: 1 and 3 are refused
// with one message, 0 is let go without any.
TEST(PgChromExtractPlotTest, ABandWhoseStartLiesAboveItsEndKeepsThePage) {
    struct Case {
        int op;
        bool leaves;
    } cases[] = {{1, false}, {3, false}, {0, true}}; // an extract without an operator makes nothing
    for (const Case& c : cases) {
        DefExtractPlot def;
        def.m_chromExtracts.Add(new ChromExtract(c.op, 5.0, 4.0));
        PageDriver page(&def, RUNTIME_CLASS(PgChromExtractPlot));
        // This suite has no fixture to reset the hooks, so the boxes recorded by an earlier case
        // or test are cleared before counting.
        zvr::user::MessageBoxes().clear();
        EXPECT_EQ(page.Leave(), c.leaves) << c.op;
        EXPECT_EQ(zvr::user::MessageBoxes().size(), c.leaves ? 0u : 1u) << c.op;
    }
}

TEST(PgChromExtractPlotTest, TheMassColumnNeedsTheProjects3DData) {
    for (bool with3D : {false, true}) {
        DefExtractPlot def;
        // A bare braced list cannot be an operand of the conditional operator, so both lists name
        // their type.
        PageDriver page(&def, RUNTIME_CLASS(PgChromExtractPlot), 0,
                        with3D ? std::initializer_list<int>{5} : std::initializer_list<int>{});
        EXPECT_EQ(Table(page, kChromTable).Drawable().FindColDefFromFieldId(kMS) != nullptr, with3D);
    }
}
