/*
 * Pages of check boxes and radio buttons that choose what a listing, an information object, a
 * plate or a dissolution plot shows. Each DoDataExchange casts the page's definition to the class
 * it expects and ties the controls to its members; with another class it does nothing. The listing
 * pages share PgListing, and those with options a project may lack call HideUnless once the base
 * class has loaded the controls, because hiding saves the whole page back. The information page
 * also replaces its label whenever the kind changes.
 */
#include "sheets/pages/plot/PgInstMth.h"

#include "platform/datamodel/definitions/DefCompStatus.h"
#include "platform/datamodel/definitions/DefInfo.h"
#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"
#include "platform/datamodel/definitions/plots/DefManTune.h"
#include "platform/datamodel/definitions/tables/DefVial.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/ui/FieldExchange.h"

namespace {

BOOL HasSizeExclusion() {
    // Either option is enough for the size-exclusion parts of sample sets and vials.
    return MPreviewPage::ProjectHasOption(ProjectBase::SizeExclusion) ||
           MPreviewPage::ProjectHasOption(ProjectBase::MultiDetectorSizeExclusion);
}

// The information object's label text, and its kind, whose texts name the kinds.
constexpr UINT kInfoLabel = 29532, kInfoKind = 29534;
constexpr UINT kKindTexts = 19183; // host string: the kinds, one a line

// The listings' checks, an enum for each listing's template.
enum InstMthIds : int {
    kInstChannels = 16204,
    kInstSetup = 16205,
    kInstEvents = 16207,
    kInstGradient = 16208
};
enum ProcMthIds : int {
    kProcGeneral = 16209,
    kProcEvents = 17097,
    kProcComponents = 16210,
    kProcGroups = 16212,
    kProcSuitLimits = 16214,
    kProcDefaults = 16222,
    kProcPatMatch = 19173,
    kProcNoiseDrift = 19176,
};
enum MthSetIds : int {
    kMthSetGeneral = 16209,
    kMthSetGpcSets = 16762,
    kMthSetLines = 16764,
    kMthSetDerived = 17091
};
enum SampleSetMthIds : int {
    kSampleSetGeneral = 16209,
    kSampleSetLines = 16766,
    kSampleSetAmounts = 16768,
    kSampleSetMolWeights = 16770,
    kSampleSetMoments = 16776,
    kSampleSetKAlphas = 16772,
    kSampleSetDissolution = 19130,
};
enum ExportMthIds : int { kExportSettings = 16209, kExportFieldNames = 16211 };
enum ManTuneIds : int { kManTuneAll = 16483 };
enum CompStatusIds : int { kCompStatusShown = 16255, kCompStatusSIM = 16256, kCompStatusCalibration = 16257 };
enum VialIds : int {
    // Ids are unique only within one template: 16770 is the constants here but the molecular
    // weights in the sample set listing. An id must be used only with its own page.
    kVialFields = 16774,
    kVialAmounts = 16768,
    kVialMolWeights = 16778,
    kVialConstants = 16770,
    kVialMoments = 16772,
    kVialTexts = 16769,
};

// The information page: the label's position and the alignment, each a radio group in a box, the label's
// edit, and the kinds, one radio group.
enum InfoIds : int {
    kInfoLabelBox = 19174,
    kInfoLabelValue = 16664, // the first of the label positions
    kInfoValueLabel = 16666,
    kInfoLabelAbove = 16670,
    kInfoValueAbove = 16672,
    kInfoValueOnly = 16674,
    kInfoAlignBox = 19175,
    kInfoAlignLeft = 16694, // the first of the alignments
    kInfoAlignCentre = 16696,
    kInfoAlignRight = 16698,
    kInfoLabelEdit = 16668,
    kInfoDate = 16676, // the first of the kinds
    kInfoTime = 16678,
    kInfoUserName = 16680,
    kInfoUserType = 16682,
    kInfoProject = 16685,
    kInfoMethod = 16687,
    kInfoPage = 16689,
    kInfoVersion = 16692,
    kInfoText = 16701,
    kInfoProjectInfo = 19096,
    kInfoCustomFields = 19097,
};
// The label's edit is not in this list, so EnableCtrls leaves it as it is for every kind.
constexpr int kLayoutCtrls[] = {kInfoLabelBox,   kInfoLabelValue, kInfoValueLabel, kInfoLabelAbove,
                                kInfoValueAbove, kInfoValueOnly,  kInfoAlignBox,   kInfoAlignLeft,
                                kInfoAlignRight, kInfoAlignCentre};

enum PlateIds : int { kPlateLabels = 19103, kPlateTransparentPrinting = 19105 };
enum DissPlotIds : int {
    kDissPlotAmount = 19133, // the first of the y modes: amount, percent
    kDissPlotPercent = 19134,
    kDissPlotLegend = 19131,
    kDissPlotMarkers = 19132,
    kDissPlotLines = 19135,
    kDissPlotFinalPoint = 19136,
    kDissPlotSpec = 19137,
};

const FieldDefs& InfoFields() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        // Only a sample to describe the members from; it is gone once the list is built, and the
        // exchange is given the real object.
        const DefInfo s;
        list.AppendMember(kInfoLabel, FieldDef::String, "DefInfo", "label", "Label", &s, &s.m_label);
        list.AppendMember(kInfoKind, FieldDef::Enumeration, "DefInfo", "kind", "Kind", &s, &s.m_kind);
        EnumDefs kinds;
        // The texts must agree with the radio buttons in order, because OnInfoChanged looks a text
        // up by m_kind, the position of the checked button.
        kinds.LoadFromResource(kKindTexts);
        list.GetDef(kInfoKind)->SetEnumDefs(kinds);
        return list;
    }();
    return fields;
}

} // namespace

