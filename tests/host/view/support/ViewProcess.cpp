/*
 * Runs zvr2-view as a child process and observes it from outside. The constructor spawns it with
 * its log, picture and error output in one folder, waits for the log to tell that a result is
 * shown, then finds the window id that screenshots and closing work with. The log is what keeps
 * test and program in step: OwnPicture notes its length, signals the program and waits for a line
 * past that mark. Wait reaps the child and resets m_pid, which the destructor relies on. The free
 * functions turn the output of xwd, cairo and pdftotext into comparable pixels and words.
 */
#include "tests/host/view/support/ViewProcess.h"

#include <X11/Xlib.h>
#include <cairo.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed on to posix_spawn, so that the program inherits our DISPLAY and opens on the same screen.
extern char** environ;

namespace zvr::test {

namespace {

constexpr auto kStartLimit = std::chrono::seconds(30);
constexpr auto kEndLimit = std::chrono::seconds(10);

// The words of an xwd header are big-endian on every host: bytes 00 00 01 02 read as 258.
unsigned ReadBig(const unsigned char* p) {
    return (unsigned)p[0] << 24 | (unsigned)p[1] << 16 | (unsigned)p[2] << 8 | p[3];
}

// Moves the masked bits down to bit 0: 0x123456 under the mask 0xFF00 gives 0x34. A zero mask
// returns first, because __builtin_ctz(0) is undefined.
unsigned Channel(unsigned value, unsigned mask) {
    if (!mask)
        return 0;
    int shift = __builtin_ctz(mask);
    return (value & mask) >> shift;
}

} // namespace

std::string Shell(const std::string& command) {
    // Collected by length, so binary output such as an xwd dump keeps its zero bytes.
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

void Pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

Picture ScreenshotOf(unsigned long window) {
    std::string bytes = Shell("xwd -silent -id " + std::to_string(window));
    Picture picture;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // An xwd header takes at least 100 bytes; less means that no dump came.
    if (bytes.size() < 100)
        return picture;
    unsigned header = ReadBig(p), width = ReadBig(p + 16), height = ReadBig(p + 20), order = ReadBig(p + 28);
    unsigned bitsPerPixel = ReadBig(p + 44), stride = ReadBig(p + 48);
    unsigned red = ReadBig(p + 56), green = ReadBig(p + 60), blue = ReadBig(p + 64),
             colours = ReadBig(p + 76);
    // The pixels follow the header and a colour table of 12 bytes an entry: a header of 107 bytes
    // and 256 colours put them at 3179.
    size_t offset = header + (size_t)colours * 12;
    unsigned bytesPerPixel = bitsPerPixel / 8;
    // Checked before any pixel is read, since the loops below trust stride and height.
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) || bytes.size() < offset + (size_t)stride * height)
        return picture;
    picture.width = (int)width;
    picture.height = (int)height;
    picture.pixels.resize((size_t)width * height);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const unsigned char* q = p + offset + (size_t)y * stride + (size_t)x * bytesPerPixel;
            unsigned value = 0;
            // Order 0 stores the lowest byte first: 56 34 12 00 becomes 0x123456. In the other
            // order the last byte is the lowest.
            for (unsigned k = 0; k < bytesPerPixel; ++k)
                value |= (unsigned)q[k] << (order == 0 ? 8 * k : 8 * (bytesPerPixel - 1 - k));
            picture.pixels[(size_t)y * width + x] =
                Channel(value, red) << 16 | Channel(value, green) << 8 | Channel(value, blue);
        }
    }
    return picture;
}

Picture ReadPng(const std::string& path) {
    Picture picture;
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo returns a surface with an error status, not null, so it is destroyed below
    // either way.
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
        picture.width = cairo_image_surface_get_width(png);
        picture.height = cairo_image_surface_get_height(png);
        int stride = cairo_image_surface_get_stride(png);
        const unsigned char* data = cairo_image_surface_get_data(png);
        picture.pixels.resize((size_t)picture.width * picture.height);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.pixels[(size_t)y * picture.width + x] =
                    reinterpret_cast<const unsigned*>(data + (size_t)y * stride)[x] & 0xFFFFFF;
    }
    cairo_surface_destroy(png);
    return picture;
}

