/*
 * Lets the user set the axis ranges, normalisation, peak scaling and rotation of a plot, writing
 * straight into the definition in m_pDef rather than into a copy. Handlers first store the
 * controls with UpdateData(TRUE), then mark the page modified, and those that change the picture
 * repaint the preview. New limits and normalisation come from the sheet's owner, who gets the
 * definition through AskOwner(). Leaving or applying the scaling page goes through OnKillActive(),
 * which refuses an empty or reversed range. EnableCtrls() reads the check boxes and the stored
 * scaling mode, so it has to run after both are up to date.
 */
#include "sheets/pages/look/Pg2DScaling.h"
#include "platform/framework/types/Missing.h"

#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/framework/ui/FieldExchange.h"
#include "sheets/MPreviewSheet.h"

#include <initializer_list>

IMPLEMENT_PREVIEW_PAGE(Pg2DScaling, 16037)
IMPLEMENT_PREVIEW_PAGE(PgRotation, 17206)

namespace {

enum : UINT {
    kXAuto = 16240,
    kYAuto = 17026,
    kPlainY = 17067,      // normalisation mode 0
    kNormalisedY = 17047, // normalisation mode 1
    kYAutoOption = 16905,
    kPeakScaling = 16903, // the first of five modes; on calibration plots a two-way choice
    kPeakScaling2 = 16904,
    kPeakScaling3 = 19171,
    kPeakScaling4 = 19148,
    kPeakScaling5 = 19149,
    k2DPercent = 19153,
    kPercentSpin = 19152,
    kNormValue = 17048,
    kNormSpin = 17049,
    kXMin = 16620,
    kXMinSpin = 16622,
    kXMax = 16626,
    kXMaxSpin = 16629,
    kYMin = 16633,
    kYMinSpin = 16637,
    kYMax = 16641,
    kYMaxSpin = 16644,
    kPeakFrame = 16982,
    kNormFrame = 19088,
    kXMinLabel = 16647,
    kXMaxLabel = 16652,
    k2DCurrentValues = 17000,
    kCalScale1Text = 16856,
    kCalScale2Text = 16857,
    kCalScale1Help = 17088,
    kCalScale2Help = 17089,
    k2DXRangeMessage = 16758,
    k2DYRangeMessage = 16759,
    kRotation = 17065, // the first of four quarter turns: across, up, back across, down
    kRotationUp = 17042,
    kRotationBack = 17066,
    kRotationDown = 17043,
};
// The index of kPeakScaling5 in its radio group, counted from 0.
constexpr int kPercentMode = 4; // peak scaling to a percentage
constexpr double kMinPercent = 0.1;
constexpr double kMaxPercent = 100.0;
constexpr double kLimitStep = 0.1;
constexpr double kPercentStep = 1.0;
// Marks a limit to be taken from the data. It is compared exactly, so limits must be set to this
// very value.
constexpr double k2DAutomatic = kMissing;

} // namespace

BEGIN_MESSAGE_MAP(Pg2DScaling, MPreviewPage)
ON_BN_CLICKED(kPeakScaling, OnChange)
ON_BN_CLICKED(kPeakScaling2, OnChange)
ON_BN_CLICKED(kPeakScaling3, OnChange)
ON_BN_CLICKED(kPeakScaling4, OnChange)
ON_BN_CLICKED(kPeakScaling5, OnChange)
ON_EN_CHANGE(k2DPercent, OnModify)
ON_EN_CHANGE(kNormValue, OnModify)
ON_EN_CHANGE(kXMin, OnModify)
ON_EN_CHANGE(kXMax, OnModify)
ON_EN_CHANGE(kYMin, OnModify)
ON_EN_CHANGE(kYMax, OnModify)
ON_BN_CLICKED(kXAuto, OnNormalizeChange)
ON_BN_CLICKED(kYAuto, OnNormalizeChange)
ON_BN_CLICKED(kPlainY, OnNormalizeChange)
ON_BN_CLICKED(kNormalisedY, OnNormalizeChange)
ON_BN_CLICKED(kYAutoOption, OnNormalizeChange)
ON_EN_KILLFOCUS(kNormValue, OnNormalizeChange)
ON_BN_CLICKED(k2DCurrentValues, OnGetNewValues)
ON_EN_KILLFOCUS(kXMin, OnScaleChange)
ON_EN_KILLFOCUS(kXMax, OnScaleChange)
ON_EN_KILLFOCUS(kYMin, OnScaleChange)
ON_EN_KILLFOCUS(kYMax, OnScaleChange)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

