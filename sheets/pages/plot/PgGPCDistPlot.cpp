/*
 * Lets the user choose by name which distribution fields a plot draws, and which slices a
 * distribution table lists. The six plot pages share one class: a Layout given at construction
 * says which controls a page has, and the filling, exchange and checks consult it. The definition
 * stores field names while the combo boxes work with positions, so both must be served from the
 * same lists. The table page stands apart, with one radio group and a count that matters in one of
 * its modes.
 */
#include "sheets/pages/plot/PgGPCDistPlot.h"

#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/definitions/tables/DefLCCalPtTable.h"
#include "platform/datamodel/results/Dist.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/MStringArray.h"
#include "platform/framework/ui/FieldExchange.h"
#include "sheets/pages/plot/common/DisplayFlags.h"

namespace {

// The distribution plots' page; the display switches' ids are the shared ones.
enum DistPlotIds : int {
    kDistOverlay = 16227,
    kAltAxis = 16229,
    kMarkerLines = 16230,
    kMarkerTicks = 19089,
    kReversed = 16231, // the first of the x axis' directions: reversed, normal
    kDistNormal = 16232,
    kXCombo = 19002,
    kDistY1 = 19006,
    kDistY2 = 19007,
    kDistY3 = 19011,
    kDistY4 = 19014,
    kDistY5 = 19017,
    kDistY6 = 19020,
    kDistY7 = 19023,
    kDistY8 = 19026,
};
// Indexed like the plot's m_yFields. The ids have gaps, so they cannot be computed from the first
// one.
constexpr int kYCombos[DefGPCDistPlot::YFieldCount] = {kDistY1, kDistY2, kDistY3, kDistY4,
                                                       kDistY5, kDistY6, kDistY7, kDistY8};

// The distribution table's page; the slices listed are one radio group: all, every hundredth, a number,
// at the markers, the moments only.
enum DistTableIds : int {
    kSliceMode = 17037,
    kSlicesHundredth = 17038,
    kSlicesN = 17110,
    kSlicesAtMarkers = 19087,
    kSlicesMomentsOnly = 17039,
    kSliceCountLabel = 17040,
    kSliceCountEdit = 16238,
    kSliceCountSpin = 16470,
};

// Host strings: the two molecular-weight fields on which the marker switches make sense.
constexpr UINT kMolWeightNames[] = {31773, 31772};
constexpr UINT kNoYField = 16020;

// The list is built on the first call and kept, so a position found in it later still matches the
// combo box entry filled from it. OnKillActive treats entry 0 of this list as no field.
const EnumDefs& YFields() {
    static const EnumDefs list = [] {
        EnumDefs l;
        Dist::GetRealFieldEnums(l, true);
        return l;
    }();
    return list;
}

const EnumDefs& XFields() {
    static const EnumDefs list = [] {
        EnumDefs l;
        Dist::GetRealFieldEnums(l, false);
        return l;
    }();
    return list;
}

// Fills the combo box `combo` with the texts of a list's entries, in order.
void Fill(CWnd* combo, const EnumDefs& list) {
    MStringArray texts;
    // The order must stay that of the list: ExchangeName uses the position in the combo box as an
    // index into it.
    for (int i = 0; i < list.GetSize(); ++i)
        texts.Add(list.GetAt(i).m_text);
    texts.AddTo(combo, MStringArray::EmptyFirst | MStringArray::ComboBox);
}

// The slice count's field.
constexpr UINT kSliceCount = 29923;

const FieldDefs& DistTableFields() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        // The sample object exists only while the list is built. The table that is really edited
        // is handed to DDX_Field at each exchange.
        const DefGPCDistTable s;
        list.AppendMember(kSliceCount, FieldDef::Long, "DefGPCDistTable", "slices", "Slices", &s,
                          &s.m_sliceCount);
        // The edit and the spin button are both given this field definition, so the range of 1 to
        // 10000 is set in one place.
        list.GetDef(kSliceCount)->SetRange(1, 10000);
        return list;
    }();
    return fields;
}

} // namespace