// --- PgListing ---

IMPLEMENT_DYNAMIC(PgListing, MPreviewPage)

BOOL PgListing::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    // The listing pages that map no clicks of their own leave this flag on; PgInstMth maps its
    // clicks and clears it again.
    m_bAutoModify = TRUE;
    return TRUE;
}

BOOL PgListing::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

BOOL PgListing::OnWizardFinish() {
    return MPreviewPage::OnWizardFinish();
}

// A check the project does not offer is cleared in the definition at once, so that no value stays behind
// a control the user cannot see, whether the sheet ends with OK or Cancel.
void PgListing::HideUnless(BOOL offered, std::initializer_list<int> ids) {
    // Where the option is present nothing is touched, neither the controls nor the stored values.
    if (offered)
        return;
    for (int id : ids) {
        // Hiding alone would not do: a hidden check box is still read by the exchange, so it has
        // to be unchecked as well.
        ShowDlgItem(this, id, FALSE);
        CheckDlgButton(id, BST_UNCHECKED);
    }
    // The save stores every control of the page, not just the hidden ones, so the controls must
    // already show the definition's values. Called before the base class's OnInitDialog, it would
    // overwrite the definition with the template's initial state.
    UpdateData(TRUE);
    UpdateData(FALSE);
}

// --- The listings of methods, sets, tuning, component status and vials ---

IMPLEMENT_PREVIEW_PAGE_FROM(PgInstMth, PgListing, 16195)

BEGIN_MESSAGE_MAP(PgInstMth, PgListing)
ON_BN_CLICKED(kInstChannels, OnChange)
ON_BN_CLICKED(kInstSetup, OnChange)
ON_BN_CLICKED(kInstEvents, OnChange)
ON_BN_CLICKED(kInstGradient, OnChange)
END_MESSAGE_MAP()

void PgInstMth::DoDataExchange(CDataExchange* pDX) {
    if (auto* def = DYNAMIC_DOWNCAST(DefInstMth, m_pDef)) {
        DDX_Check(pDX, kInstChannels, def->m_channels);
        DDX_Check(pDX, kInstSetup, def->m_setup);
        DDX_Check(pDX, kInstEvents, def->m_events);
        DDX_Check(pDX, kInstGradient, def->m_gradient);
    }
}

// Every change repaints the preview, which the page's own handlers do.
BOOL PgInstMth::OnInitDialog() {
    PgListing::OnInitDialog();
    // This must come after the base call, which sets the flag to TRUE.
    m_bAutoModify = FALSE;
    return TRUE;
}

IMPLEMENT_PREVIEW_PAGE_FROM(PgProcMth, PgListing, 16196)

