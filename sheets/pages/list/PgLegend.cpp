/*
 * Lets the user build a list of legend fields in m_work, a private copy of the definition's list
 * made in the constructor. Fields arrive from the tree by button, double-click or drag, and the
 * table's notifications report edits, moves and deletions, which go through MarkChanged. A timer
 * keeps the add and remove buttons in step with the two selections. OnKillActive runs the
 * exchange, asks Refusal about the copy and lets Commit write it back if both pass. Title and
 * choice take another route: the exchange writes them straight into the plot, so a refusal has to
 * put them back.
 */
#include "sheets/pages/list/PgLegend.h"

#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/datamodel/definitions/tables/DefPatternResult.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/ui/FieldExchange.h"
#include "report/engine/PgFactory.h"
#include "sheets/pages/list/PgField.h"
#include "sheets/pages/list/common/PgTreePick.h"
#include "table/drawing/TableDrawable.h"
#include "table/drawing/TableNotifiable.h"

#include <algorithm>
#include <iterator>

IMPLEMENT_DYNCREATE(PgLegend, MPreviewPage)

namespace {

enum : UINT {
    kLegendFieldTree = 16597,
    kLegendTable = 16916,
    kLegendTitle = 16906,
    kTitleLabel = 19166,
    kChoice = 16907, // the first of three
    kChoice2 = 16908,
    kChoice3 = 16909,
    kLegendAdd = 16937,
    kLegendRemove = 16938,
    kLegendTimer = 30303,
};
constexpr UINT kLegendTimerPeriod = 400; // ms
constexpr UINT kTemplate = 16645;
constexpr int kLegendReportClass = 1;  // the database class whose fields describe a plotted object
constexpr UINT kFieldStyles = 0x18840; // drop target, deletable rows, columns to the width, in-place edits
constexpr UINT kFieldStates = 0xF6;    // rows, editing, sizing, moving and dragging rows
constexpr UINT kFunctionTextField = 29418;
// The columns of a field's formatting that only numbers have.
constexpr UINT kWidthField = 29415, kLegendDecimalsField = 29416;
// The entries' caption and table are shown, not edited; the qualifier is not shown.
constexpr UINT kReadOnlyFields[] = {29412, 29417};
constexpr UINT kQualifierFields[] = {29420, 29421};

// The joined message of a list that mixes plain fields with summary fields, in its order.
constexpr UINT kMixedParts[] = {16725, 16727, 16728, 16730, 16732};
// The id of the first part also serves as Refusal's code for the mixed case; OnKillActive
// recognises it and shows all five parts joined.
constexpr UINT kMixedMessage = 16725;
constexpr UINT kUnsuitableMessage = 16071;

// Help topics and tab captions of the kinds with a legend of their own.
struct LegendKind {
    const CRuntimeClass* cls;
    UINT helpId;
    UINT captionId;
    int skipTypes; // of the field tree
};
const LegendKind kKinds[] = {
    {RUNTIME_CLASS(DefSSOverallRSD), 17050, 16598, 1},
    {RUNTIME_CLASS(DefSSRSDPlot), 17051, 16601, 0},
    {RUNTIME_CLASS(DefPatternResult), 17222, 16599, 0},
};

// Matches derived classes too, and the first row that fits wins, so a more specific kind has to
// stand before its base. Null for no definition.
const LegendKind* KindOf(const DrawDef* def) {
    for (const LegendKind& kind : kKinds)
        if (def && def->IsKindOf(kind.cls))
            return &kind;
    return nullptr;
}

// The kinds whose legend fields are neither given a summary function nor its text.
bool ShowsNoFunctions(const DrawDef* def) {
    // Derived classes count as well. InitTable drops both function columns for these kinds, so
    // their entries offer no cell in which to choose a function.
    for (const CRuntimeClass* cls :
         {RUNTIME_CLASS(DefSSSumPlot), RUNTIME_CLASS(DefSSRSDPlot), RUNTIME_CLASS(DefSSOverallRSD),
          RUNTIME_CLASS(DefSSPeakPlot), RUNTIME_CLASS(DefGPCDistPlot), RUNTIME_CLASS(DefGPCVLawPlot),
          RUNTIME_CLASS(DefPurity), RUNTIME_CLASS(DefTriplePlot), RUNTIME_CLASS(DefPatternResult)})
        if (def && def->IsKindOf(cls))
            return true;
    return false;
}

// The notification carries its column and row as pointers in plain words. Either may be null, and
// the two helpers then return null, which their callers test.
const FieldDef* ColumnField(const TableNotifyInfo& record) {
    const auto* column = reinterpret_cast<const ColDef*>(record.words[TableNotifyInfo::W0C]);
    return column ? column->GetFieldDef() : nullptr;
}

FieldSum* RowEntry(const TableNotifyInfo& record) {
    const auto* row = reinterpret_cast<const RowDef*>(record.words[TableNotifyInfo::W10]);
    // An unchecked cast: it relies on the rows holding FieldSum entries, which is why OnAddField
    // takes nothing else from the tree.
    return row ? static_cast<FieldSum*>(row->m_data) : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(PgLegend, MPreviewPage)
ON_WM_DESTROY()
ON_WM_TIMER()
ON_EN_CHANGE(kLegendTitle, OnTitleChanged)
ON_BN_CLICKED(kChoice, OnDataChanged)
ON_BN_CLICKED(kChoice2, OnDataChanged)
ON_BN_CLICKED(kChoice3, OnDataChanged)
ON_BN_CLICKED(kLegendAdd, OnAddField)
ON_BN_CLICKED(kLegendRemove, OnRemoveField)
ON_NOTIFY(TVN_BEGINDRAG, kLegendFieldTree, OnBeginTreeDrag)
ON_NOTIFY(TVN_BEGINRDRAG, kLegendFieldTree, OnBeginTreeDrag)
ON_NOTIFY(NM_DBLCLK, kLegendFieldTree, OnDblclkOnTreeView)
ON_NOTIFY(RptFieldTree::NotifyAddField, kLegendFieldTree, OnDblclkOnTreeView)
ON_NOTIFY(TN_CELLCHANGEDUPDATE, kLegendTable, OnCellUpdate)
ON_NOTIFY(TN_OKTOCHANGECELL, kLegendTable, OnCellChanged)
ON_NOTIFY(TN_OKTOMOVEROW, kLegendTable, OnMoveRow)
ON_NOTIFY(TN_OKTODELETEROW, kLegendTable, OnDeleteRow)
ON_NOTIFY(TN_WILLACCEPT, kLegendTable, OnTableWillAcceptDrop)
ON_NOTIFY(TN_ONDROP, kLegendTable, OnTableAcceptDrop)
ON_NOTIFY(TN_ONMODIFIED, kLegendTable, OnTableModified)
ON_NOTIFY(TN_CELLHASDATA, kLegendTable, OnCellHasData)
END_MESSAGE_MAP()

PgLegend::PgLegend(DrawDef* def, int flag) : MPreviewPage(def, kTemplate, flag) {
    if (const FieldDefPtrs* list = LegendList(def)) {
        // Copied so that edits in the table stay out of the definition until Commit. LegendList
        // returns null for a missing definition or one without a legend, and the working list then
        // stays empty.
        CopyList<FieldDef>(m_work, *list);
        ConformList<FieldSum>(m_work);
    }
    // The caption needs the exact class, while KindOf accepts derived ones. A derived kind thus
    // gets the help topic and tree setting in OnInitDialog but keeps the default caption.
    if (const LegendKind* kind = KindOf(def); kind && def->GetRuntimeClass() == kind->cls)
        m_nTabCaptionId = kind->captionId;
}

PgLegend::PgLegend() : PgLegend(nullptr, 1) {}

PgLegend::~PgLegend() = default;

FieldDefPtrs* PgLegend::LegendList(DrawDef* def) {
    if (auto* result = dynamic_cast<DefPatternResult*>(def))
        return &result->m_legendFields;
    if (auto* plot = dynamic_cast<DrawDef2D*>(def))
        return &plot->m_legendFields;
    return nullptr;
}

DrawDef2D* PgLegend::Plot() const {
    return dynamic_cast<DrawDef2D*>(m_pDef);
}

UINT PgLegend::Refusal(const FieldDefPtrs& fields) {
    // An empty list, or one in which HasSumFuncs finds no summary function, is accepted without
    // looking at the entries; the loop matters just for lists with functions.
    if (fields.GetSize() == 0 || !SqlHelper::HasSumFuncs(fields))
        return 0;
    // A plain field anywhere outweighs an unsuitable pair before it.
    bool unsuitable = false;
    for (int i = 0; i < fields.GetSize(); ++i) {
        const auto* entry = dynamic_cast<const FieldSum*>(fields.GetAt(i));
        const int function = entry ? entry->m_function : 0;
        // An entry that is not a FieldSum counts as plain. For a text field with function 3
        // followed by a plain field, the first sets the flag but the second returns 16725; the
        // text field alone gives 16071.
        if (function == 0)
            return kMixedMessage;
        unsuitable |= !PgField::FunctionSuits(function, entry->Type());
    }
    return unsuitable ? kUnsuitableMessage : 0;
}

void PgLegend::MarkChanged() {
    SetDataChanged();
    SetModified(TRUE);
    UpdatePreview();
}

void PgLegend::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    if (DrawDef2D* plot = Plot()) {
        DDX_RadioChoice(pDX, kChoice, plot->m_legendChoice);
        DDX_Field(pDX, kLegendTitle, DrawDef2D::GetFieldDefs().GetDef(DrawDef2D::LegendTitleField), plot, 0,
                  1);
    }
    DDX_Table(pDX, kLegendTable, 0, 1);
}

BOOL PgLegend::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    // The tree control exists once the base class has set up the dialog, so it is subclassed after
    // that call.
    m_tree.SubclassDlgItem(kLegendFieldTree, this);
    InitTable();
    SetTimer(kLegendTimer, kLegendTimerPeriod, nullptr);
    if (!m_pDef)
        return TRUE;
    const LegendKind* kind = KindOf(m_pDef);
    if (kind)
        m_nIDHelp = kind->helpId;
    // The tree is filled last because it needs the definition: the kind's skipTypes, 0 for kinds
    // not in the table, and the filter chosen by its class.
    m_tree.InitFields(RUNTIME_CLASS(FieldSum), kLegendReportClass, 0, kind ? kind->skipTypes : 0,
                      PgFactory::SetLegendFilter(m_pDef->GetRuntimeClass()));
    // A pattern-match result has no title or three-way choice, so their controls are hidden;
    // DoDataExchange skips them on the same test.
    if (!Plot())
        ShowItems(*this, {kChoice, kChoice3, kChoice2, kLegendTitle, kTitleLabel}, FALSE);
    return TRUE;
}

