/*
 * Edits a DefSpecIndex through one page of checks, radio buttons, number edits and two combos. A
 * table of edit, spin and field ids drives both the data exchange and the spins, while the field
 * list supplies the number formats, ranges and choices. Changes go through small handlers: some
 * only mark the page, some also enable controls, and the two combos pass through SmoothingRule.
 * EnableCtrls looks at the controls themselves, so it needs no UpdateData before it. The two
 * ranges are checked in OnKillActive, after the controls have been read into the definition.
 */
#include "sheets/pages/plot/PgSpecIndex.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/types/Missing.h"

#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/ui/Environment.h"
#include "platform/framework/ui/FieldExchange.h"
#include "sheets/pages/plot/common/SmoothingRule.h"

#include <initializer_list>

namespace {

// Messages for Refuse: the first for the chromatogram's time window, the second for the spectra's
// range.
constexpr UINT kBadWindow = 16758, kBadSpectrumRange = 16884;

// Ids of the field descriptions in IndexFields, a separate set from the control ids below; kEdits
// joins the two.
constexpr UINT kOffsetPct = 29696, kPeaksPerPlot = 29708, kSpecMin = 29709, kSpecMax = 29710,
               kWindowStart = 29713, kWindowEnd = 29714, kMassOffset = 29715, kMassLevel = 29716,
               kIndexSmoothing = 29703, kIndexDerivative = 29704;

// The page's controls; where the index is drawn is one radio group: the whole run, a time window, a
// number of peaks a plot.
enum SpecIndexIds : int {
    kIndexApex = 16145,
    kIndexPeakName = 16213,
    kIndexInflections = 16147,
    kIndexPurity = 16228,
    kIndexBoundaries = 17098,
    kIndexOffset = 16148,
    kIndexOffsetEdit = 16189,
    kIndexOffsetSpin = 16936,
    kIndexOffsetUnit = 17021,
    kIndexTime1 = 16154,
    kIndexTime2 = 16156,
    kIndexTime3 = 16158,
    kIndexTime4 = 16161,
    kIndexHorizontal = 16152,
    kIndexShowTime = 16040,
    kIndexMaxLabels = 16080,
    kIndexStructure = 16203,
    kLibraryHit = 19114,
    kMassOffsetLabel = 17101,
    kMassOffsetEdit = 17099,
    kMassOffsetSpin = 17100,
    kWindowWhole = 17030,
    kWindowRange = 17032,
    kWindowPeaks = 17015,
    kPeaksPerPlotLabel = 17022,
    kPeaksPerPlotEdit = 17013,
    kPeaksPerPlotSpin = 16459,
    kWindowStartLabel = 17018,
    kWindowStartEdit = 17016,
    kWindowStartSpin = 17028,
    kWindowEndLabel = 17019,
    kWindowEndEdit = 17017,
    kWindowEndSpin = 16461,
    kSpecMinEdit = 16225,
    kSpecMinSpin = 16453,
    kSpecMaxEdit = 16226,
    kSpecMaxSpin = 16455,
    kIndexSmoothingCombo = 16223,
    kIndexDerivativeCombo = 16224,
    kMassLevelLabel = 17102,
    kMassLevelEdit = 17104,
    kMassLevelSpin = 17106,
};

// One number of the page: its edit, the spin beside it and the field that describes it.
struct Edit {
    int edit, spin;
    UINT field;
};
// A number added here gets its exchange and its spin without further code, but its field must also
// be in IndexFields, where both loops look it up. The combos are not in the table, as they are
// exchanged by DDX_CBField.
constexpr Edit kEdits[] = {{kIndexOffsetEdit, kIndexOffsetSpin, kOffsetPct},
                           {kPeaksPerPlotEdit, kPeaksPerPlotSpin, kPeaksPerPlot},
                           {kSpecMinEdit, kSpecMinSpin, kSpecMin},
                           {kSpecMaxEdit, kSpecMaxSpin, kSpecMax},
                           {kWindowStartEdit, kWindowStartSpin, kWindowStart},
                           {kWindowEndEdit, kWindowEndSpin, kWindowEnd},
                           {kMassOffsetEdit, kMassOffsetSpin, kMassOffset},
                           {kMassLevelEdit, kMassLevelSpin, kMassLevel}};

// The list is made at the first call and then reused. The temporary definition only shows where
// each member lies; DoDataExchange names the real one when it transfers values.
const FieldDefs& IndexFields() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const DefSpecIndex s;
        list.AppendMember(kOffsetPct, FieldDef::Long, "DefSpecIndex", "offset_pct", "Offset", &s,
                          &s.m_offsetPct);
        list.AppendMember(kPeaksPerPlot, FieldDef::Long, "DefSpecIndex", "peaks_per_plot", "Peaks per plot",
                          &s, &s.m_peaksPerPlot);
        list.AppendMember(kSpecMin, FieldDef::Double, "DefSpecIndex", "spec_min", "Spectrum from", &s,
                          &s.m_specMin);
        list.AppendMember(kSpecMax, FieldDef::Double, "DefSpecIndex", "spec_max", "Spectrum to", &s,
                          &s.m_specMax);
        list.AppendMember(kWindowStart, FieldDef::Double, "DefSpecIndex", "window_start", "Window from", &s,
                          &s.m_windowStart);
        list.AppendMember(kWindowEnd, FieldDef::Double, "DefSpecIndex", "window_end", "Window to", &s,
                          &s.m_windowEnd);
        // The mass offset has no member of its own in the definition: it is kept in the spectrum
        // settings' param.
        list.AppendMember(kMassOffset, FieldDef::Double, "DefSpecIndex", "mass_offset", "Mass offset", &s,
                          &s.m_spectrum.param);
        list.AppendMember(kMassLevel, FieldDef::Double, "DefSpecIndex", "mass_level", "Mass level", &s,
                          &s.m_massThreshold);
        list.AppendMember(kIndexSmoothing, FieldDef::Long, "DefSpecIndex", "smoothing", "Smoothing", &s,
                          &s.m_spectrum.smoothing);
        list.AppendMember(kIndexDerivative, FieldDef::Long, "DefSpecIndex", "derivative", "Derivative", &s,
                          &s.m_spectrum.derivative);
        // The offset may be 0, but the peaks per plot start at 1.
        list.GetDef(kOffsetPct)->SetRange(0, 100);
        list.GetDef(kPeaksPerPlot)->SetRange(1, 100);
        for (UINT id : {kSpecMin, kSpecMax, kWindowStart, kWindowEnd, kMassOffset, kMassLevel})
            list.GetDef(id)->SetFormat(10, 2);
        // The mass level alone of these six fields is limited here. The ends of the two ranges are
        // free, since what matters is how they compare, and OnKillActive tests that.
        list.GetDef(kMassLevel)->SetRange(0.0, 100.0);
        // The combos take their choices from SmoothingRule, which also handles their changes, so
        // the offered values and the rule stay in step.
        list.GetDef(kIndexSmoothing)->SetEnumDefs(SmoothingRule::Smoothings());
        list.GetDef(kIndexDerivative)->SetEnumDefs(SmoothingRule::Derivatives());
        return list;
    }();
    return fields;
}

