/*
 * Edits a table's switch to a summary by component: the check box, the component field picked in a
 * tree, its heading, unit and decimals, and its summary functions. The switch and the field's
 * values are exchanged straight with the definition, whereas the functions live in the base page's
 * working copy until OnOK commits them to the chosen field. OnInitDialog makes that copy and
 * selects the stored field in the tree; OnSelchanging replaces the field. Leaving or confirming
 * the page runs UpdateCols to bring the component columns into line, and leaving also asks before
 * removing peak columns.
 */
#include "sheets/pages/list/PgTableCompSum.h"

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/ui/FieldExchange.h"
#include "platform/framework/ui/MDialog.h"
#include "report/engine/PgFactory.h"
#include "sheets/pages/list/common/PgTreePick.h"

#include <memory>
#include <strings.h>

IMPLEMENT_DYNCREATE(PgTableCompSum, PgSumList)

namespace {

enum : UINT {
    kCompSummary = 16720,
    kFieldLabel = 16920,
    kCompSumFieldTree = 16597,
    kCompSumHeading = 16924,
    kHeadingLabel = 16925,
    kUnit = 16926,
    kUnitLabel = 16927,
    kCompSumSumLabel = 16921,
    kCompSumNumberFormat = 16726, // the decimals
    kCompSumNumberSpin = 16739,
    kCompSumNumberLabel = 16733,
    kCompSumTimer = 20202,
};
constexpr UINT kCompSumTimerPeriod = 400;  // ms
constexpr int kCompFieldClass = 25;        // the database class whose fields may be components
constexpr int kCompFieldMask = 0xFF6FFFFF; // every folder but the ones no component comes from
constexpr UINT kCompSumPeakColumnsQuestion = 16088;
constexpr DWORD kCompSumWizardButtons = PSWIZB_BACK | PSWIZB_FINISH;
constexpr DWORD kCompSumWizardBackButtons = PSWIZB_NEXT | PSWIZB_FINISH;

const MFieldMap kCompSumFields[] = {{kCompSumNumberFormat, FieldCol::DecimalsField},
                                    {kCompSumHeading, FieldCol::HeadingField},
                                    {kUnit, FieldCol::UnitField}};

// Compares four characters regardless of case, so "PEAKS" matches and "Pea" does not. A column
// without a field is never a peak column.
BOOL IsPeakColumn(const ColDef* column) {
    const FieldDef* field = column->GetFieldDef();
    return field && strncasecmp(field->GetTable(), "Peak", 4) == 0;
}

} // namespace

BEGIN_MESSAGE_MAP(PgTableCompSum, PgSumList)
ON_WM_DESTROY()
ON_WM_TIMER()
ON_EN_KILLFOCUS(kCompSumNumberFormat, OnChange)
ON_EN_CHANGE(kCompSumNumberFormat, OnChangeEdit)
ON_BN_CLICKED(kCompSummary, OnEnable)
ON_NOTIFY(TVN_SELCHANGING, kCompSumFieldTree, OnSelchanging)
ON_NOTIFY(RptFieldTree::NotifyAddField, kSumTree, OnDblclkOnTreeView)
END_MESSAGE_MAP()

PgTableCompSum::PgTableCompSum(DrawDef* def, int flag) : PgSumList(def, 16613, flag) {}

PgTableCompSum::PgTableCompSum() : PgTableCompSum(nullptr, 1) {}

// Callers test Table() first, since it is dereferenced here. Without a component they get
// m_noField, whose type FieldDef::Id the page reads as none chosen; writing to it leaves the
// definition alone.
FieldCol& PgTableCompSum::CompField() {
    DefTable* def = Table();
    if (!def->m_compSumField)
        return m_noField;
    auto* field = dynamic_cast<FieldCol*>(def->m_compSumField.get());
    if (!field) {
        // A component stored as a plain field keeps its definition as a column.
        field = new FieldCol(def->m_compSumField.get());
        // reset frees the plain field, so the copy above has to come first.
        def->m_compSumField.reset(field);
    }
    return *field;
}

