/*
 * Edits which parts of a DefChrom plot are shown and how its tick marks run, directly in the
 * definition. DoDataExchange moves the values between the controls and the definition and, while
 * tick marks are on, refuses a range whose start is not below its end. Number fields go through
 * the definition's field descriptions, which also set up the spin buttons in OnInitDialog. A
 * change marks the page and refreshes the preview, and the tick-mark check also enables or
 * disables the controls that depend on it.
 */
#include "sheets/pages/look/PgChrom.h"
#include "platform/framework/types/Missing.h"

#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/framework/ui/FieldExchange.h"

IMPLEMENT_PREVIEW_PAGE(PgChrom, 16028)

namespace {

enum : UINT {
    kBaselines = 16065,
    kMarkers = 16042,
    kChromNames = 16047,
    kChromTimes = 16051,
    kGradient = 16057,
    kChromFlow = 16061,
    kTicks = 16242,
    kTickNumbers = 16983,
    kTickStart = 16243,
    kTickEnd = 16244,
    kTickInterval = 16245,
    kTickStartSpin = 16251,
    kTickEndSpin = 16252,
    kTickIntervalSpin = 16253,
    kChromTickBox = 16246,
    kTickStartLabel = 16247,
    kTickEndLabel = 16248,
    kTickIntervalLabel = 16249,
    kTickUnit = 16250,
    kTickNote = 16254, // further labels of the group, which not every template has
    kTickNumbersNote = 16984,
    kChromMarkerSize = 19141,
    kLabelPlacement = 19170,
    kTickRangeMessage = 16831,
};
constexpr double kChromStep = 1.0;
// A tick limit holding this value is automatic and is left out of the range check.
constexpr double kChromAutomatic = kMissing;

// The tick marks' controls that follow the tick-mark check: spins, edits and labels.
constexpr UINT kTickControls[] = {kTickStartSpin,   kTickEndSpin,  kTickIntervalSpin,  kTickStart,
                                  kTickEnd,         kTickInterval, kChromTickBox,      kTickStartLabel,
                                  kTickUnit,        kTickEndLabel, kTickIntervalLabel, kTickNote,
                                  kTickNumbersNote, kTickNumbers};

} // namespace

BEGIN_MESSAGE_MAP(PgChrom, MPreviewPage)
ON_BN_CLICKED(kMarkers, OnChangeEnable)
ON_BN_CLICKED(kTicks, OnChangeEnable)
ON_BN_CLICKED(kChromNames, OnChange)
ON_BN_CLICKED(kChromTimes, OnChange)
ON_BN_CLICKED(kGradient, OnChange)
ON_BN_CLICKED(kBaselines, OnChange)
ON_BN_CLICKED(kChromFlow, OnChange)
ON_BN_CLICKED(kTickNumbers, OnChange)
ON_EN_CHANGE(kTickStart, OnChange)
ON_EN_CHANGE(kTickEnd, OnChange)
ON_EN_CHANGE(kTickInterval, OnChange)
ON_EN_CHANGE(kChromMarkerSize, OnChange)
ON_EN_CHANGE(kLabelPlacement, OnChange)
END_MESSAGE_MAP()

void PgChrom::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    // Any other definition, or none, leaves these controls without an exchange.
    auto* chrom = dynamic_cast<DefChrom*>(m_pDef);
    if (!chrom)
        return;
    DDX_Check(pDX, kBaselines, chrom->m_baselines);
    DDX_Check(pDX, kMarkers, chrom->m_markers);
    DDX_Check(pDX, kChromNames, chrom->m_names);
    DDX_Check(pDX, kChromTimes, chrom->m_times);
    DDX_Check(pDX, kGradient, chrom->m_showGradA);
    DDX_Check(pDX, kChromFlow, chrom->m_showFlow);
    DDX_Check(pDX, kTicks, chrom->m_fractions);
    DDX_Check(pDX, kTickNumbers, chrom->m_fractionNumbers);
    const FieldDefs& fields = DefChrom::GetFieldDefs();
    for (auto [control, field] : {std::pair{kTickStart, DefChrom::TickStartField},
                                  {kTickEnd, DefChrom::TickEndField},
                                  {kTickInterval, DefChrom::TickIntervalField},
                                  {kChromMarkerSize, DefChrom::MarkerSizeField},
                                  {kLabelPlacement, DefChrom::LabelPlacementField}})
        DDX_Field(pDX, (int)control, fields.GetDef(field), chrom, 0, 1);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Crossed tick limits matter only while tick marks are drawn (new definitions hold 0 and 0).
    double start = chrom->m_fractionStart, end = chrom->m_fractionEnd;
    // With tick marks on, 10 to 30 passes, while 30 to 10 and 5 to 5 are refused; if either limit
    // is automatic there is nothing to compare. The limits are read back from the definition, so
    // this must come after the field exchange.
    if (chrom->m_fractions && start != kChromAutomatic && end != kChromAutomatic && start >= end) {
        // PrepareEditCtrl names the field that Fail returns the focus to; Fail then throws, so
        // UpdateData reports failure.
        pDX->PrepareEditCtrl(kTickStart);
        AfxMessageBox(kTickRangeMessage);
        pDX->Fail();
    }
}

BOOL PgChrom::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    const FieldDefs& fields = DefChrom::GetFieldDefs();
    for (auto [spin, field] : {std::pair{kTickStartSpin, DefChrom::TickStartField},
                               {kTickEndSpin, DefChrom::TickEndField},
                               {kTickIntervalSpin, DefChrom::TickIntervalField}})
        FieldSpin(spin, this, fields.GetDef(field), kChromStep);
    // This comes after the base call, because MFC's first exchange sets the tick-mark check that
    // is read here.
    EnableCtrls();
    return TRUE;
}

BOOL PgChrom::OnSetActive() {
    // A refusal by the base class is passed on before the wizard buttons are touched.
    if (!MPreviewPage::OnSetActive())
        return FALSE;
    PostWizardButtons(PSWIZB_NEXT);
    return TRUE;
}

void PgChrom::EnableCtrls() {
    // The state comes from the check box rather than the definition, so it is right even before
    // the new value is stored.
    BOOL ticks = IsDlgButtonChecked(kTicks) == BST_CHECKED;
    for (UINT id : kTickControls)
        if (CWnd* control = GetDlgItem((int)id))
            control->EnableWindow(ticks);
}

void PgChrom::OnChange() {
    SetModified(TRUE);
    UpdatePreview();
}

void PgChrom::OnChangeEnable() {
    OnChange();
    EnableCtrls();
}
