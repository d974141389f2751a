/*
 * Builds a tab page for each part of one ViewData and ties the window's life to the program's.
 * Open keeps a copy of the log, creates the frame and then the tab window in it, and AddPages
 * hands each view its part of the data. When the frame is destroyed the tabs go first, and the
 * quit message posted then ends the message loop.
 */
#include "host/view/ViewFrame.h"

#include "host/view/ChromView.h"
#include "host/view/MethodsView.h"
#include "host/view/PeakTableView.h"
#include "host/view/RunView.h"
#include "host/view/SamplePlateView.h"
#include "host/view/ViewData.h"
#include "platform/datamodel/signals/Chrom2D.h"

#include <cstdio>

// The view is looked up by class once its tab exists, so two pages of one class could not be told
// apart.
CView* ViewFrame::AddPage(const CString& title, CRuntimeClass* cls) {
    return m_tabs->AddView(title, cls, nullptr) ? m_tabs->FindTabView(cls) : nullptr;
}

BOOL ViewFrame::AddPages(zvr::host::ViewData& data, const ViewLog& log) {
    auto* peaks = static_cast<PeakTableView*>(AddPage("Peaks", RUNTIME_CLASS(PeakTableView)));
    auto* chrom = static_cast<ChromView*>(AddPage("Chromatogram", RUNTIME_CLASS(ChromView)));
    if (!peaks || !chrom)
        return FALSE;
    peaks->SetLog(log);
    peaks->ShowPeaks(data.result, data.unit);
    chrom->SetLog(log);
    // With another chromatogram in place of the result's own the ids differ, and the plot gets
    // null instead of peaks that do not fit it.
    const bool resultsOwn = data.chrom->m_id == data.result.m_chromId;
    chrom->Show(*data.chrom, data.chromDef, resultsOwn ? &data.result.m_peaks : nullptr);
    if (data.run) {
        auto* run = static_cast<RunView*>(AddPage("3-D", RUNTIME_CLASS(RunView)));
        if (!run)
            return FALSE;
        run->SetLog(log);
        run->Show(*data.run, data.runDef);
    }
    // sampleSet is dereferenced on the strength of plate alone, so the two have to be set
    // together.
    if (data.plate) {
        auto* plate = static_cast<SamplePlateView*>(AddPage("Plate", RUNTIME_CLASS(SamplePlateView)));
        if (!plate)
            return FALSE;
        plate->SetLog(log);
        plate->Show(*data.plate, data.plateDef, *data.sampleSet, data.plateName);
    }
    auto* methods = static_cast<MethodsView*>(AddPage("Report methods", RUNTIME_CLASS(MethodsView)));
    if (!methods)
        return FALSE;
    methods->SetLog(log);
    methods->SetPreviewResult(data.result.m_id);
    methods->ShowGroups();
    return TRUE;
}

BOOL ViewFrame::Open(zvr::host::ViewData& data, const CString& title, const CRect& where,
                     const ViewLog& log) {
    m_log = log;
    if (!Create(nullptr, title, WS_OVERLAPPEDWINDOW, where))
        return FALSE;
    m_tabs = std::make_unique<MTabWnd>();
    // On failure here the frame's window already exists, so the caller has to destroy that window,
    // not just delete the object.
    if (!m_tabs->CreateWnd(this, nullptr, nullptr) || !AddPages(data, log))
        return FALSE;
    RecalcLayout();
    m_tabs->SwitchToTab(0);
    ShowWindow(SW_SHOW);
    UpdateWindow();
    m_tabs->GetCurrentView()->SetFocus();
    return TRUE;
}

void ViewFrame::WinHelp(DWORD_PTR topic, UINT command) {
    char line[64];
    // "help contents" has no conversion; snprintf ignores the spare argument.
    std::snprintf(line, sizeof line, command == HELP_CONTEXT ? "help on topic 0x%lx" : "help contents",
                  static_cast<unsigned long>(topic));
    m_log(line);
}

LRESULT ViewFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        m_tabs->DestroyWindow();
        ::PostQuitMessage(0);
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}
