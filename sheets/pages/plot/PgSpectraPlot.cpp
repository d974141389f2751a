/*
 * Edits how a spectra plot and a spectra table label, process and limit their spectra, with one
 * page for each. Both pages describe their numbers and combos by a field list built once, and they
 * share the processing controls' ids and the handling of the spline checks. A change is first read
 * into the definition; handlers that affect the data then or beforehand call SetDataChanged, and
 * the combo handlers finish with SmoothingRule. What the project and environment offer decides
 * which controls are shown or enabled. Only the table has a range to check when its page is left.
 */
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
// The message for a table range whose start lies beyond its end.
constexpr UINT kSpectraBadRange = 16887;
// The processing controls of both pages: the spline baseline checks, the threshold (a mass cut-off on the
// plot's page), the derivative and the smoothing.
enum SpectraProcessingIds : int {
    // Both dialogs use these same ids, which lets OfferSpectraSplineChecks work on either page.
    kSpectraSplineBase = 16964,
    kSpectraSplineMinima = 16966,
    kThresholdLabel = 16949,
    kThresholdEdit = 16962,
    kThresholdSpin = 16965,
    kSpectraDerivativeLabel = 17068,
    kSpectraDerivativeCombo = 16967,
    kSpectraProcessingNote = 17072, // a further label some templates have beside the combos
    kSpectraSmoothingLabel = 17071,
    kSpectraSmoothingCombo = 16968,
};

// Spectra plot; its label controls are the class's.
constexpr UINT kSpectraUVParam = 29727, kSpectraMassParam = 29728, kSpectraUVContent = 29721,
               kSpectraMassContent = 29729, kPlotSmoothing = 29725, kPlotDerivative = 29726,
               kPlotThreshold = 29731;
// Shown only for projects with mass spectra, and enabled by a separate test of the environment.
enum SpectraPlotIds : int { kStructure = 19112 };

// Spectra table; its title controls are the table page's.
constexpr UINT kSpectraFrom = 29739, kSpectraTo = 29740, kThreshold = 29738, kSpectraSmoothing = 29736,
               kSpectraDerivative = 29737;
enum SpectraTableIds : int {
    kFromEdit = 17081,
    kFromSpin = 17082,
    kFromUnit = 17092,
    kToEdit = 17083,
    kToSpin = 17084,
    kToUnit = 17093,
};

// Starts from the label fields under this page's ids and adds the processing fields, so one list
// serves the whole exchange. It is built at the first call and kept.
const FieldDefs& PlotFields() {
    static const FieldDefs fields = [] {
        // The ids are given by position, so their order must follow the members of LabelFieldIds;
        // swapping two would tie an edit to the wrong member.
        FieldDefs list = PgSpectraPlot::LabelFields(
            {kSpectraUVParam, kSpectraMassParam, kSpectraUVContent, kSpectraMassContent});
        // Used only to describe the members while the list is built; the exchange later works on
        // the page's own plot.
        const DefSpectraPlot s;
        list.AppendMember(kPlotSmoothing, FieldDef::Long, "DefSpectraPlot", "smoothing", "Smoothing", &s,
                          &s.m_smoothing);
        list.AppendMember(kPlotDerivative, FieldDef::Long, "DefSpectraPlot", "derivative", "Derivative", &s,
                          &s.m_derivative);
        list.AppendMember(kPlotThreshold, FieldDef::Double, "DefSpectraPlot", "ms_threshold",
                          "Mass threshold", &s, &s.m_msThreshold);
        // The combos offer what SmoothingRule lists, and the same class reacts to a new choice in
        // them.
        list.GetDef(kPlotSmoothing)->SetEnumDefs(SmoothingRule::Smoothings());
        list.GetDef(kPlotDerivative)->SetEnumDefs(SmoothingRule::Derivatives());
        list.GetDef(kPlotThreshold)->SetFormat(10, 2);
        list.GetDef(kPlotThreshold)->SetRange(0.0, 100.0);
        return list;
    }();
    return fields;
}

// The controls of a spectrum's processing besides the spline checks, which a view's sheet does not offer.
constexpr int kProcessingCtrls[] = {kThresholdLabel,         kThresholdEdit,          kThresholdSpin,
                                    kSpectraDerivativeLabel, kSpectraDerivativeCombo, kSpectraProcessingNote,
                                    kSpectraSmoothingCombo,  kSpectraSmoothingLabel};