void PgLegend::InitTable() {
    // A field's summary function shown and chosen by its text.
    if (!m_fields.Attach(*this, kLegendTable,
                         PgTreePick::SumColumns(FieldSum::GetFieldDefs(), FieldSum::FunctionField),
                         kFieldStyles, kFieldStates, TRUE))
        return;
    TableInteractor& table = m_fields.Table();
    const ColDefs& columns = table.Drawable().GetDefTable()->GetColDefs();
    for (int i = 0; i < columns.GetSize(); ++i) {
        const UINT id = columns[i]->GetFieldId();
        // Sets the flag on every column, so a column is editable unless its id is listed in
        // kReadOnlyFields.
        columns[i]->m_editable = std::find(std::begin(kReadOnlyFields), std::end(kReadOnlyFields), id) ==
                                 std::end(kReadOnlyFields);
    }
    if (ShowsNoFunctions(m_pDef))
        for (UINT id : {kFunctionTextField, UINT{FieldSum::FunctionField}})
            table.DeleteCol(id);
    for (UINT id : kQualifierFields)
        table.DeleteCol(id);
    // The table is given the address of m_work, so its edits land in the list that Refusal checks
    // and Commit copies. It is attached after the columns have their final shape.
    m_fields.SetList(&m_work);
}

BOOL PgLegend::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