// Whether a range with both ends set is empty or reversed; an automatic end never is.
bool Reversed(double start, double end) {
    // From 2 to 5 the difference is 3 and the range stands; 5 to 5 gives 0 and 5 to 2 gives -3,
    // and both are refused. The missing value is tested first so that it is never subtracted like
    // a real end.
    return start != kMissing && end != kMissing && end - start <= 0.0;
}

} // namespace

IMPLEMENT_PREVIEW_PAGE(PgSpecIndex, 16059)

BEGIN_MESSAGE_MAP(PgSpecIndex, MPreviewPage)
ON_BN_CLICKED(kIndexHorizontal, OnModified)
ON_BN_CLICKED(kIndexBoundaries, OnModified)
ON_BN_CLICKED(kIndexApex, OnModified)
ON_BN_CLICKED(kIndexInflections, OnModified)
ON_BN_CLICKED(kIndexTime1, OnModified)
ON_BN_CLICKED(kIndexTime2, OnModified)
ON_BN_CLICKED(kIndexTime3, OnModified)
ON_BN_CLICKED(kIndexTime4, OnModified)
ON_BN_CLICKED(kIndexStructure, OnModified)
ON_BN_CLICKED(kIndexMaxLabels, OnModified)
ON_BN_CLICKED(kIndexShowTime, OnModified)
ON_BN_CLICKED(kLibraryHit, OnModified)
ON_BN_CLICKED(kIndexPeakName, OnModified)
ON_BN_CLICKED(kIndexPurity, OnModified)
ON_BN_CLICKED(kIndexOffset, OnChangeAndEnable)
ON_BN_CLICKED(kWindowWhole, OnChangeAndEnable)
ON_BN_CLICKED(kWindowRange, OnChangeAndEnable)
ON_BN_CLICKED(kWindowPeaks, OnChangeAndEnable)
ON_EN_CHANGE(kIndexOffsetEdit, OnModified)
ON_EN_CHANGE(kSpecMinEdit, OnModified)
ON_EN_CHANGE(kSpecMaxEdit, OnModified)
ON_EN_CHANGE(kWindowStartEdit, OnModified)
ON_EN_CHANGE(kWindowEndEdit, OnModified)
ON_EN_CHANGE(kMassOffsetEdit, OnModified)
ON_EN_CHANGE(kMassLevelEdit, OnModified)
ON_EN_CHANGE(kPeaksPerPlotEdit, OnChangeAndReset)
ON_CBN_SELCHANGE(kIndexSmoothingCombo, OnChangeSmoothing)
ON_CBN_SELCHANGE(kIndexDerivativeCombo, OnChangeDerivative)
END_MESSAGE_MAP()