// The mass threshold, which the project's 3-D data brings.
constexpr int kMassThresholdCtrls[] = {kThresholdLabel, kThresholdEdit, kThresholdSpin};

// The minima check is enabled by the page's flag, and a sheet opened with the flag offers neither check;
// whether the flag was set.
bool OfferSpectraSplineChecks(CWnd* page, int flag) {
    EnableDlgItem(page, kSpectraSplineMinima, flag);
    if (flag)
        for (int id : {kSpectraSplineBase, kSpectraSplineMinima})
            ShowDlgItem(page, id, FALSE);
    // The plot's page uses the answer to hide its remaining processing controls; the table's page
    // ignores it and keeps them.
    return flag != 0;
}

// The table's own list, since its members belong to DefSpectraTable and have other field ids than
// the plot's.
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
        // Only the threshold is limited by its field. From and to have no limits here;
        // OnKillActive compares them with each other instead.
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
    // The caller supplies the ids, so another page can describe the same label members under ids
    // of its own. The list is returned by value, and the caller may add to it, as PlotFields does.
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
    // Both label thresholds get the same format and the range 0 to 100.
    for (UINT id : {ids.uvParam, ids.massParam}) {
        list.GetDef(id)->SetFormat(10, 1);
        list.GetDef(id)->SetRange(0.0, 100.0);
    }
    // Loaded once and set on both content fields, so UV and mass labels offer the same choices.
    EnumDefs contents;
    contents.LoadFromResource(kLabelContents);
    list.GetDef(ids.uvContent)->SetEnumDefs(contents);
    list.GetDef(ids.massContent)->SetEnumDefs(contents);
    return list;
}

IMPLEMENT_PREVIEW_PAGE(PgSpectraPlot, 16651)

BEGIN_MESSAGE_MAP(PgSpectraPlot, MPreviewPage)
ON_BN_CLICKED(kLabels, OnLabelChange)
ON_BN_CLICKED(kStructure, OnChange)
ON_BN_CLICKED(kUVPlacement, OnChange)
ON_BN_CLICKED(kUVPlacementLargest, OnChange)
ON_BN_CLICKED(kUVPlacementEvery, OnChange)
ON_BN_CLICKED(kMassPlacement, OnChange)
ON_BN_CLICKED(kMassPlacementLargest, OnChange)
ON_BN_CLICKED(kMassPlacementEvery, OnChange)
ON_EN_CHANGE(kUVParamEdit, OnModified)
ON_EN_CHANGE(kMassParamEdit, OnModified)
ON_CBN_SELCHANGE(kUVContentCombo, OnChange)
ON_CBN_SELCHANGE(kMassContentCombo, OnChange)
ON_BN_CLICKED(kSpectraSplineBase, OnChangeSplineBase)
ON_BN_CLICKED(kSpectraSplineMinima, OnChangeSplineBase)
ON_EN_CHANGE(kThresholdEdit, OnModifiedData)
ON_CBN_SELCHANGE(kSpectraDerivativeCombo, OnChangeDerivative)
ON_CBN_SELCHANGE(kSpectraSmoothingCombo, OnChangeSmoothing)
END_MESSAGE_MAP()

DefSpectraPlot* PgSpectraPlot::Plot() const {
    // Gives null for a missing definition or one of another class, and the page's methods test for
    // that before they use it.
    return DYNAMIC_DOWNCAST(DefSpectraPlot, m_pDef);
}