// --- PgDistPlotPage ---

IMPLEMENT_DYNAMIC(PgDistPlotPage, MPreviewPage)

PgDistPlotPage::PgDistPlotPage(DrawDef* def, UINT templateId, int flag, const Layout& layout)
    : MPreviewPage(def, templateId, flag), m_layout(layout) {}

// One map serves all the plot pages: an entry for a control that a page's template lacks never
// fires.
BEGIN_MESSAGE_MAP(PgDistPlotPage, MPreviewPage)
ON_BN_CLICKED(kShowXTitle, OnChange)
ON_BN_CLICKED(kShowYTitle, OnChange)
ON_BN_CLICKED(kShowFrame, OnChange)
ON_BN_CLICKED(kDistOverlay, OnChange)
ON_BN_CLICKED(kAltAxis, OnChange)
ON_BN_CLICKED(kMarkerLines, OnChange)
ON_BN_CLICKED(kMarkerTicks, OnChange)
ON_BN_CLICKED(kReversed, OnChange)
ON_BN_CLICKED(kDistNormal, OnChange)
ON_CBN_SELCHANGE(kDistY1, OnChange)
ON_CBN_SELCHANGE(kDistY2, OnChange)
ON_CBN_SELCHANGE(kDistY3, OnChange)
ON_CBN_SELCHANGE(kDistY4, OnChange)
ON_CBN_SELCHANGE(kDistY5, OnChange)
ON_CBN_SELCHANGE(kDistY6, OnChange)
ON_CBN_SELCHANGE(kDistY7, OnChange)
ON_CBN_SELCHANGE(kDistY8, OnChange)
ON_CBN_SELCHANGE(kXCombo, OnChangeDist)
END_MESSAGE_MAP()

DefGPCDistPlot* PgDistPlotPage::Plot() const {
    return DYNAMIC_DOWNCAST(DefGPCDistPlot, m_pDef);
}

CString* PgDistPlotPage::XField() const {
    // The pointer leads into the definition itself, so a name written through it is stored at
    // once. It must not outlive the definition.
    if (auto* general = DYNAMIC_DOWNCAST(DefGPCGenDistPlot, m_pDef))
        return &general->m_xField;
    if (auto* rayleigh = DYNAMIC_DOWNCAST(DefGPCLSRayPlot, m_pDef))
        return &rayleigh->m_xField;
    return nullptr;
}

void PgDistPlotPage::ExchangeName(CDataExchange* pDX, int comboId, const EnumDefs& list, CString& name) {
    // The index lives only for this call. If the stored name stands at 3, loading selects entry 3;
    // if the user then picks entry 5, saving sets index to 5 and stores that entry's text.
    int index = list.Find(name);
    DDX_CBIndex(pDX, comboId, index);
    // With nothing selected the combo box gives back -1, which must not reach GetAt.
    if (pDX->m_bSaveAndValidate && index >= 0 && index < list.GetSize())
        name = list.GetAt(index).m_text;
}

void PgDistPlotPage::DoDataExchange(CDataExchange* pDX) {
    DefGPCDistPlot* plot = Plot();
    if (!plot)
        return;
    DDX_DisplayFlags(pDX, *plot, false);
    DDX_Check(pDX, kDistOverlay, plot->m_overlay);
    // A control the template lacks must be skipped, since MFC's exchange routines throw when they
    // cannot find an id.
    if (m_layout.altAxis)
        DDX_Check(pDX, kAltAxis, plot->m_altAxis);
    if (m_layout.markers) {
        DDX_Check(pDX, kMarkerLines, plot->m_showMarkerLines);
        DDX_Check(pDX, kMarkerTicks, plot->m_showMarkerTicks);
        // The first button stands for a reversed axis.
        int button = plot->m_xReversed ? 0 : 1;
        // The group counts from kReversed: 0 is reversed, 1 is normal. Picking kDistNormal
        // therefore saves 1 and sets m_xReversed to false.
        DDX_Radio(pDX, kReversed, button);
        if (pDX->m_bSaveAndValidate)
            plot->m_xReversed = button == 0;
    }
    if (CString* xField = XField(); xField && m_layout.xField)
        ExchangeName(pDX, kXCombo, XFields(), *xField);
    // Fields before firstY keep their stored names. The Rayleigh page, with firstY 2, exchanges
    // fields 2 to 7; the Debye page starts at the count itself, so the loop does not run.
    for (int i = m_layout.firstY; i < DefGPCDistPlot::YFieldCount; ++i)
        ExchangeName(pDX, kYCombos[i], YFields(), plot->m_yFields[i]);
}