DefSpecIndex* PgSpecIndex::Index() const {
    // Null when the page has no definition or one of another class; the callers test for it.
    return DYNAMIC_DOWNCAST(DefSpecIndex, m_pDef);
}

void PgSpecIndex::DoDataExchange(CDataExchange* pDX) {
    // Without an index no control is transferred in either direction.
    DefSpecIndex* index = Index();
    if (!index)
        return;
    DDX_Check(pDX, kIndexApex, index->m_apex);
    DDX_Check(pDX, kIndexInflections, index->m_inflection);
    DDX_Check(pDX, kIndexBoundaries, index->m_boundary);
    DDX_Check(pDX, kIndexOffset, index->m_offset);
    // The four time checks are stored in order, so the control numbered 1 is element 0 and the one
    // numbered 4 is element 3.
    DDX_Check(pDX, kIndexTime1, index->m_pdaTimes[0]);
    DDX_Check(pDX, kIndexTime2, index->m_pdaTimes[1]);
    DDX_Check(pDX, kIndexTime3, index->m_pdaTimes[2]);
    DDX_Check(pDX, kIndexTime4, index->m_pdaTimes[3]);
    DDX_Check(pDX, kIndexHorizontal, index->m_horizontal);
    DDX_Check(pDX, kIndexShowTime, index->m_showTime);
    DDX_Check(pDX, kIndexMaxLabels, index->m_maxLabels);
    DDX_Check(pDX, kIndexStructure, index->m_showStructure);
    DDX_Check(pDX, kLibraryHit, index->m_libraryHit);
    DDX_Check(pDX, kIndexPeakName, index->m_showPeakNames);
    DDX_Check(pDX, kIndexPurity, index->m_showPurity);
    // Stores the button's position in the group as the dialog orders it, not its id: 0 for the
    // whole run, 1 for the time window, 2 for the number of peaks.
    DDX_Radio(pDX, kWindowWhole, index->m_windowMode);
    const FieldDefs& fields = IndexFields();
    for (const Edit& e : kEdits)
        DDX_Field(pDX, e.edit, fields.GetDef(e.field), index);
    // The combos transfer the smoothing and derivative kept in m_spectrum, the same members the
    // two combo handlers give to SmoothingRule.
    DDX_CBField(pDX, kIndexSmoothingCombo, fields.GetDef(kIndexSmoothing), index);
    DDX_CBField(pDX, kIndexDerivativeCombo, fields.GetDef(kIndexDerivative), index);
}

