// The framework's bitmap button: an owner-drawn push button that shows one bitmap per state (up, pushed,
// focused, disabled). Without its bitmaps it draws as a plain push button with its text.
#pragma once

#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/mfc/drawing/CGdiObject.h"

class CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)
public:
    CBitmapButton() = default;

    // Bitmaps by resource name or number; only the first is required, the others fall back to it.
    BOOL LoadBitmaps(LPCTSTR lpszBitmapResource, LPCTSTR lpszBitmapResourceSel = nullptr,
                     LPCTSTR lpszBitmapResourceFocus = nullptr, LPCTSTR lpszBitmapResourceDisabled = nullptr);
    BOOL LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel = 0, UINT nIDBitmapResourceFocus = 0,
                     UINT nIDBitmapResourceDisabled = 0);
    // Takes over dialog item nID of pParent and loads the bitmaps named after the button's text with the
    // suffixes "U", "D", "F" and "X"; FALSE when the item or its up bitmap is missing (the item then stays
    // taken over and draws its text).
    BOOL AutoLoad(UINT nID, CWnd* pParent);
    // The button takes the size of its up bitmap.
    void SizeToContent();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;

private:
    void DrawPlain(const DRAWITEMSTRUCT& item);
};