DrawDef2D* Pg2DScaling::Plot() const {
    // Null for a definition that is not two-dimensional, so callers test the result before they
    // use it.
    return dynamic_cast<DrawDef2D*>(m_pDef);
}

bool Pg2DScaling::Calibration() const {
    return DefIs<DefLCCalPlot>() || DefIs<DefGPCCalPlot>();
}

// Exchanges directly with the plot's members. When a check fails during a save, the exchange stops
// there: members handled before it already have their new values, later ones keep the old.
void Pg2DScaling::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    DrawDef2D* plot = Plot();
    if (!plot)
        return;
    FRect& limits = plot->m_limits;
    DDX_Check(pDX, kXAuto, plot->m_xAuto);
    DDX_Check(pDX, kYAuto, plot->m_yAuto);
    DDX_Radio(pDX, kPlainY, plot->m_yNormalize);
    DDX_Check(pDX, kYAutoOption, plot->m_yIndividual);
    DDX_Radio(pDX, kPeakScaling, plot->m_yScaling);
    const FieldDefs& fields = DrawDef2D::GetFieldDefs();
    DDX_Text(pDX, k2DPercent, plot->m_yScalingPct);
    // Runs on saves in all scaling modes, so a percentage outside 0.1 to 100 stops the save even
    // while another mode is chosen.
    DDV_MinMaxDouble(pDX, plot->m_yScalingPct, kMinPercent, kMaxPercent);
    for (auto [control, field] : {std::pair{kNormValue, DrawDef2D::NormValueField},
                                  {kXMin, DrawDef2D::XMinField},
                                  {kXMax, DrawDef2D::XMaxField},
                                  {kYMin, DrawDef2D::YMinField},
                                  {kYMax, DrawDef2D::YMaxField}})
        DDX_Field(pDX, (int)control, fields.GetDef(field), plot, 0, 1);
    if (!pDX->m_bSaveAndValidate)
        return;
    // An automatic axis takes its range from the data, whatever its limits said.
    if (plot->m_xAuto)
        limits.left = limits.right = k2DAutomatic;
    if (plot->m_yAuto)
        limits.bottom = limits.top = k2DAutomatic;
}

BOOL Pg2DScaling::OnInitDialog() {
    // The base class comes first because it fills the controls, and EnableCtrls() below reads
    // their state.
    MPreviewPage::OnInitDialog();
    const FieldDefs& fields = DrawDef2D::GetFieldDefs();
    for (auto [spin, field] : {std::pair{kNormSpin, DrawDef2D::NormValueField},
                               {kXMinSpin, DrawDef2D::XMinField},
                               {kXMaxSpin, DrawDef2D::XMaxField},
                               {kYMinSpin, DrawDef2D::YMinField},
                               {kYMaxSpin, DrawDef2D::YMaxField}})
        FieldSpin(spin, this, fields.GetDef(field), kLimitStep);
    FieldSpin(kPercentSpin, this, fields.GetDef(DrawDef2D::ScalingPctField), kPercentStep);
    // The disabling by kind of plot follows this call, because EnableCtrls() may enable some of
    // the same controls, such as the x limits.
    EnableCtrls();
    // Peak scaling is offered for chromatograms and calibration plots; for other plots its whole
    // frame is disabled.
    bool peaks = DefIs<DefChrom>() || Calibration();
    if (!peaks)
        EnableItems(*this,
                    {kPeakFrame, kPeakScaling, kPeakScaling2, kPeakScaling3, kPeakScaling4, kPeakScaling5,
                     k2DPercent, kPercentSpin},
                    FALSE);
    // Calibration plots reuse the first two peak scaling buttons under other texts, and the rest
    // are hidden, which leaves the user the modes 0 and 1.
    if (Calibration()) {
        SetDlgItemText(kPeakScaling, LoadText(kCalScale1Text));
        SetDlgItemText(kPeakScaling2, LoadText(kCalScale2Text));
        ShowItems(*this, {kPeakScaling3, kPeakScaling4, kPeakScaling5, k2DPercent, kPercentSpin}, FALSE);
    }
    bool suitability = DefIs<DefSSRSDPlot>() || DefIs<DefSSOverallRSD>();
    if (suitability)
        EnableItems(*this, {kXMinLabel, kXMaxLabel, kXMin, kXMax, kXMinSpin, kXMaxSpin}, FALSE);
    EnableItems(*this, {k2DCurrentValues}, m_nFlag);
    if (DefIs<DefContour>() || suitability)
        EnableItems(*this, {kNormFrame, kXAuto, kYAuto, kPlainY, kNormalisedY, kYAutoOption, kNormValue},
                    FALSE);
    if (DefIs<DefGPCDistPlot>())
        EnableItems(*this, {kPlainY, kNormalisedY, kYAutoOption, kNormValue}, FALSE);
    return TRUE;
}