void PgProcMth::DoDataExchange(CDataExchange* pDX) {
    if (auto* def = DYNAMIC_DOWNCAST(DefProcMth, m_pDef)) {
        DDX_Check(pDX, kProcGeneral, def->m_general);
        DDX_Check(pDX, kProcEvents, def->m_events);
        DDX_Check(pDX, kProcComponents, def->m_components);
        DDX_Check(pDX, kProcGroups, def->m_groups);
        DDX_Check(pDX, kProcSuitLimits, def->m_suitLimits);
        DDX_Check(pDX, kProcDefaults, def->m_defaults);
        DDX_Check(pDX, kProcPatMatch, def->m_patMatch);
        DDX_Check(pDX, kProcNoiseDrift, def->m_noiseDrift);
    }
}

BOOL PgProcMth::OnInitDialog() {
    PgListing::OnInitDialog();
    // The two calls are independent. In a project with Suitability but without PatternMatch, the
    // first returns at once and the second hides, clears and saves its one check.
    HideUnless(ProjectHasOption(ProjectBase::Suitability), {kProcSuitLimits});
    HideUnless(ProjectHasOption(ProjectBase::PatternMatch), {kProcPatMatch});
    return TRUE;
}

IMPLEMENT_PREVIEW_PAGE_FROM(PgMthSet, PgListing, 16631)

void PgMthSet::DoDataExchange(CDataExchange* pDX) {
    if (auto* def = DYNAMIC_DOWNCAST(DefMthSet, m_pDef)) {
        DDX_Check(pDX, kMthSetGeneral, def->m_general);
        DDX_Check(pDX, kMthSetGpcSets, def->m_gpcSets);
        DDX_Check(pDX, kMthSetLines, def->m_lines);
        DDX_Check(pDX, kMthSetDerived, def->m_derived);
    }
}

BOOL PgMthSet::OnInitDialog() {
    PgListing::OnInitDialog();
    // Plain size exclusion is not enough here: without the multi-detector option the check is
    // hidden even if SizeExclusion is present.
    HideUnless(ProjectHasOption(ProjectBase::MultiDetectorSizeExclusion), {kMthSetGpcSets});
    return TRUE;
}

IMPLEMENT_PREVIEW_PAGE_FROM(PgSampleSetMth, PgListing, 16642)

void PgSampleSetMth::DoDataExchange(CDataExchange* pDX) {
    if (auto* def = DYNAMIC_DOWNCAST(DefSampleSetMth, m_pDef)) {
        DDX_Check(pDX, kSampleSetGeneral, def->m_general);
        DDX_Check(pDX, kSampleSetLines, def->m_lines);
        DDX_Check(pDX, kSampleSetAmounts, def->m_amounts);
        DDX_Check(pDX, kSampleSetMolWeights, def->m_mws);
        DDX_Check(pDX, kSampleSetMoments, def->m_moments);
        DDX_Check(pDX, kSampleSetKAlphas, def->m_kalphas);
        DDX_Check(pDX, kSampleSetDissolution, def->m_dissolution);
    }
}

BOOL PgSampleSetMth::OnInitDialog() {
    PgListing::OnInitDialog();
    // One missing option hides three checks together, while the dissolution check depends on its
    // own option alone.
    HideUnless(HasSizeExclusion(), {kSampleSetMoments, kSampleSetMolWeights, kSampleSetKAlphas});
    HideUnless(ProjectHasOption(ProjectBase::DissolutionData), {kSampleSetDissolution});
    return TRUE;
}

IMPLEMENT_PREVIEW_PAGE_FROM(PgExportMth, PgListing, 16846)

void PgExportMth::DoDataExchange(CDataExchange* pDX) {
    if (auto* def = DYNAMIC_DOWNCAST(DefExportMth, m_pDef)) {
        DDX_Check(pDX, kExportSettings, def->m_settings);
        DDX_Check(pDX, kExportFieldNames, def->m_fieldNames);
    }
}

IMPLEMENT_PREVIEW_PAGE_FROM(PgManTune, PgListing, 16850)

void PgManTune::DoDataExchange(CDataExchange* pDX) {
    if (auto* def = DYNAMIC_DOWNCAST(DefManTune, m_pDef))
        DDX_Check(pDX, kManTuneAll, def->m_allSettings);
}

IMPLEMENT_PREVIEW_PAGE_FROM(PgCompStatus, PgListing, 16261)

