#include "sheets/pages/plot/PgSpectraPlot.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/types/Missing.h"

#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/definitions/tables/DefSpectraTable.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/ui/Environment.h"
#include "platform/framework/ui/FieldExchange.h"
#include "sheets/pages/list/PgTable.h"
#include "sheets/pages/plot/common/SmoothingRule.h"

#include <initializer_list>

namespace {

// Host string: the label contents offered, one a line.
constexpr UINT kLabelContents = 19180;
// The spectral axis's name: of UV spectra, of both kinds, of mass spectra.
constexpr UINT kSpectraWavelengthAxis = 16851, kSpectraBothAxes = 16035, kSpectraMassAxis = 16036;
constexpr UINT kSpectraBadRange = 16887;
// The spline baseline checks of both pages.
enum : int { kSpectraSplineBase = 16964, kSpectraSplineMinima = 16966 };

// Spectra plot
constexpr UINT kSpectraUVParam = 29727, kSpectraMassParam = 29728, kSpectraUVContent = 29721,
               kSpectraMassContent = 29729, kPlotSmoothing = 29725, kPlotDerivative = 29726,
               kPlotThreshold = 29731;
enum : int {
    kLabels = 16955,
    kUVPlacement = 16969,
    kMassPlacement = 16952,
    kUVParamEdit = 16958,
    kMassParamEdit = 16961,
    kUVContentCombo = 17061,
    kMassContentCombo = 17024,
    kStructure = 19112,
};

// Spectra table
constexpr UINT kSpectraFrom = 29739, kSpectraTo = 29740, kThreshold = 29738, kSpectraSmoothing = 29736,
               kSpectraDerivative = 29737;
enum : int {
    kFromEdit = 17081,
    kToEdit = 17083,
    kThresholdEdit = 16962,
    kSpectraSmoothingCombo = 16968,
    kSpectraDerivativeCombo = 16967,
};

const FieldDefs& PlotFields() {
    static const FieldDefs fields = [] {
        FieldDefs list = PgSpectraPlot::LabelFields(
            {kSpectraUVParam, kSpectraMassParam, kSpectraUVContent, kSpectraMassContent});
        const DefSpectraPlot s;
        list.AppendMember(kPlotSmoothing, FieldDef::Long, "DefSpectraPlot", "smoothing", "Smoothing", &s,
                          &s.m_smoothing);
        list.AppendMember(kPlotDerivative, FieldDef::Long, "DefSpectraPlot", "derivative", "Derivative", &s,
                          &s.m_derivative);
        list.AppendMember(kPlotThreshold, FieldDef::Double, "DefSpectraPlot", "ms_threshold",
                          "Mass threshold", &s, &s.m_msThreshold);
        list.GetDef(kPlotSmoothing)->SetEnumDefs(SmoothingRule::Smoothings());
        list.GetDef(kPlotDerivative)->SetEnumDefs(SmoothingRule::Derivatives());
        list.GetDef(kPlotThreshold)->SetFormat(10, 2);
        list.GetDef(kPlotThreshold)->SetRange(0.0, 100.0);
        return list;
    }();
    return fields;
}

// The controls of a spectrum's processing besides the spline checks, which a view's sheet does not offer.
constexpr int kProcessingCtrls[] = {16949, 16962, 16965, 17068, 16967, 17072, 16968, 17071};
// The mass threshold, which the project's 3-D data brings.
constexpr int kMassThresholdCtrls[] = {16949, 16962, 16965};

// The minima check is enabled by the page's flag, and a sheet opened with the flag offers neither check;
// whether the flag was set.
bool OfferSpectraSplineChecks(CWnd* page, int flag) {
    EnableDlgItem(page, kSpectraSplineMinima, flag);
    if (flag)
        for (int id : {kSpectraSplineBase, kSpectraSplineMinima})
            ShowDlgItem(page, id, FALSE);
    return flag != 0;
}

const FieldDefs& SpectraTableFields() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const DefSpectraTable s;
        list.AppendMember(kSpectraFrom, FieldDef::Double, "DefSpectraTable", "from", "From", &s, &s.m_from);
        list.AppendMember(kSpectraTo, FieldDef::Double, "DefSpectraTable", "to", "To", &s, &s.m_to);
        list.AppendMember(kThreshold, FieldDef::Double, "DefSpectraTable", "threshold", "Threshold", &s,
                          &s.m_threshold);
        list.AppendMember(kSpectraSmoothing, FieldDef::Double, "DefSpectraTable", "smoothing", "Smoothing",
                          &s, &s.m_smoothing);
        list.AppendMember(kSpectraDerivative, FieldDef::Long, "DefSpectraTable", "derivative", "Derivative",
                          &s, &s.m_derivative);
        for (UINT id : {kSpectraFrom, kSpectraTo, kThreshold})
            list.GetDef(id)->SetFormat(10, 2);
        list.GetDef(kThreshold)->SetRange(0.0, 100.0);
        list.GetDef(kSpectraSmoothing)->SetEnumDefs(SmoothingRule::Smoothings());
        list.GetDef(kSpectraDerivative)->SetEnumDefs(SmoothingRule::Derivatives());
        return list;
    }();
    return fields;
}

} // namespace

