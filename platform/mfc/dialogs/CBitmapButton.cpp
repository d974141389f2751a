#include "platform/mfc/dialogs/CBitmapButton.h"

#include "platform/mfc/objects/CString.h"
#include "platform/win32/Win32.h"

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

namespace {

// A bitmap by resource name ("#123" names a number) from the first module of the chain that holds it.
BOOL LoadNamed(CBitmap& bitmap, LPCTSTR name) {
    bitmap.DeleteObject();
    if (!name)
        return FALSE;
    HINSTANCE module = ResourceFindModule(name, RT_BITMAP);
    HBITMAP handle = module ? ::LoadBitmap(module, name) : nullptr;
    return handle && bitmap.Attach(reinterpret_cast<HGDIOBJ>(handle));
}

BOOL LoadNumbered(CBitmap& bitmap, UINT id) {
    bitmap.DeleteObject();
    return id != 0 && bitmap.LoadBitmap(id);
}

} // namespace

BOOL CBitmapButton::LoadBitmaps(LPCTSTR lpszBitmapResource, LPCTSTR lpszBitmapResourceSel,
                                LPCTSTR lpszBitmapResourceFocus, LPCTSTR lpszBitmapResourceDisabled) {
    LoadNamed(m_bitmapSel, lpszBitmapResourceSel);
    LoadNamed(m_bitmapFocus, lpszBitmapResourceFocus);
    LoadNamed(m_bitmapDisabled, lpszBitmapResourceDisabled);
    return LoadNamed(m_bitmap, lpszBitmapResource);
}

BOOL CBitmapButton::LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel,
                                UINT nIDBitmapResourceFocus, UINT nIDBitmapResourceDisabled) {
    LoadNumbered(m_bitmapSel, nIDBitmapResourceSel);
    LoadNumbered(m_bitmapFocus, nIDBitmapResourceFocus);
    LoadNumbered(m_bitmapDisabled, nIDBitmapResourceDisabled);
    return LoadNumbered(m_bitmap, nIDBitmapResource);
}

BOOL CBitmapButton::AutoLoad(UINT nID, CWnd* pParent) {
    if (!pParent || !SubclassDlgItem(nID, pParent))
        return FALSE;
    // The button draws itself from here on, with or without its bitmaps.
    SetButtonStyle((GetButtonStyle() & ~BS_TYPEMASK) | BS_OWNERDRAW, FALSE);
    CString name;
    GetWindowText(name);
    if (!LoadBitmaps(name + "U", name + "D", name + "F", name + "X"))
        return FALSE;
    SizeToContent();
    return TRUE;
}

void CBitmapButton::SizeToContent() {
    BITMAP info{};
    if (!m_bitmap.GetSafeHandle() || !m_bitmap.GetBitmap(&info))
        return;
    SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const DRAWITEMSTRUCT& item = *lpDrawItemStruct;
    CBitmap* shown = &m_bitmap;
    if ((item.itemState & ODS_SELECTED) && m_bitmapSel.GetSafeHandle())
        shown = &m_bitmapSel;
    else if ((item.itemState & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle())
        shown = &m_bitmapFocus;
    else if ((item.itemState & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle())
        shown = &m_bitmapDisabled;
    if (!shown->GetSafeHandle()) {
        DrawPlain(item);
        return;
    }
    HDC memory = ::CreateCompatibleDC(item.hDC);
    HGDIOBJ old = ::SelectObject(memory, shown->GetSafeHandle());
    const RECT& r = item.rcItem;
    ::BitBlt(item.hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

void CBitmapButton::DrawPlain(const DRAWITEMSTRUCT& item) {
    RECT r = item.rcItem;
    bool pushed = item.itemState & ODS_SELECTED;
    ::FillRect(item.hDC, &r, ::GetSysColorBrush(COLOR_BTNFACE));
    ::DrawEdge(item.hDC, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    CString text;
    GetWindowText(text);
    if (pushed)
        ::OffsetRect(&r, 1, 1);
    ::SetBkMode(item.hDC, TRANSPARENT);
    ::SetTextColor(item.hDC, ::GetSysColor((item.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    ::DrawText(item.hDC, text, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}
