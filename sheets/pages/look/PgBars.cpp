/*
 * Edits the pen, fill and size of one named point of a bar-like plot at a time, straight in the
 * plot's definition. The constructor has PointsOf build a table of pointers into the definition,
 * and the radio buttons choose the row that DoDataExchange, EnableCtrls and OnDrawItem work on.
 * The chosen row's number is stored with the definition and reached through CurPoint. A control
 * change runs OnDataChanged, which stores acceptable values and refreshes the preview. Since the
 * table holds raw pointers, the definition must outlive the page.
 */
#include "sheets/pages/look/PgBars.h"

#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"
#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "platform/framework/ui/controls/ColorButton.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "sheets/DefLook.h"
#include "sheets/pages/look/PenFillControls.h"

#include <algorithm>
#include <iterator>

using namespace zvr::sheets;

IMPLEMENT_DYNCREATE(PgBars, MPreviewPage)

namespace {

constexpr PenControls kPen{16991, 16992};
constexpr int kBarsWidthSpin = 16994;
constexpr int kBarsPenColour = 16993;
constexpr FillControls kFill{16995, 16997, 16998, 16999, 16996};
constexpr int kBarsSize = 16988;
constexpr int kSizeSpin = 16989;
constexpr int kSizeLabel = 16987;
constexpr int kMaxSize = 10000;
constexpr int kPlateLabel = 19106;

// The points' radio buttons, point 0 to point 7.
constexpr int kPointButtons[] = {17111, 17112, 17113, 17114, 17115, 17116, 17117, 17223};
constexpr int kMaxPoints = static_cast<int>(std::size(kPointButtons));

// Tab captions and help by the definition's class.
constexpr UINT kBarsCaption = 16767;
constexpr UINT kSummaryCaption = 16896;
constexpr UINT kPlateCaption = 16606;
constexpr UINT kPlateText = 16074;
constexpr UINT kPlateHelp = 17220;
constexpr UINT kSizedHelp = 17052;
constexpr UINT kUnsizedHelp = 17219;

// The dissolution plot's point whose pen and fill are its own: the marks of its limit.
constexpr int kDissolutionOwnPoint = 2;

// The class must match exactly: a class derived from cls gives false, as does a null definition.
bool Is(const DrawDef* def, const CRuntimeClass* cls) {
    return def && def->GetRuntimeClass() == cls;
}

bool IsAnyOf(const DrawDef* def, std::initializer_list<const CRuntimeClass*> classes) {
    for (const CRuntimeClass* cls : classes)
        if (Is(def, cls))
            return true;
    return false;
}

// The classes whose points have a size.
bool Sized(const DrawDef* def) {
    // This list must agree with PointsOf: these four are the classes whose rows carry a size
    // pointer there, and OnInitDialog hides the size controls by it.
    return IsAnyOf(def, {RUNTIME_CLASS(DefSSOverallRSD), RUNTIME_CLASS(DefSSSumPlot),
                         RUNTIME_CLASS(DefPatternPlot), RUNTIME_CLASS(DefDissolutionPlot)});
}

} // namespace

PgBars::PgBars(DrawDef* def, int flag) : MPreviewPage(def, 16837, flag) {
    if (IsAnyOf(def, {RUNTIME_CLASS(DefPatternPlot), RUNTIME_CLASS(DefSSOverallRSD),
                      RUNTIME_CLASS(DefSSRSDPlot), RUNTIME_CLASS(DefDissolutionPlot)}))
        m_nTabCaptionId = kBarsCaption;
    else if (Is(def, RUNTIME_CLASS(DefSSSumPlot)))
        m_nTabCaptionId = kSummaryCaption;
    else if (Is(def, RUNTIME_CLASS(DefPlate)))
        m_nTabCaptionId = kPlateCaption;
    // The table is built once, here, for the definition passed in, and is not rebuilt later.
    m_points = PointsOf(def);
}

PgBars::PgBars() : PgBars(nullptr, 1) {}