// --- PgSpectraPlot ---

FieldDefs PgSpectraPlot::LabelFields(const LabelFieldIds& ids) {
    FieldDefs list;
    const DefSpectraPlot s;
    list.AppendMember(ids.uvParam, FieldDef::Double, "DefSpectraPlot", "uv_param", "UV label threshold", &s,
                      &s.m_uvLabelParam);
    list.AppendMember(ids.massParam, FieldDef::Double, "DefSpectraPlot", "ms_param", "Mass label threshold",
                      &s, &s.m_msLabelParam);
    list.AppendMember(ids.uvContent, FieldDef::Enumeration, "DefSpectraPlot", "uv_content", "UV labels", &s,
                      &s.m_uvLabelContent);
    list.AppendMember(ids.massContent, FieldDef::Enumeration, "DefSpectraPlot", "ms_content", "Mass labels",
                      &s, &s.m_msLabelContent);
    for (UINT id : {ids.uvParam, ids.massParam}) {
        list.GetDef(id)->SetFormat(10, 1);
        list.GetDef(id)->SetRange(0.0, 100.0);
    }
    EnumDefs contents;
    contents.LoadFromResource(kLabelContents);
    list.GetDef(ids.uvContent)->SetEnumDefs(contents);
    list.GetDef(ids.massContent)->SetEnumDefs(contents);
    return list;
}

IMPLEMENT_PREVIEW_PAGE(PgSpectraPlot, 16651)

BEGIN_MESSAGE_MAP(PgSpectraPlot, MPreviewPage)
ON_BN_CLICKED(16955, OnLabelChange)
ON_BN_CLICKED(19112, OnChange)
ON_BN_CLICKED(16969, OnChange)
ON_BN_CLICKED(16970, OnChange)
ON_BN_CLICKED(16971, OnChange)
ON_BN_CLICKED(16952, OnChange)
ON_BN_CLICKED(16951, OnChange)
ON_BN_CLICKED(16950, OnChange)
ON_EN_CHANGE(16958, OnModified)
ON_EN_CHANGE(16961, OnModified)
ON_CBN_SELCHANGE(17061, OnChange)
ON_CBN_SELCHANGE(17024, OnChange)
ON_BN_CLICKED(16964, OnChangeSplineBase)
ON_BN_CLICKED(16966, OnChangeSplineBase)
ON_EN_CHANGE(16962, OnModifiedData)
ON_CBN_SELCHANGE(16967, OnChangeDerivative)
ON_CBN_SELCHANGE(16968, OnChangeSmoothing)
END_MESSAGE_MAP()

DefSpectraPlot* PgSpectraPlot::Plot() const {
    return DYNAMIC_DOWNCAST(DefSpectraPlot, m_pDef);
}

