/*
 * Edits one pen of a definition at a time, together with the background colours and flags that its
 * DefLook exposes. Those are pointers into the definition and may be null where it has no such
 * setting, so they are tested before use. Each activation works out which pens are offered, moves
 * the current pen off one that is not, and then refills the controls. Leaving the page saves them
 * and puts the moved number back unless the user has chosen a pen meanwhile. Any exchange writes
 * to the current pen, so its number must not change between filling the controls and saving them.
 */
#include "sheets/pages/look/PgPen.h"

#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/DefPatternChrom.h"
#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "platform/framework/ui/FieldExchange.h"
#include "platform/framework/ui/controls/ColorButton.h"
#include "platform/mfc/dialogs/CColorDialog.h"
#include "platform/win32/Win32.h"
#include "sheets/pages/look/PenFillControls.h"

#include <array>

IMPLEMENT_PREVIEW_PAGE(PgPen, 16010)

namespace {

enum : UINT {
    kStyle = 16020,
    kPenWidth = 16167,
    kPenWidthSpin = 16168,
    kPenColor = 16023,
    kPenTransparent = 16258,
    kBackColor = 16026,
    kHeadColor = 16030,
    kFurther = 17096,
    kPlotHeadText = 16541,       // the header button's text for a plot
    kPenSingleChromName = 16322, // the chromatogram that draws no pens 2 to 4
};

// Pen 0 to pen 15, one group of radio buttons.
constexpr std::array<UINT, 16> kPenButtons = {16163, 16164, 16165, 16166, 16170, 16172, 16173, 16175,
                                              16178, 16179, 16180, 16181, 16182, 16183, 16184, 16186};

} // namespace

BEGIN_MESSAGE_MAP(PgPen, MPreviewPage)
ON_CBN_SELCHANGE(kStyle, OnDataChanged)
ON_EN_CHANGE(kPenWidth, OnDataChanged)
ON_BN_CLICKED(kFurther, OnDataChanged)
ON_BN_CLICKED(kPenColor, OnPenColor)
ON_BN_CLICKED(kBackColor, OnBkgndColor)
ON_BN_CLICKED(kHeadColor, OnHeadBkgndColor)
ON_BN_CLICKED(kPenTransparent, OnTransparentBkgnd)
ON_CONTROL_RANGE(BN_CLICKED, kPenButtons.front(), kPenButtons.back(), OnCurPenChanged)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

ChoiceButtons PgPen::Buttons() {
    return ChoiceButtons(*this, kPenButtons);
}

int& PgPen::CurrentIndex() {
    // A reference to the stored number: assigning to it changes the current pen.
    return DefLook::Current(m_pDef, DefLook::Pen);
}

LOGPEN& PgPen::CurrentPen() {
    DefLook look = DefLook::Of(m_pDef);
    int& index = CurrentIndex();
    // Corrects the stored number itself: with five pens the valid numbers are 0 to 4, and a stored
    // 5 becomes 0.
    if (index < 0 || index >= look.penCount)
        index = 0;
    // A definition without pens gets the page's scratch pen, so callers have something to read and
    // write that does not touch the definition.
    return look.pens ? look.pens[index] : m_scratch;
}

bool PgPen::Transparent() {
    DefLook look = DefLook::Of(m_pDef);
    // A definition without the flag counts as opaque.
    return look.transparent && *look.transparent;
}

void PgPen::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    if (!m_pDef)
        return;
    DefLook look = DefLook::Of(m_pDef);
    // Local copies let the check boxes be exchanged even where the definition has no such flag;
    // they then show clear, and a save drops their value.
    int transparent = look.transparent ? *look.transparent : 0;
    int further = look.further ? *look.further : 0;
    // Goes straight to the current pen in the definition, in either direction.
    zvr::sheets::DDX_Pen(pDX, {kStyle, kPenWidth}, CurrentPen());
    DDX_Check(pDX, kPenTransparent, transparent);
    DDX_Check(pDX, kFurther, further);
    if (!pDX->m_bSaveAndValidate)
        return;
    // The headings follow the background when the user changes it; a definition stored with the two apart
    // keeps them so until then.
    if (look.transparent && *look.transparent != transparent) {
        *look.transparent = transparent;
        // Runs only on a real change of the flag, so a mere save leaves a differing heading flag
        // alone.
        if (look.headerTransparent)
            *look.headerTransparent = transparent;
    }
    if (look.further)
        *look.further = further;
}

