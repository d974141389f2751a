// The component summary page: the component field chosen in the tree (a folder clears it and what hangs
// on it), summary rows edited on a copy that only OK writes back, OK without a field turning the summary
// off, the peak columns such a summary cannot show, and which columns are component-summary columns.
#include "tests/sheets/list/support/ListPageFixture.h"

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/SumDef.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/pages/list/PgTableCompSum.h"

#include <vector>

using namespace zvr::test;
using namespace zvr::user;

namespace {

// Drives the component summary page and looks at two places: the definition's m_compSumField and
// the page's working copy of the summary rows. A choice in the field tree reaches the definition
// once Tick() has let the timers run, while added rows stay in the working copy until Apply().
// Leaving the page is tried with the message box answered by a hook. The last test needs no sheet
// and calls UpdateCols() on a definition directly.
enum : int {
    kOn = 16720,
    kFieldTree = 16597,
    kCompSumTable = 16917,
    kCompSumAdd = 16918,
    kCompSumDecimals = 16726,
    kHeading = 16924
};

class PgTableCompSumTest : public ListPageFixture {
protected:
    PgTableCompSum& Open(DefTable& def) {
        ListPageFixture::Open(def, RUNTIME_CLASS(PgTableCompSum));
        return Page<PgTableCompSum>();
    }
    // A selection made in a tree by code is acted on only after this, so it comes before the
    // checks or clicks that depend on it.
    void Tick() {
        AdvanceClock(400);
        Pump();
    }
    bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != 0; }
    // Null when no field is set, and also when the field held is not a FieldCol.
    static FieldCol* Component(DefTable& def) { return dynamic_cast<FieldCol*>(def.m_compSumField.get()); }
};