void PgSpectraPlot::DoDataExchange(CDataExchange* pDX) {
    DefSpectraPlot* plot = Plot();
    if (!plot)
        return;
    const FieldDefs& fields = PlotFields();
    DDX_Check(pDX, kLabels, plot->m_labels);
    DDX_Check(pDX, kStructure, plot->m_showStructure);
    DDX_Radio(pDX, kUVPlacement, plot->m_uvLabelPlacement);
    DDX_Radio(pDX, kMassPlacement, plot->m_msLabelPlacement);
    DDX_Field(pDX, kUVParamEdit, fields.GetDef(kSpectraUVParam), plot);
    DDX_Field(pDX, kMassParamEdit, fields.GetDef(kSpectraMassParam), plot);
    DDX_CBField(pDX, kUVContentCombo, fields.GetDef(kSpectraUVContent), plot);
    DDX_CBField(pDX, kMassContentCombo, fields.GetDef(kSpectraMassContent), plot);
    DDX_Check(pDX, kSpectraSplineBase, plot->m_splineBase);
    DDX_Check(pDX, kSpectraSplineMinima, plot->m_splineMinima);
    DDX_Field(pDX, kThresholdEdit, fields.GetDef(kPlotThreshold), plot);
    DDX_CBField(pDX, kSpectraSmoothingCombo, fields.GetDef(kPlotSmoothing), plot);
    DDX_CBField(pDX, kSpectraDerivativeCombo, fields.GetDef(kPlotDerivative), plot);
}

BOOL PgSpectraPlot::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    const FieldDefs& fields = PlotFields();
    FieldSpin(16959, this, fields.GetDef(kSpectraUVParam), 1.0);
    FieldSpin(16973, this, fields.GetDef(kSpectraMassParam), 1.0);
    FieldSpin(16965, this, fields.GetDef(kPlotThreshold), 1.0);
    EnableCtrls();
    return TRUE;
}

BOOL PgSpectraPlot::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

BOOL PgSpectraPlot::OnWizardFinish() {
    return MPreviewPage::OnWizardFinish();
}

void PgSpectraPlot::OnChange() {
    UpdateData(TRUE);
    OnModifiedLook();
}

void PgSpectraPlot::OnLabelChange() {
    OnChange();
    EnableCtrls();
}

// Mass spectra come with the project's 3-D data; a library hit's structure needs the structure library.
void PgSpectraPlot::EnableCtrls() {
    const DefSpectraPlot* plot = Plot();
    const BOOL labels = plot && plot->m_labels;
    for (int id : UVLabelCtrls)
        EnableDlgItem(this, id, labels);
    const BOOL mass = ProjectHasOption(ProjectBase::MassSpectra);
    for (int id : MassLabelCtrls) {
        ShowDlgItem(this, id, mass);
        EnableDlgItem(this, id, labels);
    }
    ShowDlgItem(this, kStructure, mass);
    EnableDlgItem(this, kStructure, Environment::HasWiley());
    for (int id : kMassThresholdCtrls)
        ShowDlgItem(this, id, mass);
    if (OfferSpectraSplineChecks(this, m_nFlag))
        for (int id : kProcessingCtrls)
            ShowDlgItem(this, id, FALSE);
}

// A baseline taken off changes the curves the plot fetches.
void PgSpectraPlot::OnChangeSplineBase() {
    SetDataChanged();
    OnChange();
}

void PgSpectraPlot::OnChangeDerivative() {
    OnChange();
    SetDataChanged();
    if (DefSpectraPlot* plot = Plot())
        SmoothingRule::OnDerivative(*this, plot->m_smoothing, plot->m_derivative, plot->m_autoSmoothing);
}

void PgSpectraPlot::OnChangeSmoothing() {
    OnChange();
    SetDataChanged();
    if (DefSpectraPlot* plot = Plot())
        SmoothingRule::OnSmoothing(*this, plot->m_smoothing, plot->m_derivative, plot->m_autoSmoothing);
}

// --- PgSpectraTable ---

IMPLEMENT_PREVIEW_PAGE(PgSpectraTable, 16844)