// Each branch needs both tests: DYNAMIC_DOWNCAST gives the typed pointer but also accepts derived
// classes, and Is then turns those away. The order of the rows matters, since a row's index is
// both the button it appears under and the number CurPoint stores. An unknown class or a null
// definition gives an empty table.
std::vector<PgBars::Point> PgBars::PointsOf(DrawDef* def) {
    if (auto* d = DYNAMIC_DOWNCAST(DefSSOverallRSD, def); d && Is(def, RUNTIME_CLASS(DefSSOverallRSD)))
        return {{"Markers", &d->m_rangePen, &d->m_barBrush, &d->m_markerSize},
                {"Faulted markers", &d->m_faultRangePen, &d->m_faultBarBrush, &d->m_faultMarkerSize}};
    if (auto* d = DYNAMIC_DOWNCAST(DefSSRSDPlot, def); d && Is(def, RUNTIME_CLASS(DefSSRSDPlot)))
        return {{"Bars", &d->m_barPen, &d->m_barBrush, nullptr},
                {"Faulted bars", &d->m_faultBarPen, &d->m_faultBarBrush, nullptr}};
    if (auto* d = DYNAMIC_DOWNCAST(DefSSSumPlot, def); d && Is(def, RUNTIME_CLASS(DefSSSumPlot)))
        return {{"Bars", &d->m_barPen, &d->m_barBrush, &d->m_markerSize},
                {"Faulted bars", &d->m_faultBarPen, &d->m_faultBarBrush, &d->m_faultMarkerSize}};
    if (auto* d = DYNAMIC_DOWNCAST(DefPatternPlot, def); d && Is(def, RUNTIME_CLASS(DefPatternPlot)))
        return {{"Reference", &d->m_stylePens[0], &d->m_styleBrushes[0], &d->m_styleSizes[0]},
                {"List A", &d->m_stylePens[1], &d->m_styleBrushes[1], &d->m_styleSizes[1]},
                {"List B", &d->m_stylePens[2], &d->m_styleBrushes[2], &d->m_styleSizes[2]}};
    // The first two rows have no pen, so their pen controls are disabled. The acceptance limit
    // must stay third, because kDissolutionOwnPoint is index 2.
    if (auto* d = DYNAMIC_DOWNCAST(DefDissolutionPlot, def); d && Is(def, RUNTIME_CLASS(DefDissolutionPlot)))
        return {{"Points", nullptr, &d->m_markerBrush, &d->m_markerSize},
                {"Final points", nullptr, &d->m_finalBrush, &d->m_finalMarkerSize},
                {"Acceptance limit", &d->m_specPen, &d->m_specBrush, &d->m_specMarkerSize}};
    if (auto* d = DYNAMIC_DOWNCAST(DefPlate, def); d && Is(def, RUNTIME_CLASS(DefPlate)))
        return {{"Wells", &d->m_wellPen, &d->m_wellBrush, nullptr}};
    return {};
}

BEGIN_MESSAGE_MAP(PgBars, MPreviewPage)
ON_CBN_SELCHANGE(kPen.style, OnDataChanged)
ON_CBN_SELCHANGE(kFill.hatch, OnDataChanged)
ON_EN_CHANGE(kPen.width, OnDataChanged)
ON_EN_CHANGE(kBarsSize, OnDataChanged)
ON_BN_CLICKED(kBarsPenColour, OnPenColor)
ON_BN_CLICKED(kFill.colour, OnFillColor)
ON_BN_CLICKED(kFill.transparent, OnTransparentFill)
ON_BN_CLICKED(kFill.solid, OnTransparentFill)
ON_BN_CLICKED(kFill.hatched, OnTransparentFill)
ON_BN_CLICKED(kPointButtons[0], OnCurBarChanged)
ON_BN_CLICKED(kPointButtons[1], OnCurBarChanged)
ON_BN_CLICKED(kPointButtons[2], OnCurBarChanged)
ON_BN_CLICKED(kPointButtons[3], OnCurBarChanged)
ON_BN_CLICKED(kPointButtons[4], OnCurBarChanged)
ON_BN_CLICKED(kPointButtons[5], OnCurBarChanged)
ON_BN_CLICKED(kPointButtons[6], OnCurBarChanged)
ON_BN_CLICKED(kPointButtons[7], OnCurBarChanged)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

int& PgBars::CurPoint() {
    // This is a reference into the stored state, so the correction to 0 is kept and
    // OnCurBarChanged can assign through it. With three points, 3 or -1 becomes 0 while 2 stays;
    // with no points the bound is 0 and the result is 0 whatever was stored.
    int& point = DefLook::Current(m_pDef, DefLook::Point);
    if (point < 0 || point >= std::min(kMaxPoints, static_cast<int>(m_points.size())))
        point = 0;
    return point;
}

PgBars::Point PgBars::Current() {
    // CurPoint gives 0 even for an empty table, so the index is checked again here.
    if (const auto point = static_cast<size_t>(CurPoint()); point < m_points.size())
        return m_points[point];
    return {nullptr, nullptr, nullptr, nullptr};
}

void PgBars::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    const Point point = Current();
    // A member the point lacks is shown from a scratch copy and never stored.
    LOGPEN pen = point.pen ? *point.pen : LOGPEN{PS_SOLID, {0, 0}, 0};
    // The scratch values start from the point's own members, so a part that no control sets is
    // written back as it was.
    LOGBRUSH brush = point.brush ? *point.brush : LOGBRUSH{BS_SOLID, 0, 0};
    int size = point.size ? *point.size : 0;
    DDX_Pen(pDX, kPen, pen);
    DDX_Text(pDX, kBarsSize, size);
    DDV_MinMaxInt(pDX, size, 0, kMaxSize);
    DDX_Fill(pDX, kFill, brush);
    // Nothing is written until the exchanges and the range check have passed: a failed one throws
    // out of this method and leaves the definition as it was.
    if (!pDX->m_bSaveAndValidate)
        return;
    if (point.pen)
        *point.pen = pen;
    if (point.brush)
        *point.brush = brush;
    if (point.size)
        *point.size = size;
}

