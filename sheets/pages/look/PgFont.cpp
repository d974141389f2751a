/*
 * Edits one font of a definition at a time and shows it in a sample window. The page and the
 * sample both find the current font through DefLook::Current, so switching fonts means changing
 * that number and repainting. A saving exchange reads the current font, changes what the user
 * changed and hands it back with SetLogFont, while a size picked from the list and a colour are
 * stored directly. The current font must be settled and the controls refilled before any saving
 * exchange, or one font's attributes would be written into another.
 */
#include "sheets/pages/look/PgFont.h"

#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/definitions/tables/DefVial.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "platform/framework/ui/FieldExchange.h"
#include "platform/framework/ui/controls/ColorButton.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/Win32.h"
#include "platform/win32/kernel/Kernel.h"
#include "report/engine/RptMethod.h"
#include "sheets/DefLook.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

IMPLEMENT_DYNCREATE(PgFont, MPreviewPage)

namespace {

enum : UINT {
    kStrikeOut = 16001,
    kBold = 16005,
    kItalic = 16006,
    kUnderline = 16008,
    kFontSize = 16011,
    kSampleText = 16012,
    kFontSample = 16013,
    kColor = 16015,
    kFace = 16017,
    kFontFrame = 17075,
    kFontSingleChromName = 16322, // the chromatogram that draws no fonts 0 and 1
};
// Other weights show as not bold, because the exchange compares with exactly this value.
constexpr LONG kBoldWeight = 700;
constexpr LONG kNormalWeight = 400;
// About 39.37, so a screen reported as 500 mm wide gets a logical width of 19685.
constexpr double kThousandthsPerMm = 1000.0 / 25.4;
constexpr int kHeaderFonts = 4; // a plot draws fonts 0 to 3 on the band around it
constexpr int kTableHeadingFont = 1;

// Font 0 to font 7, one group of radio buttons.
constexpr std::array<UINT, 8> kFontButtons = {16150, 16151, 16153, 16155, 16157, 16159, 16160, 16162};

// Classes derived from T count as well, and a null definition gives false.
template <class T> bool Is(const DrawDef* def) {
    return dynamic_cast<const T*>(def) != nullptr;
}

// Returns a copy: changes to it reach the definition only through SetLogFont.
LOGFONT FontOf(const DrawDef* def, int index) {
    LOGFONT lf;
    def->GetLogFont(nullptr, lf, index);
    return lf;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// FontSample

BEGIN_MESSAGE_MAP(FontSample, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

void FontSample::OnPrepareDC(CDC* pDC) {
    // The mode comes first because Windows ignores extents set in a fixed mapping mode. Both
    // extents are positive, so y still grows downwards.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt((int)(pDC->GetDeviceCaps(HORZSIZE) * kThousandthsPerMm),
                      (int)(pDC->GetDeviceCaps(VERTSIZE) * kThousandthsPerMm));
    pDC->SetViewportExt(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
}

// The background the definition puts behind its current font: a table's headings, a plot's band of titles
// and scales, or the background proper; the window's colour where that is transparent.
COLORREF FontSample::Background() const {
    DefLook look = DefLook::Of(m_pDef);
    int font = DefLook::Current(m_pDef, DefLook::Font);
    // For a plot, font 2 is judged against the header background and font 4 against the general
    // one. For a table only font 1 takes the header background.
    bool header = (Is<DefTable>(m_pDef) && font == kTableHeadingFont) ||
                  (Is<DrawDef2D>(m_pDef) && font >= 0 && font < kHeaderFonts);
    int* transparent = header ? look.headerTransparent : look.transparent;
    COLORREF* color = header ? look.headerBackground : look.background;
    // Either pointer may be null: without a colour the window's colour serves, and without a
    // transparency flag the background counts as opaque.
    if (!color || (transparent && *transparent))
        return ::GetSysColor(COLOR_WINDOW);
    return *color;
}

void FontSample::OnPaint() {
    CPaintDC dc(this);
    if (!m_pDef)
        return;
    CString text;
    text.LoadString(kSampleText);
    CRect client;
    GetClientRect(&client);
    CRect inner = client;
    // Keeps the fill and the text inside the sunken edge drawn around the client area.
    inner.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
    CBrush ground(Background());
    dc.FillRect(&inner, &ground);
    ::DrawEdge(dc.m_hDC, &client, EDGE_SUNKEN, BF_RECT);

    int saved = dc.SaveDC();
    // Still in pixels here, as the mapping is not changed until the next line.
    dc.IntersectClipRect(&inner);
    OnPrepareDC(&dc);
    // DrawText expects logical units, so the pixel rectangle is converted once the new mapping is
    // in force.
    dc.DPtoLP(&inner);
    CFont font;
    int index = DefLook::Current(m_pDef, DefLook::Font);
    m_pDef->CreateFont(&dc, font, index);
    dc.SelectObject(&font);
    dc.SetTextColor(m_pDef->GetFontColor(index));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Undoes the clipping and the mapping and also deselects the font, which must be out of the
    // device context before the local CFont is destroyed.
    dc.RestoreDC(saved);
}

// ---------------------------------------------------------------------------------------------------------
// PgFont

BEGIN_MESSAGE_MAP(PgFont, MPreviewPage)
ON_CBN_SELCHANGE(kFontSize, OnSizeChanged)
ON_CBN_EDITCHANGE(kFontSize, OnDataChanged)
ON_BN_CLICKED(kBold, OnPropChanged)
ON_BN_CLICKED(kItalic, OnPropChanged)
ON_BN_CLICKED(kUnderline, OnPropChanged)
ON_BN_CLICKED(kStrikeOut, OnPropChanged)
ON_CBN_SELCHANGE(kFace, OnPropChanged)
ON_CONTROL_RANGE(BN_CLICKED, kFontButtons.front(), kFontButtons.back(), OnChangeWhichFont)
ON_BN_CLICKED(kColor, OnChangeColor)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

PgFont::PgFont(DrawDef* def, int flag) : MPreviewPage(def, 16009, flag), m_sample(def) {}
PgFont::PgFont() : PgFont(nullptr, 1) {}

ChoiceButtons PgFont::Buttons() {
    return ChoiceButtons(*this, kFontButtons);
}

// A stored number the definition names no font for shows its first.
int& PgFont::CurrentIndex() {
    // Works on the stored number itself, so the correction to 0 is kept and callers can assign
    // through the result. With three names the valid numbers are 0 to 2, and a stored 3 becomes 0.
    int& index = DefLook::Current(m_pDef, DefLook::Font);
    if (index < 0 || index >= std::min<int>(DrawDef::FontCount, DefLook::FontNames(m_pDef).GetSize()))
        index = 0;
    return index;
}

void PgFont::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    // The controls are attached even without a definition, so these four lines stay ahead of the
    // test for one.
    DDX_Control(pDX, kBold, m_bold);
    DDX_Control(pDX, kColor, m_color);
    DDX_Control(pDX, kFontSize, m_size);
    DDX_Control(pDX, kFace, m_face);
    if (!m_pDef)
        return;
    // Taken once, so that the font read here and the font written at the end are the same.
    int index = CurrentIndex();
    LOGFONT lf = FontOf(m_pDef, index);
    if (!pDX->m_bSaveAndValidate)
        m_faceName = lf.lfFaceName; // each font shows its own face
    // Stored heights are points, some written as negative character heights: the size is their magnitude.
    int size = lf.lfHeight == LONG_MIN ? 0 : (int)std::labs(lf.lfHeight);
    int italic = lf.lfItalic != 0;
    int underline = lf.lfUnderline != 0;
    int strikeOut = lf.lfStrikeOut != 0;
    // A weight of 600 shows as a clear box and remains 600 as long as the box stays clear.
    // Checking it gives 700, and clearing it after that gives 400.
    int bold = lf.lfWeight == kBoldWeight;
    ZvrDDX_Combo(pDX, kFace, m_faceName);
    DDX_Text(pDX, kFontSize, size);
    DDX_Check(pDX, kItalic, italic);
    DDX_Check(pDX, kUnderline, underline);
    DDX_Check(pDX, kStrikeOut, strikeOut);
    DDX_Check(pDX, kBold, bold);
    if (!pDX->m_bSaveAndValidate)
        return;
    // What the controls show as it was stored stays as it was stored: a weight other than bold or
    // normal, a height written as a negative character height.
    if (bold != (lf.lfWeight == kBoldWeight))
        lf.lfWeight = bold ? kBoldWeight : kNormalWeight;
    if (m_faceName != lf.lfFaceName) {
        // strncpy writes no terminator when the name fills the space, so the last character is set
        // separately.
        strncpy(lf.lfFaceName, m_faceName, LF_FACESIZE - 1);
        lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    }
    // The stored flags are bytes in which any nonzero value means set. They are compared as true
    // or false, so a flag stored as 255 is not rewritten to 1.
    for (auto [stored, shown] : {std::pair{&lf.lfItalic, italic}, std::pair{&lf.lfUnderline, underline},
                                 std::pair{&lf.lfStrikeOut, strikeOut}})
        if ((*stored != 0) != (shown != 0))
            *stored = (BYTE)shown;
    // The sign survives a new size: -12 changed to 14 becomes -14, and 12 becomes 14.
    if (size != (int)std::labs(lf.lfHeight))
        lf.lfHeight = lf.lfHeight < 0 ? -size : size;
    m_pDef->SetLogFont(lf, index);
}

int PgFont::LoadFontNames(ENUMLOGFONTEX* font, NEWTEXTMETRICEX*, int fontType, LPARAM lParam) {
    if (!font || (fontType & RASTER_FONTTYPE))
        return 1;
    const char* face = reinterpret_cast<const char*>(font->elfLogFont.lfFaceName);
    // Vertical faces serve vertical writing only.
    if (face[0] == '@' && RptMethod::UserReadsJapanese())
        return 1;
    ::SendMessage(reinterpret_cast<HWND>(lParam), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face));
    // A nonzero result continues the enumeration. Skipped faces therefore return 1 as well, since
    // 0 would end the list at that point.
    return 1;
}

void PgFont::FillFaces() {
    LOGFONT wanted{};
    // A user who reads Japanese is offered only faces that support the Japanese character set. The
    // default value does not restrict the set.
    wanted.lfCharSet = RptMethod::UserReadsJapanese() ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
    CClientDC dc(this);
    ::EnumFontFamiliesEx(dc.m_hDC, &wanted, &PgFont::LoadFontNames, reinterpret_cast<LPARAM>(m_face.m_hWnd),
                         0);
}

void PgFont::DisableFonts() {
    ChoiceButtons buttons = Buttons();
    int& current = CurrentIndex();
    // Disables the buttons and moves the current font to `to` if it is one of those left out.
    // `current` refers to the stored number, so the move is stored too.
    auto leaveOut = [&](std::initializer_list<int> fonts, int to) {
        buttons.Enable(fonts, FALSE);
        ChoiceButtons::Move(current, fonts, to);
    };
    // With a nonzero flag the class rules further down do not apply; only a contour plot loses a
    // font.
    if (m_nFlag != 0) {
        if (DefIs<DefContour>())
            leaveOut({4}, 3);
        return;
    }
    if (DefIs<DefChrom>()) {
        if (NamedAs(kFontSingleChromName))
            leaveOut({0, 1}, 2);
        // A chromatogram whose current font is 6 opens on font 4.
        leaveOut({5, 6}, 4);
    } else if (DefIs<DefSpecIndex>()) {
        leaveOut({2, 3}, 1);
    } else if (DefIs<DefTable>()) {
        leaveOut({4}, 3);
    } else if (DefIs<DefInstMth>() || DefIs<DefProcMth>() || DefIs<DefMthSet>() || DefIs<DefSampleSetMth>() ||
               DefIs<DefVial>()) {
        leaveOut({3}, 2);
    } else if (DefIs<DefSSRSDPlot>()) {
        leaveOut({1}, 0);
    }
}

BOOL PgFont::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    if (!m_pDef)
        return TRUE;
    // Needs m_face attached to its control, which happens in the exchange during the base class's
    // initialisation.
    FillFaces();
    m_faceName = FontOf(m_pDef, CurrentIndex()).lfFaceName;
    m_face.SelectString(-1, m_faceName);