void PgLegend::Commit() {
    FieldDefPtrs* list = LegendList(m_pDef);
    if (!list)
        return;
    // The definition receives copies, so the page can go on editing m_work after an apply without
    // touching what was written.
    CopyList<FieldDef>(*list, m_work);
    if (Plot())
        SetDataChanged();
}

BOOL PgLegend::OnKillActive() {
    // Nothing reaches the definition unless the whole page is accepted.
    DrawDef2D* plot = Plot();
    // UpdateData(TRUE) writes the title and choice directly into the plot, before the list has
    // been judged. The old values are kept here so that a refusal can restore them below.
    const CString title = plot ? plot->m_legendTitle : CString();
    const int choice = plot ? plot->m_legendChoice : 0;
    const bool exchanged = UpdateData(TRUE);
    // The list is judged just when the exchange passed. A failed exchange leaves the refusal at 0,
    // so no message is added here, but the page still stays active.
    const UINT refusal = exchanged ? Refusal(m_work) : 0;
    if (exchanged && refusal == 0) {
        Commit();
        return TRUE;
    }
    if (plot) {
        plot->m_legendTitle = title;
        plot->m_legendChoice = choice;
    }
    if (refusal == kMixedMessage) {
        CString text;
        for (UINT part : kMixedParts)
            text += LoadText(part);
        AfxMessageBox(text, MB_OK);
    } else if (refusal) {
        AfxMessageBox(refusal, MB_OK);
    }
    return FALSE;
}

void PgLegend::OnDestroy() {
    MPreviewPage::OnDestroy();
    m_tree.FreeFields();
}

void PgLegend::OnTimer(UINT_PTR id) {
    if (id != kLegendTimer)
        return;
    // The selections are polled, so no handler has to update the buttons when the tree or table
    // selection changes. Adding needs a selected tree field, removing a list and at least one
    // selected row.
    EnableItems(*this, {kLegendAdd}, PgTreePick::Selected(m_tree, RptGrpList::Legend) != nullptr);
    EnableItems(*this, {kLegendRemove}, m_fields.List() && m_fields.SelectedCount() > 0);
}

