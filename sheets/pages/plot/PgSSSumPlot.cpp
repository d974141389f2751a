/*
 * Lets the user pick a field from a tree into a DefSSSumPlot and edit the switches that go with
 * it. PgSSFieldPage carries the common path: it fills the tree with the stored field selected,
 * copies a new choice into whatever ChosenField returns, and has the derived page set its controls
 * through EnableCtrls. The two derived pages differ in which field they own and in when
 * OnKillActive demands one. EnableCtrls reads the definition and not the controls, so UpdateData
 * has to run before it. While the tree is being filled, m_bInitializing holds the handlers back.
 */
#include "sheets/pages/plot/PgSSSumPlot.h"

#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/ui/FieldExchange.h"

namespace {

// The tree offers the fields of result reports, of every class but a few, without those no number is
// made of.
constexpr int kSSSumReportClass = 1;
constexpr int kClassMask = 0xFF6FFFFF;
constexpr int kSkipTypes = 1;
// String resource of the message both pages show when they refuse to be left without a named
// field.
constexpr UINT kNoField = 16127;

// The controls of the summary plot's page and of its index page; each limit line has a check and the edit
// of its label.
enum SSSumPlotIds : int {
    kSumShowBars = 16428,
    kSumShowMarkers = 16433,
    kSumShowLines = 16441,
    kSumShowLabels = 16981,
    kSumShowFit = 16974,
    kSumFitLine = 16443, // the first of the fit kinds: line, mean
    kSumFitMean = 17027,
    kSumFields = 16597,
    kIndexByField = 19129, // the first of the index axes: a field, the injections in turn
    kIndexByInjection = 19128,
    kIndexFields = 19127,
    kLowerLimit = 16975,
    kLowerLimitLabel = 16978,
    kUpperLimit = 16976,
    kUpperLimitLabel = 16979,
    kFourthLimit = 19115,
    kFourthLimitLabel = 19117,
    kThirdLimit = 19116,
    kThirdLimitLabel = 19118,
    kFifthLimit = 16977,
    kFifthLimitLabel = 16980,
};

// Fields a summary can plot: numbers and switches.
bool Plottable(int type) {
    switch (type) {
    case FieldDef::Short:
    case FieldDef::Long:
    case FieldDef::Float:
    case FieldDef::Double:
    case FieldDef::Boolean:
    case 12: return true;
    default: return false;
    }
}

// This is not the complement of Plottable: a type in neither list is not vetoed in the tree, yet
// is not stored either. A new field type therefore has to be weighed against both lists.
bool Refused(int type) {
    switch (type) {
    case FieldDef::Id:
    case FieldDef::Text:
    case FieldDef::Enumeration:
    case FieldDef::DateTime:
    case FieldDef::String:
    case FieldDef::Date: return true;
    default: return false;
    }
}

// A field counts as chosen only if it exists and has a name, so a null pointer and a field with an
// empty name are refused alike.
bool Named(const std::unique_ptr<FieldDef>& field) {
    if (!field)
        return false;
    CString name;
    field->GetName(name);
    return !name.IsEmpty();
}

// The limit lines: their switches, and the edits of their labels, which the switches enable.
struct LimitLine {
    // The ids of the two controls, then the id under which SSSumLabelFields describes the label's
    // text.
    int check, edit;
    UINT field;
};
// The row number is also the index into m_limitLines and m_limitLabels, so the rows cannot be
// reordered freely. Row 2 is the fourth limit and row 3 the third, which means m_limitLines[2]
// belongs to kFourthLimit.
constexpr LimitLine kLimitLines[DefSSSumPlot::LimitLineCount] = {{kLowerLimit, kLowerLimitLabel, 29882},
                                                                 {kUpperLimit, kUpperLimitLabel, 29881},
                                                                 {kFourthLimit, kFourthLimitLabel, 29889},
                                                                 {kThirdLimit, kThirdLimitLabel, 29888},
                                                                 {kFifthLimit, kFifthLimitLabel, 29883}};

// Built once, at the first call, and shared from then on. The local plot only serves to describe
// where the members lie; each exchange later names the real plot as the object to read or write.
const FieldDefs& SSSumLabelFields() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const DefSSSumPlot s;
        for (int i = 0; i < DefSSSumPlot::LimitLineCount; ++i)
            list.AppendMember(kLimitLines[i].field, FieldDef::String, "DefSSSumPlot", "limit_label", "Label",
                              &s, &s.m_limitLabels[i]);
        return list;
    }();
    return fields;
}

} // namespace

// --- PgSSFieldPage ---

IMPLEMENT_DYNAMIC(PgSSFieldPage, MPreviewPage)

PgSSFieldPage::PgSSFieldPage(DrawDef* def, UINT templateId, int flag, int treeId)
    : MPreviewPage(def, templateId, flag), m_treeId(treeId) {}

BEGIN_MESSAGE_MAP(PgSSFieldPage, MPreviewPage)
ON_WM_DESTROY()
END_MESSAGE_MAP()

