#include "sheets/pages/plot/PgPurity.h"

#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/ui/Environment.h"
#include "platform/framework/ui/FieldExchange.h"

namespace {

// The z-plot of a 2-D plot: its switches and the fields of its angle and offset.
constexpr UINT kPurityZAngle = 29464, kPurityZOffset = 29465;
enum : int {
    kPurityZPlot = 16049,
    kPurityZGrid = 16053,
    kZAngleEdit = 16191,
    kPurityZAngleSpin = 16467,
    kZOffsetEdit = 16146,
    kPurityZOffsetSpin = 16780
};
constexpr int kZCtrls[] = {16053, 16191, 16467, 16146, 16780, 16217, 16915};

const FieldDefs& ZFields() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const DrawDef2D s;
        list.AppendMember(kPurityZAngle, FieldDef::Long, "DrawDef2D", "z_angle", "Angle", &s, &s.m_zAngle);
        list.AppendMember(kPurityZOffset, FieldDef::Long, "DrawDef2D", "z_offset", "Offset", &s,
                          &s.m_zOffset);
        list.GetDef(kPurityZAngle)->SetRange(0, 90);
        list.GetDef(kPurityZOffset)->SetRange(0, 100);
        return list;
    }();
    return fields;
}

} // namespace

// --- PgPurity ---

IMPLEMENT_PREVIEW_PAGE(PgPurity, 16055)

BEGIN_MESSAGE_MAP(PgPurity, MPreviewPage)
ON_BN_CLICKED(16144, OnChange)
ON_BN_CLICKED(17062, OnChange)
ON_BN_CLICKED(17011, OnChange)
ON_BN_CLICKED(17012, OnChange)
ON_BN_CLICKED(17031, OnChange)
ON_BN_CLICKED(17014, OnChange)
END_MESSAGE_MAP()

// The number of purity plots a peak gets is stored from one, its buttons counted from nought.
void PgPurity::DoDataExchange(CDataExchange* pDX) {
    auto* purity = DYNAMIC_DOWNCAST(DefPurity, m_pDef);
    if (!purity)
        return;
    DDX_Check(pDX, 16144, purity->m_marks);
    DDX_Check(pDX, 17062, purity->m_showThreshold);
    int button = purity->m_passes - 1;
    DDX_Radio(pDX, 17011, button);
    if (pDX->m_bSaveAndValidate)
        purity->m_passes = button + 1;
}

// A view's sheet shows the plot it has: the number of plots a peak gets is a report's choice.
BOOL PgPurity::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    EnableDlgItem(this, 17062, m_nFlag);
    if (m_nFlag)
        for (int id : {17086, 17011, 17012, 17031, 17014})
            ShowDlgItem(this, id, FALSE);
    return TRUE;
}

BOOL PgPurity::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

BOOL PgPurity::OnWizardFinish() {
    return MPreviewPage::OnWizardFinish();
}

// --- PgZPlotPage ---

IMPLEMENT_DYNAMIC(PgZPlotPage, MPreviewPage)

BOOL PgZPlotPage::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

BOOL PgZPlotPage::OnWizardFinish() {
    return MPreviewPage::OnWizardFinish();
}

void PgZPlotPage::ExchangeZPlot(CDataExchange* pDX) {
    auto* plot = static_cast<DrawDef2D*>(m_pDef);
    DDX_Check(pDX, kPurityZPlot, plot->m_zOffsetOn);
    DDX_Check(pDX, kPurityZGrid, plot->m_zGrid);
    DDX_Field(pDX, kZAngleEdit, ZFields().GetDef(kPurityZAngle), plot);
    DDX_Field(pDX, kZOffsetEdit, ZFields().GetDef(kPurityZOffset), plot);
}

void PgZPlotPage::InitZPlot() {
    FieldSpin(kPurityZAngleSpin, this, ZFields().GetDef(kPurityZAngle), 1.0);
    FieldSpin(kPurityZOffsetSpin, this, ZFields().GetDef(kPurityZOffset), 1.0);
    EnableZCtrls();
}

void PgZPlotPage::EnableZCtrls() {
    const BOOL zPlot = IsChecked(kPurityZPlot);
    for (int id : kZCtrls)
        EnableDlgItem(this, id, zPlot);
}

// --- PgMatchPlot ---

IMPLEMENT_PREVIEW_PAGE_FROM(PgMatchPlot, PgZPlotPage, 16193)

BEGIN_MESSAGE_MAP(PgMatchPlot, PgZPlotPage)
ON_BN_CLICKED(16203, OnModified)
ON_BN_CLICKED(16053, OnModified)
ON_BN_CLICKED(19113, OnModified)
ON_EN_CHANGE(16191, OnModified)
ON_EN_CHANGE(16146, OnModified)
ON_BN_CLICKED(16049, OnZPlot)
END_MESSAGE_MAP()

void PgMatchPlot::DoDataExchange(CDataExchange* pDX) {
    auto* match = DYNAMIC_DOWNCAST(DefMatchPlot, m_pDef);
    if (!match)
        return;
    DDX_Check(pDX, 16203, match->m_labels);
    DDX_Check(pDX, 19113, match->m_showStructure);
    ExchangeZPlot(pDX);
}

