// A child window that shows one bitmap resource, clipped, centred or stretched, on the bitmap's own corner
// colour, and hands double clicks and right-button releases on to its parent. Its window class is
// registered when the library loads, so host dialog templates can name it.
#pragma once

#include "foundation/MBitmap.h"
#include "platform/mfc/windows/CWnd.h"

class MBitmapControl : public CWnd {
    DECLARE_DYNCREATE(MBitmapControl)
public:
    // How the bitmap is fitted into the client area, per axis.
    enum eOptions {
        eStretch = 0,      // (any value but the two below) the whole bitmap over the whole client area
        eCutOrStretch = 1, // larger: cut to the client size from the top-left corner; smaller: stretched
        eCentreOrCrop = 2, // larger: cut equally on both sides; smaller: unscaled and centred
    };

    MBitmapControl();
    ~MBitmapControl() override;

    using CWnd::Create;
    // A plain framework window; the registered class serves windows made from templates or by name.
    BOOL Create(RECT const& rect, CWnd* parent, UINT id, DWORD style, CCreateContext* context);

    // Shows the bitmap resource found along the resource chain; FALSE when none is found or it cannot be
    // loaded.
    BOOL SetBitmap(LPCSTR name, eOptions options);
    BOOL SetBitmap(int id, eOptions options);
    // The same on the parent's child of that id, which must be a bitmap control.
    static BOOL SetBitmap(CWnd* parent, UINT controlId, LPCSTR name, eOptions options);
    static BOOL SetBitmap(CWnd* parent, UINT controlId, int id, eOptions options);

    // Whether the window class was registered at load.
    static BOOL m_bRegistered;

protected:
    friend class ModuleEntry;
    static BOOL Register();

    void OnNcDestroy();
    void OnPaint();
    UINT OnGetDlgCode();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    static LRESULT ClassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void ForwardToParent(UINT message, UINT flags, CPoint point);

    MBitmap m_bitmap;
    LONG m_width = 0;
    LONG m_height = 0;
    COLORREF m_background = 0xFFFFFFFF; // not yet read from the bitmap
    eOptions m_options = eCentreOrCrop;
    BOOL m_bAutoDelete = FALSE; // made by the class procedure: the window owns the object
};
