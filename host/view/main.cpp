// zvr2-view: the interactive demo host. It opens a database (making the demo database when asked) and
// shows a result on the display, in a frame with a page per view, until the window is closed.
#include "host/CommandLine.h"
#include "host/DatabaseFiles.h"
#include "host/HostResources.h"
#include "host/reportmethods/DemoSetup.h"
#include "host/view/ViewData.h"
#include "host/view/ViewOptions.h"
#include "host/view/window/ViewFrame.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/database/ProjectContext.h"
#include "platform/framework/ui/MsgBoard.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/win32/user/UserHooks.h"
#include "platform/win32/user/x11/X11Display.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace zvr::host;

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;
constexpr UINT kRequestCheckMs = 50;
// The views' room is 800 by 500 with our own frame, below the menu bar.
const CRect kFrameRect(40, 40, 840, 559);

std::atomic<bool> g_pictureWanted{false};
zvr::x11::X11Display* g_display = nullptr;

int Fail(const std::string& message) {
    std::fprintf(stderr, "zvr2-view: %s\n", Printable(message).c_str());
    return kFailure;
}

// The log of what the program received; nothing without --log.
class Log {
public:
    explicit Log(const std::string& path) : m_file(path.empty() ? nullptr : std::fopen(path.c_str(), "w")) {
        if (m_file)
            std::setvbuf(m_file, nullptr, _IOLBF, 0);
    }
    ~Log() {
        if (m_file)
            std::fclose(m_file);
    }
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    bool Failed(const std::string& path) const { return !path.empty() && !m_file; }
    // A line as messages show it: what the data hold (a stored name) cannot move a terminal's cursor.
    void operator()(const std::string& line) const {
        if (m_file)
            std::fprintf(m_file, "%s\n", Printable(line).c_str());
    }

private:
    std::FILE* m_file;
};

void OnPictureSignal(int) {
    g_pictureWanted = true;
    if (g_display)
        g_display->Wake();
}

// What is left when the main window has gone (the clipboard's owner above all) goes with the program.
void DestroyRemainingWindows() {
    while (HWND window = ::FindWindowEx(nullptr, nullptr, nullptr, nullptr))
        if (!::DestroyWindow(window))
            break;
}

bool OpenDatabase(const ViewOptions& options, ProjectContext& db, std::string& error) {
    if (options.makeDemo && !std::filesystem::exists(options.database)) {
        std::printf("making the demo database %s\n", Printable(options.database).c_str());
        // With the demo's report methods and plates, as zvr2-report makes it, whole or not at all.
        if (!MakeDemoDatabase(options.database, zvr::demo::DemoOptions{}, error)) {
            error = "cannot make the demo database: " + error;
            return false;
        }
        ProtectDatabaseFiles(options.database);
    }
    if (!std::filesystem::is_regular_file(options.database)) {
        error = "there is no database " + options.database;
        return false;
    }
    if (!std::filesystem::is_regular_file(options.database + ".zelvar")) {
        error = "there is no system schema " + options.database + ".zelvar beside the database";
        return false;
    }
    if (db.Open(options.database.c_str()) != 0) {
        error = "cannot open the database " + options.database;
        return false;
    }
    return true;
}

// The lab's first project, on the current connection: its options choose what the sheets and the palette
// of groups offer, and new report methods go into it.
bool LoadFirstProject(ProjectContext& db, std::string& error) {
    CString project;
    DbQuery first("SELECT name FROM project ORDER BY id");
    if (first.Out(project).First() && db.LoadProject(project) != 0) {
        error = "cannot read the project " + std::string((LPCTSTR)project);
        return false;
    }
    return true;
}

// A line per kind of input: how long from reading it to the picture it changed being presented.
void Summarise(const std::map<std::string, std::vector<double>>& latencies, const Log& log) {
    for (const auto& [kind, times] : latencies) {
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        char line[160];
        std::snprintf(line, sizeof line,
                      "%s to picture: %zu events, median %.2f ms, 95%% %.2f ms, max %.2f ms", kind.c_str(),
                      sorted.size(), sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100],
                      sorted.back());
        log(line);
    }
}

int Show(const ViewOptions& options, const Log& log, const std::string& picture) {
    auto data = std::make_unique<ViewData>();
    std::string error;
    if (!data->Load(options.resultId, error))
        return Fail(error + " in " + options.database);
    if (options.points)
        data->UseLongChrom(static_cast<int>(options.points));
    auto* frame = new ViewFrame; // deletes itself when its window goes
    if (!frame->Open(std::move(data), kFrameRect, ViewLog([&log](const std::string& line) { log(line); }))) {
        if (frame->GetSafeHwnd())
            frame->DestroyWindow();
        else
            delete frame;
        return Fail("cannot make the window");
    }
    static std::string s_picture;
    static const Log* s_log = nullptr;
    s_picture = picture;
    s_log = &log;
    ::SetTimer(nullptr, 0, kRequestCheckMs, [](HWND, UINT, UINT_PTR, DWORD) {
        if (!g_pictureWanted.exchange(false))
            return;
        HWND top = ::GetActiveWindow();
        bool ok = top && zvr::user::SaveWindowPng(top, s_picture);
        (*s_log)(ok ? "picture " + s_picture : "picture failed");
    });
    while (AfxPumpMessage()) {
    }
    DestroyRemainingWindows();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    ViewOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error)) {
        std::fprintf(stderr, "zvr2-view: %s (see zvr2-view --help)\n", Printable(error).c_str());
        return kUsage;
    }
    if (options.help) {
        std::puts(ViewOptions::Usage());
        return 0;
    }
    // No file the program writes (its log and picture here, the pages it prints later) replaces the
    // database or its system schema; a demo database made later is kept the same way once it is there.
    ProtectDatabaseFiles(options.database);
    for (const std::string& output : {options.log, options.picture})
        if (!output.empty() && IsDatabaseFile(output, error))
            return Fail(error);
    std::unique_ptr<zvr::x11::X11Display> display = zvr::x11::X11Display::Open(
        options.display.empty() ? nullptr : options.display.c_str(), "zvr2-view", error);
    if (!display)
        return Fail(error);
    Log log(options.log);
    if (log.Failed(options.log))
        return Fail("cannot write the log " + options.log);
    display->SetLog([&log](const std::string& line) { log(line); });
    g_display = display.get();
    if (!options.picture.empty())
        std::signal(SIGUSR1, OnPictureSignal);

    HostResources resources, viewResources;
    if (!resources.Load(argv[0], error) || !viewResources.Load(argv[0], error, "zvr2-view-resources.txt"))
        return Fail(error);
    MsgBoard::SetHook([](const MsgBoard::Message& message) {
        if (message.severity >= MsgBoard::Warning)
            std::fprintf(stderr, "zvr2-view: %s\n", Printable((LPCTSTR)message.text).c_str());
    });
    ProjectContext db;
    if (!OpenDatabase(options, db, error))
        return Fail(error);
    SqlConnection::SetCurrent(&db);
    if (!LoadFirstProject(db, error)) {
        SqlConnection::SetCurrent(nullptr);
        return Fail(error + " in " + options.database);
    }
    int status = Show(options, log, options.picture);
    Summarise(display->Latencies(), log);
    SqlConnection::SetCurrent(nullptr);
    g_display = nullptr;
    return status;
}