    ChoiceButtons buttons = Buttons();
    EnumDefs names = DefLook::FontNames(m_pDef);
    buttons.ShowNames(names, false);
    // With a single font there is nothing to choose, so the first button and the frame go. A plate
    // keeps them regardless.
    if (!DefIs<DefPlate>() && names.GetSize() < 2)
        ShowItems(*this, {kFontButtons[0], kFontFrame}, FALSE);
    m_sample.SubclassDlgItem(kFontSample, this);
    // May move the current font, so it has to run before the button is checked and the controls
    // are refilled.
    DisableFonts();
    buttons.Check(CurrentIndex());
    // The controls show the font that is current now, so that the next exchange keeps every font intact.
    UpdateData(FALSE);
    return TRUE;
}

// Also called directly while a size is being typed. Nothing is stored then, so a half-typed number
// raises no message; the next saving exchange takes it.
void PgFont::OnDataChanged() {
    SetModified(TRUE);
    // The sample has no window until OnInitDialog subclasses it, which does not happen without a
    // definition.
    if (m_sample.m_hWnd)
        m_sample.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    UpdatePreview();
}

void PgFont::OnPropChanged() {
    // Stores first, because the sample draws from the definition and not from the controls.
    UpdateData(TRUE);
    OnDataChanged();
}

