// The dissolution table page: the value chosen by its radio buttons, a switch giving the value the
// number format of the chosen peak field, and the summary rows written back only on OK, an emptied list
// included.
#include "tests/sheets/list/support/ListPageFixture.h"

#include "platform/datamodel/definitions/tables/DefDissTable.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/framework/fields/FieldCatalog.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldIds.h"
#include "platform/framework/fields/SumDef.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/pages/list/PgDissTable.h"
#include "table/drawing/TableDrawable.h"

using namespace zvr::test;
using namespace zvr::user;

namespace {

// The tests drive the page through its buttons and check the definition against the page's working
// copy. SetUp stores an amount and a percent field in the project's catalogue with different
// precisions, 3 and 1, so that a switch between them can be seen. Report gives a definition its
// value and summaries, and Open puts the page up on it. A new value field reaches the definition
// at once, whereas removed summary rows wait for Apply.
enum : int { kAmount = 19169, kPercent = 19165, kDissDecimals = 16726, kDissRemove = 16919 };

class PgDissTableTest : public ListPageFixture {
protected:
    void SetUp() override {
        ListPageFixture::SetUp();
        FieldDef amount(FieldIds::PeakAmount, FieldDef::Double, 0, "peak", "amount", "Amount");
        amount.SetFormat(10, 3);
        FieldDef percent(FieldIds::PeakPctAmount, FieldDef::Double, 0, "peak", "pct", "% Dissolved");
        percent.SetFormat(10, 1);
        for (const FieldDef* field : {&amount, &percent})
            ASSERT_EQ(FieldCatalog::Store(&m_project, *field, {1}), 0);
        // Peak::m_fields is static and outlives a test, so it is reset once the catalogue is
        // filled and again in TearDown; otherwise one test's fields could reach the next.
        Peak::m_fields.Reset();
    }
    void TearDown() override {
        ListPageFixture::TearDown();
        Peak::m_fields.Reset();
    }
    // A dissolution table reporting `id` with the given summary functions.
    static void Report(DefDissTable& def, UINT id, std::initializer_list<int> functions) {
        const FieldDef field(id, FieldDef::Double, 0, "peak", "value", "Value");
        auto* value = new FieldCol(&field);
        for (int f : functions)
            value->m_sums.Add(new SumDef(f));
        def.m_dissField.reset(value);
    }
    bool Checked(int id) const {
        return ::IsDlgButtonChecked(m_sheet->GetActivePage()->m_hWnd, id) == BST_CHECKED;
    }
    // The summaries belong to FieldCol, which is what Report stores, hence the cast.
    static const FieldCol& Value(const DefDissTable& def) {
        return static_cast<const FieldCol&>(*def.m_dissField);
    }
};

TEST_F(PgDissTableTest, TheStoredValueChoosesTheButton) {
    // Just the percent id checks the percent button; the other ids, 31001 included, check the
    // amount button.
    for (UINT id : {FieldIds::PeakPctAmount, FieldIds::PeakAmount, 31001u}) {
        SCOPED_TRACE(id);
        DefDissTable def;
        Report(def, id, {});
        Open(def, RUNTIME_CLASS(PgDissTable));
        EXPECT_EQ(Checked(kPercent), id == FieldIds::PeakPctAmount);
        EXPECT_EQ(Checked(kAmount), id != FieldIds::PeakPctAmount);
        m_sheet.reset();
    }
}

TEST_F(PgDissTableTest, SwitchingTheValueTakesTheFieldsNumberFormatAndKeepsTheRows) {
    DefDissTable def;
    Report(def, FieldIds::PeakAmount, {5});
    Open(def, RUNTIME_CLASS(PgDissTable));
    Click(kPercent);
    EXPECT_EQ(def.m_dissField->GetId(), FieldIds::PeakPctAmount);
    EXPECT_EQ(def.m_dissField->GetPrecision(), 1);
    char text[16] = "";
    ::GetWindowText(Item(kDissDecimals), text, sizeof text);
    EXPECT_STREQ(text, "1");
    EXPECT_EQ(def.m_changed, 1);
    Apply();
    EXPECT_EQ(Value(def).m_sums.GetSize(), 1);
}

TEST_F(PgDissTableTest, OKAfterRemovingEveryRowLeavesNoSummary) {
    DefDissTable def;
    Report(def, FieldIds::PeakAmount, {5, 7});
    Open(def, RUNTIME_CLASS(PgDissTable));
    auto& page = Page<PgDissTable>();
    TableControl& table = page.Sums().Control();
    {
        // The device context lives in this block alone, so it is released before messages are
        // pumped.
        CClientDC dc(&table);
        // Passing FALSE, where selecting a single row passes TRUE, keeps the rows chosen earlier
        // in the loop selected, so that one click on the remove button takes both.
        for (int i = 0; i < table.GetDrawable()->NumRows(); ++i)
            table.SelectRow(&dc, table.GetDrawable()->GetRows()[i], FALSE, FALSE);
    }
    AdvanceClock(400);
    Pump();
    Click(kDissRemove);
    EXPECT_EQ(page.WorkingCopy()->GetSize(), 0);
    EXPECT_EQ(Value(def).m_sums.GetSize(), 2) << "until OK";
    Apply();
    EXPECT_EQ(Value(def).m_sums.GetSize(), 0);
}

} // namespace