void PgCompStatus::DoDataExchange(CDataExchange* pDX) {
    if (auto* def = DYNAMIC_DOWNCAST(DefCompStatus, m_pDef)) {
        DDX_Check(pDX, kCompStatusShown, def->m_showStatus);
        DDX_Check(pDX, kCompStatusSIM, def->m_showSIMCalibration);
        DDX_Check(pDX, kCompStatusCalibration, def->m_showCalibration);
    }
}

IMPLEMENT_PREVIEW_PAGE_FROM(PgVial, PgListing, 16639)

void PgVial::DoDataExchange(CDataExchange* pDX) {
    if (auto* def = DYNAMIC_DOWNCAST(DefVial, m_pDef)) {
        // The order of this array is that of m_sections: place i ties a control to section i. A
        // new section needs its id at the matching place; an initializer left out would be 0, and
        // the exchange would look for a control with that id.
        const int ids[DefVial::SectionCount] = {kVialFields,    kVialAmounts, kVialMolWeights,
                                                kVialConstants, kVialMoments, kVialTexts};
        for (int i = 0; i < DefVial::SectionCount; ++i)
            DDX_Check(pDX, ids[i], def->m_sections[i]);
    }
}

BOOL PgVial::OnInitDialog() {
    PgListing::OnInitDialog();
    // Without size exclusion, sections 2, 3 and 4 are cleared with their hidden boxes, while 0, 1
    // and 5 keep their values.
    HideUnless(HasSizeExclusion(), {kVialMolWeights, kVialConstants, kVialMoments});
    return TRUE;
}

// --- PgInfo ---

IMPLEMENT_PREVIEW_PAGE(PgInfo, 16575)

BEGIN_MESSAGE_MAP(PgInfo, MPreviewPage)
ON_BN_CLICKED(kInfoLabelValue, OnModified)
ON_BN_CLICKED(kInfoValueLabel, OnModified)
ON_BN_CLICKED(kInfoLabelAbove, OnModified)
ON_BN_CLICKED(kInfoValueAbove, OnModified)
ON_BN_CLICKED(kInfoValueOnly, OnModified)
ON_BN_CLICKED(kInfoAlignLeft, OnModified)
ON_BN_CLICKED(kInfoAlignCentre, OnModified)
ON_BN_CLICKED(kInfoAlignRight, OnModified)
ON_EN_CHANGE(kInfoLabelEdit, OnModified)
ON_BN_CLICKED(kInfoDate, OnInfoChanged)
ON_BN_CLICKED(kInfoTime, OnInfoChanged)
ON_BN_CLICKED(kInfoUserName, OnInfoChanged)
ON_BN_CLICKED(kInfoUserType, OnInfoChanged)
ON_BN_CLICKED(kInfoProject, OnInfoChanged)
ON_BN_CLICKED(kInfoMethod, OnInfoChanged)
ON_BN_CLICKED(kInfoPage, OnInfoChanged)
ON_BN_CLICKED(kInfoVersion, OnInfoChanged)
ON_BN_CLICKED(kInfoText, OnInfoChanged)
ON_BN_CLICKED(kInfoProjectInfo, OnInfoChanged)
ON_BN_CLICKED(kInfoCustomFields, OnInfoChanged)
END_MESSAGE_MAP()

void PgInfo::DoDataExchange(CDataExchange* pDX) {
    auto* info = DYNAMIC_DOWNCAST(DefInfo, m_pDef);
    if (!info)
        return;
    // Each group is stored as the position of its checked button, counted from the first id given
    // here, so checking kInfoDate stores kind 0. DDX_Radio finds the end of a group by the
    // WS_GROUP style, so each first button needs it, and reordering buttons in the template
    // changes what stored numbers mean.
    DDX_Radio(pDX, kInfoLabelValue, info->m_labelPos);
    DDX_Radio(pDX, kInfoDate, info->m_kind);
    DDX_Radio(pDX, kInfoAlignLeft, info->m_align);
    DDX_Field(pDX, kInfoLabelEdit, InfoFields().GetDef(kInfoLabel), info);
}

BOOL PgInfo::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    // EnableCtrls reads the radio buttons, so it has to wait until the base class has loaded them.
    EnableCtrls();
    return TRUE;
}

BOOL PgInfo::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

BOOL PgInfo::OnWizardFinish() {
    return MPreviewPage::OnWizardFinish();
}

