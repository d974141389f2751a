/*
 * Edits lists of chromatogram and spectrum extracts in a table control. PgExtractPage attaches the
 * table and turns its notifications into changes of the array that Rows() returns, while the
 * derived pages supply that array, new rows, the rule for empty cells and the response to a new
 * value. The table's rows point to the same objects as the array, so both must change together.
 * Columns come from field lists built on first use, and InitTable must set them before those the
 * project has no data for are deleted. The chromatogram page and the extract table page also check
 * their ranges before they are left.
 */
#include "sheets/pages/plot/PgChromExtractPlot.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/types/Missing.h"

#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/definitions/tables/DefExtractTable.h"
#include "platform/datamodel/signals/SpectExtract.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/ui/FieldExchange.h"
#include "sheets/pages/list/PgTable.h"
#include "sheets/pages/plot/PgSpectraPlot.h"
#include "sheets/pages/plot/common/SmoothingRule.h"

#include "platform/datamodel/definitions/tables/ColDef.h"
#include "table/drawing/RowDef.h"
#include "table/drawing/TableNotifiable.h"
#include <algorithm>

namespace {

constexpr unsigned kAllowedStates = 0xF6;
constexpr unsigned kChromStyles = 0x10A40;
constexpr unsigned kSpectStyles = 0x410A40;
constexpr UINT kBadBand = 19090, kExtractBadRange = 16887;
constexpr UINT kExtractWavelengthAxis = 16851, kExtractBothAxes = 16035, kExtractMassAxis = 16036;
constexpr UINT kOperatorTexts = 19184; // host string: the ways a band becomes a chromatogram, one a line

// The extract tables of the pages: spectra (the spectrum extract plot's and the extract table's), and
// chromatograms.
enum ExtractTableIds : int { kSpectExtractTable = 17077, kChromExtractTable = 17078 };
// The spectrum extract plot's page besides its label controls, which are the spectra plot's.
enum SpectExtractPlotIds : int { kDarkSpectrum = 16957 };
// The extract table's page besides its title controls, which are the table page's: the spectral range.
enum ExtractRangeIds : int {
    kExtractFromEdit = 17081,
    kExtractFromSpin = 17082,
    kExtractFromUnit = 17094,
    kExtractToEdit = 17083,
    kExtractToSpin = 17084,
    kExtractToUnit = 17095,
};

// The columns of a chromatogram extract: the operator that reduces its band (its type), the band and its
// reference, and the kinds of data it applies to.
constexpr UINT kOperator = 29792, kStart = 29793, kEnd = 29794, kReference = 29795, kPDA = 29796, kMS = 29797;

// Built once, on the first call, and shared from then on. The sample extract dies when the lambda
// returns, so it serves only to tell where each member lies within a ChromExtract; no column may
// rely on its address later.
const FieldDefs& ExtractChromFields() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const ChromExtract s;
        list.AppendMember(kOperator, FieldDef::Enumeration, "ChromExtract", "type", "Type", &s,
                          &s.m_operator);
        list.AppendMember(kStart, FieldDef::Double, "ChromExtract", "start", "Start", &s, &s.m_start);
        list.AppendMember(kEnd, FieldDef::Double, "ChromExtract", "end", "End", &s, &s.m_end);
        list.AppendMember(kReference, FieldDef::Double, "ChromExtract", "reference", "Reference", &s,
                          &s.m_reference);
        list.AppendMember(kPDA, FieldDef::Boolean, "ChromExtract", "pda", "Diode array", &s, &s.m_usePDA);
        list.AppendMember(kMS, FieldDef::Boolean, "ChromExtract", "ms", "Mass", &s, &s.m_useMS);
        EnumDefs operators;
        operators.LoadFromResource(kOperatorTexts);
        list.GetDef(kOperator)->SetEnumDefs(operators);
        for (UINT id : {kStart, kEnd, kReference})
            list.GetDef(id)->SetFormat(10, 1);
        return list;
    }();
    return fields;
}