void Pg2DScaling::EnableCtrls() {
    bool yAuto = IsDlgButtonChecked(kYAuto) == BST_CHECKED;
    // Set before yAuto is overridden below, so that the y limits of a size-exclusion distribution
    // still follow its own check box.
    EnableItems(*this, {kYMin, kYMax, kYMinSpin, kYMaxSpin}, !yAuto);
    // A size-exclusion distribution is never normalised.
    if (DefIs<DefGPCDistPlot>())
        yAuto = false;
    if (yAuto) {
        bool plain = IsDlgButtonChecked(kPlainY) == BST_CHECKED;
        bool normalised = IsDlgButtonChecked(kNormalisedY) == BST_CHECKED;
        EnableItems(*this, {kPlainY, kNormalisedY}, TRUE);
        // The option belongs to the plain mode; in the normalised one it is disabled and
        // unchecked. This changes the check box alone, and the plot's member follows at the next
        // UpdateData(TRUE).
        EnableItems(*this, {kYAutoOption}, plain);
        if (!plain)
            CheckDlgButton(kYAutoOption, BST_UNCHECKED);
        EnableItems(*this, {kNormValue, kNormSpin}, normalised);
        // A normalised y needs fixed x limits.
        EnableItems(*this, {kXAuto}, !normalised);
        if (normalised)
            CheckDlgButton(kXAuto, BST_UNCHECKED);
    } else {
        EnableItems(*this, {kPlainY, kNormalisedY, kYAutoOption, kNormValue, kNormSpin}, FALSE);
        EnableItems(*this, {kXAuto}, TRUE);
    }
    // Read after the branches above, because a normalised y may just have unchecked the box. In
    // that case the x limits become editable in the same pass.
    bool xAuto = IsDlgButtonChecked(kXAuto) == BST_CHECKED;
    EnableItems(*this, {kXMin, kXMax, kXMinSpin, kXMaxSpin}, !xAuto);
    DrawDef2D* plot = Plot();
    // Uses the stored mode, not the buttons, so a changed choice must be saved first, as
    // OnChange() does.
    EnableItems(*this, {k2DPercent, kPercentSpin}, plot && plot->m_yScaling == kPercentMode);
    // The current values are of use while at least one axis is fixed: with both automatic the
    // button is off, with one automatic it follows m_nFlag. The y box is read again because yAuto
    // may have been overridden.
    EnableItems(*this, {k2DCurrentValues}, !(xAuto && IsDlgButtonChecked(kYAuto) == BST_CHECKED) && m_nFlag);
}

// Saves before EnableCtrls(), which takes the scaling mode from the plot to decide on the
// percentage controls.
void Pg2DScaling::OnChange() {
    UpdateData(TRUE);
    SetModified(TRUE);
    EnableCtrls();
}

// Runs on each change of an edit's text, which may be half typed, so nothing is read or checked
// here. The limits and the normalisation value are taken when their edit loses the focus, the
// percentage at the next save of the page.
void Pg2DScaling::OnModify() {
    SetModified(TRUE);
}

void Pg2DScaling::OnScaleChange() {
    DrawDef2D* plot = Plot();
    if (!plot)
        return;
    // The old limits are kept for comparison, so that tabbing through the edits without a change
    // neither marks the page nor repaints the preview.
    FRect before = plot->m_limits;
    UpdateData(TRUE);
    if (plot->m_limits == before)
        return;
    SetModified(TRUE);
    UpdatePreview();
}