TEST_F(PgTableCompSumTest, TheTreeChoosesTheComponentAndAFolderClearsIt) {
    DefTable def;
    def.m_compSummary = 1;
    PgTableCompSum& page = Open(def);
    Tick();
    EXPECT_TRUE(Enabled(kFieldTree));
    EXPECT_FALSE(Enabled(kHeading)) << "no component field yet";

    ASSERT_TRUE(SelectField(page.FieldTree(), kArea));
    Tick();
    ASSERT_NE(Component(def), nullptr);
    EXPECT_EQ(Component(def)->GetId(), (UINT)kArea);
    EXPECT_TRUE(Enabled(kHeading));
    EXPECT_TRUE(Enabled(kCompSumDecimals)) << "a floating-point component has a number format";
    EXPECT_EQ(def.m_changed, 1);

    page.FieldTree().SelectItem(page.FieldTree().GetRootItem());
    Tick();
    // Clearing leaves a FieldCol in place, now of type Id, and not a null pointer. Code that asks
    // whether a component is chosen has to look at the type as well.
    EXPECT_EQ(Component(def)->Type(), FieldDef::Id);
    EXPECT_TRUE(Enabled(kOn));
    EXPECT_TRUE(Enabled(kFieldTree));
    for (int id : {kHeading, kCompSumDecimals, kCompSumTable, kCompSumAdd})
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(PgTableCompSumTest, SummaryRowsStayOnTheCopyUntilOK) {
    DefTable def;
    def.m_compSummary = 1;
    FieldCol component = Column(kArea);
    component.m_sums.Add(new SumDef(5));
    // The definition gets its own heap copy, as m_compSumField owns what it holds and the local
    // must not be handed over.
    def.m_compSumField.reset(new FieldCol(component));
    PgTableCompSum& page = Open(def);
    page.SumTree().SelectItem(page.SumTree().GetRootItem()); // "None", function 0
    Tick();
    Click(kCompSumAdd);
    // The stored row and the added one: the copy holds 2 while the definition still holds 1.
    EXPECT_EQ(page.WorkingCopy()->GetSize(), 2);
    EXPECT_EQ(Component(def)->m_sums.GetSize(), 1) << "the definition waits for OK";
    Apply();
    ASSERT_EQ(Component(def)->m_sums.GetSize(), 2);
    EXPECT_EQ(Component(def)->m_sums.GetAt(1)->GetType(), 0);
    // The definition's list owns its elements, so a row shared with the working copy could be
    // freed while the page still uses it.
    EXPECT_NE(Component(def)->m_sums.GetAt(1), page.WorkingCopy()->GetAt(1)) << "copies, not the page's own";
    EXPECT_TRUE(Component(def)->m_sums.OwnsElements());

    // Closed without applying: the definition keeps what it had.
    page.SumTree().SelectItem(page.SumTree().GetRootItem());
    Tick();
    Click(kCompSumAdd);
    EXPECT_EQ(page.WorkingCopy()->GetSize(), 3);
    m_sheet.reset();
    // The third row existed only in the working copy and went with the sheet.
    EXPECT_EQ(Component(def)->m_sums.GetSize(), 2);
}

TEST_F(PgTableCompSumTest, OKWithoutAComponentTurnsTheSummaryOff) {
    DefTable def;
    def.m_compSummary = 1;
    Open(def);
    Apply();
    // The switch was on but no component field was ever set, so applying resets both the
    // definition and the check box.
    EXPECT_EQ(def.m_compSummary, 0);
    EXPECT_EQ(::IsDlgButtonChecked(m_sheet->GetActivePage()->m_hWnd, kOn), BST_UNCHECKED);
}

TEST_F(PgTableCompSumTest, LeavingWithPeakColumnsAsksAndOKRemovesThem) {
    DefTable def;
    def.m_compSummary = 1;
    def.m_compSumField.reset(new FieldCol(Column(kResultName)));
    const FieldDef gpc(31010, FieldDef::Double, 0, "PeakGPC", "mw", "Mw");
    const FieldCol area = Column(kArea), result = Column(kResultName), mw(&gpc, 60);
    // Two peak columns, one of them from the table "PeakGPC", stand around the one column that may
    // stay.
    for (const FieldCol* column : {&area, &result, &mw})
        def.GetColDefs().Add(new ColDef(column, 1, 0, 0, -1));
    Open(def);
    // Cancel comes first: it has to leave the page active and the columns in place, or the second
    // round would have nothing to ask about.
    for (int answer : {IDCANCEL, IDOK}) {
        SetMessageBoxHook([answer](const MessageBoxRecord&) { return answer; });
        MessageBoxes().clear();
        m_sheet->SetActivePage(0);
        Pump();
        ASSERT_EQ(MessageBoxes().size(), 1u);
        EXPECT_EQ(MessageBoxes()[0].text, Text(16088));
        EXPECT_EQ(m_sheet->GetActiveIndex(), answer == IDOK ? 0 : 1);
    }
    ASSERT_EQ(def.NumCols(), 1);
    EXPECT_EQ(def.GetColDefs()[0]->GetFieldId(), (UINT)kResultName);
    // The column stood second; with the one before it gone, its index has to be 0.
    EXPECT_EQ(def.GetColDefs()[0]->m_index, 0);
}

TEST(PgTableCompSumColumnsTest, ComponentSummaryColumnsFollowTheSwitch) {
    DefTable def;
    // The ids test the edges: 0x5000 and 0x6000 count as component-summary columns, while 0x6001,
    // one past, does not.
    const FieldDef last(0x6000, FieldDef::Double, 0, "Comp", "a", "Last"),
        past(0x6001, FieldDef::Double, 0, "Comp", "b", "Past"),
        first(0x5000, FieldDef::Double, 0, "Comp", "c", "First");
    for (const FieldDef* field : {&first, &last, &past})
        def.GetColDefs().Add(new ColDef(field, 1, 0, 0, -1));
    def.m_compSummary = 1;
    const FieldDef value(31001, FieldDef::Double, 0, "Peak", "area", "Area");
    def.m_compSumField.reset(new FieldCol(&value));
    PgTableCompSum::UpdateCols(&def);
    // Index 1 is the column with id 0x6000, as the columns were added in the order first, last,
    // past.
    const FieldDef* shown = def.GetColDefs()[1]->GetFieldDef();
    EXPECT_EQ(shown->GetId(), 0x6000u) << "each keeps its own id";
    EXPECT_EQ(shown->GetCaption(), "Last") << "and its own name";
    EXPECT_EQ(shown->GetTable(), "Peak") << "and shows the component field";

    // With the summary off, UpdateCols() removes the columns 0x5000 and 0x6000 and leaves 0x6001
    // alone.
    def.m_compSummary = 0;
    PgTableCompSum::UpdateCols(&def);
    ASSERT_EQ(def.NumCols(), 1);
    EXPECT_EQ(def.GetColDefs()[0]->GetFieldId(), 0x6001u);
}

} // namespace
