/*
 * Edits how a 2-D plot arranges several traces, working directly on the definition the page holds.
 * DoDataExchange moves the values between the controls and the DrawDef2D, with a further block for
 * a chromatogram and one for a dissolution plot. RemoveCtrls settles by class what the page
 * offers, while EnableOverlayCtrls and EnableZCtrls follow the selected mode. Those two read the
 * buttons and not the definition, so they run after the first exchange and again when a mode
 * button is clicked. OnOK corrects a dissolution plot left without a grouping before it hands over
 * to the base class.
 */
#include "sheets/pages/plot/PgOverlay.h"

#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/framework/ui/FieldExchange.h"
#include "sheets/pages/list/common/PgListTable.h"

IMPLEMENT_PREVIEW_PAGE(PgOverlay, 16139)

namespace {

enum : UINT {
    kOneTrace = 17063, // mode 0, first of the group
    kStacked = 17041,
    kOverlaid = 17064,
    kOverlayZPlot = 16049,
    kOverlayZGrid = 16053,
    kOverlayZAngle = 16191,  // field 29464
    kOverlayZOffset = 16146, // field 29465
    kOverlayZAngleSpin = 16467,
    kOverlayZOffsetSpin = 16780,
    kOverlayZAngleLabel = 16217,
    kOverlayZOffsetLabel = 16915,
    kZBox = 16948,
    kTickAll = 17045,
    kTickFirst = 17046,
    kTickBox = 16945,
    kShowBox = 16947,
    kGradA = 16092,
    kGradB = 16096,
    kGradC = 16099,
    kGradD = 16103,
    kOverlayFlow = 16108,
    kTogetherBox = 19142,
    kBaths = 19143,
    kVessels = 19144,
    kChannels = 19145,
};
constexpr UINT kZAngleField = 29464;
constexpr UINT kZOffsetField = 29465;

// The plot's z-plot settings as fields: the angle in degrees and the offset in percent of the plot
// height.
const FieldDefs& ZPlotFields() {
    // The list is built on the first call and shared by later ones. The sample and the address of
    // one of its members go in together, which tells where in a DrawDef2D the value lies.
    static const FieldDefs fields = [] {
        FieldDefs list;
        const DrawDef2D proto;
        list.AppendMember(kZAngleField, FieldDef::Long, "DrawDef2D", "zangle", "Z-plot angle", &proto,
                          &proto.m_zAngle);
        // Addresses the field appended last, so the range must be set before the next
        // AppendMember: index 0 for the angle here, index 1 for the offset below.
        list.GetAt(list.GetSize() - 1)->SetRange(0, 90);
        list.AppendMember(kZOffsetField, FieldDef::Long, "DrawDef2D", "zoffset", "Z-plot offset", &proto,
                          &proto.m_zOffset);
        list.GetAt(list.GetSize() - 1)->SetRange(0, 100);
        return list;
    }();
    return fields;
}
constexpr DWORD kOverlayWizardButtons = PSWIZB_BACK | PSWIZB_FINISH;

} // namespace

BEGIN_MESSAGE_MAP(PgOverlay, MPreviewPage)
ON_BN_CLICKED(kOneTrace, OnEnable)
ON_BN_CLICKED(kStacked, OnEnable)
ON_BN_CLICKED(kOverlaid, OnEnable)
ON_BN_CLICKED(kTickAll, OnChange)
ON_BN_CLICKED(kTickFirst, OnChange)
ON_BN_CLICKED(kOverlayZPlot, OnZPlot)
ON_BN_CLICKED(kOverlayZGrid, OnChange)
ON_EN_CHANGE(kOverlayZAngle, OnChange)
ON_EN_CHANGE(kOverlayZOffset, OnChange)
ON_BN_CLICKED(kGradA, OnChange)
ON_BN_CLICKED(kGradB, OnChange)
ON_BN_CLICKED(kGradC, OnChange)
ON_BN_CLICKED(kGradD, OnChange)
ON_BN_CLICKED(kOverlayFlow, OnChange)
ON_BN_CLICKED(kBaths, OnDissChange)
ON_BN_CLICKED(kVessels, OnDissChange)
ON_BN_CLICKED(kChannels, OnDissChange)
END_MESSAGE_MAP()

BOOL PgOverlay::IsChrom() const {
    // IsKindOf accepts derived classes too, and a page without a definition answers FALSE.
    return m_pDef && m_pDef->IsKindOf(RUNTIME_CLASS(DefChrom));
}

BOOL PgOverlay::IsDissolution() const {
    return m_pDef && m_pDef->IsKindOf(RUNTIME_CLASS(DefDissolutionPlot));
}

BOOL PgOverlay::IsChecked(int id) const {
    return IsDlgButtonChecked(id) == BST_CHECKED;
}

void PgOverlay::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    auto* def = dynamic_cast<DrawDef2D*>(m_pDef);
    // Covers a null definition as well, since dynamic_cast of null gives null.
    if (!def)
        return;
    const FieldDefs& fields = ZPlotFields();
    // DDX_Radio stores the position of the checked button within its group, counted from 0, so it
    // must be given the group's first button. The ids themselves need not be consecutive.
    DDX_Radio(pDX, kOneTrace, def->m_multiCurve);
    DDX_Check(pDX, kOverlayZPlot, def->m_zOffsetOn);
    DDX_Check(pDX, kOverlayZGrid, def->m_zGrid);
    DDX_Field(pDX, kOverlayZAngle, fields.GetDef(kZAngleField), def, 0, 1);
    DDX_Field(pDX, kOverlayZOffset, fields.GetDef(kZOffsetField), def, 0, 1);
    if (auto* chrom = dynamic_cast<DefChrom*>(def)) {
        DDX_Radio(pDX, kTickAll, chrom->m_firstOnlyTicks);
        DDX_Check(pDX, kGradA, chrom->m_showGradA);
        DDX_Check(pDX, kGradB, chrom->m_showGradB);
        DDX_Check(pDX, kGradC, chrom->m_showGradC);
        DDX_Check(pDX, kGradD, chrom->m_showGradD);
        DDX_Check(pDX, kOverlayFlow, chrom->m_showFlow);
    }
    if (auto* diss = dynamic_cast<DefDissolutionPlot*>(def)) {
        DDX_Check(pDX, kBaths, diss->m_bathsTogether);
        DDX_Check(pDX, kVessels, diss->m_vesselsTogether);
        DDX_Check(pDX, kChannels, diss->m_channelsTogether);
    }
}