void PgTableCompSum::DoDataExchange(CDataExchange* pDX) {
    PgSumList::DoDataExchange(pDX);
    DDX_Control(pDX, kCompSumFieldTree, m_fieldTree);
    DefTable* def = Table();
    if (!def)
        return;
    DDX_Check(pDX, kCompSummary, def->m_compSummary);
    DDX_Fields(pDX, kCompSumFields, (int)std::size(kCompSumFields), &CompField(), FieldCol::GetFieldDefs());
}

BOOL PgTableCompSum::OnInitDialog() {
    // The base call runs the first data exchange, which attaches the tree used below.
    PgSumList::OnInitDialog();
    DefTable* def = Table();
    if (!def)
        return TRUE;
    FieldSpin(kCompSumNumberSpin, this, FieldCol::GetFieldDefs().GetDef(FieldCol::DecimalsField), 1.0);
    const FieldCol& field = CompField();
    InitSums(field.m_sums);
    m_fieldTree.InitFields(RUNTIME_CLASS(FieldCol), kCompFieldClass, 0, 0, kCompFieldMask);
    for (HTREEITEM item = m_fieldTree.GetRootItem(); item;
         item = PgFactory::FindNextItem(m_fieldTree, item)) {
        const auto* candidate =
            dynamic_cast<const FieldCol*>(reinterpret_cast<CObject*>(m_fieldTree.GetItemData(item)));
        if (candidate && field.Type() != FieldDef::Id && candidate->GetId() == field.GetId()) {
            // Selecting the item sends TVN_SELCHANGING, which would otherwise copy the tree's
            // field over the stored one, with its edited heading and decimals, and mark the page
            // modified.
            m_suppress = 1;
            m_fieldTree.Select(item, TVGN_FIRSTVISIBLE);
            m_fieldTree.Select(item, TVGN_CARET);
            m_suppress = 0;
            break;
        }
    }
    EnableCtrls();
    // Neither message map handles selection changes in the function tree or table, so the timer
    // keeps Add and Remove up to date.
    SetTimer(kCompSumTimer, kCompSumTimerPeriod, nullptr);
    return TRUE;
}

BOOL PgTableCompSum::OnSetActive() {
    if (!PgSumList::OnSetActive())
        return FALSE;
    PostWizardButtons(kCompSumWizardButtons);
    return TRUE;
}

LRESULT PgTableCompSum::OnWizardBack() {
    PostWizardButtons(kCompSumWizardBackButtons);
    return PgSumList::OnWizardBack();
}

