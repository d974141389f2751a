/*
 * Edits the level settings of a contour definition in place, and the viewing settings of a 3-D
 * one. The exchange moves values both ways between the controls and the object behind m_pDef. A
 * change of level count or spacing takes a shorter path: it reads those controls directly, stores
 * them, has the definition recompute its cut-offs and shows the automatic ones again. Other edits
 * wait for the next saving exchange. Leaving the page runs that exchange and refuses crossed
 * cut-offs, and applying goes through the same check before it recomputes.
 */
#include "sheets/pages/look/PgContour.h"
#include "platform/framework/types/Missing.h"

#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/framework/ui/FieldExchange.h"

#include <cstdlib>

namespace {

// The 3-D plot's tab caption.
constexpr UINT k3DCaption = 16771;

// Controls and the fields they edit.
constexpr int kLevels = 16185;
constexpr int kLevelsSpin = 16457;
constexpr UINT kLevelsField = 29752;
constexpr int kAutoLow = 16137;
constexpr int kAutoHigh = 16138;
constexpr int kLow = 16188;
constexpr int kLowSpin = 16462;
constexpr UINT kLowField = 29755;
constexpr int kHigh = 16187;
constexpr int kHighSpin = 16464;
constexpr UINT kHighField = 29756;
constexpr int kEvenSteps = 17001; // the spacing's radio group: even, then logarithmic steps
constexpr int kLogSteps = 17002;
constexpr int kLegend = 17003;
constexpr int kLegendLines = 17005; // the legend's radio group: text lines, then colour bars
constexpr int kLegendBars = 17004;
// The 3-D plot's own controls, in a box of their own.
constexpr int k3DBox = 17008;
constexpr int kAngleLabel = 17006;
constexpr int kDepthLabel = 17007;
constexpr int kAngle = 16176;
constexpr int kAngleSpin = 17009;
constexpr UINT kAngleField = 29742;
constexpr int kDepth = 16177;
constexpr int kDepthSpin = 17010;
constexpr UINT kDepthField = 29743;
constexpr int kReverse = 16126;
constexpr int kMassLines = 16448;
constexpr int k3DOnly[] = {kMassLines, kAngleLabel, kReverse,   kDepthLabel, k3DBox,
                           kAngle,     kDepth,      kAngleSpin, kDepthSpin};

constexpr double kSpinStep = 1.0;
// Level counts: from 2, up to 15 with logarithmic steps and 200 with even ones.
constexpr int kMinLevels = 2;
constexpr int kMaxLogLevels = 15;
constexpr int kMaxEvenLevels = 200;

// The texts of the reverse check by the project's data: without mass spectra, without spectra, with both.
constexpr UINT kReverseWavelengths = 16117;
constexpr UINT kReverseMasses = 16118;
constexpr UINT kReverseBoth = 16116;
constexpr int kSpectralOption = 1;
constexpr int kMassOption = 5;

constexpr UINT kHelp3D = 17053;
// Crossed cut-offs.
constexpr UINT kCrossedCutoffs = 16884;

// The two cut-offs: automatic check, edit, field, value and the definition's automatic value.
struct Cutoff {
    int check;
    int edit;
    UINT field;
    double DefContour::*value;
    double (DefContour::*automatic)() const;
};
// The position in this table is the `which` that ShowAutomatic and UpdateCutoff receive, so the
// low row has to stay first.
const Cutoff kCutoffs[] = {
    {kAutoLow, kLow, kLowField, &DefContour::m_lowCutoff, &DefContour::DefaultLowCutoff},
    {kAutoHigh, kHigh, kHighField, &DefContour::m_highCutoff, &DefContour::DefaultHighCutoff},
};

// Spacing 1 is logarithmic and anything else counts as even: a count of 40 passes with spacing 0
// (limit 200) and fails with spacing 1 (limit 15).
int MaxLevels(int spacing) {
    return spacing == 1 ? kMaxLogLevels : kMaxEvenLevels;
}

} // namespace

IMPLEMENT_DYNCREATE(PgContour, MPreviewPage)

PgContour::PgContour(DrawDef* def, int flag) : MPreviewPage(def, 16192, flag) {
    // Without a definition Is3D is false, so the caption given by the base class stays.
    if (Is3D())
        m_nTabCaptionId = k3DCaption;
}

// Run-time creation needs a constructor without arguments. Such a page has no definition, which is
// why the methods below test Contour() or m_pDef first.
PgContour::PgContour() : PgContour(nullptr, 1) {}