BEGIN_MESSAGE_MAP(PgSpectraTable, MPreviewPage)
ON_EN_CHANGE(17081, OnChangeReset)
ON_EN_CHANGE(17083, OnChangeReset)
ON_EN_CHANGE(16149, OnChange)
ON_BN_CLICKED(16911, OnChange)
ON_BN_CLICKED(16912, OnChange)
ON_BN_CLICKED(16913, OnChange)
ON_BN_CLICKED(16964, OnChangeReset)
ON_BN_CLICKED(16966, OnChangeReset)
ON_EN_CHANGE(16962, OnChangeEditor)
ON_CBN_SELCHANGE(16967, OnChangeDerivative)
ON_CBN_SELCHANGE(16968, OnChangeSmoothing)
END_MESSAGE_MAP()

DefSpectraTable* PgSpectraTable::Table() const {
    return DYNAMIC_DOWNCAST(DefSpectraTable, m_pDef);
}

void PgSpectraTable::DoDataExchange(CDataExchange* pDX) {
    DefSpectraTable* table = Table();
    if (!table)
        return;
    const FieldDefs& fields = SpectraTableFields();
    PgTable::ExchangeTitle(pDX, *table);
    DDX_Check(pDX, kSpectraSplineBase, table->m_splineBase);
    DDX_Check(pDX, kSpectraSplineMinima, table->m_splineMinima);
    DDX_Field(pDX, kFromEdit, fields.GetDef(kSpectraFrom), table);
    DDX_Field(pDX, kToEdit, fields.GetDef(kSpectraTo), table);
    DDX_Field(pDX, kThresholdEdit, fields.GetDef(kThreshold), table);
    DDX_CBField(pDX, kSpectraSmoothingCombo, fields.GetDef(kSpectraSmoothing), table);
    DDX_CBField(pDX, kSpectraDerivativeCombo, fields.GetDef(kSpectraDerivative), table);
}

BOOL PgSpectraTable::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    const FieldDefs& fields = SpectraTableFields();
    FieldSpin(17082, this, fields.GetDef(kSpectraFrom), 1.0);
    FieldSpin(17084, this, fields.GetDef(kSpectraTo), 1.0);
    FieldSpin(16965, this, fields.GetDef(kThreshold), 1.0);
    UINT axis = kSpectraWavelengthAxis;
    if (ProjectHasOption(ProjectBase::MassSpectra))
        axis = ProjectHasOption(ProjectBase::PhotodiodeArray) ? kSpectraBothAxes : kSpectraMassAxis;
    else
        for (int id : {16962, 16965, 16949})
            ShowDlgItem(this, id, FALSE);
    CString text;
    text.LoadString(axis);
    SetDlgItemText(17092, text);
    SetDlgItemText(17093, text);
    OfferSpectraSplineChecks(this, m_nFlag);
    return TRUE;
}

BOOL PgSpectraTable::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

BOOL PgSpectraTable::OnWizardFinish() {
    return MPreviewPage::OnWizardFinish();
}

// A range with an automatic end always stands; else its start may equal its end but not exceed it.
BOOL PgSpectraTable::OnKillActive() {
    if (!UpdateData(TRUE))
        return FALSE;
    const DefSpectraTable* table = Table();
    if (!table || table->m_from == kMissing || table->m_to == kMissing || table->m_from <= table->m_to)
        return TRUE;
    return Refuse(kSpectraBadRange, kToEdit);
}

void PgSpectraTable::OnChange() {
    SetModified(TRUE);
    UpdateData(TRUE);
}

void PgSpectraTable::OnChangeReset() {
    OnChange();
    SetDataChanged();
}

void PgSpectraTable::OnChangeDerivative() {
    OnChangeReset();
    if (DefSpectraTable* table = Table())
        SmoothingRule::OnDerivative(*this, table->m_smoothing, table->m_derivative, m_autoSmoothing);
}

void PgSpectraTable::OnChangeSmoothing() {
    OnChangeReset();
    if (DefSpectraTable* table = Table())
        SmoothingRule::OnSmoothing(*this, table->m_smoothing, table->m_derivative, m_autoSmoothing);
}
