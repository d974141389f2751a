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
    return MPreviewPage::ProjectHasOption(ProjectBase::SizeExclusion) ||
           MPreviewPage::ProjectHasOption(ProjectBase::MultiDetectorSizeExclusion);
}

// The information object's label text, and its kind, whose texts name the kinds.
constexpr UINT kInfoLabel = 29532, kInfoKind = 29534;
constexpr UINT kKindTexts = 19183; // host string: the kinds, one a line
enum : int {
    kInstLabelPos = 16664,
    kInstKind = 16676,
    kAlign = 16694,
    kLabelEdit = 16668,
    kProjectInfo = 19096,
    kCustomFields = 19097
};
constexpr int kLayoutCtrls[] = {19174, 16664, 16666, 16670, 16672, 16674, 19175, 16694, 16698, 16696};

const FieldDefs& InfoFields() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const DefInfo s;
        list.AppendMember(kInfoLabel, FieldDef::String, "DefInfo", "label", "Label", &s, &s.m_label);
        list.AppendMember(kInfoKind, FieldDef::Enumeration, "DefInfo", "kind", "Kind", &s, &s.m_kind);
        EnumDefs kinds;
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
    if (offered)
        return;
    for (int id : ids) {
        ShowDlgItem(this, id, FALSE);
        CheckDlgButton(id, BST_UNCHECKED);
    }
    UpdateData(TRUE);
    UpdateData(FALSE);
}

// --- The listings of methods, sets, tuning, component status and vials ---

IMPLEMENT_PREVIEW_PAGE_FROM(PgInstMth, PgListing, 16195)

BEGIN_MESSAGE_MAP(PgInstMth, PgListing)
ON_BN_CLICKED(16204, OnChange)
ON_BN_CLICKED(16205, OnChange)
ON_BN_CLICKED(16207, OnChange)
ON_BN_CLICKED(16208, OnChange)
END_MESSAGE_MAP()

void PgInstMth::DoDataExchange(CDataExchange* pDX) {
    if (auto* def = DYNAMIC_DOWNCAST(DefInstMth, m_pDef)) {
        DDX_Check(pDX, 16204, def->m_channels);
        DDX_Check(pDX, 16205, def->m_setup);
        DDX_Check(pDX, 16207, def->m_events);
        DDX_Check(pDX, 16208, def->m_gradient);
    }
}

// Every change repaints the preview, which the page's own handlers do.
BOOL PgInstMth::OnInitDialog() {
    PgListing::OnInitDialog();
    m_bAutoModify = FALSE;
    return TRUE;
}

IMPLEMENT_PREVIEW_PAGE_FROM(PgProcMth, PgListing, 16196)

void PgProcMth::DoDataExchange(CDataExchange* pDX) {
    if (auto* def = DYNAMIC_DOWNCAST(DefProcMth, m_pDef)) {
        DDX_Check(pDX, 16209, def->m_general);
        DDX_Check(pDX, 17097, def->m_events);
        DDX_Check(pDX, 16210, def->m_components);
        DDX_Check(pDX, 16212, def->m_groups);
        DDX_Check(pDX, 16214, def->m_suitLimits);
        DDX_Check(pDX, 16222, def->m_defaults);
        DDX_Check(pDX, 19173, def->m_patMatch);
        DDX_Check(pDX, 19176, def->m_noiseDrift);
    }
}

BOOL PgProcMth::OnInitDialog() {
    PgListing::OnInitDialog();
    HideUnless(ProjectHasOption(ProjectBase::Suitability), {16214});
    HideUnless(ProjectHasOption(ProjectBase::PatternMatch), {19173});
    return TRUE;
}

IMPLEMENT_PREVIEW_PAGE_FROM(PgMthSet, PgListing, 16631)

void PgMthSet::DoDataExchange(CDataExchange* pDX) {
    if (auto* def = DYNAMIC_DOWNCAST(DefMthSet, m_pDef)) {
        DDX_Check(pDX, 16209, def->m_general);
        DDX_Check(pDX, 16762, def->m_gpcSets);
        DDX_Check(pDX, 16764, def->m_lines);
        DDX_Check(pDX, 17091, def->m_derived);
    }
}

