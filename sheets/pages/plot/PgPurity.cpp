/*
 * Holds the option pages of the purity, match, pattern and triple plots. Each page checks the
 * class of its definition before exchanging, then binds its controls straight to the members. The
 * match and triple pages share the z-plot controls through PgZPlotPage: their OnInitDialog calls
 * the base first and InitZPlot next, and their DoDataExchange ends with ExchangeZPlot. On the
 * purity and triple pages a non-zero m_nFlag means a view's sheet, which hides the choices made
 * for reports.
 */
#include "sheets/pages/plot/PgPurity.h"

#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/ui/Environment.h"
#include "platform/framework/ui/FieldExchange.h"

#include <iterator>

namespace {

// The z-plot of a 2-D plot: its switches and the fields of its angle and offset.
constexpr UINT kPurityZAngle = 29464, kPurityZOffset = 29465;
// The z-plot's controls that the match and triple plots' pages share, in a box of their own.
enum ZPlotIds : int {
    kPurityZBox = 16948,
    kPurityZPlot = 16049,
    kPurityZGrid = 16053,
    kZAngleLabel = 16217,
    kZAngleEdit = 16191,
    kPurityZAngleSpin = 16467,
    kZOffsetLabel = 16915,
    kZOffsetEdit = 16146,
    kPurityZOffsetSpin = 16780,
};
// The z-plot switch and its box are left out on purpose: EnableZCtrls greys this list when the
// switch is off, and a greyed switch could not be turned on again.
constexpr int kZCtrls[] = {kPurityZGrid,       kZAngleEdit,  kPurityZAngleSpin, kZOffsetEdit,
                           kPurityZOffsetSpin, kZAngleLabel, kZOffsetLabel};

// The purity page: the number of plots a peak gets is one radio group, one to four, in a box.
enum PurityIds : int {
    // The id for three plots, 17031, lies outside the run of the others, so the four buttons are
    // named one by one wherever they are handled.
    kPurityMarks = 16144,
    kPurityThreshold = 17062,
    kPurityPassesBox = 17086,
    kPurityOnePass = 17011,
    kPurityTwoPasses = 17012,
    kPurityThreePasses = 17031,
    kPurityFourPasses = 17014,
};

enum MatchPlotIds : int { kMatchLabels = 16203, kMatchStructure = 19113 };

enum PatternPlotIds : int {
    kPatternNormalized = 19102,
    kPatternOffset = 19104,
    kPatternMarkNormalized = 19157,
    kPatternLowerMarks = 19158,
    kPatternUpperMarks = 19159,
    kPatternSecondReference = 19101,
    kPatternListA = 19155,
    kPatternListB = 19156,
    kPatternRSD = 19099,
    kPatternRSDEachPoint = 19139, // the first of the RSD modes: each point, a curve
    kPatternRSDCurve = 19140,
};

// The triple plot's page: its hits are checks in a box.
enum TriplePlotIds : int {
    // The same number as kMatchLabels. That does no harm, as control ids need to be unique only
    // within one dialog.
    kTripleLabels = 16203,
    kTripleDiffRange = 16206,
    kTripleHitsBox = 17036,
    kTripleFirstHit = 17033,
    kTripleSecondHit = 17034,
    kTripleThirdHit = 17035,
    kTripleStructure = 19114,
};
// The position is the index into the plot's m_hitSwitches, so the order must stay first, second,
// third.
constexpr int kTripleHits[] = {kTripleFirstHit, kTripleSecondHit, kTripleThirdHit};
// The z-plot and the choice of hits, which a view's sheet does not offer.
constexpr int kTripleReportOnlyCtrls[] = {
    kPurityZBox,      kPurityZPlot,    kPurityZGrid,      kZAngleLabel,       kZOffsetLabel,
    kZAngleEdit,      kZOffsetEdit,    kPurityZAngleSpin, kPurityZOffsetSpin, kTripleFirstHit,
    kTripleSecondHit, kTripleThirdHit, kTripleHitsBox};

// Built on the first call and then shared by the match and triple pages. The ranges, 0 to 90 for
// the angle and 0 to 100 for the offset, are set through the field ids, so they do not depend on
// the order of the fields.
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
ON_BN_CLICKED(kPurityMarks, OnChange)
ON_BN_CLICKED(kPurityThreshold, OnChange)
ON_BN_CLICKED(kPurityOnePass, OnChange)
ON_BN_CLICKED(kPurityTwoPasses, OnChange)
ON_BN_CLICKED(kPurityThreePasses, OnChange)
ON_BN_CLICKED(kPurityFourPasses, OnChange)
END_MESSAGE_MAP()

// The number of purity plots a peak gets is stored from one, its buttons counted from nought.
void PgPurity::DoDataExchange(CDataExchange* pDX) {
    auto* purity = DYNAMIC_DOWNCAST(DefPurity, m_pDef);
    if (!purity)
        return;
    DDX_Check(pDX, kPurityMarks, purity->m_marks);
    DDX_Check(pDX, kPurityThreshold, purity->m_showThreshold);
    // A stored count of 3 selects button 2, the third of the group, and saving adds the one back.
    // A stored 0 gives -1, which checks no button.
    int button = purity->m_passes - 1;
    DDX_Radio(pDX, kPurityOnePass, button);
    if (pDX->m_bSaveAndValidate)
        purity->m_passes = button + 1;
}

// A view's sheet shows the plot it has: the number of plots a peak gets is a report's choice.
BOOL PgPurity::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    // The threshold switch works the other way round from the number of plots: a view's sheet
    // enables it and a report's greys it.
    EnableDlgItem(this, kPurityThreshold, m_nFlag);
    // Hidden buttons still take part in the exchange, so the stored number of plots comes back
    // unchanged from a view's sheet.
    if (m_nFlag)
        for (int id :
             {kPurityPassesBox, kPurityOnePass, kPurityTwoPasses, kPurityThreePasses, kPurityFourPasses})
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

// The cast is unchecked, so a caller must first make sure that m_pDef is a DrawDef2D and not null.
// Both derived pages do this by testing for their own plot class and returning early.
void PgZPlotPage::ExchangeZPlot(CDataExchange* pDX) {
    auto* plot = static_cast<DrawDef2D*>(m_pDef);
    DDX_Check(pDX, kPurityZPlot, plot->m_zOffsetOn);
    DDX_Check(pDX, kPurityZGrid, plot->m_zGrid);
    DDX_Field(pDX, kZAngleEdit, ZFields().GetDef(kPurityZAngle), plot);
    DDX_Field(pDX, kZOffsetEdit, ZFields().GetDef(kPurityZOffset), plot);
}

// To be called after the base OnInitDialog, because EnableZCtrls reads the z-plot check, which the
// first exchange has to set.
void PgZPlotPage::InitZPlot() {
    FieldSpin(kPurityZAngleSpin, this, ZFields().GetDef(kPurityZAngle), 1.0);
    FieldSpin(kPurityZOffsetSpin, this, ZFields().GetDef(kPurityZOffset), 1.0);
    EnableZCtrls();
}

// Works from the button and not the definition, so a click shows at once. Greying leaves the
// angle, offset and grid values as they are.
void PgZPlotPage::EnableZCtrls() {
    const BOOL zPlot = IsChecked(kPurityZPlot);
    for (int id : kZCtrls)
        EnableDlgItem(this, id, zPlot);
}

// --- PgMatchPlot ---

IMPLEMENT_PREVIEW_PAGE_FROM(PgMatchPlot, PgZPlotPage, 16193)

BEGIN_MESSAGE_MAP(PgMatchPlot, PgZPlotPage)
ON_BN_CLICKED(kMatchLabels, OnModified)
ON_BN_CLICKED(kPurityZGrid, OnModified)
ON_BN_CLICKED(kMatchStructure, OnModified)
ON_EN_CHANGE(kZAngleEdit, OnModified)
ON_EN_CHANGE(kZOffsetEdit, OnModified)
ON_BN_CLICKED(kPurityZPlot, OnZPlot)
END_MESSAGE_MAP()

void PgMatchPlot::DoDataExchange(CDataExchange* pDX) {
    auto* match = DYNAMIC_DOWNCAST(DefMatchPlot, m_pDef);
    if (!match)
        return;
    DDX_Check(pDX, kMatchLabels, match->m_labels);
    DDX_Check(pDX, kMatchStructure, match->m_showStructure);
    ExchangeZPlot(pDX);
}

BOOL PgMatchPlot::OnInitDialog() {
    PgZPlotPage::OnInitDialog();
    InitZPlot();
    // Two conditions with different results: a project without MassSpectra does not show the
    // structure check at all, while one that has the option shows it greyed if HasWiley says no.
    if (ProjectHasOption(ProjectBase::MassSpectra))
        EnableDlgItem(this, kMatchStructure, Environment::HasWiley());
    else
        ShowDlgItem(this, kMatchStructure, FALSE);
    return TRUE;
}

// The z-plot switch needs this handler of its own because the angle, offset and grid controls
// depend on it; the page's other controls just report the change.
void PgMatchPlot::OnZPlot() {
    OnModifiedLook();
    EnableZCtrls();
}

// --- PgPatternPlot ---

IMPLEMENT_PREVIEW_PAGE(PgPatternPlot, 17210)

BEGIN_MESSAGE_MAP(PgPatternPlot, MPreviewPage)
ON_BN_CLICKED(kPatternNormalized, OnModified)
ON_BN_CLICKED(kPatternOffset, OnModified)
ON_BN_CLICKED(kPatternMarkNormalized, OnModified)
ON_BN_CLICKED(kPatternLowerMarks, OnModified)
ON_BN_CLICKED(kPatternUpperMarks, OnModified)
ON_BN_CLICKED(kPatternSecondReference, OnModified)
ON_BN_CLICKED(kPatternRSDEachPoint, OnModified)
ON_BN_CLICKED(kPatternRSDCurve, OnModified)
ON_BN_CLICKED(kPatternListA, OnModified)
ON_BN_CLICKED(kPatternListB, OnModified)
ON_BN_CLICKED(kPatternRSD, OnChangeEnable)
END_MESSAGE_MAP()

void PgPatternPlot::DoDataExchange(CDataExchange* pDX) {
    auto* pattern = DYNAMIC_DOWNCAST(DefPatternPlot, m_pDef);
    // A null definition or another class ends the exchange here and leaves the controls as they
    // are.
    if (!pattern)
        return;
    DDX_Check(pDX, kPatternNormalized, pattern->m_showNormalized);
    DDX_Check(pDX, kPatternOffset, pattern->m_showOffset);
    DDX_Check(pDX, kPatternMarkNormalized, pattern->m_markNormalized);
    DDX_Check(pDX, kPatternLowerMarks, pattern->m_lowerLimitMarks);
    DDX_Check(pDX, kPatternUpperMarks, pattern->m_upperLimitMarks);
    DDX_Check(pDX, kPatternSecondReference, pattern->m_secondReference);
    DDX_Check(pDX, kPatternRSD, pattern->m_showRSD);
    DDX_Check(pDX, kPatternListA, pattern->m_listA);
    DDX_Check(pDX, kPatternListB, pattern->m_listB);
    // Exchanged even while the RSD is off and the buttons are greyed, so the chosen mode is still
    // there when it is turned on again. Each point is stored as 0, being the first of the group.
    DDX_Radio(pDX, kPatternRSDEachPoint, pattern->m_rsdMode);
}

BOOL PgPatternPlot::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    // Follows the base call, since it reads the RSD check that the first exchange fills in.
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

// The two RSD modes are the only controls here that depend on another. OnInitDialog and a click on
// the RSD check both come through this function.
void PgPatternPlot::EnableCtrls() {
    const BOOL rsd = IsChecked(kPatternRSD);
    EnableDlgItem(this, kPatternRSDEachPoint, rsd);
    EnableDlgItem(this, kPatternRSDCurve, rsd);
}

// --- PgTriplePlot ---

IMPLEMENT_PREVIEW_PAGE_FROM(PgTriplePlot, PgZPlotPage, 16833)

BEGIN_MESSAGE_MAP(PgTriplePlot, PgZPlotPage)
ON_BN_CLICKED(kTripleLabels, OnChange)
ON_BN_CLICKED(kTripleDiffRange, OnChange)
ON_BN_CLICKED(kTripleFirstHit, OnChange)
ON_BN_CLICKED(kTripleSecondHit, OnChange)
ON_BN_CLICKED(kTripleThirdHit, OnChange)
ON_BN_CLICKED(kPurityZGrid, OnChange)
ON_EN_CHANGE(kZAngleEdit, OnChange)
ON_EN_CHANGE(kZOffsetEdit, OnChange)
ON_BN_CLICKED(kPurityZPlot, OnZPlot)
ON_BN_CLICKED(kTripleStructure, OnZPlot)
END_MESSAGE_MAP()

void PgTriplePlot::DoDataExchange(CDataExchange* pDX) {
    auto* triple = DYNAMIC_DOWNCAST(DefTriplePlot, m_pDef);
    if (!triple)
        return;
    DDX_Check(pDX, kTripleLabels, triple->m_labels);
    DDX_Check(pDX, kTripleDiffRange, triple->m_diffRange);
    // std::ssize gives a signed count, which compares cleanly with the int index. The three checks
    // go to m_hitSwitches[0] to [2].
    for (int i = 0; i < std::ssize(kTripleHits); ++i)
        DDX_Check(pDX, kTripleHits[i], triple->m_hitSwitches[i]);
    DDX_Check(pDX, kTripleStructure, triple->m_showStructure);
    ExchangeZPlot(pDX);
}

// A view's sheet offers no z-plot and no choice of hits: the view shows the plot it has.
BOOL PgTriplePlot::OnInitDialog() {
    PgZPlotPage::OnInitDialog();
    InitZPlot();
    // Hiding goes further than the greying in InitZPlot, as it takes away the z-plot switch and
    // its box too. The hidden controls are still exchanged, so the plot keeps its angle, offset
    // and hits.
    if (m_nFlag)
        for (int id : kTripleReportOnlyCtrls)
            ShowDlgItem(this, id, FALSE);
    // Unlike on the match page, the check stays visible in every project and is greyed unless both
    // the option and HasWiley hold.
    EnableDlgItem(this, kTripleStructure,
                  ProjectHasOption(ProjectBase::MassSpectra) && Environment::HasWiley());
    return TRUE;
}

// Also runs for the structure check, where EnableZCtrls merely applies the current state of the
// z-plot switch again.
void PgTriplePlot::OnZPlot() {
    OnChange();
    EnableZCtrls();
}
