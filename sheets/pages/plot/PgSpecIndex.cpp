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

constexpr UINT kBadWindow = 16758, kBadSpectrumRange = 16884;

constexpr UINT kOffsetPct = 29696, kPeaksPerPlot = 29708, kSpecMin = 29709, kSpecMax = 29710,
               kWindowStart = 29713, kWindowEnd = 29714, kMassOffset = 29715, kMassLevel = 29716,
               kIndexSmoothing = 29703, kIndexDerivative = 29704;

enum : int {
    kIndexOffset = 16148,
    kWindowWhole = 17030,
    kWindowRange = 17032,
    kWindowPeaks = 17015,
    kLibraryHit = 19114,
    kSpecMaxEdit = 16226,
    kWindowEndEdit = 17017,
    kIndexSmoothingCombo = 16223,
    kIndexDerivativeCombo = 16224,
};

struct Edit {
    int edit, spin;
    UINT field;
};
constexpr Edit kEdits[] = {{16189, 16936, kOffsetPct},   {17013, 16459, kPeaksPerPlot},
                           {16225, 16453, kSpecMin},     {16226, 16455, kSpecMax},
                           {17016, 17028, kWindowStart}, {17017, 16461, kWindowEnd},
                           {17099, 17100, kMassOffset},  {17104, 17106, kMassLevel}};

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
        list.AppendMember(kMassOffset, FieldDef::Double, "DefSpecIndex", "mass_offset", "Mass offset", &s,
                          &s.m_spectrum.param);
        list.AppendMember(kMassLevel, FieldDef::Double, "DefSpecIndex", "mass_level", "Mass level", &s,
                          &s.m_massThreshold);
        list.AppendMember(kIndexSmoothing, FieldDef::Long, "DefSpecIndex", "smoothing", "Smoothing", &s,
                          &s.m_spectrum.smoothing);
        list.AppendMember(kIndexDerivative, FieldDef::Long, "DefSpecIndex", "derivative", "Derivative", &s,
                          &s.m_spectrum.derivative);
        list.GetDef(kOffsetPct)->SetRange(0, 100);
        list.GetDef(kPeaksPerPlot)->SetRange(1, 100);
        for (UINT id : {kSpecMin, kSpecMax, kWindowStart, kWindowEnd, kMassOffset, kMassLevel})
            list.GetDef(id)->SetFormat(10, 2);
        list.GetDef(kMassLevel)->SetRange(0.0, 100.0);
        list.GetDef(kIndexSmoothing)->SetEnumDefs(SmoothingRule::Smoothings());
        list.GetDef(kIndexDerivative)->SetEnumDefs(SmoothingRule::Derivatives());
        return list;
    }();
    return fields;
}

// Whether a range with both ends set is empty or reversed; an automatic end never is.
bool Reversed(double start, double end) {
    return start != kMissing && end != kMissing && end - start <= 0.0;
}

} // namespace

IMPLEMENT_PREVIEW_PAGE(PgSpecIndex, 16059)

BEGIN_MESSAGE_MAP(PgSpecIndex, MPreviewPage)
ON_BN_CLICKED(16152, OnModified)
ON_BN_CLICKED(17098, OnModified)
ON_BN_CLICKED(16145, OnModified)
ON_BN_CLICKED(16147, OnModified)
ON_BN_CLICKED(16154, OnModified)
ON_BN_CLICKED(16156, OnModified)
ON_BN_CLICKED(16158, OnModified)
ON_BN_CLICKED(16161, OnModified)
ON_BN_CLICKED(16203, OnModified)
ON_BN_CLICKED(16080, OnModified)
ON_BN_CLICKED(16040, OnModified)
ON_BN_CLICKED(19114, OnModified)
ON_BN_CLICKED(16213, OnModified)
ON_BN_CLICKED(16228, OnModified)
ON_BN_CLICKED(16148, OnChangeAndEnable)
ON_BN_CLICKED(17030, OnChangeAndEnable)
ON_BN_CLICKED(17032, OnChangeAndEnable)
ON_BN_CLICKED(17015, OnChangeAndEnable)
ON_EN_CHANGE(16189, OnModified)
ON_EN_CHANGE(16225, OnModified)
ON_EN_CHANGE(16226, OnModified)
ON_EN_CHANGE(17016, OnModified)
ON_EN_CHANGE(17017, OnModified)
ON_EN_CHANGE(17099, OnModified)
ON_EN_CHANGE(17104, OnModified)
ON_EN_CHANGE(17013, OnChangeAndReset)
ON_CBN_SELCHANGE(16223, OnChangeSmoothing)
ON_CBN_SELCHANGE(16224, OnChangeDerivative)
END_MESSAGE_MAP()

