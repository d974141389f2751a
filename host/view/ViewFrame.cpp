#include "host/view/ViewFrame.h"

#include "host/view/PeakTableView.h"

BOOL ViewFrame::Open(Result& result, const CString& title, const CRect& where,
                     const std::function<void(const std::string&)>& log) {
    if (!Create(nullptr, title, WS_OVERLAPPEDWINDOW, where))
        return FALSE;
    m_tabs = std::make_unique<MTabWnd>();
    if (!m_tabs->CreateWnd(this, nullptr, nullptr) ||
        !m_tabs->AddView("Peaks", RUNTIME_CLASS(PeakTableView), nullptr))
        return FALSE;
    RecalcLayout();
    m_tabs->SwitchToTab(0);
    auto* peaks = static_cast<PeakTableView*>(m_tabs->FindTabView(RUNTIME_CLASS(PeakTableView)));
    if (!peaks)
        return FALSE;
    peaks->SetLog(log);
    peaks->ShowPeaks(result);
    ShowWindow(SW_SHOW);
    UpdateWindow();
    peaks->SetFocus();
    return TRUE;
}

LRESULT ViewFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        m_tabs->DestroyWindow();
        ::PostQuitMessage(0);
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}