// The columns of a spectrum extract: its time; for diode-array data whether it applies, its parameter,
// smoothing and derivative; for mass spectra whether it applies, the time offset and the first further
// parameter; the other two further parameters.
constexpr UINT kTime = 29812, kSpectPDA = 29809, kParam = 29813, kExtractSmoothing = 29815,
               kExtractDerivative = 29816, kSpectMS = 29810, kExtractOffset = 29808, kParamA = 29811,
               kParamB = 29814, kParamC = 29817;

// One list serves both pages that show spectrum extracts. As in ExtractChromFields, the sample
// object only locates the members. A new column needs an id, a member here and, if it belongs to
// one kind of data, an entry in the column lists below and in SpectCellEmpty.
const FieldDefs& SpectFields() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const SpectExtract s;
        list.AppendMember(kTime, FieldDef::Double, "SpectExtract", "time", "Time", &s, &s.m_time);
        list.AppendMember(kSpectPDA, FieldDef::Boolean, "SpectExtract", "pda", "Diode array", &s,
                          &s.m_usePDA);
        list.AppendMember(kParam, FieldDef::Double, "SpectExtract", "param", "Parameter", &s, &s.m_param);
        list.AppendMember(kExtractSmoothing, FieldDef::Enumeration, "SpectExtract", "smoothing", "Smoothing",
                          &s, &s.m_smoothNum);
        list.AppendMember(kExtractDerivative, FieldDef::Enumeration, "SpectExtract", "derivative",
                          "Derivative", &s, &s.m_derivLevel);
        list.AppendMember(kSpectMS, FieldDef::Boolean, "SpectExtract", "ms", "Mass", &s, &s.m_useMS);
        list.AppendMember(kExtractOffset, FieldDef::Double, "SpectExtract", "offset", "Offset", &s,
                          &s.m_offset);
        list.AppendMember(kParamA, FieldDef::Long, "SpectExtract", "param_a", "Parameter A", &s, &s.m_a);
        list.AppendMember(kParamB, FieldDef::Long, "SpectExtract", "param_b", "Parameter B", &s, &s.m_b);
        list.AppendMember(kParamC, FieldDef::Long, "SpectExtract", "param_c", "Parameter C", &s, &s.m_c);
        // SpectCellChanging turns cell texts back into numbers with these same two lists, so the
        // column and the rule must keep using one source.
        list.GetDef(kExtractSmoothing)->SetEnumDefs(SmoothingRule::Smoothings());
        list.GetDef(kExtractDerivative)->SetEnumDefs(SmoothingRule::Derivatives());
        for (UINT id : {kTime, kParam, kExtractOffset})
            list.GetDef(id)->SetFormat(10, 2);
        return list;
    }();
    return fields;
}

// The columns that the project's 3-D data (mass spectra) and its spectra (diode-array data) bring.
constexpr std::initializer_list<UINT> kMassColumns = {kSpectMS, kExtractOffset, kParamA, kParamC};
// kTime and kParamB stand in neither list, so these two columns remain even in a project with
// neither kind of data.
constexpr std::initializer_list<UINT> kUVColumns = {kSpectPDA, kParam, kExtractSmoothing, kExtractDerivative};

// A new row's parameter and last further parameter.
constexpr double kNewRowParam = 0.1;
constexpr int kNewRowParamC = 1;

// The caller owns the new row. OnTableAppendRow hands it to the definition's array, and
// OnDeleteRow frees it. Members not set here keep what the constructor gave them.
CObject* NewSpectRow() {
    auto* row = new SpectExtract;
    row->m_param = kNewRowParam;
    row->m_c = kNewRowParamC;
    return row;
}

// Empty cells of a spectrum extract: the mass columns when it skips mass spectra, the diode-array ones when
// it skips diode-array data.
bool SpectCellEmpty(const CObject* row, UINT field) {
    const auto* e = static_cast<const SpectExtract*>(row);
    // The time, the two on/off columns and the parameters B and C never count as empty, so a kind
    // of data that was switched off can be switched on again in the same row. With mass off and
    // diode array on, for example, just the offset and parameter A are empty.
    return (!e->m_useMS && (field == kExtractOffset || field == kParamA)) ||
           (!e->m_usePDA && (field == kParam || field == kExtractSmoothing || field == kExtractDerivative));
}