BOOL PgOverlay::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    const FieldDefs& fields = ZPlotFields();
    FieldSpin(kOverlayZAngleSpin, this, fields.GetDef(kZAngleField), 1.0);
    FieldSpin(kOverlayZOffsetSpin, this, fields.GetDef(kZOffsetField), 1.0);
    // These three come after the base call because the enabling steps read the buttons, which must
    // already show the definition's values.
    RemoveCtrls();
    EnableOverlayCtrls();
    EnableZCtrls();
    return TRUE;
}

BOOL PgOverlay::OnSetActive() {
    if (!MPreviewPage::OnSetActive())
        return FALSE;
    PostWizardButtons(kOverlayWizardButtons);
    return TRUE;
}

void PgOverlay::RemoveCtrls() {
    if (!IsChrom())
        ShowItems(*this,
                  {kTickBox, kShowBox, kTickAll, kTickFirst, kGradA, kGradB, kGradC, kGradD, kOverlayFlow},
                  FALSE);
    // A GPC distribution plot keeps the stacked button in view but greyed. Neither of the enabling
    // steps touches this button, so the state set here lasts.
    EnableItems(*this, {kStacked}, !(m_pDef && m_pDef->IsKindOf(RUNTIME_CLASS(DefGPCDistPlot))));
    if (!IsDissolution())
        ShowItems(*this, {kTogetherBox, kBaths, kVessels, kChannels}, FALSE);
}

void PgOverlay::EnableOverlayCtrls() {
    const BOOL severalTraces = !IsChecked(kOneTrace);
    EnableItems(*this, {kTickAll, kTickFirst, kTickBox}, severalTraces);
    if (IsDissolution()) {
        EnableItems(*this, {kTogetherBox, kBaths, kVessels, kChannels}, severalTraces);
        // With one trace there is nothing to group, so the grouping checks are cleared as well as
        // greyed, and the next exchange stores them as off.
        if (!severalTraces)
            for (UINT id : {kBaths, kVessels, kChannels})
                CheckDlgButton(id, BST_UNCHECKED);
    }
    // Depends on the overlaid mode alone: with stacked traces the tick and grouping choices are
    // enabled while the z-plot switch stays grey.
    EnableItems(*this, {kOverlayZPlot, kZBox}, IsChecked(kOverlaid));
}

void PgOverlay::EnableZCtrls() {
    // Both conditions are needed because leaving the overlaid mode does not clear the z-plot
    // check. With the z-plot checked, a change from overlaid to stacked greys the angle and
    // offset, and a change back enables them with their values intact.
    const BOOL on = IsChecked(kOverlaid) && IsChecked(kOverlayZPlot);
    EnableItems(*this,
                {kOverlayZGrid, kOverlayZAngle, kOverlayZOffset, kOverlayZAngleLabel, kOverlayZOffsetLabel,
                 kOverlayZAngleSpin, kOverlayZOffsetSpin},
                on);
}

void PgOverlay::OnChange() {
    SetModified(TRUE);
}

void PgOverlay::OnZPlot() {
    OnChange();
    EnableZCtrls();
}

void PgOverlay::OnEnable() {
    OnChange();
    EnableOverlayCtrls();
    EnableZCtrls();
    // Marked here as well as in OnDissChange, because CheckDlgButton sends no BN_CLICKED: when
    // EnableOverlayCtrls clears the grouping checks, OnDissChange does not run.
    if (IsDissolution())
        m_pDef->m_changed = 1;
}

void PgOverlay::OnDissChange() {
    if (m_pDef)
        m_pDef->m_changed = 1;
    OnChange();
}

void PgOverlay::OnOK() {
    // A dissolution plot needs at least one way of putting series together to show several traces.
    if (IsDissolution() && !IsChecked(kOneTrace) && !IsChecked(kBaths) && !IsChecked(kVessels) &&
        !IsChecked(kChannels)) {
        // The cast holds because IsDissolution has already found a non-null DefDissolutionPlot.
        // For example, stacked with baths, vessels and channels all off is stored as mode 0, one
        // trace.
        static_cast<DrawDef2D*>(m_pDef)->m_multiCurve = 0;
        // The page shows it too, so that a later exchange keeps it.
        for (UINT id : {kOneTrace, kStacked, kOverlaid})
            CheckDlgButton(id, id == kOneTrace ? BST_CHECKED : BST_UNCHECKED);
    }
    MPreviewPage::OnOK();
    // Turns the sheet's Cancel into Close, since the changes now stand and can no longer be
    // cancelled.
    CancelToClose();
    SetModified(FALSE);
}

// OnOK returns nothing, so the exchange after it supplies the result: FALSE keeps the wizard open.
// That exchange reads the mode buttons again, which is why OnOK corrects them along with the
// definition.
BOOL PgOverlay::OnWizardFinish() {
    OnOK();
    return UpdateData(TRUE);
}