BOOL PgMatchPlot::OnInitDialog() {
    PgZPlotPage::OnInitDialog();
    InitZPlot();
    if (ProjectHasOption(ProjectBase::MassSpectra))
        EnableDlgItem(this, 19113, Environment::HasWiley());
    else
        ShowDlgItem(this, 19113, FALSE);
    return TRUE;
}

void PgMatchPlot::OnZPlot() {
    OnModifiedLook();
    EnableZCtrls();
}

// --- PgPatternPlot ---

IMPLEMENT_PREVIEW_PAGE(PgPatternPlot, 17210)

BEGIN_MESSAGE_MAP(PgPatternPlot, MPreviewPage)
ON_BN_CLICKED(19102, OnModified)
ON_BN_CLICKED(19104, OnModified)
ON_BN_CLICKED(19157, OnModified)
ON_BN_CLICKED(19158, OnModified)
ON_BN_CLICKED(19159, OnModified)
ON_BN_CLICKED(19101, OnModified)
ON_BN_CLICKED(19139, OnModified)
ON_BN_CLICKED(19140, OnModified)
ON_BN_CLICKED(19155, OnModified)
ON_BN_CLICKED(19156, OnModified)
ON_BN_CLICKED(19099, OnChangeEnable)
END_MESSAGE_MAP()

void PgPatternPlot::DoDataExchange(CDataExchange* pDX) {
    auto* pattern = DYNAMIC_DOWNCAST(DefPatternPlot, m_pDef);
    if (!pattern)
        return;
    DDX_Check(pDX, 19102, pattern->m_showNormalized);
    DDX_Check(pDX, 19104, pattern->m_showOffset);
    DDX_Check(pDX, 19157, pattern->m_markNormalized);
    DDX_Check(pDX, 19158, pattern->m_lowerLimitMarks);
    DDX_Check(pDX, 19159, pattern->m_upperLimitMarks);
    DDX_Check(pDX, 19101, pattern->m_secondReference);
    DDX_Check(pDX, 19099, pattern->m_showRSD);
    DDX_Check(pDX, 19155, pattern->m_listA);
    DDX_Check(pDX, 19156, pattern->m_listB);
    DDX_Radio(pDX, 19139, pattern->m_rsdMode);
}

BOOL PgPatternPlot::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    EnableCtrls();
    return TRUE;
}

BOOL PgPatternPlot::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

BOOL PgPatternPlot::OnWizardFinish() {
    return MPreviewPage::OnWizardFinish();
}

void PgPatternPlot::OnChangeEnable() {
    OnModified();
    EnableCtrls();
}

void PgPatternPlot::EnableCtrls() {
    const BOOL rsd = IsChecked(19099);
    EnableDlgItem(this, 19139, rsd);
    EnableDlgItem(this, 19140, rsd);
}

// --- PgTriplePlot ---

IMPLEMENT_PREVIEW_PAGE_FROM(PgTriplePlot, PgZPlotPage, 16833)

BEGIN_MESSAGE_MAP(PgTriplePlot, PgZPlotPage)
ON_BN_CLICKED(16203, OnChange)
ON_BN_CLICKED(16206, OnChange)
ON_BN_CLICKED(17033, OnChange)
ON_BN_CLICKED(17034, OnChange)
ON_BN_CLICKED(17035, OnChange)
ON_BN_CLICKED(16053, OnChange)
ON_EN_CHANGE(16191, OnChange)
ON_EN_CHANGE(16146, OnChange)
ON_BN_CLICKED(16049, OnZPlot)
ON_BN_CLICKED(19114, OnZPlot)
END_MESSAGE_MAP()

void PgTriplePlot::DoDataExchange(CDataExchange* pDX) {
    auto* triple = DYNAMIC_DOWNCAST(DefTriplePlot, m_pDef);
    if (!triple)
        return;
    DDX_Check(pDX, 16203, triple->m_labels);
    DDX_Check(pDX, 16206, triple->m_diffRange);
    for (int i = 0; i < 3; ++i)
        DDX_Check(pDX, 17033 + i, triple->m_hitSwitches[i]);
    DDX_Check(pDX, 19114, triple->m_showStructure);
    ExchangeZPlot(pDX);
}

// A view's sheet offers no z-plot and no choice of hits: the view shows the plot it has.
BOOL PgTriplePlot::OnInitDialog() {
    PgZPlotPage::OnInitDialog();
    InitZPlot();
    if (m_nFlag)
        for (int id :
             {16948, 16049, 16053, 16217, 16915, 16191, 16146, 16467, 16780, 17033, 17034, 17035, 17036})
            ShowDlgItem(this, id, FALSE);
    EnableDlgItem(this, 19114, ProjectHasOption(ProjectBase::MassSpectra) && Environment::HasWiley());
    return TRUE;
}

void PgTriplePlot::OnZPlot() {
    OnChange();
    EnableZCtrls();
}