// The derivative-and-smoothing rule on one row, with the new value not stored yet.
BOOL SpectCellChanging(TableControl& table, CObject* row, UINT field, const CString& text) {
    auto* e = static_cast<SpectExtract*>(row);
    if (field == kExtractDerivative) {
        // The row still holds the old derivative, so the new one has to be read from the cell's
        // text.
        const int derivative = SmoothingRule::Derivatives().GetValue(text);
        // A true result concerns the smoothing, which is not the cell being edited; without this
        // redraw it would go on showing its former text.
        if (SmoothingRule::AfterDerivative(e->m_smoothNum, derivative, e->m_autoSmoothing))
            table.InvalidateCell(SpectFields().GetDef(kExtractSmoothing), e, TRUE);
    } else if (field == kExtractSmoothing) {
        // The smoothing is tried on a local variable, so the row's own member is left for the
        // table to store. A FALSE from the rule travels back to OnCellChanged, which refuses the
        // text.
        int smoothing = SmoothingRule::Smoothings().GetValue(text);
        return SmoothingRule::AfterSmoothing(smoothing, e->m_derivLevel, e->m_autoSmoothing);
    }
    // A new derivative is accepted whatever the rule answered, as is a value in a column the rule
    // does not concern.
    return TRUE;
}

// The spectral axis's name by the data the project holds.
UINT AxisName() {
    // A project without mass spectra gets the wavelength name, even if it has no diode-array data
    // either. With mass spectra, diode-array data decides between the name for both axes and the
    // mass name.
    if (!MPreviewPage::ProjectHasOption(ProjectBase::MassSpectra))
        return kExtractWavelengthAxis;
    return MPreviewPage::ProjectHasOption(ProjectBase::PhotodiodeArray) ? kExtractBothAxes : kExtractMassAxis;
}

} // namespace

// --- PgExtractPage ---

IMPLEMENT_DYNAMIC(PgExtractPage, MPreviewPage)

PgExtractPage::PgExtractPage(DrawDef* def, UINT templateId, int flag, int tableId)
    : MPreviewPage(def, templateId, flag), m_tableId(tableId) {}

// The range runs from 17077 to 17078, so one set of handlers serves both tables. The two ids must
// stay adjacent, and another table's id would have to extend the range.
BEGIN_MESSAGE_MAP(PgExtractPage, MPreviewPage)
ON_NOTIFY_RANGE(TN_OKTOCHANGECELL, kSpectExtractTable, kChromExtractTable, OnCellChanged)
ON_NOTIFY_RANGE(TN_OKTODELETEROW, kSpectExtractTable, kChromExtractTable, OnDeleteRow)
ON_NOTIFY_RANGE(TN_OKTOMOVEROW, kSpectExtractTable, kChromExtractTable, OnMoveRow)
ON_NOTIFY_RANGE(TN_ONMODIFIED, kSpectExtractTable, kChromExtractTable, OnTableModified)
ON_NOTIFY_RANGE(TN_OKTOAPPENDROW, kSpectExtractTable, kChromExtractTable, OnTableAppendRow)
ON_NOTIFY_RANGE(TN_CELLHASDATA, kSpectExtractTable, kChromExtractTable, OnCellHasData)
END_MESSAGE_MAP()

void PgExtractPage::InitTable(const FieldDefs& fields, unsigned styles) {
    // FromHandlePermanent finds only a window object that already exists and makes no temporary
    // one. A missing control, or one that is not a TableControl, gives null here.
    auto* made = DYNAMIC_DOWNCAST(TableControl, CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, m_tableId)));
    if (!m_table.ReclassTable(made, TRUE))
        return;
    m_table.SetCols(&fields);
    m_table.SetAllowedStates(kAllowedStates);
    // The page's styles are added to those the control already has, so none set in advance are
    // lost.
    m_table.SetStyles(m_table.GetStyles() | styles);
    // A definition of another class gives no rows; the table then has its columns but is bound to
    // no array.
    if (MObArray* rows = Rows())
        m_table.SetRows(rows);
}