DefSpecIndex* PgSpecIndex::Index() const {
    return DYNAMIC_DOWNCAST(DefSpecIndex, m_pDef);
}

void PgSpecIndex::DoDataExchange(CDataExchange* pDX) {
    DefSpecIndex* index = Index();
    if (!index)
        return;
    DDX_Check(pDX, 16145, index->m_apex);
    DDX_Check(pDX, 16147, index->m_inflection);
    DDX_Check(pDX, 17098, index->m_boundary);
    DDX_Check(pDX, kIndexOffset, index->m_offset);
    DDX_Check(pDX, 16154, index->m_pdaTimes[0]);
    DDX_Check(pDX, 16156, index->m_pdaTimes[1]);
    DDX_Check(pDX, 16158, index->m_pdaTimes[2]);
    DDX_Check(pDX, 16161, index->m_pdaTimes[3]);
    DDX_Check(pDX, 16152, index->m_horizontal);
    DDX_Check(pDX, 16040, index->m_showTime);
    DDX_Check(pDX, 16080, index->m_maxLabels);
    DDX_Check(pDX, 16203, index->m_showStructure);
    DDX_Check(pDX, kLibraryHit, index->m_libraryHit);
    DDX_Check(pDX, 16213, index->m_showPeakNames);
    DDX_Check(pDX, 16228, index->m_showPurity);
    DDX_Radio(pDX, kWindowWhole, index->m_windowMode);
    const FieldDefs& fields = IndexFields();
    for (const Edit& e : kEdits)
        DDX_Field(pDX, e.edit, fields.GetDef(e.field), index);
    DDX_CBField(pDX, kIndexSmoothingCombo, fields.GetDef(kIndexSmoothing), index);
    DDX_CBField(pDX, kIndexDerivativeCombo, fields.GetDef(kIndexDerivative), index);
}

BOOL PgSpecIndex::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    for (const Edit& e : kEdits)
        FieldSpin(e.spin, this, IndexFields().GetDef(e.field), 1.0);
    if (ProjectHasOption(ProjectBase::MassSpectra))
        EnableDlgItem(this, kLibraryHit, Environment::HasWiley());
    else
        for (int id : {17099, 17101, 17100, 19114, 17104, 17102, 17106})
            ShowDlgItem(this, id, FALSE);
    EnableCtrls();
    return TRUE;
}

BOOL PgSpecIndex::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

BOOL PgSpecIndex::OnApply() {
    return OnKillActive() && MPreviewPage::OnApply();
}

BOOL PgSpecIndex::OnWizardFinish() {
    OnOK();
    return OnKillActive();
}

// The chromatogram's window is checked before the spectra's range.
BOOL PgSpecIndex::OnKillActive() {
    if (!UpdateData(TRUE))
        return FALSE;
    const DefSpecIndex* index = Index();
    if (!index)
        return TRUE;
    if (Reversed(index->m_windowStart, index->m_windowEnd))
        return Refuse(kBadWindow, kWindowEndEdit);
    if (Reversed(index->m_specMin, index->m_specMax))
        return Refuse(kBadSpectrumRange, kSpecMaxEdit);
    return TRUE;
}

void PgSpecIndex::OnChangeAndEnable() {
    OnModified();
    EnableCtrls();
}

void PgSpecIndex::OnChangeDerivative() {
    OnModified();
    UpdateData(TRUE);
    if (DefSpecIndex* index = Index())
        SmoothingRule::OnDerivative(*this, index->m_spectrum.smoothing, index->m_spectrum.derivative,
                                    index->m_spectrum.a);
}

void PgSpecIndex::OnChangeSmoothing() {
    OnModified();
    UpdateData(TRUE);
    if (DefSpecIndex* index = Index())
        SmoothingRule::OnSmoothing(*this, index->m_spectrum.smoothing, index->m_spectrum.derivative,
                                   index->m_spectrum.a);
}

void PgSpecIndex::EnableCtrls() {
    const BOOL offset = IsChecked(kIndexOffset);
    for (int id : {16189, 16936, 17021})
        EnableDlgItem(this, id, offset);
    const BOOL window = IsChecked(kWindowRange);
    for (int id : {17018, 17019, 17028, 16461, 17016, 17017})
        EnableDlgItem(this, id, window);
    const BOOL peaks = IsChecked(kWindowPeaks);
    for (int id : {17022, 16459, 17013})
        EnableDlgItem(this, id, peaks);
}
