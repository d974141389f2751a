/*
 * Keeps at most one help window and fills it with the topic last asked for. Answer turns a request
 * into a topic number, creates the window if s_open is null and passes the topic to ShowTopic,
 * which fetches the strings through Read and has OnPaint draw them. The window deletes itself once
 * destroyed, so PostNcDestroy must clear s_open for the next request to start afresh.
 */
#include "host/view/window/HelpWindow.h"

#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/Resource.h"

#include <cstdio>

HelpWindow* HelpWindow::s_open = nullptr;

namespace {

const CRect kHelpRect(120, 90, 620, 450);
constexpr int kHelpMargin = 12;
constexpr int kHelpTitleGap = 10; // below the title

} // namespace

BEGIN_MESSAGE_MAP(HelpWindow, CFrameWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

bool HelpWindow::Read(DWORD topic, CString& title, CString& text) {
    // Numbers outside the topics' range are not looked up, so that no other string of the
    // resources passes for help.
    const std::string* entry =
        topic >= kContents && topic <= kLastTopic ? ResourceFindString(topic) : nullptr;
    if (!entry)
        return false;
    const size_t lineEnd = entry->find('\n');
    // Without a line break lineEnd is npos: the whole string becomes the title and the text is
    // empty.
    title = entry->substr(0, lineEnd).c_str();
    text = lineEnd == std::string::npos ? "" : entry->substr(lineEnd + 1).c_str();
    return true;
}

void HelpWindow::Answer(const zvr::user::HelpRecord& request, const ViewLog& log) {
    // Only the context commands carry a topic in their data; other commands, and a topic of 0,
    // lead to the contents.
    const bool topicAsked = request.command == HELP_CONTEXT || request.command == HELP_CONTEXTPOPUP;
    const DWORD topic = topicAsked && request.data ? static_cast<DWORD>(request.data) : kContents;
    if (!s_open) {
        auto* window = new HelpWindow;
        // Read before Create, since showing the new window moves the focus. Later requests keep
        // this first value.
        window->m_returnTo = ::GetFocus();
        if (!window->Create(nullptr, "Help - zvr2-view", WS_OVERLAPPEDWINDOW, kHelpRect)) {
            delete window;
            return;
        }
        s_open = window;
    }
    s_open->ShowTopic(topic);
    log("help shown: " + std::string((LPCTSTR)s_open->m_title));
}

void HelpWindow::ShowTopic(DWORD topic) {
    if (!Read(topic, m_title, m_text)) {
        CString contentsTitle, contents;
        Read(kContents, contentsTitle, contents);
        // The number is shown in hexadecimal: topic 30401 reads "Topic 0x76C1".
        m_title.Format("Topic 0x%lX", static_cast<unsigned long>(topic));
        m_text = "No help is written for this topic.\n\n" + contents;
    }
    SetWindowText(m_title + " - zvr2-view help");
    Invalidate(TRUE);
    ShowWindow(SW_SHOW);
    BringWindowToTop();
    SetActiveWindow();
}

void HelpWindow::OnPaint() {
    CPaintDC dc(this);
    CRect area;
    GetClientRect(&area);
    dc.FillSolidRect(&area, ::GetSysColor(COLOR_WINDOW));
    area.DeflateRect(kHelpMargin, kHelpMargin);
    LOGFONT face{};
    // A negative height sets the character height, here 16 pixels, without the internal leading.
    face.lfHeight = -16;
    face.lfWeight = FW_BOLD;
    std::snprintf(face.lfFaceName, sizeof face.lfFaceName, "%s", "Arial");
    CFont bold;
    bold.CreateFontIndirect(&face);
    face.lfHeight = -13;
    face.lfWeight = FW_NORMAL;
    CFont plain;
    plain.CreateFontIndirect(&face);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    DCScope scope(&dc);
    scope.Select(&bold);
    CRect title = area;
    // DrawText returns the height it used, so a title that wraps pushes the text further down.
    const int height = dc.DrawText(m_title, &title, DT_NOPREFIX | DT_WORDBREAK);
    dc.SelectObject(&plain);
    area.top += height + kHelpTitleGap;
    dc.DrawText(m_text, &area, DT_NOPREFIX | DT_WORDBREAK);
}

BOOL HelpWindow::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        DestroyWindow();
        return TRUE;
    }
    return CFrameWnd::PreTranslateMessage(msg);
}

void HelpWindow::PostNcDestroy() {
    if (s_open == this)
        s_open = nullptr;
    // Copied first, because the base call deletes the object that holds m_returnTo.
    const HWND back = m_returnTo;
    CFrameWnd::PostNcDestroy(); // deletes this
    if (::IsWindow(back))
        ::SetFocus(back);
}