// The combo boxes are filled before the first exchange chooses in them.
BOOL PgDistPlotPage::OnInitDialog() {
    for (int i = m_layout.firstY; i < DefGPCDistPlot::YFieldCount; ++i)
        Fill(GetDlgItem(kYCombos[i]), YFields());
    if (m_layout.xField)
        Fill(GetDlgItem(kXCombo), XFields());
    MPreviewPage::OnInitDialog();
    // Of the layouts below, only the general plot's has both. The call must follow the base
    // class's, because EnableCtrls saves the controls into the definition and would store blank
    // ones before they were loaded.
    if (m_layout.markers && m_layout.xField)
        EnableCtrls();
    return TRUE;
}

BOOL PgDistPlotPage::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

// The plot needs a curve: one of the first two y fields.
BOOL PgDistPlotPage::OnKillActive() {
    if (!UpdateData(TRUE))
        return FALSE;
    if (!m_layout.needsY || !Plot())
        return TRUE;
    // Entry 0 counts as no field. CB_GETCURSEL gives -1 when nothing is selected, which counts as
    // chosen: that is a stored name missing from the list, and it is kept.
    auto chosen = [this](int combo) { return SendDlgItemMessage(combo, CB_GETCURSEL) != 0; };
    if (chosen(kYCombos[0]) || chosen(kYCombos[1]))
        return TRUE;
    return Refuse(kNoYField, kYCombos[0]);
}

BOOL PgDistPlotPage::OnApply() {
    return OnKillActive() && MPreviewPage::OnApply();
}

BOOL PgDistPlotPage::OnWizardFinish() {
    // Where a y field is required, the result of OnKillActive decides: FALSE keeps the wizard
    // open.
    if (m_layout.needsY) {
        OnOK();
        return OnKillActive();
    }
    return MPreviewPage::OnWizardFinish();
}

// Only the general plot's markers depend on its x field.
void PgDistPlotPage::OnChangeDist() {
    // The Rayleigh page also has an x combo box but no marker switches, so there the change is
    // only reported.
    if (m_layout.markers)
        EnableCtrls();
    OnChange();
}

// The marker switches apply to a molecular-weight axis only.
void PgDistPlotPage::EnableCtrls() {
    // The new choice is still only in the combo box; saving brings it into m_xField, which the
    // loop compares.
    UpdateData(TRUE);
    const auto* general = DYNAMIC_DOWNCAST(DefGPCGenDistPlot, m_pDef);
    BOOL molWeight = FALSE;
    for (UINT id : kMolWeightNames) {
        CString name;
        // Either name is enough. A plot of another class makes general null, so the result stays
        // FALSE.
        molWeight |= general && name.LoadString(id) && general->m_xField == name;
    }
    for (int id : {kMarkerLines, kMarkerTicks}) {
        EnableDlgItem(this, id, molWeight);
        // This clears the control only; the flag in the definition follows with the next saving
        // exchange.
        if (!molWeight)
            CheckDlgButton(id, BST_UNCHECKED);
    }
}

