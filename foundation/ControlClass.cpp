/*
 * Registers a control's window class and, while such a window is being created, subclasses it with
 * an object from `make`.
 */
#include "foundation/ControlClass.h"

#include "platform/win32/gdi/SystemMetrics.h"

BOOL RegisterControlClass(const char* className, WNDPROC procedure) {
    WNDCLASS wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = procedure;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // Windows wants a system colour index plus one here, so that colour 0 differs from a null
    // brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = className;
    return AfxRegisterClass(&wc);
}

LRESULT AttachControlObject(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, CWnd* (*make)()) {
    if (message != WM_NCCREATE || CWnd::FromHandlePermanent(hwnd))
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    CWnd* control = make();
    if (!control->SubclassWindow(hwnd)) {
        // No window took the object over, so nothing else would free it.
        delete control;
        return FALSE;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}
