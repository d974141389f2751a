/*
 * Runs the message loop and keeps a pointer to the application object, through which the global
 * functions reach the main window and the instance. Run calls OnIdle when the queue is empty, then
 * pumps one message.
 */
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/windows/CMenu.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {
CWinApp* g_app = nullptr;
} // namespace

CWinThread::CWinThread() = default;
CWinThread::~CWinThread() = default;

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    return AfxPreTranslateMessage(pMsg);
}

BOOL CWinThread::OnIdle(LONG) {
    // Temporary wrappers go at idle time, so a pointer to one must not be kept beyond the current
    // message.
    CWnd::DeleteTempMap();
    CMenu::DeleteTempMap();
    CDC::DeleteTempMap();
    return FALSE;
}

BOOL CWinThread::PumpMessage() {
    return AfxPumpMessage();
}

int CWinThread::Run() {
    MSG msg;
    for (;;) {
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            OnIdle(0);
        if (!PumpMessage())
            return 0;
    }
}

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_pszAppName(lpszAppName) {
    // The first object constructed stays registered; a later one does not replace it.
    if (!g_app)
        g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}
int CWinApp::ExitInstance() {
    return 0;
}

CWinApp* AfxGetApp() {
    return g_app;
}
CWinThread* AfxGetThread() {
    return g_app;
}
CWnd* AfxGetMainWnd() {
    return g_app ? g_app->m_pMainWnd : nullptr;
}
HINSTANCE AfxGetInstanceHandle() {
    return g_app ? g_app->m_hInstance : nullptr;
}