std::vector<PdfWord> PdfWords(const std::string& path) {
    const std::string html = Shell("pdftotext -f 1 -l 1 -bbox '" + path + "' - 2>/dev/null");
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back(
            {(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return words;
}

std::vector<std::string> WordsInTheMargins(const std::vector<PdfWord>& words) {
    // Letter size in points, 72 to the inch: a word must lie within 35 to 577 across and 35 to 757
    // down.
    constexpr double kWidth = 612.0, kHeight = 792.0, kMargin = 36.0 - 1.0;
    std::vector<std::string> outside;
    for (const PdfWord& w : words)
        if (w.left < kMargin || w.top < kMargin || w.right > kWidth - kMargin || w.bottom > kHeight - kMargin)
            outside.push_back(w.text + " at " + std::to_string(w.left) + "," + std::to_string(w.top));
    return outside;
}

ViewProcess::ViewProcess(const std::string& database, const std::string& folder,
                         const std::vector<std::string>& extra)
    : m_folder(folder) {
    std::vector<std::string> args{ZVR2_VIEW,           "--db",      database,           "--log",
                                  folder + "/log.txt", "--picture", folder + "/own.png"};
    args.insert(args.end(), extra.begin(), extra.end());
    // These pointers lead into the strings of args, which must not change until the spawn is done.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    std::string errors = folder + "/errors.txt";
    posix_spawn_file_actions_addopen(&files, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    // -1 marks "no child" for Wait and the destructor.
    if (posix_spawn(&m_pid, argv[0], &files, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&files);
    // Returning here leaves m_window at 0, so Started() is false; a child that did start is ended
    // by the destructor.
    if (m_pid < 0 || !WaitForLog("shown Result", 0, kStartLimit))
        return;
    std::istringstream found(Shell("xdotool search --pid " + std::to_string(m_pid) + " --name 'zvr2-view$'"));
    found >> m_window;
    if (!m_window) {
        // Windows that carry no process id: the first one named as ours.
        std::istringstream named(Shell("xdotool search --name 'zvr2-view$'"));
        named >> m_window;
    }
}

ViewProcess::~ViewProcess() {
    // A limit of 0 makes Wait look once: -1 means still running. The waitpid after the kill keeps
    // no zombie behind.
    if (m_pid > 0 && Wait(std::chrono::milliseconds(0)) == -1) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

bool ViewProcess::WaitForLog(const std::string& prefix, size_t after, std::chrono::milliseconds limit) const {
    // The log is read before the clock is checked, so even a limit of 0 gets one look.
    auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::vector<std::string> lines = Log();
        for (size_t i = after; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0)
                return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
        Pause(20);
    }
}

std::vector<std::string> ViewProcess::Log() const {
    std::ifstream in(m_folder + "/log.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string ViewProcess::Errors() const {
    std::ifstream in(m_folder + "/errors.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void ViewProcess::Xdo(const std::string& commands) const {
    std::system(("xdotool " + commands).c_str());
}

Picture ViewProcess::OwnPicture() const {
    // Counted before the signal, or a quick answer could fall before the mark. The old file goes
    // first, so that a stale picture cannot be read.
    size_t before = Log().size();
    std::remove((m_folder + "/own.png").c_str());
    kill(m_pid, SIGUSR1);
    if (!WaitForLog("picture", before))
        return {};
    return ReadPng(m_folder + "/own.png");
}

int ViewProcess::Close() {
    if (::Display* d = XOpenDisplay(nullptr)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = m_window;
        event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, m_window, False, NoEventMask, &event);
        // Closing the display also flushes the queued event to the server.
        XCloseDisplay(d);
    }
    return Wait(kEndLimit);
}

// Returns the exit status, 128 plus the signal number for a killed program (137 for SIGKILL), -1
// when time runs out and -2 without a child.
int ViewProcess::Wait(std::chrono::milliseconds limit) {
    if (m_pid < 0)
        return -2; // ended already, or never started: there is nothing of ours to wait for
    auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (done < 0 || std::chrono::steady_clock::now() >= until)
            return done < 0 ? -2 : -1;
        Pause(20);
    }
}

} // namespace zvr::test