DefSSSumPlot* PgSSFieldPage::Plot() const {
    return DYNAMIC_DOWNCAST(DefSSSumPlot, m_pDef);
}

// Filling the tree selects the stored field, which is no change of the user's.
BOOL PgSSFieldPage::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    // If the dialog has no control with this id the tree stays unfilled, but the page still opens
    // and sets its other controls.
    if (m_tree.SubclassDlgItem(m_treeId, this)) {
        DefSSSumPlot* plot = Plot();
        // A pointer to the owning pointer, so that a missing plot and a plot without a field both
        // end in id 0 below.
        const std::unique_ptr<FieldDef>* chosen = plot ? &ChosenField(*plot) : nullptr;
        // Selecting an item sends TVN_SELCHANGING at once. Without the flag OnSelchanging would
        // copy the field back and mark the page modified before the user has touched it.
        m_bInitializing = TRUE;
        m_tree.InitFields(RUNTIME_CLASS(FieldDef), kSSSumReportClass,
                          chosen && *chosen ? (*chosen)->GetId() : 0, kSkipTypes, kClassMask);
        m_bInitializing = FALSE;
    }
    EnableCtrls();
    return TRUE;
}

BOOL PgSSFieldPage::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

BOOL PgSSFieldPage::OnApply() {
    // The derived page's check runs first, so a page without its needed field never reaches the
    // base class's apply.
    return OnKillActive() && MPreviewPage::OnApply();
}

BOOL PgSSFieldPage::OnWizardFinish() {
    if (!OnApply())
        return FALSE;
    OnOK();
    return TRUE;
}

void PgSSFieldPage::OnChange() {
    if (m_bInitializing)
        return;
    // The definition must hold the new switch states before EnableCtrls and UpdatePreview are
    // called.
    UpdateData(TRUE);
    SetModified(TRUE);
    EnableCtrls();
    UpdatePreview();
}

// A folder, or a field no number is made of, cannot be chosen; the choice changes the data.
void PgSSFieldPage::OnSelchanging(NMHDR* header, LRESULT* result) {
    *result = 0;
    if (m_bInitializing)
        return;
    // The notification header is the first member of NMTREEVIEW, which makes this cast valid for
    // tree notifications.
    const auto* change = reinterpret_cast<const NMTREEVIEW*>(header);
    // The item's data is an object pointer, and not each item carries a field; the class test
    // below turns anything else into null.
    auto* item = reinterpret_cast<CObject*>(m_tree.GetItemData(change->itemNew.hItem));
    const auto* field =
        item && item->IsKindOf(RUNTIME_CLASS(FieldDef)) ? static_cast<FieldDef*>(item) : nullptr;
    // A nonzero result tells the tree control to keep its old selection.
    if (!field || Refused(field->Type())) {
        *result = 1;
        return;
    }
    DefSSSumPlot* plot = Plot();
    // The new item may be selected here, but the definition keeps the field it had.
    if (!plot || !Plottable(field->Type()))
        return;
    // The definition gets its own copy, because the tree's objects go with FreeFields when the
    // page is destroyed. The reset also deletes the field chosen before.
    ChosenField(*plot).reset(field->Clone());
    SetDataChanged();
    UpdateData(FALSE);
    EnableCtrls();
    SetModified(TRUE);
    PostWizardButtons(PSWIZB_FINISH);
}

void PgSSFieldPage::OnDestroy() {
    // A window gets WM_DESTROY before its children are destroyed, so the tree can still be read at
    // this point.
    m_tree.FreeFields();
    MPreviewPage::OnDestroy();
}

// --- PgSSSumPlot ---

IMPLEMENT_DYNCREATE(PgSSSumPlot, PgSSFieldPage)

PgSSSumPlot::PgSSSumPlot(DrawDef* def, int flag) : PgSSFieldPage(def, 16411, flag, kSumFields) {}

// For creation by runtime class. Without a definition Plot() gives null, and the exchange and the
// enabling do nothing.
PgSSSumPlot::PgSSSumPlot() : PgSSSumPlot(nullptr, 1) {}

BEGIN_MESSAGE_MAP(PgSSSumPlot, PgSSFieldPage)
ON_BN_CLICKED(kSumShowBars, OnChange)
ON_BN_CLICKED(kSumShowMarkers, OnChange)
ON_BN_CLICKED(kSumShowLines, OnChange)
ON_BN_CLICKED(kLowerLimit, OnChange)
ON_BN_CLICKED(kUpperLimit, OnChange)
ON_BN_CLICKED(kFourthLimit, OnChange)
ON_BN_CLICKED(kThirdLimit, OnChange)
ON_BN_CLICKED(kFifthLimit, OnChange)
ON_BN_CLICKED(kSumFitLine, OnDataChange)
ON_BN_CLICKED(kSumFitMean, OnDataChange)
ON_BN_CLICKED(kSumShowFit, OnDataChange)
ON_BN_CLICKED(kSumShowLabels, OnDataChange)
ON_EN_CHANGE(kFourthLimitLabel, OnModified)
ON_EN_CHANGE(kThirdLimitLabel, OnModified)
ON_EN_CHANGE(kFifthLimitLabel, OnModified)
ON_NOTIFY(TVN_SELCHANGING, kSumFields, OnSelchanging)
END_MESSAGE_MAP()