// Saves the controls first, so the owner works on what the user sees, and reloads them at the end,
// so the user sees what the owner put into the plot.
void Pg2DScaling::AskOwner(UINT message) {
    DrawDef2D* plot = Plot();
    if (!plot)
        return;
    UpdateData(TRUE);
    SetModified(TRUE);
    // Without a sheet (or an owner) there is no one to ask.
    if (auto* sheet = DYNAMIC_DOWNCAST(MPreviewSheet, GetParent()))
        sheet->SendToOwner(message, m_pDef);
    // The owner may have filled in the limits of both axes. Those of an automatic axis are reset,
    // so with x automatic and y fixed only the y range keeps the owner's numbers.
    if (IsDlgButtonChecked(kXAuto) == BST_CHECKED)
        plot->m_limits.left = plot->m_limits.right = k2DAutomatic;
    if (IsDlgButtonChecked(kYAuto) == BST_CHECKED)
        plot->m_limits.bottom = plot->m_limits.top = k2DAutomatic;
    // Has to precede EnableCtrls(), which reads the check boxes that this call refreshes.
    UpdateData(FALSE);
    EnableCtrls();
    UpdatePreview();
}

// Also runs when the normalisation value loses the focus, and unlike OnScaleChange() it asks the
// owner whether or not the value changed.
void Pg2DScaling::OnNormalizeChange() {
    AskOwner(MPreviewSheet::kNormalisationChanged);
}

void Pg2DScaling::OnGetNewValues() {
    AskOwner(MPreviewSheet::kFetch2DLimits);
}

bool Pg2DScaling::AxisAccepted(double minimum, double maximum, UINT messageId, int maxId) {
    // One automatic end is enough to accept the range, since the other end comes from the data.
    // Otherwise 2 to 8 passes, while 5 to 5 and 8 to 2 are refused.
    if (minimum == k2DAutomatic || maximum == k2DAutomatic || maximum - minimum > 0)
        return true;
    AfxMessageBox(messageId);
    GotoDlgCtrl(GetDlgItem(maxId));
    return false;
}

// Returning FALSE keeps the page active. A failed exchange has already told the user, so no
// further message is shown for it.
BOOL Pg2DScaling::OnKillActive() {
    if (!UpdateData(TRUE))
        return FALSE;
    DrawDef2D* plot = Plot();
    if (!plot)
        return TRUE;
    const FRect& limits = plot->m_limits;
    // Automatic axes are skipped. The x axis is checked first and a refusal ends the test, so the
    // user gets one message at a time.
    if ((!plot->m_xAuto && !AxisAccepted(limits.left, limits.right, k2DXRangeMessage, kXMax)) ||
        (!plot->m_yAuto && !AxisAccepted(limits.bottom, limits.top, k2DYRangeMessage, kYMax)))
        return FALSE;
    if (plot->m_yScaling == kPercentMode &&
        (plot->m_yScalingPct < kMinPercent || plot->m_yScalingPct > kMaxPercent)) {
        GotoDlgCtrl(GetDlgItem(k2DPercent));
        return FALSE;
    }
    return TRUE;
}

// On calibration plots the two scale choices have help topics of their own.
BOOL Pg2DScaling::OnHelpInfo(HELPINFO* pHelpInfo) {
    if (pHelpInfo && Calibration()) {
        // The id is changed in a copy, which leaves the caller's record as it was. Ids other than
        // the two scale choices go on unchanged.
        HELPINFO own = *pHelpInfo;
        if (own.iCtrlId == (int)kPeakScaling)
            own.iCtrlId = kCalScale1Help;
        else if (own.iCtrlId == (int)kPeakScaling2)
            own.iCtrlId = kCalScale2Help;
        return MPreviewPage::OnHelpInfo(&own);
    }
    return MPreviewPage::OnHelpInfo(pHelpInfo);
}

// ---------------------------------------------------------------------------------------------------------
// PgRotation

BEGIN_MESSAGE_MAP(PgRotation, MPreviewPage)
ON_BN_CLICKED(kRotation, OnChange)
ON_BN_CLICKED(kRotationUp, OnChange)
ON_BN_CLICKED(kRotationBack, OnChange)
ON_BN_CLICKED(kRotationDown, OnChange)
END_MESSAGE_MAP()

void PgRotation::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    // The value is the index of the chosen button in the group, 0 to 3, in quarter turns from
    // kRotation.
    if (auto* plot = dynamic_cast<DrawDef2D*>(m_pDef))
        DDX_Radio(pDX, kRotation, plot->m_rotation);
}

// A choice of turn is complete with one click, so it is stored and shown in the preview at once.
void PgRotation::OnChange() {
    UpdateData(TRUE);
    SetModified(TRUE);
    UpdatePreview();
}

// There is no range to check on this page, so applying it is not refused.
BOOL PgRotation::OnApply() {
    OnOK();
    return TRUE;
}
