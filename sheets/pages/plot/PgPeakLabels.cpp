/*
 * Edits the labels, arrows and baseline markers of a chromatogram plot. Chrom checks the
 * definition's class before each exchange, and another kind of definition is left untouched.
 * Clicks that other controls depend on go through OnChangeEnable, which reports the change and
 * then lets EnableCtrls recompute the greyed state from the buttons; the rest just report it. The
 * marker size alone is validated, and OnApply uses that result to hold the sheet back.
 */
#include "sheets/pages/plot/PgPeakLabels.h"

#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/ui/FieldExchange.h"

namespace {

constexpr UINT kMarkerSizeField = 29551;
constexpr UINT kMarkerShapes = 19122; // host string: the shapes of the marker combos, one a line

enum : int {
    kLabelNames = 16068,
    kNameSource = 19091,
    kLibraryNames = 19092,
    kLabelTimes = 17044,
    kTimeSource = 16085,
    kMassTimes = 16087,
    kPlacement = 19107, // the first of the placements: above, beside, along the apex
    kPlacementBeside = 19108,
    kPlacementAlong = 19109,
    kArrowStart = 19110,
    kArrowEnd = 19111,
    kArrows = 19124,
    kLabelMarkerSize = 19123,
    kMarkerSpin = 19126,
    kHighlightedOnly = 16040,
    kUnnamedTags = 16074,
    kEmptyTicks = 16077,
    kType3Names = 16089,
    kLabelTick = 16094,
    kStartMarker = 19119,
    kEndMarker = 19120,
    kValleyMarker = 19121,
};

// Describes the marker size for the spin button; the exchange goes straight to the member instead.
// Both take their upper end from kMaxMarkerSize, so the arrows and the typed value accept the same
// range, 0 to 1000.
const FieldDefs& LabelChromFields() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const DefChrom sample;
        list.AppendMember(kMarkerSizeField, FieldDef::Long, "DefChrom", "marker_size", "Marker size", &sample,
                          &sample.m_markerSize);
        // Index 0 is the marker size, the sole field of this list.
        list.GetAt(0)->SetRange(0, PgPeakLabels::kMaxMarkerSize);
        return list;
    }();
    return fields;
}

} // namespace

IMPLEMENT_PREVIEW_PAGE(PgPeakLabels, 17212)

BEGIN_MESSAGE_MAP(PgPeakLabels, MPreviewPage)
ON_BN_CLICKED(kLabelTimes, OnChangeEnable)
ON_BN_CLICKED(kLabelNames, OnChangeEnable)
ON_BN_CLICKED(kPlacement, OnChangeEnable)
ON_BN_CLICKED(kPlacementBeside, OnChangeEnable)
ON_BN_CLICKED(kPlacementAlong, OnChangeEnable)
ON_BN_CLICKED(kArrowStart, OnChangeEnable)
ON_BN_CLICKED(kArrowEnd, OnChangeEnable)
ON_BN_CLICKED(kHighlightedOnly, OnChange)
ON_BN_CLICKED(kUnnamedTags, OnChange)
ON_BN_CLICKED(kEmptyTicks, OnChange)
ON_BN_CLICKED(kTimeSource, OnChange)
ON_BN_CLICKED(kMassTimes, OnChange)
ON_BN_CLICKED(kType3Names, OnChange)
ON_BN_CLICKED(kLabelTick, OnChange)
ON_BN_CLICKED(kNameSource, OnChange)
ON_BN_CLICKED(kLibraryNames, OnChange)
ON_BN_CLICKED(kArrows, OnChange)
ON_CBN_SELCHANGE(kStartMarker, OnChange)
ON_CBN_SELCHANGE(kEndMarker, OnChange)
ON_CBN_SELCHANGE(kValleyMarker, OnChange)
ON_EN_CHANGE(kLabelMarkerSize, OnModified)
END_MESSAGE_MAP()

DefChrom* PgPeakLabels::Chrom() const {
    // Gives null for a missing definition or another class, and accepts classes derived from
    // DefChrom.
    return DYNAMIC_DOWNCAST(DefChrom, m_pDef);
}