// The trailing arguments fill Layout in the order of its members, so reordering the struct changes
// the meaning of every line below. For example, 2, true, true, false, false gives y fields from
// the third on, an x field and the alternative axis, but no markers and no required y field.
#define IMPLEMENT_DIST_PLOT_PAGE(class_name, template_id, ...)                                               \
    IMPLEMENT_DYNCREATE(class_name, PgDistPlotPage)                                                          \
    class_name::class_name(DrawDef* def, int flag)                                                           \
        : PgDistPlotPage(def, template_id, flag, {__VA_ARGS__}) {}                                           \
    class_name::class_name() : class_name(nullptr, 1) {}

//                                                  firstY xField altAxis markers needsY
IMPLEMENT_DIST_PLOT_PAGE(PgGPCGenDistPlot, 17200, 0, true, true, true, true)
IMPLEMENT_DIST_PLOT_PAGE(PgGPCDistPlot, 16198, 0, false, true, true, true)
IMPLEMENT_DIST_PLOT_PAGE(PgGPCVLawPlot, 16199, 0, false, true, true, true)
IMPLEMENT_DIST_PLOT_PAGE(PgGPCLSConformPlot, 4405, 0, false, true, true, true)
IMPLEMENT_DIST_PLOT_PAGE(PgGPCLSRayPlot, 17207, 2, true, true, false, false)
IMPLEMENT_DIST_PLOT_PAGE(PgGPCLSDebeyePlot, 17209, DefGPCDistPlot::YFieldCount, false, false, false, false)

// --- PgGPCDistTable ---

IMPLEMENT_PREVIEW_PAGE(PgGPCDistTable, 16200)

BEGIN_MESSAGE_MAP(PgGPCDistTable, MPreviewPage)
ON_BN_CLICKED(kSliceMode, OnEnable)
ON_BN_CLICKED(kSlicesHundredth, OnEnable)
ON_BN_CLICKED(kSlicesN, OnEnable)
ON_BN_CLICKED(kSlicesAtMarkers, OnEnable)
ON_BN_CLICKED(kSlicesMomentsOnly, OnEnable)
ON_EN_CHANGE(kSliceCountEdit, OnChange)
END_MESSAGE_MAP()

void PgGPCDistTable::DoDataExchange(CDataExchange* pDX) {
    auto* table = DYNAMIC_DOWNCAST(DefGPCDistTable, m_pDef);
    if (!table)
        return;
    // The mode is the checked button's position in the group that starts at kSliceMode, so the
    // order of the buttons in the template is part of what is stored.
    DDX_Radio(pDX, kSliceMode, table->m_sliceMode);
    // The count is taken, and checked, only where the slices are a number of its own: a table of other
    // slices keeps the count it has, whatever it is.
    if (!pDX->m_bSaveAndValidate || IsChecked(kSlicesN))
        DDX_Field(pDX, kSliceCountEdit, DistTableFields().GetDef(kSliceCount), table);
}

BOOL PgGPCDistTable::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    FieldSpin(kSliceCountSpin, this, DistTableFields().GetDef(kSliceCount), 1.0);
    // EnableNumSlices looks at the radio button, not at the table, so it must wait until the base
    // class has loaded the controls.
    EnableNumSlices();
    return TRUE;
}

BOOL PgGPCDistTable::OnSetActive() {
    return SetActiveWith(PSWIZB_BACK | PSWIZB_FINISH);
}

BOOL PgGPCDistTable::OnWizardFinish() {
    return MPreviewPage::OnWizardFinish();
}

void PgGPCDistTable::OnEnable() {
    // All five buttons lead here, since leaving kSlicesN must disable the count just as choosing
    // it enables it.
    OnChange();
    EnableNumSlices();
}

void PgGPCDistTable::EnableNumSlices() {
    const BOOL count = IsChecked(kSlicesN);
    for (int id : {kSliceCountEdit, kSliceCountLabel, kSliceCountSpin})
        EnableDlgItem(this, id, count);
}