void PgSpectraPlot::DoDataExchange(CDataExchange* pDX) {
    DefSpectraPlot* plot = Plot();
    if (!plot)
        return;
    const FieldDefs& fields = PlotFields();
    DDX_Check(pDX, kLabels, plot->m_labels);
    DDX_Check(pDX, kStructure, plot->m_showStructure);
    // Each placement is stored as the button's position in its group, from 0 in the dialog's
    // order. The id named here must be the group's first button, or the exchange would start in
    // the wrong place.
    DDX_Radio(pDX, kUVPlacement, plot->m_uvLabelPlacement);
    DDX_Radio(pDX, kMassPlacement, plot->m_msLabelPlacement);
    DDX_Field(pDX, kUVParamEdit, fields.GetDef(kSpectraUVParam), plot);
    DDX_Field(pDX, kMassParamEdit, fields.GetDef(kSpectraMassParam), plot);
    DDX_CBField(pDX, kUVContentCombo, fields.GetDef(kSpectraUVContent), plot);
    DDX_CBField(pDX, kMassContentCombo, fields.GetDef(kSpectraMassContent), plot);
    DDX_Check(pDX, kSpectraSplineBase, plot->m_splineBase);
    DDX_Check(pDX, kSpectraSplineMinima, plot->m_splineMinima);
    // The threshold, smoothing and derivative are transferred even when their controls are hidden,
    // so the controls have to exist in the dialog.
    DDX_Field(pDX, kThresholdEdit, fields.GetDef(kPlotThreshold), plot);
    DDX_CBField(pDX, kSpectraSmoothingCombo, fields.GetDef(kPlotSmoothing), plot);
    DDX_CBField(pDX, kSpectraDerivativeCombo, fields.GetDef(kPlotDerivative), plot);
}

BOOL PgSpectraPlot::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    const FieldDefs& fields = PlotFields();
    // Each spin shares its edit's field, and with it the range from 0 to 100.
    FieldSpin(kUVParamSpin, this, fields.GetDef(kSpectraUVParam), 1.0);
    FieldSpin(kMassParamSpin, this, fields.GetDef(kSpectraMassParam), 1.0);
    FieldSpin(kThresholdSpin, this, fields.GetDef(kPlotThreshold), 1.0);
    // Comes last, once the dialog is set up; the states it sets come from the definition, the
    // project and the page's flag.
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
    // The definition takes over the new state before the change of look is reported.
    UpdateData(TRUE);
    OnModifiedLook();
}

// The order matters: EnableCtrls reads m_labels from the plot, and only OnChange's UpdateData puts
// the new check state there.
void PgSpectraPlot::OnLabelChange() {
    OnChange();
    EnableCtrls();
}

// Mass spectra come with the project's 3-D data; a library hit's structure needs the structure library.
void PgSpectraPlot::EnableCtrls() {
    const DefSpectraPlot* plot = Plot();
    // Without a plot the label controls are disabled, as if labels were switched off.
    const BOOL labels = plot && plot->m_labels;
    for (int id : UVLabelCtrls)
        EnableDlgItem(this, id, labels);
    const BOOL mass = ProjectHasOption(ProjectBase::MassSpectra);
    for (int id : MassLabelCtrls) {
        // Showing and enabling are separate: the project decides whether the mass label controls
        // are seen, the label check whether they can be used. A mass project with labels off shows
        // them disabled.
        ShowDlgItem(this, id, mass);
        EnableDlgItem(this, id, labels);
    }
    ShowDlgItem(this, kStructure, mass);
    EnableDlgItem(this, kStructure, Environment::HasWiley());
    // Has to come before the flag is looked at. In a mass project this shows the threshold, and on
    // a sheet opened with the flag the loop below hides it again; the other way round it would
    // reappear at each click on the label check.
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
    // Transfers the combo's new choice, so that the rule below is given the derivative just picked
    // and not the one before.
    OnChange();
    SetDataChanged();
    // The plot keeps the automatic smoothing state in its definition, where the table's page holds
    // it itself.
    if (DefSpectraPlot* plot = Plot())
        SmoothingRule::OnDerivative(*this, plot->m_smoothing, plot->m_derivative, plot->m_autoSmoothing);
}

// Runs the other rule on the same three members; the combo the user changed is the one that leads.
void PgSpectraPlot::OnChangeSmoothing() {
    OnChange();
    SetDataChanged();
    if (DefSpectraPlot* plot = Plot())
        SmoothingRule::OnSmoothing(*this, plot->m_smoothing, plot->m_derivative, plot->m_autoSmoothing);
}

// --- PgSpectraTable ---

IMPLEMENT_PREVIEW_PAGE(PgSpectraTable, 16844)