void PgPeakLabels::DoDataExchange(CDataExchange* pDX) {
    DefChrom* chrom = Chrom();
    if (!chrom)
        return;
    DDX_Check(pDX, kLabelNames, chrom->m_names);
    DDX_Check(pDX, kUnnamedTags, chrom->m_unnamedTags);
    DDX_Check(pDX, kEmptyTicks, chrom->m_emptyTicks);
    DDX_Check(pDX, kLabelTimes, chrom->m_times);
    DDX_Check(pDX, kType3Names, chrom->m_type3Names);
    DDX_Check(pDX, kLabelTick, chrom->m_labelTick);
    DDX_Check(pDX, kHighlightedOnly, chrom->m_annotateHighlightedOnly);
    DDX_Check(pDX, kArrows, chrom->m_arrows);
    // For each of the three radio groups the id is that of its first button, which is stored as 0.
    DDX_Radio(pDX, kTimeSource, chrom->m_msTimeChoice);
    DDX_Radio(pDX, kNameSource, chrom->m_pdaMsNames);
    DDX_Radio(pDX, kPlacement, chrom->m_labelPlacement);
    DDX_CBIndex(pDX, kStartMarker, chrom->m_startMarker);
    DDX_CBIndex(pDX, kEndMarker, chrom->m_endMarker);
    DDX_CBIndex(pDX, kValleyMarker, chrom->m_valleyMarker);
    // A size out of range never reaches the definition.
    int size = chrom->m_markerSize;
    DDX_Text(pDX, kLabelMarkerSize, size);
    // Must directly follow the edit's DDX_Text, since MFC returns the focus to the control
    // exchanged last. When saving, a failed check throws, so the assignment below is skipped:
    // typing 1001 over a stored 8 leaves 8 in the definition.
    DDV_MinMaxInt(pDX, size, 0, kMaxMarkerSize);
    chrom->m_markerSize = size;
}

BOOL PgPeakLabels::OnInitDialog() {
    // The combos are filled before the base call, because the first exchange selects their entries
    // by index and an empty list has none to select.
    for (int combo : {kStartMarker, kEndMarker, kValleyMarker})
        FillComboLines(this, combo, kMarkerShapes);
    MPreviewPage::OnInitDialog();
    FieldSpin(kMarkerSpin, this, LabelChromFields().GetDef(kMarkerSizeField), 1.0);
    EnableCtrls();
    return TRUE;
}

BOOL PgPeakLabels::OnSetActive() {
    return SetActiveWith(PSWIZB_NEXT);
}

// A marker size out of range fails the exchange, which has told the user and gone back to the edit.
BOOL PgPeakLabels::OnApply() {
    // UpdateData returns FALSE when the size is rejected. The base OnApply is then not reached,
    // and the FALSE result keeps the sheet open.
    return UpdateData(TRUE) && MPreviewPage::OnApply();
}

void PgPeakLabels::OnChangeEnable() {
    OnChange();
    EnableCtrls();
}

// Reads the buttons, so a click takes effect before anything is stored. Greyed controls keep their
// values: turning the times off and on again brings back the earlier source.
void PgPeakLabels::EnableCtrls() {
    const BOOL times = IsChecked(kLabelTimes), names = IsChecked(kLabelNames);
    EnableDlgItem(this, kTimeSource, times);
    EnableDlgItem(this, kMassTimes, times && ProjectHasOption(ProjectBase::MassSpectra));
    EnableDlgItem(this, kNameSource, names);
    // Either option is enough. In a project with PhotodiodeArray but not MassSpectra, checking the
    // names enables this button, while the kMassTimes button above stays grey.
    EnableDlgItem(this, kLibraryNames,
                  names && (ProjectHasOption(ProjectBase::MassSpectra) ||
                            ProjectHasOption(ProjectBase::PhotodiodeArray)));
    // Follows the kArrowStart and kArrowEnd buttons, which is why they and the placement buttons
    // all report through OnChangeEnable.
    EnableDlgItem(this, kArrows, IsChecked(kArrowStart) || IsChecked(kArrowEnd));
}