BEGIN_MESSAGE_MAP(PgContour, MPreviewPage)
ON_BN_CLICKED(kAutoLow, OnUpdateLow)
ON_BN_CLICKED(kAutoHigh, OnUpdateHigh)
ON_BN_CLICKED(kEvenSteps, OnChangeAndRecalc)
ON_BN_CLICKED(kLogSteps, OnChangeAndRecalc)
ON_EN_CHANGE(kLevels, OnChangeAndRecalc)
ON_BN_CLICKED(kLegend, OnChangeAndEnable)
ON_BN_CLICKED(kLegendBars, OnChange)
ON_BN_CLICKED(kLegendLines, OnChange)
ON_BN_CLICKED(kReverse, OnChange)
ON_BN_CLICKED(kMassLines, OnChange)
ON_EN_CHANGE(kLow, OnChange)
ON_EN_CHANGE(kHigh, OnChange)
ON_EN_CHANGE(kAngle, OnChange)
ON_EN_CHANGE(kDepth, OnChange)
END_MESSAGE_MAP()

DefContour* PgContour::Contour() const {
    // Gives null both for a missing definition and for one of another class, so callers need a
    // single test.
    return DYNAMIC_DOWNCAST(DefContour, m_pDef);
}

BOOL PgContour::Is3D() const {
    // Compares the exact class, so a class derived from Def3D would be treated here as a plain
    // contour plot.
    return m_pDef && m_pDef->GetRuntimeClass() == RUNTIME_CLASS(Def3D);
}

const FieldDef* PgContour::Field(UINT id) const {
    // The result is null without a definition and also when the definition has no field table.
    const FieldDefs* fields = m_pDef ? m_pDef->VGetFieldDefs() : nullptr;
    return fields ? fields->GetDef(id) : nullptr;
}

void PgContour::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    DefContour* def = Contour();
    if (!def)
        return;
    // The limit of the count follows the spacing chosen on the page, which is saved after it.
    const int spacing =
        pDX->m_bSaveAndValidate ? (IsDlgButtonChecked(kLogSteps) ? 1 : 0) : def->m_levelSpacing;
    // The range check has to follow the exchange of its own control directly, because MFC puts the
    // focus back on the control exchanged last. A refused count throws out of the exchange, so
    // none of the fields below are stored.
    DDX_Text(pDX, kLevels, def->m_levelCount);
    DDV_MinMaxInt(pDX, def->m_levelCount, kMinLevels, MaxLevels(spacing));
    DDX_Check(pDX, kAutoLow, def->m_autoLow);
    DDX_Check(pDX, kAutoHigh, def->m_autoHigh);
    DDX_Field(pDX, kLow, Field(kLowField), def);
    DDX_Field(pDX, kHigh, Field(kHighField), def);
    DDX_RadioChoice(pDX, kEvenSteps, def->m_levelSpacing);
    DDX_Check(pDX, kLegend, def->m_levelLegend);
    DDX_RadioChoice(pDX, kLegendLines, def->m_legendStyle);
    // The cast gives access to the 3-D members, and Is3D limits the exchange to the plots whose
    // 3-D controls OnInitDialog leaves visible.
    if (auto* d3 = DYNAMIC_DOWNCAST(Def3D, def); d3 && Is3D()) {
        DDX_Field(pDX, kAngle, Field(kAngleField), def);
        DDX_Field(pDX, kDepth, Field(kDepthField), def);
        DDX_Check(pDX, kReverse, d3->m_zDirection);
        DDX_Check(pDX, kMassLines, d3->m_msLinePlot);
    }
}

BOOL PgContour::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    FieldSpin(kLevelsSpin, this, Field(kLevelsField), kSpinStep);
    FieldSpin(kLowSpin, this, Field(kLowField), kSpinStep);
    FieldSpin(kHighSpin, this, Field(kHighField), kSpinStep);
    if (m_nFlag == 1) {
        // A library view always shows its level legend.
        if (DefContour* def = Contour())
            def->m_levelLegend = 1;
        // Setting the definition does not move the check box. Left clear, the box would write 0
        // back over the legend setting at the next saving exchange.
        CheckDlgButton(kLegend, BST_CHECKED);
        EnableDlgItem(this, kLegend, FALSE);
    }
    if (Is3D()) {
        FieldSpin(kAngleSpin, this, Field(kAngleField), kSpinStep);
        FieldSpin(kDepthSpin, this, Field(kDepthField), kSpinStep);
        // The mass option is tested first, so a project with neither option gets the wavelength
        // text.
        const UINT reverse = !ProjectHasOption(kMassOption)       ? kReverseWavelengths
                             : !ProjectHasOption(kSpectralOption) ? kReverseMasses
                                                                  : kReverseBoth;
        CString text;
        text.LoadString(reverse);
        SetDlgItemText(kReverse, text);
        m_nIDHelp = kHelp3D;
    } else {
        for (int id : k3DOnly)
            ShowDlgItem(this, id, FALSE);
    }
    // Applies to 3-D plots too: in a project without the mass option their mass lines box goes,
    // while the other 3-D controls stay.
    if (!ProjectHasOption(kMassOption))
        ShowDlgItem(this, kMassLines, FALSE);
    // Comes last because it reads the check boxes, which must hold their final state by then.
    EnableControls();
    return TRUE;
}

