// Answers and records for what a headless system cannot ask a user: message boxes, popup menus, help and
// beeps; and the reset between tests.
#include "platform/win32/user/DisplayBackEnd.h"
#include "platform/win32/user/WindowSystem.h"

namespace zvr::user {
namespace {

struct Records {
    std::function<void(HWND)> modalHook;
    std::function<int(const MessageBoxRecord&)> messageBoxHook;
    std::vector<MessageBoxRecord> messageBoxes;
    std::deque<UINT> menuAnswers;
    std::vector<MenuRecord> menus;
    std::vector<HelpRecord> help;
    std::function<void(const HelpRecord&)> helpHook;
    std::vector<UINT> beeps;
};

Records& R() {
    static Records records;
    return records;
}

} // namespace

void ResetQueue();
bool RealClock();

void SetModalHook(std::function<void(HWND)> hook) {
    R().modalHook = std::move(hook);
}

void NotifyModalLoop(HWND dialog) {
    if (R().modalHook)
        R().modalHook(dialog);
}

void SetMessageBoxHook(std::function<int(const MessageBoxRecord&)> hook) {
    R().messageBoxHook = std::move(hook);
}
std::vector<MessageBoxRecord>& MessageBoxes() {
    return R().messageBoxes;
}

void ScriptMenuCommand(UINT command) {
    R().menuAnswers.push_back(command);
}
std::vector<MenuRecord>& MenusShown() {
    return R().menus;
}

UINT NextMenuAnswer(const MenuRecord& shown) {
    R().menus.push_back(shown);
    if (R().menuAnswers.empty())
        return 0;
    UINT answer = R().menuAnswers.front();
    R().menuAnswers.pop_front();
    return answer;
}

std::vector<HelpRecord>& HelpRequests() {
    return R().help;
}
void SetHelpHook(std::function<void(const HelpRecord&)> hook) {
    R().helpHook = std::move(hook);
}
std::vector<UINT>& Beeps() {
    return R().beeps;
}

void ResetForTest() {
    ResetWindows();
    ResetTimers();
    ResetInput();
    ResetQueue();
    ResetClipboard();
    ResetMenus();
    ResetCommonDialogs();
    UseRealClock(false);
    R() = Records{};
}

} // namespace zvr::user

using namespace zvr::user;

namespace {

// The title of a box its caller gave none: what kind of box it is.
const char* DefaultCaption(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONQUESTION: return "Question";
    case MB_ICONEXCLAMATION: return "Warning";
    case MB_ICONASTERISK: return "Information";
    }
    return "Error";
}

} // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    MessageBoxRecord record{owner, text ? text : "", caption ? caption : DefaultCaption(type), type, 0};
    // A person answers on the display; tests answer through the hook, or with the default button.
    record.answer = R().messageBoxHook ? R().messageBoxHook(record)
                    : Display()        ? RunMessageBoxWindow(owner, record.text, record.caption, type)
                                       : MessageBoxDefault(type);
    R().messageBoxes.push_back(record);
    return record.answer;
}

BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, ULONG_PTR data) {
    R().help.push_back({hwnd, helpFile ? helpFile : "", command, data});
    if (auto hook = R().helpHook) // a copy: the hook may open windows that ask for help again
        hook(R().help.back());
    return TRUE;
}