BEGIN_MESSAGE_MAP(PgSpectraTable, MPreviewPage)
ON_EN_CHANGE(kFromEdit, OnChangeReset)
ON_EN_CHANGE(kToEdit, OnChangeReset)
ON_EN_CHANGE(PgTable::kTitleEdit, OnChange)
ON_BN_CLICKED(PgTable::kTitleLeft, OnChange)
ON_BN_CLICKED(PgTable::kTitleCentre, OnChange)
ON_BN_CLICKED(PgTable::kTitleRight, OnChange)
ON_BN_CLICKED(kSpectraSplineBase, OnChangeReset)
ON_BN_CLICKED(kSpectraSplineMinima, OnChangeReset)
ON_EN_CHANGE(kThresholdEdit, OnChangeEditor)
ON_CBN_SELCHANGE(kSpectraDerivativeCombo, OnChangeDerivative)
ON_CBN_SELCHANGE(kSpectraSmoothingCombo, OnChangeSmoothing)
END_MESSAGE_MAP()

DefSpectraTable* PgSpectraTable::Table() const {
    // Null for any other definition, in which case the exchange transfers nothing and the range
    // check lets the page go.
    return DYNAMIC_DOWNCAST(DefSpectraTable, m_pDef);
}

void PgSpectraTable::DoDataExchange(CDataExchange* pDX) {
    DefSpectraTable* table = Table();
    if (!table)
        return;
    const FieldDefs& fields = SpectraTableFields();
    // The title's controls and their transfer are PgTable's, so this dialog must use that page's
    // control ids for them.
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
    // From and to have no range in their fields, unlike the threshold, whose spin shares the
    // limits 0 and 100.
    FieldSpin(kFromSpin, this, fields.GetDef(kSpectraFrom), 1.0);
    FieldSpin(kToSpin, this, fields.GetDef(kSpectraTo), 1.0);
    FieldSpin(kThresholdSpin, this, fields.GetDef(kThreshold), 1.0);
    UINT axis = kSpectraWavelengthAxis;
    // Three cases name the axis. Without mass spectra it is the wavelength, and the threshold is
    // hidden; with mass spectra and a photodiode array it is both; with mass spectra alone it is
    // the mass.
    if (ProjectHasOption(ProjectBase::MassSpectra))
        axis = ProjectHasOption(ProjectBase::PhotodiodeArray) ? kSpectraBothAxes : kSpectraMassAxis;
    else
        for (int id : {kThresholdEdit, kThresholdSpin, kThresholdLabel})
            ShowDlgItem(this, id, FALSE);
    CString text;
    // Both ends lie on the same axis, so the one text serves both unit labels.
    text.LoadString(axis);
    SetDlgItemText(kFromUnit, text);
    SetDlgItemText(kToUnit, text);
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
    // An edit that cannot be read keeps the page active before the range is compared.
    if (!UpdateData(TRUE))
        return FALSE;
    const DefSpectraTable* table = Table();
    // From 300 to 300 stands and from 400 to 300 is refused. This differs from the spectrum index
    // page, where equal ends are refused too. The missing value is tested before the comparison,
    // so an automatic end is not taken for a number on the axis.
    if (!table || table->m_from == kMissing || table->m_to == kMissing || table->m_from <= table->m_to)
        return TRUE;
    return Refuse(kSpectraBadRange, kToEdit);
}

// Serves the title directly: the text and its placement are stored and the page is marked, but the
// data is not reported as changed.
void PgSpectraTable::OnChange() {
    SetModified(TRUE);
    UpdateData(TRUE);
}

// For the range and the spline checks, which alter what the table holds and not just its look. The
// combo handlers build on it as well.
void PgSpectraTable::OnChangeReset() {
    OnChange();
    SetDataChanged();
}

void PgSpectraTable::OnChangeDerivative() {
    // Also reads the combos into the table, which must happen before the rule is given their
    // values.
    OnChangeReset();
    if (DefSpectraTable* table = Table())
        SmoothingRule::OnDerivative(*this, table->m_smoothing, table->m_derivative, m_autoSmoothing);
}

void PgSpectraTable::OnChangeSmoothing() {
    OnChangeReset();
    // The automatic smoothing state is the page's and not the table's, so it is not stored with
    // the definition. Both combo handlers use the same member, and so each sees what the other's
    // rule left there.
    if (DefSpectraTable* table = Table())
        SmoothingRule::OnSmoothing(*this, table->m_smoothing, table->m_derivative, m_autoSmoothing);
}