BOOL PgSpecIndex::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    // The spin gets the same field description as its edit, so the two cannot disagree on the
    // range.
    for (const Edit& e : kEdits)
        FieldSpin(e.spin, this, IndexFields().GetDef(e.field), 1.0);
    // With mass spectra the mass controls stay visible, and the library hit is enabled only if the
    // environment has the library. Without them the library hit is hidden together with the mass
    // offset and level, so its enabled state does not matter.
    if (ProjectHasOption(ProjectBase::MassSpectra))
        EnableDlgItem(this, kLibraryHit, Environment::HasWiley());
    else
        for (int id : {kMassOffsetEdit, kMassOffsetLabel, kMassOffsetSpin, kLibraryHit, kMassLevelEdit,
                       kMassLevelLabel, kMassLevelSpin})
            ShowDlgItem(this, id, FALSE);
    // Comes after the base class's set-up, because it reads the check and radio states from the
    // dialog.
    EnableCtrls();
    return TRUE;
}

BOOL PgSpecIndex::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

BOOL PgSpecIndex::OnApply() {
    // An apply makes the same checks as leaving the page, and a refused range keeps the base class
    // from applying.
    return OnKillActive() && MPreviewPage::OnApply();
}

BOOL PgSpecIndex::OnWizardFinish() {
    OnOK();
    return OnKillActive();
}

// The chromatogram's window is checked before the spectra's range.
BOOL PgSpecIndex::OnKillActive() {
    // Fails when an edit cannot be read; the ranges are then not looked at.
    if (!UpdateData(TRUE))
        return FALSE;
    const DefSpecIndex* index = Index();
    if (!index)
        return TRUE;
    // The stored ends alone decide, not the window mode. An end left automatic lets the window
    // pass.
    if (Reversed(index->m_windowStart, index->m_windowEnd))
        return Refuse(kBadWindow, kWindowEndEdit);
    // A spectrum from 400 to 210 is refused, one from 210 to 400 stands. As with the window, the
    // end's edit is the control named to Refuse.
    if (Reversed(index->m_specMin, index->m_specMax))
        return Refuse(kBadSpectrumRange, kSpecMaxEdit);
    return TRUE;
}

// For the buttons that other controls depend on; the remaining checks go straight to OnModified.
void PgSpecIndex::OnChangeAndEnable() {
    OnModified();
    EnableCtrls();
}

void PgSpecIndex::OnChangeDerivative() {
    OnModified();
    // The new choice has to be in the definition before the rule is given the smoothing and
    // derivative.
    UpdateData(TRUE);
    if (DefSpecIndex* index = Index())
        SmoothingRule::OnDerivative(*this, index->m_spectrum.smoothing, index->m_spectrum.derivative,
                                    index->m_spectrum.a);
}

// The counterpart of OnChangeDerivative with the same three values. Which combo the user touched
// decides which of the two rules runs, so the handlers cannot be merged without passing that on.
void PgSpecIndex::OnChangeSmoothing() {
    OnModified();
    UpdateData(TRUE);
    if (DefSpecIndex* index = Index())
        SmoothingRule::OnSmoothing(*this, index->m_spectrum.smoothing, index->m_spectrum.derivative,
                                   index->m_spectrum.a);
}

// Reads the buttons and not the definition, so it is right even when the last click has not been
// transferred yet.
void PgSpecIndex::EnableCtrls() {
    const BOOL offset = IsChecked(kIndexOffset);
    for (int id : {kIndexOffsetEdit, kIndexOffsetSpin, kIndexOffsetUnit})
        EnableDlgItem(this, id, offset);
    // The window and the peak count are buttons of one group, so at most one of the two sets below
    // is enabled; with the whole run chosen both are disabled.
    const BOOL window = IsChecked(kWindowRange);
    for (int id : {kWindowStartLabel, kWindowEndLabel, kWindowStartSpin, kWindowEndSpin, kWindowStartEdit,
                   kWindowEndEdit})
        EnableDlgItem(this, id, window);
    const BOOL peaks = IsChecked(kWindowPeaks);
    for (int id : {kPeaksPerPlotLabel, kPeaksPerPlotSpin, kPeaksPerPlotEdit})
        EnableDlgItem(this, id, peaks);
}
