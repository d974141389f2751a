/*
 * Edits a dissolution table definition in place, through the one FieldCol that Value() hands out.
 * DoDataExchange moves the decimals and the amount or percent choice between the controls and that
 * column. A click on either choice rebuilds the column from the matching peak field, while the
 * summary rows are held by the base page and written back in OnOK. Each path checks that m_pDef is
 * a DefDissTable before it calls Value(), except OnFieldChange, which goes by the peak field it
 * finds.
 */
#include "sheets/pages/list/PgDissTable.h"

#include "platform/datamodel/definitions/tables/DefDissTable.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldIds.h"
#include "platform/framework/ui/FieldExchange.h"

IMPLEMENT_DYNCREATE(PgDissTable, PgSumList)

namespace {

enum : UINT {
    kAmount = 19169, // choice 0, first of the group
    kDissPercent = 19165,
    kDissNumberFormat = 16726, // the decimals
    kDissNumberSpin = 16739,
    kDissTimer = 20202,
};
constexpr UINT kDissTimerPeriod = 400; // ms
constexpr UINT kChoices[] = {FieldIds::PeakAmount, FieldIds::PeakPctAmount};

} // namespace

BEGIN_MESSAGE_MAP(PgDissTable, PgSumList)
ON_WM_TIMER()
ON_EN_KILLFOCUS(kDissNumberFormat, OnChange)
ON_EN_CHANGE(kDissNumberFormat, OnChangeEdit)
ON_BN_CLICKED(kAmount, OnFieldChange)
ON_BN_CLICKED(kDissPercent, OnFieldChange)
END_MESSAGE_MAP()

PgDissTable::PgDissTable(DrawDef* def, int flag) : PgSumList(def, 17218, flag) {}

PgDissTable::PgDissTable() : PgDissTable(nullptr, 1) {}

// Converts the definition's field on first use: a plain field is wrapped in a FieldCol, a missing
// one becomes a default FieldCol. The new column is built before reset() lets go of the field it
// reads from, and the definition owns the result.
FieldCol& PgDissTable::Value() {
    auto* def = static_cast<DefDissTable*>(Table());
    auto* value = dynamic_cast<FieldCol*>(def->m_dissField.get());
    if (!value) {
        value = def->m_dissField ? new FieldCol(def->m_dissField.get()) : new FieldCol;
        def->m_dissField.reset(value);
    }
    return *value;
}

void PgDissTable::DoDataExchange(CDataExchange* pDX) {
    PgSumList::DoDataExchange(pDX);
    if (!dynamic_cast<DefDissTable*>(m_pDef))
        return;
    FieldCol& value = Value();
    // Derived from the column's id on loading and saving alike; when saving, DDX_Radio then
    // overwrites it with the button chosen.
    m_choice = value.GetId() == kChoices[1] ? 1 : 0;
    DDX_Field(pDX, kDissNumberFormat, FieldCol::GetFieldDefs().GetDef(FieldCol::DecimalsField), &value, 0, 1);
    DDX_Radio(pDX, kAmount, m_choice);
}

BOOL PgDissTable::OnInitDialog() {
    PgSumList::OnInitDialog();
    if (!dynamic_cast<DefDissTable*>(m_pDef))
        return TRUE;
    FieldSpin(kDissNumberSpin, this, FieldCol::GetFieldDefs().GetDef(FieldCol::DecimalsField), 1.0);
    InitSums(Value().m_sums);
    EnableCtrls();
    SetTimer(kDissTimer, kDissTimerPeriod, nullptr);
    return TRUE;
}

BOOL PgDissTable::OnSetActive() {
    if (!PgSumList::OnSetActive())
        return FALSE;
    PostWizardButtons(PSWIZB_FINISH);
    return TRUE;
}

void PgDissTable::OnOK() {
    UpdateData(TRUE);
    CancelToClose();
    SetModified(FALSE);
    if (!dynamic_cast<DefDissTable*>(m_pDef))
        return;
    CommitSums(Value().m_sums);
    UpdateData(FALSE);
}

BOOL PgDissTable::OnWizardFinish() {
    OnOK();
    // OnOK returns nothing, so a second exchange supplies the answer; FALSE keeps the wizard open.
    return UpdateData(TRUE);
}

void PgDissTable::OnTimer(UINT_PTR id) {
    if (id == kDissTimer)
        EnableCtrls();
}

void PgDissTable::EnableCtrls() {
    EnableSumButtons();
}

void PgDissTable::OnChange() {
    UpdateData(TRUE);
    SetModified(TRUE);
}

// Leaves the half-typed number alone; the exchange waits until the edit loses focus.
void PgDissTable::OnChangeEdit() {
    SetModified(TRUE);
}

void PgDissTable::OnFieldChange() {
    if (!UpdateData(TRUE))
        return;
    SetModified(TRUE);
    // The chosen peak field with its own number format; the summary rows stay.
    const FieldDefs* peak = Peak::m_fields.GetCurrent(1);
    const FieldDef* field = peak ? peak->GetDef(kChoices[m_choice ? 1 : 0]) : nullptr;
    if (!field)
        return;
    FieldCol& value = Value();
    // The assignment below replaces the whole column, summary rows included, so they are copied
    // out first and put back after it.
    const SumDefs sums(value.m_sums);
    value = FieldCol(field);
    value.m_sums = sums;
    UpdateData(FALSE);
}