std::unique_ptr<FieldDef>& PgSSSumPlot::ChosenField(DefSSSumPlot& plot) const {
    // The plotted field, where the other page hands out m_xField; the shared tree code works on
    // either one.
    return plot.m_field;
}

void PgSSSumPlot::DoDataExchange(CDataExchange* pDX) {
    DefSSSumPlot* plot = Plot();
    if (!plot)
        return;
    // The value is the position of the checked button in its group, counted from 0 in the dialog's
    // order and not by id: line is 0, mean is 1.
    DDX_Radio(pDX, kSumFitLine, plot->m_fitKind);
    DDX_Check(pDX, kSumShowBars, plot->m_bars);
    DDX_Check(pDX, kSumShowMarkers, plot->m_markers);
    DDX_Check(pDX, kSumShowLines, plot->m_lines);
    DDX_Check(pDX, kSumShowLabels, plot->m_labels);
    DDX_Check(pDX, kSumShowFit, plot->m_fit);
    for (int i = 0; i < DefSSSumPlot::LimitLineCount; ++i) {
        DDX_Check(pDX, kLimitLines[i].check, plot->m_limitLines[i]);
        DDX_Field(pDX, kLimitLines[i].edit, SSSumLabelFields().GetDef(kLimitLines[i].field), plot);
    }
}

// Reads the controls before judging. Returning FALSE keeps the user on the page, and OnApply stops
// on it as well.
BOOL PgSSSumPlot::OnKillActive() {
    if (!UpdateData(TRUE))
        return FALSE;
    DefSSSumPlot* plot = Plot();
    if (!plot || Named(plot->m_field))
        return TRUE;
    AfxMessageBox(kNoField, MB_ICONEXCLAMATION);
    return FALSE;
}

// Needs its own test of the flag: the one in OnChange only leaves OnChange, and SetDataChanged
// would still run.
void PgSSSumPlot::OnDataChange() {
    if (m_bInitializing)
        return;
    OnChange();
    SetDataChanged();
}

// Each label edit follows its own limit's check, and both fit kinds follow the one fit check.
void PgSSSumPlot::EnableCtrls() {
    const DefSSSumPlot* plot = Plot();
    if (!plot)
        return;
    for (int i = 0; i < DefSSSumPlot::LimitLineCount; ++i)
        EnableDlgItem(this, kLimitLines[i].edit, plot->m_limitLines[i]);
    EnableDlgItem(this, kSumFitLine, plot->m_fit);
    EnableDlgItem(this, kSumFitMean, plot->m_fit);
}

// --- PgSSSumXAxis ---

IMPLEMENT_DYNCREATE(PgSSSumXAxis, PgSSFieldPage)

PgSSSumXAxis::PgSSSumXAxis(DrawDef* def, int flag) : PgSSFieldPage(def, 17214, flag, kIndexFields) {}

PgSSSumXAxis::PgSSSumXAxis() : PgSSSumXAxis(nullptr, 1) {}

BEGIN_MESSAGE_MAP(PgSSSumXAxis, PgSSFieldPage)
ON_BN_CLICKED(kIndexByField, OnChange)
ON_BN_CLICKED(kIndexByInjection, OnChange)
ON_NOTIFY(TVN_SELCHANGING, kIndexFields, OnSelchanging)
END_MESSAGE_MAP()

std::unique_ptr<FieldDef>& PgSSSumXAxis::ChosenField(DefSSSumPlot& plot) const {
    return plot.m_xField;
}

void PgSSSumXAxis::DoDataExchange(CDataExchange* pDX) {
    // Stores 0 for a field and 1 for the injections in turn; OnKillActive and EnableCtrls both
    // test for 0.
    if (DefSSSumPlot* plot = Plot())
        DDX_Radio(pDX, kIndexByField, plot->m_indexAxis);
}

// The injections in turn need no field.
BOOL PgSSSumXAxis::OnKillActive() {
    if (!UpdateData(TRUE))
        return FALSE;
    DefSSSumPlot* plot = Plot();
    // With m_indexAxis 0 and no x field the message appears and the page stays; with 1 the same
    // missing field is accepted.
    if (!plot || plot->m_indexAxis != 0 || Named(plot->m_xField))
        return TRUE;
    AfxMessageBox(kNoField, MB_ICONEXCLAMATION);
    return FALSE;
}

void PgSSSumXAxis::EnableCtrls() {
    const DefSSSumPlot* plot = Plot();
    // The tree is disabled when there is no plot, too. A field picked earlier stays in the
    // definition while the injections are chosen.
    EnableDlgItem(this, kIndexFields, plot && plot->m_indexAxis == 0);
}