void PgLegend::OnTitleChanged() {
    SetModified(TRUE);
    UpdatePreview();
    // An RSD plot fetches its data again for a new legend title.
    if (m_pDef && m_pDef->GetRuntimeClass() == RUNTIME_CLASS(DefSSRSDPlot))
        SetDataChanged();
}

void PgLegend::OnDataChanged() {
    SetModified(TRUE);
    UpdatePreview();
}

void PgLegend::OnAddField() {
    // Both the add button and the tree's double-click end here. The cast turns away a selection
    // that is not a FieldSum, and also an empty one.
    auto* field = dynamic_cast<FieldSum*>(PgTreePick::Selected(m_tree, RptGrpList::Legend));
    if (!field || !m_fields.List())
        return;
    // The tree keeps its own field; the list gets a clone, so formatting one entry leaves the tree
    // and other entries made from the same field unchanged.
    m_fields.Append(field->Clone());
    MarkChanged();
}

void PgLegend::OnRemoveField() {
    if (m_fields.List() && m_fields.RemoveSelected())
        MarkChanged();
}

void PgLegend::OnBeginTreeDrag(NMHDR* record, LRESULT* result) {
    PgTreePick::BeginDrag(record, RptGrpList::Legend);
    *result = 0;
}

void PgLegend::OnDblclkOnTreeView(NMHDR*, LRESULT* result) {
    OnAddField();
    *result = 0;
}

void PgLegend::OnCellUpdate(NMHDR* record, LRESULT* result) {
    TableNotifyInfo& info = TableNotifyInfo::Of(record);
    const FieldDef* column = ColumnField(info);
    FieldSum* entry = RowEntry(info);
    int at = -1;
    // The entry comes from the notification as a raw pointer, so it is looked up in m_work before
    // anything is written to it. Changes in other columns skip this block and are just marked.
    if (column && column->GetId() == FieldSum::FunctionField && entry && m_work.FindElement(entry, at)) {
        // The function's text goes with its number; none for the plain value.
        CString text;
        int function = 0;
        // The same column is read twice, as the text shown and as the number behind it. With
        // function 5 the shown name is stored in the entry's text field; with 0 the text is
        // emptied first.
        column->Get(entry, text);
        column->Get(entry, function);
        if (function == 0)
            text.Empty();
        if (const FieldDef* target = FieldSum::GetFieldDefs().GetDef(kFunctionTextField)) {
            target->Set(entry, text, 1, nullptr);
            // The text was set behind the table's back, so its cell is repainted explicitly.
            m_fields.Table().InvalidateCell(target, entry, TRUE);
        }
    }
    MarkChanged();
    *result = 0;
}

void PgLegend::OnCellChanged(NMHDR*, LRESULT* result) {
    MarkChanged(); // the change stands
    *result = 0;
}

void PgLegend::OnMoveRow(NMHDR* record, LRESULT* result) {
    // Marked as changed just when the list reports that the row was moved, so a refused move
    // leaves the page unmodified; deleting and dropping follow the same pattern.
    if (m_fields.List() && m_fields.OnMoveRow(TableNotifyInfo::Of(record)))
        MarkChanged();
    *result = 0;
}

void PgLegend::OnDeleteRow(NMHDR* record, LRESULT* result) {
    if (m_fields.List() && m_fields.OnDeleteRow(TableNotifyInfo::Of(record)))
        MarkChanged();
    *result = 0;
}

void PgLegend::OnTableWillAcceptDrop(NMHDR* record, LRESULT* result) {
    // Merely answers whether the drop would be taken, through the record itself; nothing has
    // changed yet, so the page is not marked until OnDrop succeeds.
    m_fields.OnWillAccept(TableNotifyInfo::Of(record));
    *result = 0;
}

void PgLegend::OnTableAcceptDrop(NMHDR* record, LRESULT* result) {
    if (m_fields.OnDrop(TableNotifyInfo::Of(record)))
        MarkChanged();
    *result = 0;
}

void PgLegend::OnTableModified(NMHDR*, LRESULT* result) {
    MarkChanged();
    *result = 0;
}

void PgLegend::OnCellHasData(NMHDR* record, LRESULT* result) {
    TableNotifyInfo& info = TableNotifyInfo::Of(record);
    const FieldDef* column = ColumnField(info);
    const FieldSum* entry = RowEntry(info);
    const bool numberOnly =
        column && (column->GetId() == kWidthField || column->GetId() == kLegendDecimalsField);
    // Zeroes the answer word for the width and decimals cells of entries that are not
    // floating-point. A Long entry's decimals cell is cleared, a Double's is left as the table set
    // it, and other columns are untouched.
    if (numberOnly && entry && entry->Type() != FieldDef::Float && entry->Type() != FieldDef::Double)
        info.words[TableNotifyInfo::W20] = 0;
    *result = 0;
}
