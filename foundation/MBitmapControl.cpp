/*
 * Paints a bitmap resource in a child window and passes some mouse messages to the parent.
 * SetBitmap loads the picture, caches its size and invalidates the window; the erase handler then
 * fills the client area with the colour of pixel (0, 0), and the paint handler fits each axis and
 * draws on top. The cached size and colour belong to the loaded bitmap, so a new load has to renew
 * both. Objects made by the class procedure delete themselves with their window; others belong to
 * their creator.
 */
#include "foundation/MBitmapControl.h"

#include "foundation/ControlClass.h"
#include "platform/mfc/app/AfxResource.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/gdi/SystemMetrics.h"

namespace {

constexpr COLORREF kUnknownColour = 0xFFFFFFFF;
constexpr const char* kClassName = "MBitmapControl";

// Fits one axis of the source (s0, s1) and the client (c0, c1) by the options.
void Fit(MBitmapControl::eOptions options, LONG& s0, LONG& s1, LONG& c0, LONG& c1) {
    const LONG bitmap = s1 - s0;
    const LONG client = c1 - c0;
    if (options == MBitmapControl::eCutOrStretch) {
        // A bitmap that is not larger leaves both ranges alone, and Paint then stretches it over
        // the client.
        if (bitmap > client)
            s1 = s0 + client;
    } else if (options == MBitmapControl::eCentreOrCrop) {
        if (bitmap > client) {
            // A bitmap 100 wide in a client 60 wide gives s0 = 20 and s1 = 80; this relies on s0
            // being 0 on entry.
            s0 = (bitmap - client) / 2;
            s1 = s0 + client;
        } else {
            // A bitmap 60 wide in a client 100 wide gives c0 = 20 and c1 = 80, the same length as
            // the source, so nothing is scaled.
            c0 = (client - bitmap) / 2;
            c1 = c0 + bitmap;
        }
    }
}

} // namespace

IMPLEMENT_DYNCREATE(MBitmapControl, CWnd)

BEGIN_MESSAGE_MAP(MBitmapControl, CWnd)
ON_WM_NCDESTROY()
ON_WM_PAINT()
ON_WM_GETDLGCODE()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

BOOL MBitmapControl::m_bRegistered = FALSE;

MBitmapControl::MBitmapControl() = default;
MBitmapControl::~MBitmapControl() = default;

BOOL MBitmapControl::Create(RECT const& rect, CWnd* parent, UINT id, DWORD style, CCreateContext* context) {
    return CWnd::Create(nullptr, "", style, rect, parent, id, context);
}

BOOL MBitmapControl::SetBitmap(LPCSTR name, eOptions options) {
    HINSTANCE module = AfxFindResourceHandle(name, RT_BITMAP);
    if (!module)
        return FALSE;
    m_options = options;
    if (!m_bitmap.LoadResource(module, name))
        return FALSE;
    const CSize size = m_bitmap.Size();
    m_width = size.cx;
    m_height = size.cy;
    // Drops the old corner colour, so that the next erase reads it from the new bitmap.
    m_background = kUnknownColour;
    if (m_hWnd)
        Invalidate(TRUE);
    return TRUE;
}

BOOL MBitmapControl::SetBitmap(int id, eOptions options) {
    return SetBitmap(MAKEINTRESOURCE(id), options);
}

BOOL MBitmapControl::SetBitmap(CWnd* parent, UINT controlId, LPCSTR name, eOptions options) {
    // A null parent, a missing child and a child of another class all end as null here, and so as
    // FALSE.
    auto* control = parent ? DYNAMIC_DOWNCAST(MBitmapControl, parent->GetDlgItem(controlId)) : nullptr;
    return control && control->SetBitmap(name, options);
}

BOOL MBitmapControl::SetBitmap(CWnd* parent, UINT controlId, int id, eOptions options) {
    return SetBitmap(parent, controlId, MAKEINTRESOURCE(id), options);
}

BOOL MBitmapControl::Register() {
    return RegisterControlClass(kClassName, &MBitmapControl::ClassProcedure);
}

// Windows made by class name get their object on the first message; the window owns it from then on.
LRESULT MBitmapControl::ClassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return AttachControlObject(hwnd, message, wParam, lParam, []() -> CWnd* {
        auto* control = new MBitmapControl;
        control->m_bAutoDelete = TRUE;
        return control;
    });
}

void MBitmapControl::OnNcDestroy() {
    // Read before the base handler runs; after the delete no member may be touched.
    const BOOL autoDelete = m_bAutoDelete;
    CWnd::OnNcDestroy();
    if (autoDelete)
        delete this;
}

BOOL MBitmapControl::OnEraseBkgnd(CDC* dc) {
    if (m_background == kUnknownColour)
        m_background = m_bitmap.GetPixel(dc, 0, 0, nullptr);
    CPalette* palette = m_bitmap.GetPalette();
    CPalette* old = nullptr;
    if (palette) {
        // The palette goes in before the fill, because the brush colour is matched against the
        // palette realized in the DC.
        old = dc->SelectPalette(palette, FALSE);
        dc->RealizePalette();
    }
    CRect client;
    GetClientRect(&client);
    CBrush brush(m_background | 0x02000000); // palette-relative
    dc->FillRect(&client, &brush);
    if (palette)
        dc->SelectPalette(old, TRUE);
    return TRUE;
}

void MBitmapControl::OnPaint() {
    // Made even when there is no bitmap: it validates the window, without which WM_PAINT would
    // keep coming.
    CPaintDC dc(this);
    if (!m_bitmap.IsLoaded())
        return;
    CRect client;
    GetClientRect(&client);
    CRect source(0, 0, m_width, m_height);
    // The axes are independent: under eCutOrStretch a 200 x 20 bitmap in a 100 x 50 client is cut
    // in width and stretched in height.
    Fit(m_options, source.left, source.right, client.left, client.right);
    Fit(m_options, source.top, source.bottom, client.top, client.bottom);
    m_bitmap.Paint(dc, &client, &source, nullptr, SRCCOPY);
}

UINT MBitmapControl::OnGetDlgCode() {
    return DLGC_STATIC;
}

void MBitmapControl::OnLButtonDblClk(UINT flags, CPoint point) {
    ForwardToParent(WM_LBUTTONDBLCLK, flags, point);
}

void MBitmapControl::OnRButtonUp(UINT flags, CPoint point) {
    ForwardToParent(WM_RBUTTONUP, flags, point);
}

// The point goes to the parent measured from its window corner (frame and caption included).
void MBitmapControl::ForwardToParent(UINT message, UINT flags, CPoint point) {
    CWnd* parent = GetParent();
    if (!parent)
        return;
    ClientToScreen(&point);
    CRect window;
    parent->GetWindowRect(&window);
    // A click at screen (130, 90) over a parent window at (100, 50) arrives as (30, 40).
    point -= window.TopLeft();
    parent->SendMessage(message, flags, MAKELPARAM(point.x, point.y));
}
