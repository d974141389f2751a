// ViewFrame: the main window of zvr2-view, a frame around a tab window with a page per view: the
// result's peak table first. Closing it ends the program.
#pragma once

#include "platform/mfc/windows/CFrameWnd.h"
#include "views/MTabWnd.h"

#include <functional>
#include <memory>
#include <string>

class Result;

class ViewFrame : public CFrameWnd {
public:
    ViewFrame() = default;

    // Makes the window with its pages for `result` (which outlives the frame) and shows it.
    BOOL Open(Result& result, const CString& title, const CRect& where,
              const std::function<void(const std::string&)>& log);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::unique_ptr<MTabWnd> m_tabs;
};