void PgExtractPage::DeleteColumns(std::initializer_list<UINT> fields) {
    // Does nothing while the table has no window. Columns are looked up by field id, so this has
    // to follow InitTable.
    if (TableInteractor* table = m_table.GetSafeHwnd() ? m_table.GetInteractor() : nullptr)
        for (UINT field : fields)
            table->DeleteCol(field);
}

void PgExtractPage::DoDataExchange(CDataExchange* pDX) {
    // The dialog's first exchange comes before InitTable has attached the table, so without this
    // test it would work on a table with no window.
    if (m_table.GetSafeHwnd())
        DDX_Table(pDX, m_tableId, 0, 1);
}

// Asks the derived page whether a new value may stand. W0C, W10 and W14 carry the column, the row
// and the new text; W20 is the answer, cleared to refuse and otherwise left as the table set it.
// The value is not in the row's object yet, so CellChanging must judge by the text.
void PgExtractPage::OnCellChanged(UINT, NMHDR* header, LRESULT* result) {
    *result = 0;
    TableNotifyInfo& info = TableNotifyInfo::Of(header);
    const auto* column = reinterpret_cast<const ColDef*>(info.words[TableNotifyInfo::W0C]);
    const auto* row = reinterpret_cast<const RowDef*>(info.words[TableNotifyInfo::W10]);
    const auto* text = reinterpret_cast<const CString*>(info.words[TableNotifyInfo::W14]);
    OnChangeReset();
    // A row may have no object behind it, and CellChanging casts and uses the object without
    // testing it, so null is stopped here.
    if (column && row && row->m_data && text &&
        !CellChanging(static_cast<CObject*>(row->m_data), column->GetFieldId(), *text))
        info.words[TableNotifyInfo::W20] = 0;
}

// A row whose object the definition does not hold is not deleted.
void PgExtractPage::OnDeleteRow(UINT, NMHDR* header, LRESULT* result) {
    *result = 0;
    TableNotifyInfo& info = TableNotifyInfo::Of(header);
    const auto* row = reinterpret_cast<const RowDef*>(info.words[TableNotifyInfo::W0C]);
    MObArray* rows = Rows();
    int index = -1;
    // Returning here leaves W10 as it came, so the table is not told that the row may go.
    if (!row || !rows || !rows->FindElement(static_cast<CObject*>(row->m_data), index))
        return;
    // The object is freed while the index still points to it. After RemoveAt the same index would
    // mean the next extract, or lie past the end.
    delete rows->GetAt(index);
    rows->RemoveAt(index);
    info.words[TableNotifyInfo::W10] = 1;
    OnChangeReset();
}

// Moves the extract within the array and sets W10 to 1 only once that is done. The object itself
// is neither copied nor freed, so the table row's pointer to it stays valid.
void PgExtractPage::OnMoveRow(UINT, NMHDR* header, LRESULT* result) {
    *result = 0;
    TableNotifyInfo& info = TableNotifyInfo::Of(header);
    const auto* row = reinterpret_cast<const RowDef*>(info.words[TableNotifyInfo::W0C]);
    MObArray* rows = Rows();
    int index = -1;
    if (!row || !rows || !rows->FindElement(static_cast<CObject*>(row->m_data), index))
        return;
    CObject* moved = rows->GetAt(index);
    rows->RemoveAt(index);
    const auto to = static_cast<int>(info.words[TableNotifyInfo::W14]);
    // The target counts positions after the removal. Moving A in A, B, C to 2 first leaves B, C
    // with size 2, and inserting at 2 gives B, C, A. A target of 5 is cut to 2 and a negative one
    // to 0, which keeps the insertion within the array or right at its end.
    rows->InsertAt(std::clamp(to, 0, static_cast<int>(rows->GetSize())), moved);
    info.words[TableNotifyInfo::W10] = 1;
    OnChangeReset();
}

void PgExtractPage::OnTableModified(UINT, NMHDR*, LRESULT* result) {
    *result = 0;
    OnChangeReset();
}

