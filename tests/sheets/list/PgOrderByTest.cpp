// The order-by page: sort keys added from the tree and by dropping (before the row under the point, or
// at the end), moved within the list's ends and removed, all in the definition at once; each key shown by
// its field's name and its direction's, the direction chosen in place; the group-by field of a plain
// table, and no group-by for a plot; sort keys in every kind the page is given to; stored keys that are
// plain fields or legend fields shown as sort keys.
#include "tests/sheets/list/support/ListPageFixture.h"

#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/user/UserHooks.h"
#include "report/engine/PgFactory.h"
#include "sheets/pages/list/PgOrderBy.h"
#include "table/drawing/TableDrawable.h"

#include <vector>

using namespace zvr::test;
using namespace zvr::user;

namespace {

// Drives the page through its own controls and compares the outcome with the definition's
// m_orderBy, which Ids() reduces to field ids. Add() goes through the tree and the button,
// SelectOnly() through the table's row selection. Both move the clock on by 400 and pump, so that
// timers due by then have run before the test goes on. No test here calls Apply(): the page works
// on the definition's own list, so each step can be checked as soon as it is done.
enum : int {
    kOrderTable = 16215,
    kOrderAdd = 16216,
    kOrderRemove = 16914,
    kUp = 16751,
    kDown = 16754,
    kGroupBy = 17023
};

class PgOrderByTest : public ListPageFixture {
protected:
    // Hides the fixture's Open(), so the call inside has to be qualified with the base class.
    PgOrderBy& Open(DrawDef& def) {
        ListPageFixture::Open(def, RUNTIME_CLASS(PgOrderBy));
        return Page<PgOrderBy>();
    }
    // Keeps the list order, so one comparison covers which keys there are, how many and in what
    // order. It says nothing of a key's class, label or direction, which need checks of their own.
    static std::vector<UINT> Ids(const FieldDefPtrs& keys) {
        std::vector<UINT> ids;
        for (int i = 0; i < keys.GetSize(); ++i)
            ids.push_back(keys.GetAt(i)->GetId());
        return ids;
    }
    // A failed ASSERT leaves only this helper: the button is not clicked, and the calling test
    // goes on to its own comparison.
    void Add(PgOrderBy& page, UINT id) {
        ASSERT_TRUE(SelectField(page.Tree(), id));
        AdvanceClock(400);
        Pump();
        Click(kOrderAdd);
    }
    // The text row `row` shows in the column of field `id`.
    static std::string Cell(PgOrderBy& page, int row, UINT id) {
        const TableDrawable& drawable = page.Keys().Table().Drawable();
        CString text;
        // The column is looked up by field id, so the order of the columns does not matter. The id
        // has to be one of the table's columns and the row has to exist, as neither is checked
        // here.
        drawable.GetDefTable()->GetColDefs().Find(id)->Get(drawable.GetRows()[row]->m_data, text);
        return static_cast<LPCTSTR>(text);
    }
    void SelectOnly(PgOrderBy& page, int row) {
        TableControl& table = page.Keys().Control();
        CClientDC dc(&table);
        // TRUE makes this the only selected row. In the first test row 0 is selected and later row
        // 2, yet removing takes out one key only.
        table.SelectRow(&dc, table.GetDrawable()->GetRows()[row], TRUE, FALSE);
        AdvanceClock(400);
        Pump();
    }
};

TEST_F(PgOrderByTest, KeysAreAddedMovedWithinTheEndsAndRemovedInTheDefinition) {
    DefTable def;
    PgOrderBy& page = Open(def);
    for (UINT id : {kArea, kHeight, kResultName})
        Add(page, id);
    EXPECT_EQ(Ids(def.m_orderBy), (std::vector<UINT>{kArea, kHeight, kResultName}));
    // Three keys were added and the value is 1: it is a mark, not a count.
    EXPECT_EQ(def.m_changed, 1);

    SelectOnly(page, 0);
    Click(kUp); // the first goes no higher
    EXPECT_EQ(Ids(def.m_orderBy), (std::vector<UINT>{kArea, kHeight, kResultName}));
    Click(kDown);
    EXPECT_EQ(Ids(def.m_orderBy), (std::vector<UINT>{kHeight, kArea, kResultName}));
    // Compares pointers: row 1 must hold the very key object that now stands second, not just one
    // that shows the same text.
    EXPECT_EQ(page.Keys().Table().Drawable().GetRows()[1]->m_data, def.m_orderBy.GetAt(1)) << "rows follow";
    SelectOnly(page, 2);
    Click(kDown); // the last goes no lower
    EXPECT_EQ(Ids(def.m_orderBy), (std::vector<UINT>{kHeight, kArea, kResultName}));

    // The refused move leaves row 2 selected, so kResultName goes without a new selection.
    Click(kOrderRemove);
    EXPECT_EQ(Ids(def.m_orderBy), (std::vector<UINT>{kHeight, kArea}));
    EXPECT_EQ(page.Keys().Table().NumRows(), 2);
}

TEST_F(PgOrderByTest, KeysShowTheirFieldsNameAndDirectionByNameWhichIsChosenInPlace) {
    DefTable def;
    const FieldCol area = Column(kArea), height = Column(kHeight);
    def.m_orderBy.Add(new FieldOrder(&area, 57)); // as stored: no label of its own
    auto* tallest = new FieldOrder(&height, 57);
    tallest->m_descending = 1;
    def.m_orderBy.Add(tallest);
    PgOrderBy& page = Open(def);
    // A key made by the page itself, beside the two stored before it opened. Its direction is
    // never set here, so the "Ascending" expected below is the default.
    Add(page, kResultName);
    const std::pair<std::string, std::string> shown[] = {
        {"Area", "Ascending"}, {"Height", "Descending"}, {"Result", "Ascending"}};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Cell(page, row, FieldOrder::LabelField), shown[row].first) << row;
        EXPECT_EQ(Cell(page, row, FieldOrder::DirectionField), shown[row].second) << row;
    }

    // A click on the first key's direction drops the two choices; the second is taken.
    def.m_changed = 0;
    TableControl& table = page.Keys().Control();
    int column = -1;
    table.GetDrawable()->GetDefTable()->GetColDefs().Find(FieldOrder::DirectionField, &column);
    // RowCell() is given a row but no column, so only its y is used; x comes from the heading of
    // the direction column.
    Script().Click(table.m_hWnd, {Heading(table, column).x, RowCell(table, 0).y});
    Pump();
    EXPECT_EQ(DroppedChoices(), (std::vector<std::string>{"Ascending", "Descending"}));
    ClickDroppedChoice(1);
    Script().Click(table.m_hWnd, RowCell(table, 1)); // leaving the cell stores the choice
    Pump();
    EXPECT_EQ(static_cast<FieldOrder*>(def.m_orderBy.GetAt(0))->m_descending, 1);
    EXPECT_EQ(Cell(page, 0, FieldOrder::DirectionField), "Descending");
    // The mark was reset after the key was added, so this 1 comes from the choice of direction
    // alone.
    EXPECT_EQ(def.m_changed, 1);
}