BOOL PgMthSet::OnInitDialog() {
    PgListing::OnInitDialog();
    HideUnless(ProjectHasOption(ProjectBase::MultiDetectorSizeExclusion), {16762});
    return TRUE;
}

IMPLEMENT_PREVIEW_PAGE_FROM(PgSampleSetMth, PgListing, 16642)

void PgSampleSetMth::DoDataExchange(CDataExchange* pDX) {
    if (auto* def = DYNAMIC_DOWNCAST(DefSampleSetMth, m_pDef)) {
        DDX_Check(pDX, 16209, def->m_general);
        DDX_Check(pDX, 16766, def->m_lines);
        DDX_Check(pDX, 16768, def->m_amounts);
        DDX_Check(pDX, 16770, def->m_mws);
        DDX_Check(pDX, 16776, def->m_moments);
        DDX_Check(pDX, 16772, def->m_kalphas);
        DDX_Check(pDX, 19130, def->m_dissolution);
    }
}

BOOL PgSampleSetMth::OnInitDialog() {
    PgListing::OnInitDialog();
    HideUnless(HasSizeExclusion(), {16776, 16770, 16772});
    HideUnless(ProjectHasOption(ProjectBase::DissolutionData), {19130});
    return TRUE;
}

IMPLEMENT_PREVIEW_PAGE_FROM(PgExportMth, PgListing, 16846)

void PgExportMth::DoDataExchange(CDataExchange* pDX) {
    if (auto* def = DYNAMIC_DOWNCAST(DefExportMth, m_pDef)) {
        DDX_Check(pDX, 16209, def->m_settings);
        DDX_Check(pDX, 16211, def->m_fieldNames);
    }
}

IMPLEMENT_PREVIEW_PAGE_FROM(PgManTune, PgListing, 16850)

void PgManTune::DoDataExchange(CDataExchange* pDX) {
    if (auto* def = DYNAMIC_DOWNCAST(DefManTune, m_pDef))
        DDX_Check(pDX, 16483, def->m_allSettings);
}

IMPLEMENT_PREVIEW_PAGE_FROM(PgCompStatus, PgListing, 16261)

void PgCompStatus::DoDataExchange(CDataExchange* pDX) {
    if (auto* def = DYNAMIC_DOWNCAST(DefCompStatus, m_pDef)) {
        DDX_Check(pDX, 16255, def->m_showStatus);
        DDX_Check(pDX, 16256, def->m_showSIMCalibration);
        DDX_Check(pDX, 16257, def->m_showCalibration);
    }
}

IMPLEMENT_PREVIEW_PAGE_FROM(PgVial, PgListing, 16639)

void PgVial::DoDataExchange(CDataExchange* pDX) {
    if (auto* def = DYNAMIC_DOWNCAST(DefVial, m_pDef)) {
        const int ids[DefVial::SectionCount] = {16774, 16768, 16778, 16770, 16772, 16769};
        for (int i = 0; i < DefVial::SectionCount; ++i)
            DDX_Check(pDX, ids[i], def->m_sections[i]);
    }
}

BOOL PgVial::OnInitDialog() {
    PgListing::OnInitDialog();
    HideUnless(HasSizeExclusion(), {16778, 16770, 16772});
    return TRUE;
}

// --- PgInfo ---

IMPLEMENT_PREVIEW_PAGE(PgInfo, 16575)

BEGIN_MESSAGE_MAP(PgInfo, MPreviewPage)
ON_BN_CLICKED(16664, OnModified)
ON_BN_CLICKED(16666, OnModified)
ON_BN_CLICKED(16670, OnModified)
ON_BN_CLICKED(16672, OnModified)
ON_BN_CLICKED(16674, OnModified)
ON_BN_CLICKED(16694, OnModified)
ON_BN_CLICKED(16696, OnModified)
ON_BN_CLICKED(16698, OnModified)
ON_EN_CHANGE(16668, OnModified)
ON_BN_CLICKED(16676, OnInfoChanged)
ON_BN_CLICKED(16678, OnInfoChanged)
ON_BN_CLICKED(16680, OnInfoChanged)
ON_BN_CLICKED(16682, OnInfoChanged)
ON_BN_CLICKED(16685, OnInfoChanged)
ON_BN_CLICKED(16687, OnInfoChanged)
ON_BN_CLICKED(16689, OnInfoChanged)
ON_BN_CLICKED(16692, OnInfoChanged)
ON_BN_CLICKED(16701, OnInfoChanged)
ON_BN_CLICKED(19096, OnInfoChanged)
ON_BN_CLICKED(19097, OnInfoChanged)
END_MESSAGE_MAP()