void PgFont::OnSizeChanged() {
    // When this notification arrives, the box's edit part still holds the previous text. The
    // chosen size is therefore read from the list and stored without an exchange.
    int item = m_size.GetCurSel();
    if (!m_pDef || item < 0)
        return;
    CString text;
    m_size.GetLBText(item, text);
    LOGFONT lf = FontOf(m_pDef, CurrentIndex());
    lf.lfHeight = std::atoi(text); // the leading digits
    m_pDef->SetLogFont(lf, CurrentIndex());
    OnDataChanged();
}

void PgFont::OnChangeWhichFont(UINT) {
    // Choosing another font changes none of them, so the page is not marked as changed. The colour
    // button and the sample depend on the current font and need redrawing.
    if (!m_pDef || !Buttons().SwitchTo(CurrentIndex()))
        return;
    RedrawControl(kColor);
    if (m_sample.m_hWnd)
        m_sample.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    UpdatePreview();
}

void PgFont::OnChangeColor() {
    if (!m_pDef)
        return;
    // The dialog works on a copy, so cancelling it leaves the definition's colour alone.
    COLORREF color = m_pDef->GetFontColor(CurrentIndex());
    if (!PickColor(color))
        return;
    m_pDef->SetFontColor(CurrentIndex(), color);
    RedrawControl(kColor);
    OnDataChanged();
}

void PgFont::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // The colour is looked up at each drawing, so redrawing the button is enough after a change of
    // font or colour.
    if (nIDCtl == kColor && m_pDef)
        OnDrawColorButton(this, lpDrawItemStruct, m_pDef->GetFontColor(CurrentIndex()));
    else
        MPreviewPage::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