void PgExtractPage::OnTableAppendRow(UINT, NMHDR* header, LRESULT* result) {
    *result = 0;
    auto* row = reinterpret_cast<RowDef*>(TableNotifyInfo::Of(header).words[TableNotifyInfo::W0C]);
    MObArray* rows = Rows();
    // Tested before NewRow is called, so no extract is created that nobody would own.
    if (!row || !rows)
        return;
    CObject* extract = NewRow();
    rows->Add(extract);
    // Ties the table's row to the object the array now holds. The delete and move handlers find an
    // extract by this pointer, and the cell handlers ignore a row without it.
    row->m_data = extract;
}

void PgExtractPage::OnCellHasData(UINT, NMHDR* header, LRESULT* result) {
    *result = 0;
    TableNotifyInfo& info = TableNotifyInfo::Of(header);
    const auto* column = reinterpret_cast<const ColDef*>(info.words[TableNotifyInfo::W0C]);
    const auto* row = reinterpret_cast<const RowDef*>(info.words[TableNotifyInfo::W10]);
    // W20 is cleared only for a cell the derived page calls empty; in the other cases the table's
    // own answer stands.
    if (column && row && row->m_data &&
        CellEmpty(static_cast<const CObject*>(row->m_data), column->GetFieldId()))
        info.words[TableNotifyInfo::W20] = 0;
}

// --- PgChromExtractPlot ---

IMPLEMENT_DYNCREATE(PgChromExtractPlot, PgExtractPage)

PgChromExtractPlot::PgChromExtractPlot(DrawDef* def, int flag)
    : PgExtractPage(def, 16260, flag, kChromExtractTable) {}

// IMPLEMENT_DYNCREATE needs a constructor without arguments. With no definition Rows() returns
// null, which the handlers accept.
PgChromExtractPlot::PgChromExtractPlot() : PgChromExtractPlot(nullptr, 1) {}

MObArray* PgChromExtractPlot::Rows() const {
    auto* plot = DYNAMIC_DOWNCAST(DefExtractPlot, m_pDef);
    // Points into the definition itself, so edits in the table change the plot's own list and
    // there is no copy to write back.
    return plot ? &plot->m_chromExtracts : nullptr;
}

CObject* PgChromExtractPlot::NewRow() const {
    return new ChromExtract;
}

// Every operator reduces a band, less its reference; an extract without one makes nothing.
bool PgChromExtractPlot::CellEmpty(const CObject* row, UINT field) const {
    // The type cell is left out of the rule so that an extract with operator 0 can still be given
    // a type, which fills its other cells.
    return static_cast<const ChromExtract*>(row)->m_operator == 0 && field != kOperator;
}

// The type decides which cells are empty: the row is drawn again.
BOOL PgChromExtractPlot::CellChanging(CObject* row, UINT field, const CString&) {
    if (field == kMS || field == kOperator)
        m_table.InvalidateRow(row, TRUE);
    // Nothing is refused cell by cell. A band may be reversed while its two ends are being typed,
    // and OnKillActive checks it afterwards.
    return TRUE;
}

BOOL PgChromExtractPlot::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    InitTable(ExtractChromFields(), kChromStyles);
    // Only the mass column depends on the project here; the diode-array column stays in either
    // case.
    if (!ProjectHasOption(ProjectBase::MassSpectra))
        DeleteColumns({kMS});
    return TRUE;
}

BOOL PgChromExtractPlot::OnSetActive() {
    return SetActiveWith(PSWIZB_NEXT);
}

BOOL PgChromExtractPlot::OnWizardFinish() {
    return MPreviewPage::OnWizardFinish();
}