BOOL PgTableCompSum::OnKillActive() {
    if (!PgSumList::OnKillActive())
        return FALSE;
    DefTable* def = Table();
    if (!def)
        return TRUE;
    UpdateCols(def);
    if (!def->m_compSummary || !HasPeakFields(def))
        return TRUE;
    // Cancel keeps the user on this page with the peak columns intact.
    if (AfxMessageBox(kCompSumPeakColumnsQuestion, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return FALSE;
    return RemovePeakFields(def);
}

void PgTableCompSum::OnOK() {
    UpdateData(TRUE);
    CancelToClose();
    SetModified(FALSE);
    DefTable* def = Table();
    if (!def)
        return;
    FieldCol& field = CompField();
    CommitSums(field.m_sums);
    // A summary needs a component: with none chosen the switch is turned off and the check box
    // updated to show it, and UpdateCols then removes the component columns.
    if (field.Type() == FieldDef::Id) {
        def->m_compSummary = 0;
        UpdateData(FALSE);
        EnableCtrls();
    }
    UpdateCols(def);
}

BOOL PgTableCompSum::OnWizardFinish() {
    OnOK();
    return UpdateData(TRUE);
}

void PgTableCompSum::OnDestroy() {
    PgSumList::OnDestroy();
    m_fieldTree.FreeFields();
}

void PgTableCompSum::OnTimer(UINT_PTR id) {
    if (id == kCompSumTimer)
        EnableCtrls();
}

void PgTableCompSum::EnableCtrls() {
    DefTable* def = Table();
    if (!def)
        return;
    const int type = CompField().Type();
    const BOOL all = def->m_compSummary != 0;
    const BOOL field = all && type != FieldDef::Id;
    // Decimals apply to Float and Double alone. With the switch on, a component of another type
    // leaves the three number controls disabled, and no component leaves just the field tree and
    // its label enabled.
    const BOOL number = field && (type == FieldDef::Float || type == FieldDef::Double);
    EnableItems(*this, {kFieldLabel, kCompSumFieldTree}, all);
    EnableItems(*this,
                {kCompSumHeading, kHeadingLabel, kUnit, kUnitLabel, kSumTree, kCompSumSumLabel, kSumTable},
                field);
    EnableItems(*this, {kCompSumNumberFormat, kCompSumNumberSpin, kCompSumNumberLabel}, number);
    EnableItems(*this, {kAdd}, field && m_sumTree.GetSelectedItem() != nullptr);
    EnableItems(*this, {kRemove}, field && m_sums.List() && m_sums.SelectedCount() > 0);
}

void PgTableCompSum::OnChange() {
    UpdateData(TRUE);
    SetModified(TRUE);
}

// Runs at each keystroke, when the number may be half typed, so the exchange waits for OnChange at
// loss of focus.
void PgTableCompSum::OnChangeEdit() {
    SetModified(TRUE);
}

void PgTableCompSum::OnEnable() {
    OnChange();
    EnableCtrls();
}

void PgTableCompSum::OnSelchanging(NMHDR* record, LRESULT* result) {
    *result = 0; // the selection always changes
    if (m_suppress || !Table())
        return;
    // The notification comes before the selection moves, so the new item is taken from the record
    // rather than from the tree.
    const auto* change = reinterpret_cast<const NMTREEVIEW*>(record);
    const auto* chosen = dynamic_cast<const FieldCol*>(
        PgTreePick::Usable(reinterpret_cast<CObject*>(change->itemNew.lParam), RptGrpList::Columns));
    // A first choice creates the field and a later one overwrites it in place; an item that yields
    // no FieldCol resets it to an empty one. The function rows are left alone, so OnOK commits
    // them to whichever field is chosen last.
    if (chosen && !Table()->m_compSumField)
        Table()->m_compSumField = std::make_unique<FieldCol>(*chosen);
    else
        CompField() = chosen ? *chosen : FieldCol();
    UpdateData(FALSE);
    EnableCtrls();
    SetModified(TRUE);
}

void PgTableCompSum::UpdateCols(DefTable* def) {
    if (!def->m_compSummary) {
        def->RemoveCompSumCols();
        return;
    }
    const FieldDef* field = def->m_compSumField.get();
    if (!field)
        return;
    ColDefs& columns = def->GetColDefs();
    for (int i = 0; i < columns.GetSize(); ++i) {
        // The column's own field, which the column owns and this page may change.
        auto* shown = const_cast<FieldDef*>(columns[i]->GetFieldDef());
        if (!shown || !DefTable::IsCompSumCol(shown->GetId()))
            continue;
        const UINT id = shown->GetId();
        const CString caption = shown->GetCaption();
        // The assignment takes over the component's id and caption too. Both are put back, so that
        // IsCompSumCol still recognises the column next time and the column keeps its own name.
        shown->FieldDef::operator=(*field);
        shown->SetId(id);
        shown->SetCaption(caption);
    }
}

int PgTableCompSum::HasPeakFields(DefTable* def) {
    const ColDefs& columns = def->GetColDefs();
    for (int i = 0; i < columns.GetSize(); ++i)
        if (IsPeakColumn(columns[i]))
            return 1;
    return 0;
}

int PgTableCompSum::RemovePeakFields(DefTable* def) {
    ColDefs& columns = def->GetColDefs();
    const int before = columns.GetSize();
    // Runs backwards so that a deletion does not shift a column still to be tested.
    for (int i = before - 1; i >= 0; --i)
        if (IsPeakColumn(columns[i]))
            columns.DeleteAt(i);
    if (columns.GetSize() != before)
        columns.Renumber(0);
    return 1;
}