BOOL PgPen::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    zvr::sheets::SetPenWidthSpin(this, kPenWidthSpin);
    if (m_nFlag == 0)
        ShowItems(*this, {kFurther}, FALSE);
    if (DefIs<DrawDef2D>())
        SetDlgItemText(kHeadColor, LoadText(kPlotHeadText));
    if (DefIs<DefPlate>())
        ShowItems(*this, {kHeadColor}, FALSE);
    return TRUE;
}

void PgPen::DisablePens() {
    ChoiceButtons buttons = Buttons();
    int& current = CurrentIndex();
    // Disables the buttons of these pens and moves the current pen to `to` if it is among them,
    // changing the stored number.
    auto leaveOut = [&](std::initializer_list<int> pens, int to) {
        buttons.Enable(pens, FALSE);
        ChoiceButtons::Move(current, pens, to);
    };
    const DrawDef* def = m_pDef;
    // With a nonzero flag only the purity plot leaves out a pen, and none of the class rules below
    // are used.
    if (m_nFlag != 0) {
        if (DefIs<DefPurity>())
            leaveOut({3}, 4);
        return;
    }
    if (DefIs<DefChrom>()) {
        // The moves can chain. A stored pen 3 goes to 2 here, and for the chromatogram with the
        // special name goes on to 1 below.
        leaveOut({3}, 2);
        leaveOut({6, 7}, 5);
        // Pens 2 to 4 all go: the pen left is the one before them.
        if (NamedAs(kPenSingleChromName))
            leaveOut({2, 3, 4}, 1);
    } else if (auto* lc = dynamic_cast<const DefLCCalPlot*>(def)) {
        bool overlaid = lc->m_multiCurve == 0;
        // Set in both directions, because the page can be activated again after the definition's
        // curve setting has changed.
        buttons.Enable({3}, overlaid);
        buttons.Enable({7}, !overlaid);
        // Pen 7 is not offered in this case, so it and any higher number fall back to 6. In the
        // other case pen 3 is the one missing, and 2 replaces it.
        if (overlaid && current > 6)
            current = 6;
        else if (!overlaid)
            ChoiceButtons::Move(current, {3}, 2);
    } else if (auto* gpc = dynamic_cast<const DefGPCCalPlot*>(def)) {
        // The same exchange of offers with pens 3 and 5: with m_multiCurve 0 a current 5 becomes
        // 4, otherwise a current 3 becomes 2.
        bool overlaid = gpc->m_multiCurve == 0;
        buttons.Enable({5}, !overlaid);
        buttons.Enable({3}, overlaid);
        if (overlaid)
            ChoiceButtons::Move(current, {5}, 4);
        else
            ChoiceButtons::Move(current, {3}, 2);
    } else if (DefIs<DefGPCDistPlot>() || DefIs<DefGPCVLawPlot>() || DefIs<DefGPCGenDistPlot>()) {
        leaveOut({3}, 2);
    } else if (DefIs<DefSSRSDPlot>() || DefIs<DefSSSumPlot>()) {
        leaveOut({1}, 0);
    } else if (DefIs<DefSpectraPlot>()) {
        leaveOut({3, 4, 5}, 2);
    } else if (DefIs<DefPatternPlot>() || DefIs<DefPatternChrom>()) {
        leaveOut({3}, 2);
    }
}

BOOL PgPen::OnSetActive() {
    if (!m_pDef)
        return TRUE;
    ChoiceButtons buttons = Buttons();
    buttons.ShowNames(DefLook::PenNames(m_pDef), true);
    // Taken before the two steps below, which may both move the current pen.
    const int stored = CurrentIndex();
    DisablePens();
    buttons.MoveToOffered(CurrentIndex());
    // Remembers the original number only if it was moved. A chromatogram stored with pen 3 shows
    // pen 2 and keeps 3 here; -1 means there is nothing to restore.
    m_storedPen = CurrentIndex() != stored ? stored : -1;
    buttons.Check(CurrentIndex());
    // The controls show the pen that is current now, so that the next exchange keeps every pen intact.
    UpdateData(FALSE);
    EnableCtrls();
    return TRUE;
}