// A band's start may not lie above its end.
BOOL PgChromExtractPlot::OnKillActive() {
    // Brings the table's state in before the rows are examined.
    UpdateData(TRUE);
    MObArray* rows = Rows();
    for (int i = 0; rows && i < rows->GetSize(); ++i) {
        const auto* e = static_cast<const ChromExtract*>(rows->GetAt(i));
        // An extract without an operator, or with either end missing, is passed over. Equal ends
        // are allowed: 250 to 250 passes, while 260 to 250 shows the message, and FALSE keeps the
        // page active. The first bad row ends the search.
        if (e->m_operator != 0 && e->m_start != kMissing && e->m_end != kMissing && e->m_start > e->m_end) {
            AfxMessageBox(kBadBand);
            return FALSE;
        }
    }
    return TRUE;
}

// --- PgSpectExtractPage ---

IMPLEMENT_DYNAMIC(PgSpectExtractPage, PgExtractPage)

CObject* PgSpectExtractPage::NewRow() const {
    return NewSpectRow();
}

bool PgSpectExtractPage::CellEmpty(const CObject* row, UINT field) const {
    return SpectCellEmpty(row, field);
}

BOOL PgSpectExtractPage::CellChanging(CObject* row, UINT field, const CString& text) {
    // SpectCellEmpty goes by these two flags, so switching one changes which other cells of the
    // row are empty, and the whole row has to be redrawn.
    if (field == kSpectMS || field == kSpectPDA)
        m_table.InvalidateRow(row, TRUE);
    return SpectCellChanging(m_table, row, field, text);
}

// --- PgSpectExtractPlot ---

namespace {

constexpr UINT kExtractUVParam = 29827, kExtractMassParam = 29828, kExtractUVContent = 29825,
               kExtractMassContent = 29829;

// The label fields are those of the spectra plot's page, built under this page's own four ids. The
// order of the ids matters: diode-array parameter, mass parameter, diode-array content, mass
// content.
const FieldDefs& ExtractLabelFields() {
    static const FieldDefs fields = PgSpectraPlot::LabelFields(
        {kExtractUVParam, kExtractMassParam, kExtractUVContent, kExtractMassContent});
    return fields;
}

} // namespace

IMPLEMENT_DYNCREATE(PgSpectExtractPlot, PgSpectExtractPage)

PgSpectExtractPlot::PgSpectExtractPlot(DrawDef* def, int flag)
    : PgSpectExtractPage(def, 16840, flag, kSpectExtractTable) {}

PgSpectExtractPlot::PgSpectExtractPlot() : PgSpectExtractPlot(nullptr, 1) {}

// Holds only the label controls and the dark spectrum box. The table's notifications find no entry
// here and pass on to PgExtractPage's map.
BEGIN_MESSAGE_MAP(PgSpectExtractPlot, PgSpectExtractPage)
ON_BN_CLICKED(PgSpectraPlot::kLabels, OnLabelChange)
ON_BN_CLICKED(PgSpectraPlot::kUVPlacement, OnModified)
ON_BN_CLICKED(PgSpectraPlot::kUVPlacementLargest, OnModified)
ON_BN_CLICKED(PgSpectraPlot::kUVPlacementEvery, OnModified)
ON_BN_CLICKED(PgSpectraPlot::kMassPlacement, OnModified)
ON_BN_CLICKED(PgSpectraPlot::kMassPlacementLargest, OnModified)
ON_BN_CLICKED(PgSpectraPlot::kMassPlacementEvery, OnModified)
ON_BN_CLICKED(kDarkSpectrum, OnChangeReset)
ON_EN_CHANGE(PgSpectraPlot::kUVParamEdit, OnModified)
ON_EN_CHANGE(PgSpectraPlot::kMassParamEdit, OnModified)
ON_CBN_SELCHANGE(PgSpectraPlot::kUVContentCombo, OnModified)
ON_CBN_SELCHANGE(PgSpectraPlot::kMassContentCombo, OnModified)
END_MESSAGE_MAP()

MObArray* PgSpectExtractPlot::Rows() const {
    auto* plot = DYNAMIC_DOWNCAST(DefExtractPlot, m_pDef);
    return plot ? &plot->m_spectExtracts : nullptr;
}