void PgContour::EnableControls() {
    // The states come from the check boxes and not from the definition, so they are right even
    // before a click has been stored.
    const BOOL fixedLow = !IsDlgButtonChecked(kAutoLow);
    const BOOL fixedHigh = !IsDlgButtonChecked(kAutoHigh);
    const BOOL legend = IsDlgButtonChecked(kLegend);
    EnableDlgItem(this, kLow, fixedLow);
    EnableDlgItem(this, kLowSpin, fixedLow);
    EnableDlgItem(this, kHigh, fixedHigh);
    EnableDlgItem(this, kHighSpin, fixedHigh);
    EnableDlgItem(this, kLegendBars, legend);
    EnableDlgItem(this, kLegendLines, legend);
}

// Only marks the page as changed. The value itself reaches the definition with the next saving
// exchange.
void PgContour::OnChange() {
    SetModified(TRUE);
}

void PgContour::OnChangeAndEnable() {
    OnChange();
    EnableControls();
}

// Reads its two controls directly instead of calling UpdateData, which would validate the whole
// page and could interrupt the typing with a message.
void PgContour::OnChangeAndRecalc() {
    OnChange();
    DefContour* def = Contour();
    if (!def)
        return;
    const int spacing = IsDlgButtonChecked(kLogSteps) ? 1 : 0;
    CString text;
    GetDlgItemText(kLevels, text);
    // While typing, a count out of range is simply not applied; leaving the page refuses it.
    const int levels = std::atoi(text);
    // An empty edit converts to 0 and stops here. The spacing waits along with the count: with 40
    // levels, a click on logarithmic steps stores nothing until the count is 15 or less.
    if (levels < kMinLevels || levels > MaxLevels(spacing))
        return;
    def->m_levelSpacing = spacing;
    def->m_levelCount = levels;
    // Has to follow the two assignments, so that the cut-offs are computed from the new spacing
    // and count.
    def->ComputeCutoffs();
    ShowAutomatic(0);
    ShowAutomatic(1);
    UpdatePreview();
}

void PgContour::ShowAutomatic(int which) {
    const Cutoff& c = kCutoffs[which];
    DefContour* def = Contour();
    if (!def || !IsDlgButtonChecked(c.check))
        return;
    // The definition is set first because ShowField fills the edit from the definition, not from a
    // value passed to it.
    def->*c.value = (def->*c.automatic)();
    ShowField(c.edit, c.field);
}

void PgContour::ShowField(int control, UINT field) {
    // An exchange for one control, towards the screen. UpdateData(FALSE) would refill the whole
    // page and discard what the user has typed elsewhere.
    CDataExchange dx(this, FALSE);
    DDX_Field(&dx, control, Field(field), m_pDef);
}

void PgContour::UpdateCutoff(int which) {
    OnChangeAndEnable();
    // The full exchange stores the new state of the automatic check before the definition
    // recomputes. If it is refused, the page stays marked as changed but no cut-off is recomputed.
    if (!UpdateData(TRUE))
        return;
    if (DefContour* def = Contour())
        def->ComputeCutoffs();
    ShowAutomatic(which);
    UpdatePreview();
}

void PgContour::OnUpdateLow() {
    UpdateCutoff(0);
}

void PgContour::OnUpdateHigh() {
    UpdateCutoff(1);
}

BOOL PgContour::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

BOOL PgContour::OnKillActive() {
    if (!UpdateData(TRUE))
        return FALSE;
    const DefContour* def = Contour();
    // A missing cut-off cannot be compared, so the test needs both. Equal values pass: low 5 with
    // high 5 is accepted, low 5 with high 4 is refused.
    if (def && def->m_lowCutoff != kMissing && def->m_highCutoff != kMissing &&
        def->m_highCutoff < def->m_lowCutoff) {
        AfxMessageBox(kCrossedCutoffs, MB_OK, (UINT)-1);
        // With a nonzero last argument this message takes a window handle. Unlike a bare SetFocus,
        // it also keeps the dialog's default button in step and selects the edit's text.
        SendMessage(WM_NEXTDLGCTL, (WPARAM)::GetDlgItem(m_hWnd, kHigh), 1);
        return FALSE;
    }
    return TRUE;
}

BOOL PgContour::OnApply() {
    // Reuses the checks for leaving the page, so a refused value also refuses the apply and leaves
    // the cut-offs as they are.
    const BOOL ok = OnKillActive();
    if (ok) {
        if (DefContour* def = Contour())
            def->ComputeCutoffs();
    }
    return ok;
}

void PgContour::OnOK() {
    MPreviewPage::OnOK();
    if (DefContour* def = Contour())
        def->ComputeCutoffs();
}

BOOL PgContour::OnWizardFinish() {
    // OnOK recomputes without checking. The result comes from OnApply, whose FALSE keeps the
    // wizard open when the cut-offs are crossed.
    OnOK();
    return OnApply();
}