TEST_F(PgOrderByTest, StoredKeysOfOtherKindsBecomeSortKeysKeepingWhatTheyHad) {
    DefChrom def;
    const FieldCol area = Column(kArea), height = Column(kHeight);
    def.m_orderBy.Add(new FieldDef(area));
    auto* labelled = new FieldSum(&height, 57);
    labelled->m_label = "Tallest";
    def.m_orderBy.Add(labelled);
    // Opening the page is all it takes to turn the stored keys into sort keys; nothing is clicked
    // or applied.
    Open(def);
    EXPECT_TRUE(SaveWindowPng(m_sheet->m_hWnd, "order-plain.png")) << "its rows drawn";
    // Stops the test unless both keys are there, as GetAt(1) is used below.
    ASSERT_EQ(Ids(def.m_orderBy), (std::vector<UINT>{kArea, kHeight}));
    for (int i = 0; i < def.m_orderBy.GetSize(); ++i)
        EXPECT_EQ(def.m_orderBy.GetAt(i)->GetRuntimeClass(), RUNTIME_CLASS(FieldOrder));
    EXPECT_EQ(static_cast<FieldOrder*>(def.m_orderBy.GetAt(1))->m_label, "Tallest");
    EXPECT_EQ(static_cast<FieldOrder*>(def.m_orderBy.GetAt(1))->m_dbClass, 57);
}