void PgSpectExtractPlot::DoDataExchange(CDataExchange* pDX) {
    // The table is exchanged by the base class; what follows needs an extract plot and is skipped
    // for any other definition.
    PgSpectExtractPage::DoDataExchange(pDX);
    auto* plot = DYNAMIC_DOWNCAST(DefExtractPlot, m_pDef);
    if (!plot)
        return;
    DDX_Check(pDX, PgSpectraPlot::kLabels, plot->m_labels);
    DDX_Check(pDX, kDarkSpectrum, plot->m_darkSpectrum);
    // DDX_Radio is given the first button of a group and exchanges the position of the checked
    // one: 0 for the first, 1 for the second, -1 for none. Reordering the buttons in the template
    // would change what the stored numbers mean.
    DDX_Radio(pDX, PgSpectraPlot::kUVPlacement, plot->m_uvLabelPlacement);
    DDX_Radio(pDX, PgSpectraPlot::kMassPlacement, plot->m_msLabelPlacement);
    DDX_CBField(pDX, PgSpectraPlot::kUVContentCombo, ExtractLabelFields().GetDef(kExtractUVContent), plot);
    DDX_CBField(pDX, PgSpectraPlot::kMassContentCombo, ExtractLabelFields().GetDef(kExtractMassContent),
                plot);
    DDX_Field(pDX, PgSpectraPlot::kUVParamEdit, ExtractLabelFields().GetDef(kExtractUVParam), plot);
    DDX_Field(pDX, PgSpectraPlot::kMassParamEdit, ExtractLabelFields().GetDef(kExtractMassParam), plot);
}

BOOL PgSpectExtractPlot::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    InitTable(SpectFields(), kSpectStyles);
    // Each kind of data the project lacks loses both its label controls and its table columns, so
    // the two stay consistent.
    if (!ProjectHasOption(ProjectBase::MassSpectra)) {
        for (int id : PgSpectraPlot::MassLabelCtrls)
            ShowDlgItem(this, id, FALSE);
        DeleteColumns(kMassColumns);
    }
    if (!ProjectHasOption(ProjectBase::PhotodiodeArray)) {
        for (int id : PgSpectraPlot::UVLabelCtrls)
            ShowDlgItem(this, id, FALSE);
        DeleteColumns(kUVColumns);
    }
    FieldSpin(PgSpectraPlot::kUVParamSpin, this, ExtractLabelFields().GetDef(kExtractUVParam), 1.0);
    FieldSpin(PgSpectraPlot::kMassParamSpin, this, ExtractLabelFields().GetDef(kExtractMassParam), 1.0);
    // The base class's initialization ran its exchange before the table was attached and the spins
    // were set up, so the page is loaded once more.
    UpdateData(FALSE);
    // Reads the labels box, so it has to come after the load that sets it.
    EnableCtrls();
    return TRUE;
}

BOOL PgSpectExtractPlot::OnSetActive() {
    return SetActiveWith(PSWIZB_BACK | PSWIZB_FINISH);
}

BOOL PgSpectExtractPlot::OnWizardFinish() {
    return MPreviewPage::OnWizardFinish();
}

void PgSpectExtractPlot::OnLabelChange() {
    OnModified();
    // The state comes from the box on the page, which already shows the click.
    EnableCtrls();
}

void PgSpectExtractPlot::EnableCtrls() {
    // Label controls follow the labels box. The diode-array ones are set even where OnInitDialog
    // has hidden them, which is harmless since enabling a window does not show it.
    const BOOL labels = IsChecked(PgSpectraPlot::kLabels);
    for (int id : PgSpectraPlot::UVLabelCtrls)
        EnableDlgItem(this, id, labels);
    if (ProjectHasOption(ProjectBase::MassSpectra))
        for (int id : PgSpectraPlot::MassLabelCtrls)
            EnableDlgItem(this, id, labels);
}

// --- PgExtractTable ---