void PgInfo::DoDataExchange(CDataExchange* pDX) {
    auto* info = DYNAMIC_DOWNCAST(DefInfo, m_pDef);
    if (!info)
        return;
    DDX_Radio(pDX, kInstLabelPos, info->m_labelPos);
    DDX_Radio(pDX, kInstKind, info->m_kind);
    DDX_Radio(pDX, kAlign, info->m_align);
    DDX_Field(pDX, kLabelEdit, InfoFields().GetDef(kInfoLabel), info);
}

BOOL PgInfo::OnInitDialog() {
    MPreviewPage::OnInitDialog();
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
    UpdateData(TRUE);
    SetModified(TRUE);
    if (auto* info = DYNAMIC_DOWNCAST(DefInfo, m_pDef))
        if (const EnumDefs* kinds = InfoFields().GetDef(kInfoKind)->GetEnumDefs())
            info->m_label = kinds->GetText(info->m_kind);
    UpdateData(FALSE);
    EnableCtrls();
}

// Project information and custom fields lay themselves out: they take no label position or alignment.
void PgInfo::EnableCtrls() {
    if (!GetDlgItem(kProjectInfo) || !GetDlgItem(kCustomFields))
        return;
    const BOOL layout = !IsChecked(kProjectInfo) && !IsChecked(kCustomFields);
    for (int id : kLayoutCtrls)
        EnableDlgItem(this, id, layout);
}

// --- PgPlate ---

IMPLEMENT_PREVIEW_PAGE(PgPlate, 17211)

void PgPlate::DoDataExchange(CDataExchange* pDX) {
    if (auto* plate = DYNAMIC_DOWNCAST(DefPlate, m_pDef)) {
        DDX_Check(pDX, 19103, plate->m_labelsShown);
        DDX_Check(pDX, 19105, plate->m_transparentPrinting);
    }
}

BOOL PgPlate::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    m_bAutoModify = TRUE;
    return TRUE;
}

// --- PgDissPlot ---

IMPLEMENT_PREVIEW_PAGE(PgDissPlot, 17215)

BEGIN_MESSAGE_MAP(PgDissPlot, MPreviewPage)
ON_BN_CLICKED(19131, OnModified)
ON_BN_CLICKED(19132, OnModified)
ON_BN_CLICKED(19135, OnModified)
ON_BN_CLICKED(19136, OnModified)
ON_BN_CLICKED(19137, OnModified)
ON_BN_CLICKED(19133, OnDataChange)
ON_BN_CLICKED(19134, OnDataChange)
END_MESSAGE_MAP()

void PgDissPlot::DoDataExchange(CDataExchange* pDX) {
    auto* plot = DYNAMIC_DOWNCAST(DefDissolutionPlot, m_pDef);
    if (!plot)
        return;
    DDX_Radio(pDX, 19133, plot->m_yMode);
    DDX_Check(pDX, 19131, plot->m_legend);
    DDX_Check(pDX, 19132, plot->m_markers);
    DDX_Check(pDX, 19135, plot->m_lines);
    DDX_Check(pDX, 19136, plot->m_finalPoint);
    DDX_Check(pDX, 19137, plot->m_spec);
}

BOOL PgDissPlot::OnSetActive() {
    return SetActiveWith(PSWIZB_NEXT);
}

// The values are read on OK as well: a wizard may finish without leaving this page by Next.
void PgDissPlot::OnOK() {
    MPreviewPage::OnOK();
    UpdateData(TRUE);
}
