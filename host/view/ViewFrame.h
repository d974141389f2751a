// ViewFrame: the main window of zvr2-view, a frame around a tab window with a page per view: the
// result's peak table, the 2-D plot of its chromatogram, the 3-D view of a photodiode-array run and the
// plate of a sample set, the last two when the database has them, and the groups of the report methods.
// Closing it ends the program. It has no help file: what help mode asks for is told to the log.
#pragma once

#include "foundation/MTabWnd.h"
#include "host/view/ViewLog.h"
#include "platform/mfc/windows/CFrameWnd.h"

#include <memory>

namespace zvr::host {
struct ViewData;
}

class ViewFrame : public CFrameWnd {
public:
    ViewFrame() = default;

    // Makes the window with its pages for `data` (which outlives the frame) and shows it.
    BOOL Open(zvr::host::ViewData& data, const CString& title, const CRect& where, const ViewLog& log);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void WinHelp(DWORD_PTR topic, UINT command = HELP_CONTEXT) override;

private:
    // Adds a page with a view of class `cls`; the view, null when it cannot be made.
    CView* AddPage(const CString& title, CRuntimeClass* cls);
    // The pages of the views that `data` has, each view showing its part.
    BOOL AddPages(zvr::host::ViewData& data, const ViewLog& log);

    std::unique_ptr<MTabWnd> m_tabs;
    ViewLog m_log;
};