// Every kind brings its own label: the kind's name.
void PgInfo::OnInfoChanged() {
    // The save comes first because m_kind must hold the new choice before its text is looked up.
    // It also stores a label the user has typed, which the kind's text then replaces.
    UpdateData(TRUE);
    SetModified(TRUE);
    // Clicking kInfoDate, for example, makes m_kind 0, and the label becomes the text of kind 0.
    // Without a list of kinds the label stays as it was.
    if (auto* info = DYNAMIC_DOWNCAST(DefInfo, m_pDef))
        if (const EnumDefs* kinds = InfoFields().GetDef(kInfoKind)->GetEnumDefs())
            info->m_label = kinds->GetText(info->m_kind);
    // The edit must show the new label; otherwise the next save would write the old text back over
    // it.
    UpdateData(FALSE);
    EnableCtrls();
}

// Project information and custom fields lay themselves out: they take no label position or alignment.
void PgInfo::EnableCtrls() {
    // The test below needs both buttons; if either is missing, the layout controls are left as
    // they are.
    if (!GetDlgItem(kInfoProjectInfo) || !GetDlgItem(kInfoCustomFields))
        return;
    // One of the two kinds being checked is enough to disable all ten layout controls, group boxes
    // included. Disabling does not change the checked position or alignment, so the former choice
    // is there again when another kind is picked.
    const BOOL layout = !IsChecked(kInfoProjectInfo) && !IsChecked(kInfoCustomFields);
    for (int id : kLayoutCtrls)
        EnableDlgItem(this, id, layout);
}

// --- PgPlate ---

IMPLEMENT_PREVIEW_PAGE(PgPlate, 17211)

void PgPlate::DoDataExchange(CDataExchange* pDX) {
    if (auto* plate = DYNAMIC_DOWNCAST(DefPlate, m_pDef)) {
        DDX_Check(pDX, kPlateLabels, plate->m_labelsShown);
        DDX_Check(pDX, kPlateTransparentPrinting, plate->m_transparentPrinting);
    }
}

BOOL PgPlate::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    // This page maps no clicks and does not derive from PgListing, so it sets the flag itself,
    // after the base class has set up the dialog.
    m_bAutoModify = TRUE;
    return TRUE;
}

// --- PgDissPlot ---

IMPLEMENT_PREVIEW_PAGE(PgDissPlot, 17215)

BEGIN_MESSAGE_MAP(PgDissPlot, MPreviewPage)
ON_BN_CLICKED(kDissPlotLegend, OnModified)
ON_BN_CLICKED(kDissPlotMarkers, OnModified)
ON_BN_CLICKED(kDissPlotLines, OnModified)
ON_BN_CLICKED(kDissPlotFinalPoint, OnModified)
ON_BN_CLICKED(kDissPlotSpec, OnModified)
ON_BN_CLICKED(kDissPlotAmount, OnDataChange)
ON_BN_CLICKED(kDissPlotPercent, OnDataChange)
END_MESSAGE_MAP()

void PgDissPlot::DoDataExchange(CDataExchange* pDX) {
    auto* plot = DYNAMIC_DOWNCAST(DefDissolutionPlot, m_pDef);
    if (!plot)
        return;
    // The mode is the button's position: 0 for amount, 1 for percent. Clicks on these two go to
    // OnDataChange, those on the check boxes below to OnModified.
    DDX_Radio(pDX, kDissPlotAmount, plot->m_yMode);
    DDX_Check(pDX, kDissPlotLegend, plot->m_legend);
    DDX_Check(pDX, kDissPlotMarkers, plot->m_markers);
    DDX_Check(pDX, kDissPlotLines, plot->m_lines);
    DDX_Check(pDX, kDissPlotFinalPoint, plot->m_finalPoint);
    DDX_Check(pDX, kDissPlotSpec, plot->m_spec);
}

BOOL PgDissPlot::OnSetActive() {
    // Unlike the other pages here that set wizard buttons, this one asks for Next instead of
    // Finish.
    return SetActiveWith(PSWIZB_NEXT);
}

// The values are read on OK as well: a wizard may finish without leaving this page by Next.
void PgDissPlot::OnOK() {
    MPreviewPage::OnOK();
    // The result is not needed: this exchange holds only a radio group and check boxes, with no
    // value that could be out of range.
    UpdateData(TRUE);
}