BOOL PgBars::OnInitDialog() {
    // MFC's dialog initialisation runs the first exchange, so the style and hatch lists are filled
    // before the base call; otherwise there would be no entries to select.
    FillPenStyles(this, kPen.style);
    FillHatchStyles(this, kFill.hatch);
    MPreviewPage::OnInitDialog();
    SetPenWidthSpin(this, kBarsWidthSpin);
    SendDlgItemMessage(kSizeSpin, UDM_SETRANGE32, 0, kMaxSize);
    if (Is(m_pDef, RUNTIME_CLASS(DefPlate))) {
        CString text;
        text.LoadString(kPlateText);
        SetDlgItemText(kPlateLabel, text);
        m_nIDHelp = kPlateHelp;
    }
    if (Sized(m_pDef)) {
        m_nIDHelp = kSizedHelp;
    } else if (!Is(m_pDef, RUNTIME_CLASS(DefPlate))) {
        for (int id : {kSizeLabel, kSizeSpin, kBarsSize})
            ShowDlgItem(this, id, FALSE);
        m_nIDHelp = kUnsizedHelp;
    }
    return TRUE;
}

BOOL PgBars::OnSetActive() {
    // All eight buttons are gone through: spare ones are hidden and also unchecked, because
    // OnCurBarChanged takes a checked button as the choice.
    for (int i = 0; i < kMaxPoints; ++i) {
        const bool named = i < static_cast<int>(m_points.size());
        if (named)
            SetDlgItemText(kPointButtons[i], m_points[static_cast<size_t>(i)].name);
        else
            CheckDlgButton(kPointButtons[i], BST_UNCHECKED);
        ShowDlgItem(this, kPointButtons[i], named);
    }
    if (!m_points.empty())
        CheckRadioButton(kPointButtons[0], kPointButtons[kMaxPoints - 1], kPointButtons[CurPoint()]);
    UpdateData(FALSE);
    EnableCtrls();
    UpdatePreview();
    return TRUE;
}

void PgBars::EnableCtrls() {
    const Point point = Current();
    EnableFill(this, kFill);
    const bool dissolution = Is(m_pDef, RUNTIME_CLASS(DefDissolutionPlot));
    // The dissolution plot's other points take their pen and fill colour from its curves.
    const BOOL ownColours = !dissolution || CurPoint() == kDissolutionOwnPoint;
    const BOOL pen = point.pen && ownColours;
    for (int id : {kPen.style, kPen.width, kBarsPenColour})
        EnableDlgItem(this, id, pen);
    // This comes after EnableFill, so that its setting of the colour button cannot undo the
    // disabling.
    if (!ownColours)
        EnableDlgItem(this, kFill.colour, FALSE);
}

void PgBars::RedrawColours() {
    // OnDrawItem paints these buttons from the current point, so after a switch of points they are
    // repainted at once to show the new colours.
    for (int id : {kBarsPenColour, kFill.colour})
        if (CWnd* button = GetDlgItem(id))
            button->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// A width or size being typed is taken once the exchange accepts it, so no message interrupts the typing.
void PgBars::OnDataChanged() {
    // An empty field, letters or a minus sign leave number FALSE, and 10001 is over kMaxSize; in
    // these cases the exchange is skipped and the definition keeps its last values. For a point
    // without a size the exchange has put 0 in the field, so this check passes.
    BOOL number = FALSE;
    const UINT size = GetDlgItemInt(kBarsSize, &number, FALSE);
    if (PenWidthValid(this, kPen.width) && number && size <= static_cast<UINT>(kMaxSize))
        UpdateData(TRUE);
    SetModified(TRUE);
    UpdatePreview();
}

void PgBars::OnTransparentFill() {
    OnDataChanged();
    EnableCtrls();
}

void PgBars::OnPenColor() {
    // Current returns a copy, but its pen pointer still leads into the definition, so the colour
    // handed to ChooseColour is the definition's own.
    if (const Point point = Current(); point.pen && ChooseColour(this, kBarsPenColour, point.pen->lopnColor))
        OnDataChanged();
}

void PgBars::OnFillColor() {
    if (const Point point = Current(); point.brush && ChooseColour(this, kFill.colour, point.brush->lbColor))
        OnDataChanged();
}

// The shown values go to the point that was current, then the chosen point is shown.
void PgBars::OnCurBarChanged() {
    // The buttons already show the new choice while CurPoint still gives the old point, so this
    // exchange stores to the old one. If it fails, the current point does not change.
    if (!UpdateData(TRUE))
        return;
    for (int i = 0; i < kMaxPoints; ++i)
        if (IsDlgButtonChecked(kPointButtons[i]))
            CurPoint() = i;
    UpdateData(FALSE);
    RedrawColours();
    EnableCtrls();
    UpdatePreview();
}

void PgBars::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const Point point = Current();
    if (nIDCtl == kBarsPenColour)
        OnDrawColorButton(this, lpDrawItemStruct,
                          point.pen ? point.pen->lopnColor : GetSysColor(COLOR_BTNFACE));
    else if (nIDCtl == kFill.colour)
        OnDrawColorButton(this, lpDrawItemStruct,
                          point.brush ? point.brush->lbColor : GetSysColor(COLOR_BTNFACE));
    else
        MPreviewPage::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