namespace {

constexpr UINT kExtractFrom = 29832, kExtractTo = 29833;

// As with the extracts' columns, the sample table serves only to locate the two members. The list
// is shared by the exchange and the spins, so both work with the same formats.
const FieldDefs& RangeFields() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const DefExtractTable s;
        list.AppendMember(kExtractFrom, FieldDef::Double, "DefExtractTable", "from", "From", &s, &s.m_from);
        list.AppendMember(kExtractTo, FieldDef::Double, "DefExtractTable", "to", "To", &s, &s.m_to);
        for (UINT id : {kExtractFrom, kExtractTo})
            list.GetDef(id)->SetFormat(10, 2);
        return list;
    }();
    return fields;
}

} // namespace

IMPLEMENT_DYNCREATE(PgExtractTable, PgSpectExtractPage)

PgExtractTable::PgExtractTable(DrawDef* def, int flag)
    : PgSpectExtractPage(def, 16842, flag, kSpectExtractTable) {}

PgExtractTable::PgExtractTable() : PgExtractTable(nullptr, 1) {}

BEGIN_MESSAGE_MAP(PgExtractTable, PgSpectExtractPage)
ON_EN_CHANGE(kExtractFromEdit, OnChangeReset)
ON_EN_CHANGE(kExtractToEdit, OnChangeReset)
ON_EN_CHANGE(PgTable::kTitleEdit, OnModified)
ON_BN_CLICKED(PgTable::kTitleLeft, OnModified)
ON_BN_CLICKED(PgTable::kTitleCentre, OnModified)
ON_BN_CLICKED(PgTable::kTitleRight, OnModified)
END_MESSAGE_MAP()

MObArray* PgExtractTable::Rows() const {
    auto* table = DYNAMIC_DOWNCAST(DefExtractTable, m_pDef);
    // The rows are the extract table's own list, not a plot's; this is what lets the page share
    // the spectrum columns and row rules with PgSpectExtractPlot.
    return table ? &table->m_extracts : nullptr;
}

void PgExtractTable::DoDataExchange(CDataExchange* pDX) {
    PgSpectExtractPage::DoDataExchange(pDX);
    if (auto* table = DYNAMIC_DOWNCAST(DefExtractTable, m_pDef)) {
        // The title controls carry the table page's ids, so its exchange can be used as it is.
        PgTable::ExchangeTitle(pDX, *table);
        DDX_Field(pDX, kExtractFromEdit, RangeFields().GetDef(kExtractFrom), table);
        DDX_Field(pDX, kExtractToEdit, RangeFields().GetDef(kExtractTo), table);
    }
}

BOOL PgExtractTable::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    InitTable(SpectFields(), kSpectStyles);
    // Only the mass columns are dropped here. The diode-array columns remain whatever the project
    // holds, unlike on the plot's page.
    if (!ProjectHasOption(ProjectBase::MassSpectra))
        DeleteColumns(kMassColumns);
    CString text;
    // Both ends of the range lie on the same axis, so one text labels the two.
    text.LoadString(AxisName());
    SetDlgItemText(kExtractFromUnit, text);
    SetDlgItemText(kExtractToUnit, text);
    FieldSpin(kExtractFromSpin, this, RangeFields().GetDef(kExtractFrom), 1.0);
    FieldSpin(kExtractToSpin, this, RangeFields().GetDef(kExtractTo), 1.0);
    return TRUE;
}

BOOL PgExtractTable::OnSetActive() {
    return SetActiveWith(PSWIZB_BACK | PSWIZB_FINISH);
}

BOOL PgExtractTable::OnWizardFinish() {
    return MPreviewPage::OnWizardFinish();
}

BOOL PgExtractTable::OnKillActive() {
    // If the exchange fails, the definition may not hold what the page shows, so the page stays
    // without the range being compared.
    if (!UpdateData(TRUE))
        return FALSE;
    const auto* table = DYNAMIC_DOWNCAST(DefExtractTable, m_pDef);
    // A missing end is tested first, so that its marker value is never compared as a number. A
    // range of 200 to 400 or 300 to 300 lets the page go; 400 to 200 goes on to the refusal.
    if (!table || table->m_from == kMissing || table->m_to == kMissing || table->m_from <= table->m_to)
        return TRUE;
    // The edit for the upper end is passed along with the message, as the control the refusal
    // concerns.
    return Refuse(kExtractBadRange, kExtractToEdit);
}
