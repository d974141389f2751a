// HelpWindow: zvr2-view's answer to a request for help (Shift+F1 and a click, the Help menu, F1 in a
// sheet): a window that names the topic asked for and shows its text. Both come from the host's
// resources, a string per topic numbered as the topic: its title, a line break, its text. Any other topic
// (a sheet's page or control asks for its own) is named by its number and shows the contents. One window
// serves every request; the latest topic replaces the one shown.
#pragma once

#include "host/view/ViewLog.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/win32/user/UserHooks.h"

class HelpWindow : public CFrameWnd {
public:
    // The host's topics: its contents first, then the pages'. Their strings have the topics' numbers.
    static constexpr DWORD kContents = 30300;
    static constexpr DWORD kLastTopic = 30399;

    // Shows the topic that `request` asks for, telling the log which.
    static void Answer(const zvr::user::HelpRecord& request, const ViewLog& log);
    // The open help window, null when none is.
    static HelpWindow* Open() { return s_open; }
    const CString& Title() const { return m_title; }

protected:
    HelpWindow() = default;
    void PostNcDestroy() override;
    void OnPaint();
    BOOL PreTranslateMessage(MSG* msg) override;
    DECLARE_MESSAGE_MAP()

private:
    // Reads the topic's title and text; false when the resources have no such topic.
    static bool Read(DWORD topic, CString& title, CString& text);
    void ShowTopic(DWORD topic);

    CString m_title;
    CString m_text;
    HWND m_returnTo = nullptr; // the window that had the keyboard, which gets it back when help closes
    static HelpWindow* s_open;
};