BOOL PgPen::OnKillActive() {
    // The base class goes first, since leaving a page in MFC runs the saving exchange. Restoring
    // the number before that would write the shown pen's settings into the stored one.
    if (!MPreviewPage::OnKillActive())
        return FALSE;
    if (m_pDef && m_storedPen >= 0)
        CurrentIndex() = m_storedPen;
    // Cleared so that a later visit does not restore an outdated number.
    m_storedPen = -1;
    return TRUE;
}

void PgPen::EnableCtrls() {
    DefLook look = DefLook::Of(m_pDef);
    // A definition that offers no pen here, as a map drawn in its level pens, has none to set.
    EnableItems(*this, {kStyle, kPenWidth, kPenWidthSpin, kPenColor}, Buttons().Offered(CurrentIndex()));
    // Backgrounds matter only when they are drawn, so a transparent definition disables all the
    // controls below.
    bool opaque = !Transparent();
    // A colour the definition does not have cannot be chosen.
    EnableItems(*this, {kBackColor}, opaque && look.background);
    EnableItems(*this, {kHeadColor}, opaque && look.headerBackground);
    if (m_nFlag == 1)
        EnableItems(*this, {kFurther}, opaque && look.further);
}

// Only marks the page. Style, width and the further flag are stored with the next saving exchange,
// so a width can be typed without messages.
void PgPen::OnDataChanged() {
    SetModified(TRUE);
}

void PgPen::OnPenColor() {
    // The dialog gets the pen's own colour, so a confirmed choice is already in the definition.
    if (!m_pDef || !PickColor(CurrentPen().lopnColor))
        return;
    RedrawControl(kPenColor);
    SetModified(TRUE);
}

void PgPen::OnBkgndColor() {
    DefLook look = DefLook::Of(m_pDef);
    // A table takes its backgrounds only from the solid colours.
    DWORD flags = DefIs<DefTable>() ? CC_SOLIDCOLOR | CC_PREVENTFULLOPEN : 0;
    // The pointer test comes first because the second half dereferences it.
    if (!look.background || !PickColor(*look.background, flags))
        return;
    RedrawControl(kBackColor);
    SetModified(TRUE);
}

void PgPen::OnHeadBkgndColor() {
    DefLook look = DefLook::Of(m_pDef);
    DWORD flags = DefIs<DefTable>() ? CC_SOLIDCOLOR | CC_PREVENTFULLOPEN : 0;
    // Changes the heading colour alone; the general background keeps its own.
    if (!look.headerBackground || !PickColor(*look.headerBackground, flags))
        return;
    RedrawControl(kHeadColor);
    SetModified(TRUE);
}

void PgPen::OnTransparentBkgnd() {
    // Must come before EnableCtrls, which takes the transparency from the definition. Both colour
    // buttons are then redrawn, as they show the plain button colour while the background is
    // transparent.
    UpdateData(TRUE);
    SetModified(TRUE);
    EnableCtrls();
    RedrawControl(kBackColor);
    RedrawControl(kHeadColor);
    UpdatePreview();
}

void PgPen::OnCurPenChanged(UINT) {
    if (!m_pDef || !Buttons().SwitchTo(CurrentIndex()))
        return;
    // The user has now chosen a pen, so leaving the page must not bring the earlier number back.
    m_storedPen = -1;
    RedrawControl(kPenColor);
    UpdatePreview();
}

void PgPen::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (!m_pDef) {
        MPreviewPage::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    DefLook look = DefLook::Of(m_pDef);
    // Stands in for a background that is transparent or absent, so the button looks empty.
    COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    switch (nIDCtl) {
    case kPenColor: OnDrawColorButton(this, lpDrawItemStruct, CurrentPen().lopnColor); break;
    case kBackColor:
        OnDrawColorButton(this, lpDrawItemStruct,
                          Transparent() || !look.background ? face : *look.background);
        break;
    // Differs from the background button when the definition is opaque but has no heading colour:
    // this one is then drawn black.
    case kHeadColor:
        OnDrawColorButton(this, lpDrawItemStruct,
                          Transparent()           ? face
                          : look.headerBackground ? *look.headerBackground
                                                  : RGB(0, 0, 0));
        break;
    default: MPreviewPage::OnDrawItem(nIDCtl, lpDrawItemStruct);
    }
}
