// zvr2-view's window as a desktop program on a virtual display, with and without a window manager: Ctrl+Q and
// Alt+F4 end it at once (after a copy too), so does another program destroying its window, Ctrl+O opens
// another result, a name being typed is stored before another result opens, Ctrl+Q or the window's close,
// its menu prints the page shown to a PDF file and to the print service, within the page's
// margins under a heading naming the result, never into the database or its system schema, the pages' own
// menus print as well or, without a print service, say why not, help asked for by
// Shift+F1 and a click shows the page's topic in a window, and a plot copied from the menu reaches another
// program as a picture without a blank band. Under a window manager (openbox, started by the test) the
// manager's frame is the window's only frame, and the manager's close ends the program.
#include "tests/host/view/support/ViewDisplayFixture.h"
#include "tests/host/view/support/ViewPlaces.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace zvr::test;

namespace {

// A PDF file that a reader opens: its page count as pdfinfo gives it, 0 when it cannot.
int PdfPages(const std::string& path) {
    const std::string info = Shell("pdfinfo '" + path + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

class ViewWindow : public ViewDisplay {};

TEST_F(ViewWindow, CtrlQEndsTheProgram) {
    view->Xdo("key ctrl+q");
    EXPECT_EQ(view->Wait(std::chrono::seconds(10)), 0);
}

TEST_F(ViewWindow, AltF4EndsTheProgram) {
    view->Xdo("key alt+F4");
    EXPECT_EQ(view->Wait(std::chrono::seconds(10)), 0);
}

TEST_F(ViewWindow, TheProgramEndsWhenAnotherProgramDestroysItsWindow) {
    Shell("xdotool windowclose " + std::to_string(view->Window()));
    EXPECT_EQ(view->Wait(std::chrono::seconds(10)), 0);
    EXPECT_TRUE(view->WaitForLog("destroyed ", 0, std::chrono::milliseconds(0)));
}

// The program's own end, without the search for leaks that a build with the sanitizers adds after it (it
// walks the whole heap, freed memory kept aside included, and so takes longer the longer the program ran).
class ViewEnding : public ViewWindow {
protected:
    void SetUp() override {
        const char* old = std::getenv("ASAN_OPTIONS");
        const std::string saved = old ? old : "";
        setenv("ASAN_OPTIONS", (saved.empty() ? "" : saved + ":").append("detect_leaks=0").c_str(), 1);
        ViewWindow::SetUp();
        if (old)
            setenv("ASAN_OPTIONS", saved.c_str(), 1);
        else
            unsetenv("ASAN_OPTIONS");
    }
};

// After a column of the peak table is copied too: the clipboard's copy outlives the table it came from.
TEST_F(ViewEnding, CtrlQEndsTheProgramAtOnce) {
    const size_t before = view->Log().size();
    Xdo(At(kAreaHeading) + " click 1");
    view->Xdo("key ctrl+c");
    ASSERT_TRUE(view->WaitForLog("clipboard offered", before));
    const auto start = std::chrono::steady_clock::now();
    view->Xdo("key ctrl+q");
    EXPECT_EQ(view->Wait(std::chrono::seconds(10)), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

TEST_F(ViewWindow, ThePageShownPrintsToAPdfFileTheUserNamesWithinTheMarginsUnderAHeading) {
    const std::string pdf = (folder / "peaks.pdf").string();
    PrintToFile(pdf);
    EXPECT_TRUE(view->WaitForLog("printed Peaks to " + pdf));
    EXPECT_EQ(PdfPages(pdf), 1);
    const std::vector<PdfWord> words = PdfWords(pdf);
    std::string heading;
    for (size_t i = 0; i < words.size() && i < 5; ++i)
        heading += (i ? " " : "") + words[i].text;
    EXPECT_EQ(heading, "Result 1: Standard 1 result");
    EXPECT_TRUE(
        std::any_of(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "Biphenyl"; }));
    EXPECT_EQ(WordsInTheMargins(words), std::vector<std::string>{});
    // The chromatogram too, from its page.
    const std::string plot = (folder / "plot.pdf").string();
    Xdo(At(kChromatogramTab) + " click 1");
    ASSERT_TRUE(view->WaitForLog("painted chromatogram"));
    PrintToFile(plot);
    EXPECT_EQ(PdfPages(plot), 1);
    EXPECT_EQ(WordsInTheMargins(PdfWords(plot)), std::vector<std::string>{});
}

// Another result from the File menu (Ctrl+O) replaces the pages, and the title names it.
TEST_F(ViewWindow, CtrlOOpensAnotherResult) {
    const size_t before = view->Log().size();
    view->Xdo("key ctrl+o");
    ASSERT_TRUE(view->WaitForLog("shown Open result", before));
    view->Xdo("key Down Return");
    ASSERT_TRUE(view->WaitForLog("opened result 2", before));
    Xdo(At(kChromatogramTab) + " click 1");
    EXPECT_TRUE(view->WaitForLog("painted chromatogram", before));
    EXPECT_EQ(Shell("xdotool getwindowname " + std::to_string(view->Window())).rfind("Result 2: ", 0), 0u);
}

// A file's bytes; empty when it cannot be read.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The database, its system schema, and a symbolic and a hard link to them are refused as the PDF file, before
// the dialog asks to replace a file there: each is left as it was.
TEST_F(ViewWindow, PrintToPdfFileRefusesTheDatabaseAndItsSchemaByAnyName) {
    const std::string db = (folder / "demo.db").string(), schema = db + ".zelvar";
    std::filesystem::create_symlink(schema, folder / "schema.pdf");
    std::filesystem::create_hard_link(db, folder / "data.pdf");
    const std::string stored = Bytes(db) + Bytes(schema);
    for (const std::string& path :
         {db, schema, (folder / "schema.pdf").string(), (folder / "data.pdf").string()}) {
        const size_t before = view->Log().size();
        PrintToFile(path,
                    "not printed: refusing to write " + path + ": it is the database or its system schema");
        ASSERT_TRUE(view->WaitForLog("shown Warning", before));
        view->Xdo("key Return");
        WaitUntilGone("Warning");
        const std::vector<std::string> lines = view->Log();
        EXPECT_EQ(
            std::count(lines.begin() + static_cast<long>(before), lines.end(), "shown Print to PDF file"), 1)
            << "asked to replace " << path;
    }
    EXPECT_TRUE(Bytes(db) + Bytes(schema) == stored);
}

// Whether the log says that the name of peak `number` was stored as one that ends in `end`.
bool NameStored(const ViewProcess& shown, int number, const std::string& end) {
    const std::string prefix = "edited Name of peak " + std::to_string(number) + ": ";
    for (const std::string& line : shown.Log())
        if (line.rfind(prefix, 0) == 0 && line.ends_with(end))
            return true;
    return false;
}

// A name still being typed is stored before another result opens, and before Ctrl+Q ends the program.
TEST_F(ViewWindow, ANameBeingTypedIsStoredBeforeAnotherResultOpensOrCtrlQEnds) {
    const size_t before = view->Log().size();
    TypeAtNameEnd(2, "-O");
    view->Xdo("key ctrl+o");
    ASSERT_TRUE(view->WaitForLog("shown Open result", before));
    EXPECT_TRUE(NameStored(*view, 3, "Anthracene-O"));
    view->Xdo("key Down Return");
    ASSERT_TRUE(view->WaitForLog("opened result 2", before));
    TypeAtNameEnd(2, "-Q");
    view->Xdo("key ctrl+q");
    EXPECT_EQ(view->Wait(std::chrono::seconds(10)), 0);
    EXPECT_TRUE(NameStored(*view, 3, "-Q"));
}

TEST_F(ViewWindow, ANameBeingTypedIsStoredBeforeTheWindowCloses) {
    TypeAtNameEnd(2, "-C");
    EXPECT_EQ(view->Close(), 0);
    EXPECT_TRUE(NameStored(*view, 3, "Anthracene-C"));
}

// Help mode's click on the peak table names the table's topic in a window of its own.
TEST_F(ViewWindow, ShiftF1AndAClickShowTheTopicOfThePageClicked) {
    const size_t before = view->Log().size();
    view->Xdo("key shift+F1");
    Xdo(At(kPeakNameCell) + " click 1");
    ASSERT_TRUE(view->WaitForLog("help shown: Peak table", before));
    ASSERT_TRUE(view->WaitForLog("shown Peak table - zvr2-view help", before));
    EXPECT_NE(WindowNamed("Peak table - zvr2-view help"), 0u);
    // Escape closes it; the contents come from the Help menu.
    view->Xdo("key Escape");
    WaitUntilGone("Peak table - zvr2-view help");
    Choose('h', 'c');
    ASSERT_TRUE(view->WaitForLog("help shown: Contents", before));
    EXPECT_TRUE(view->WaitForLog("shown Contents - zvr2-view help", before));
}

// The chromatogram's page, chosen from the View menu, copied from the Edit menu, reaches another program as
// a PNG whose last rows hold the plot.
TEST_F(ViewWindow, APlotCopiedFromTheMenuPastesAsAPictureWithoutABlankBand) {
    Choose('v', 'c'); // the View menu's Chromatogram
    ASSERT_TRUE(view->WaitForLog("painted chromatogram"));
    const size_t before = view->Log().size();
    Choose('e', 'c');
    ASSERT_TRUE(view->WaitForLog("clipboard offered", before));
    const std::string png = (folder / "copied.png").string();
    Shell("xclip -selection clipboard -t image/png -o > '" + png + "' 2>/dev/null");
    const Picture picture = ReadPng(png);
    ASSERT_GT(picture.height, 100);
    // The plot's frame runs along its bottom: the last rows are not all the paper's white.
    int drawnRows = 0;
    for (int y = picture.height - 8; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.pixels[(size_t)y * picture.width + x] != 0xFFFFFF) {
                ++drawnRows;
                break;
            }
    EXPECT_GT(drawnRows, 0) << "a blank band at the bottom";
}

// Chooses the last item of the menu of the page shown, opened at `place`: its Print.
void PrintFromPageMenu(const ViewProcess& view, Place place) {
    const size_t before = view.Log().size();
    view.Xdo("mousemove --window " + std::to_string(view.Window()) + " " + At(place) + " click 3");
    ASSERT_TRUE(view.WaitForLog("shown ", before)) << "the menu opens";
    view.Xdo("key Up Return");
}

// The program started with a PATH of the test's own: the folder `bin`, filled by FillBin, alone or before
// the system's folders.
class ViewOnOwnPath : public ViewWindow {
protected:
    explicit ViewOnOwnPath(bool withSystemPath) : m_withSystemPath(withSystemPath) {}
    void SetUp() override {
        const char* display = std::getenv("ZVR_TEST_DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no virtual display";
        bin = std::filesystem::temp_directory_path() / ("zvr2-view-path-" + std::to_string(getpid()));
        std::filesystem::create_directories(bin);
        FillBin();
        oldPath = std::getenv("PATH");
        setenv("PATH", m_withSystemPath ? (bin.string() + ":" + oldPath).c_str() : bin.c_str(), 1);
        ViewWindow::SetUp();
    }
    void TearDown() override {
        ViewWindow::TearDown();
        if (!oldPath.empty())
            setenv("PATH", oldPath.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(bin, ec);
    }
    virtual void FillBin() = 0;

    std::filesystem::path bin;
    std::string oldPath;

private:
    bool m_withSystemPath;
};

// A PATH that holds the tools the tests drive the program with, and no print service.
class ViewWithoutPrintService : public ViewOnOwnPath {
protected:
    ViewWithoutPrintService() : ViewOnOwnPath(false) {}
    void FillBin() override {
        for (const char* tool : {"xdotool", "xwd"}) {
            std::string found = Shell(std::string("command -v ") + tool);
            found = found.substr(0, found.find('\n'));
            if (!found.empty())
                std::filesystem::create_symlink(found, bin / tool);
        }
    }
};

// The table's Print... and the plot's Print say why nothing is printed, as a message the user closes.
TEST_F(ViewWithoutPrintService, APagesPrintSaysWhyNothingIsPrinted) {
    auto saysWhy = [this](Place menuAt) {
        const size_t before = view->Log().size();
        PrintFromPageMenu(*view, menuAt);
        ASSERT_TRUE(view->WaitForLog("not printed: There is no print service", before));
        ASSERT_TRUE(view->WaitForLog("shown Warning", before));
        view->Xdo("key Return");
        WaitUntilGone("Warning");
    };
    saysWhy(kAreaCell);
    Xdo(At(kChromatogramTab) + " click 1");
    ASSERT_TRUE(view->WaitForLog("painted chromatogram"));
    saysWhy(kPlotMiddle);
}

// The print service is the `lp` on the PATH: here one that keeps what it is given.
class ViewPrintService : public ViewOnOwnPath {
protected:
    ViewPrintService() : ViewOnOwnPath(true) {}
    void FillBin() override {
        std::ofstream(bin / "lp") << "#!/bin/sh\n[ \"$1\" = -- ] && cp \"$2\" \""
                                  << (bin / "printed.pdf").string() << "\"\n";
        std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
    }
};

TEST_F(ViewPrintService, PrintHandsThePageToThePrintServiceAsAPdf) {
    size_t before = view->Log().size();
    Choose('f', 'p');
    ASSERT_TRUE(view->WaitForLog("printed Peaks to the print service", before));
    EXPECT_EQ(PdfPages((bin / "printed.pdf").string()), 1);
    // The table's own menu prints it the same way.
    std::filesystem::remove(bin / "printed.pdf");
    before = view->Log().size();
    PrintFromPageMenu(*view, kAreaCell);
    ASSERT_TRUE(view->WaitForLog("printed Peaks to the print service", before));
    EXPECT_EQ(PdfPages((bin / "printed.pdf").string()), 1);
}

// A window manager on the display for the test's time.
class ViewUnderWindowManager : public ViewWindow {
protected:
    void SetUp() override {
        const char* display = std::getenv("ZVR_TEST_DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no virtual display";
        if (Shell("command -v openbox").empty())
            GTEST_SKIP() << "openbox is not installed (scripts/setup installs it)";
        std::string command = "exec openbox --sm-disable >/dev/null 2>&1";
        char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), command.data(), nullptr};
        setenv("DISPLAY", display, 1);
        ASSERT_EQ(posix_spawn(&manager, "/bin/sh", nullptr, nullptr, argv, environ), 0);
        ASSERT_TRUE(ManagerRuns()) << "openbox did not start";
        ViewWindow::SetUp();
    }
    void TearDown() override {
        ViewWindow::TearDown();
        if (manager > 0) {
            kill(manager, SIGTERM);
            waitpid(manager, nullptr, 0);
        }
    }
    // Waits until a window manager owns the screen.
    static bool ManagerRuns() {
        ::Display* d = XOpenDisplay(nullptr);
        bool runs = false;
        for (int i = 0; d && i < 100 && !runs; ++i) {
            runs = XGetSelectionOwner(d, XInternAtom(d, "WM_S0", False)) != 0;
            if (!runs)
                Pause(50);
        }
        if (d)
            XCloseDisplay(d);
        return runs;
    }
    pid_t manager = -1;
};

TEST_F(ViewUnderWindowManager, TheManagersFrameIsTheOnlyFrameAndItsCloseEndsTheProgram) {
    // The manager took the window into its frame: our window is no longer a child of the screen's root.
    ::Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(d, view->Window(), &root, &parent, &children, &count);
    if (children)
        XFree(children);
    EXPECT_NE(parent, root) << "framed by the manager";
    XWindowAttributes a{};
    XGetWindowAttributes(d, view->Window(), &a);
    XCloseDisplay(d);
    // Our picture starts with the menu bar: no caption of ours above it.
    const Picture own = view->OwnPicture();
    ASSERT_GT(own.width, 0);
    EXPECT_EQ(own.height, a.height);
    EXPECT_EQ(own.pixels[5 * own.width + own.width - 5], 0xD4D0C8u)
        << "the menu bar's grey, not a caption's blue";

    // The manager's own close (its Alt+F4) asks the window to close.
    view->Xdo("key alt+F4");
    EXPECT_EQ(view->Wait(std::chrono::seconds(10)), 0);
}

TEST_F(ViewUnderWindowManager, CtrlQEndsTheProgram) {
    view->Xdo("key ctrl+q");
    EXPECT_EQ(view->Wait(std::chrono::seconds(10)), 0);
}

} // namespace
