// Test helpers for zvr2-view on a display: the program started with its log and picture, driven from
// outside by xdotool, read back from its log, the screen (xwd) and the clipboard (xclip), and closed as a
// window manager closes a window.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zvr::test {

// Runs a shell command; its standard output, or empty.
std::string Shell(const std::string& command);
// Sleeps for the given milliseconds.
void Pause(int milliseconds);

// A picture as rows of 0xRRGGBB pixels.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned> pixels;
};
// A window as the screen shows it, taken with xwd; empty when it cannot be read.
Picture ScreenshotOf(unsigned long window);
// A PNG file's pixels; empty when it cannot be read.
Picture ReadPng(const std::string& path);

// A word of a PDF file's first page as pdftotext places it, in points from the page's top left.
struct PdfWord {
    std::string text;
    double left, top, right, bottom;
};
std::vector<PdfWord> PdfWords(const std::string& path);
// The words of a letter page that stand in its margins of half an inch (a point's tolerance for a letter's
// ascent), each with its place.
std::vector<std::string> WordsInTheMargins(const std::vector<PdfWord>& words);

class ViewProcess {
public:
    // Starts zvr2-view on `database` with the extra arguments, its log, picture and error output in
    // `folder`; waits until its main window has been shown.
    ViewProcess(const std::string& database, const std::string& folder,
                const std::vector<std::string>& extra = {});
    ~ViewProcess();
    ViewProcess(const ViewProcess&) = delete;
    ViewProcess& operator=(const ViewProcess&) = delete;

    bool Started() const { return m_window != 0; }
    unsigned long Window() const { return m_window; }
    // Waits until the log has a line that starts with `prefix` after the first `after` lines; true when
    // it came in time.
    bool WaitForLog(const std::string& prefix, size_t after = 0,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    std::vector<std::string> Log() const;
    std::string Errors() const;
    // xdotool commands about the main window (coordinates relative to it).
    void Xdo(const std::string& commands) const;
    // The program's own picture of its active window.
    Picture OwnPicture() const;
    // Asks the main window to close as a window manager does, and returns the exit status (-1 when the
    // program did not end in time).
    int Close();
    // Waits for the program to end by itself; its exit status, or -1.
    int Wait(std::chrono::milliseconds limit);

private:
    pid_t m_pid = -1;
    std::string m_folder;
    unsigned long m_window = 0;
};

} // namespace zvr::test