TEST_F(PgOrderByTest, ADropGoesBeforeTheRowUnderItOrAtTheEnd) {
    DefTable def;
    const FieldCol area = Column(kArea), label = Column(kLabel);
    def.m_orderBy.Add(new FieldOrder(&area, 57));
    def.m_orderBy.Add(new FieldOrder(&label, 57));
    PgOrderBy& page = Open(def);
    TableControl& table = page.Keys().Control();
    ASSERT_TRUE(SelectField(page.Tree(), kResultName));
    // Row 1 shows kLabel, so the new key takes index 1 and kLabel moves to index 2.
    DragSelected(page.Tree(), table.m_hWnd, RowCell(table, 1));
    EXPECT_EQ(Ids(def.m_orderBy), (std::vector<UINT>{kArea, kResultName, kLabel}));

    RECT client;
    table.GetClientRect(&client);
    ASSERT_TRUE(SelectField(page.Tree(), kHeight));
    // Four pixels above the bottom of the client area the point lies below the three rows, so no
    // row is hit and the key becomes the fourth.
    DragSelected(page.Tree(), table.m_hWnd, {client.right / 2, client.bottom - 4});
    EXPECT_EQ(Ids(def.m_orderBy), (std::vector<UINT>{kArea, kResultName, kLabel, kHeight}));
}

TEST_F(PgOrderByTest, APlainTableGroupsByOneOfItsColumnsAndAPlotByNone) {
    DefTable def;
    for (UINT id : {kArea, kResultName}) {
        const FieldCol column = Column(id);
        def.GetColDefs().Add(new ColDef(&column, 1, 0, 0, -1));
    }
    def.m_groupBy = kResultName;
    Open(def);
    CComboBox& combo = *static_cast<CComboBox*>(CWnd::FromHandle(Item(kGroupBy)));
    ASSERT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.GetCurSel(), 2);
    for (auto [line, id] : {std::pair{1, (UINT)kArea}, std::pair{0, 0u}}) {
        combo.SetCurSel(line);
        m_sheet->GetActivePage()->SendMessage(WM_COMMAND, MAKEWPARAM(kGroupBy, CBN_SELCHANGE),
                                              (LPARAM)Item(kGroupBy));
        EXPECT_EQ(def.m_groupBy, id);
    }
    m_sheet.reset();

    DefChrom plot;
    Open(plot);
    EXPECT_FALSE(::IsWindowVisible(Item(kGroupBy)));
}

TEST_F(PgOrderByTest, EveryKindThePageIsGivenToTakesSortKeys) {
    DrawDefs defs;
    PgFactory::LoadFakeDefs(defs);
    int served = 0;
    for (int i = 0; i < defs.GetSize(); ++i) {
        DrawDef& def = *defs.GetAt(i);
        CTypedPtrArray<CObArray, CPropertyPage*> pages;
        // These pages are made only to learn whether this kind is given the order-by page. They go
        // into no sheet, so the loop deletes them.
        PgFactory::GetPropertyPages(&pages, &def, 0);
        bool given = false;
        for (INT_PTR p = 0; p < pages.GetSize(); ++p) {
            // There is no break on a match, because the pages after it still have to be deleted.
            given |= pages[p]->IsKindOf(RUNTIME_CLASS(PgOrderBy));
            delete pages[p];
        }
        if (!given)
            continue;
        SCOPED_TRACE(def.GetRuntimeClass()->m_lpszClassName);
        ++served;
        PgOrderBy& page = Open(def);
        ASSERT_NE(OrderByKeys(&def), nullptr);
        // The same list object, not an equal one: a page working on a copy would fail here.
        EXPECT_EQ(page.Keys().List(), OrderByKeys(&def)) << "the page edits the definition's own keys";
        m_sheet.reset();
    }
    // Without this count the test would also pass if no kind were given the page, as the loop
    // would then skip every definition.
    EXPECT_GT(served, 40);
}

} // namespace
