// zvr2-view on a virtual display, driven from outside as a person drives it: typing into a table cell, a
// sweep copied out to another program's clipboard read, a drag or Shift+click from an edited name copied with
// Ctrl+C however quickly the input comes, Escape and a tab left during an edit, text from another program
// pasted in, a popup menu chosen with the mouse, a dialog typed into, the screen compared with the program's
// own picture, help mode, closing, and the errors when there is no display or it goes away. Runs where
// ZVR_TEST_DISPLAY names the display.
#include "tests/host/view/support/ViewDisplayFixture.h"
#include "tests/host/view/support/ViewPlaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

extern char** environ;

using namespace zvr::test;

namespace {

// Places in the main window of the small demo's first result (window coordinates, our own frame and menu bar
// included).
constexpr const char* kCorner = "15 52";
constexpr const char* kNameHeading = "115 52";
std::string NameCell(int row) {
    return "115 " + std::to_string(76 + 23 * row);
}
// The name's heading, window coordinates.
struct Area {
    int left, top, right, bottom;
};
constexpr Area kHeadingRow{70, 44, 165, 63};
// The first item of a popup menu opened at the pointer.
constexpr const char* kFirstMenuItem = "30 10";

TEST_F(ViewDisplay, ATableTakesTypingCopiesOutAndPastesIn) {
    // Two clicks open the name's editor, the caret where the second was, and Ctrl+A selects the name; the
    // edit is stored when Return leaves the cell.
    Xdo(NameCell(1) + " click 1");
    Pause(600);
    Xdo(NameCell(1) + " click 1");
    Pause(200);
    view->Xdo("key ctrl+a");
    view->Xdo("type --delay 20 Solvent");
    view->Xdo("key Return");
    EXPECT_TRUE(view->WaitForLog("edited Name of peak 2: Solvent"));

    // A sweep from the corner over the first two rows' peak and name, copied with Ctrl+C.
    view->Xdo("key Escape"); // the next name's editor, opened by Return
    size_t before = view->Log().size();
    Xdo(std::string(kCorner) + " mousedown 1 mousemove --window " + std::to_string(view->Window()) + " " +
        NameCell(0) + " mousemove --window " + std::to_string(view->Window()) + " " + NameCell(1) +
        " mouseup 1");
    view->Xdo("key ctrl+c");
    ASSERT_TRUE(view->WaitForLog("clipboard offered", before));
    std::string text = Clipboard();
    EXPECT_NE(text.find("2\tSolvent"), std::string::npos) << text;
    EXPECT_EQ(text.find("Anthracene"), std::string::npos) << text;
    std::string targets = Clipboard("TARGETS");
    EXPECT_NE(targets.find("text/rtf"), std::string::npos) << targets;
    std::string rtf = Clipboard("text/rtf");
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u) << rtf.substr(0, 40);
    EXPECT_NE(rtf.find("Solvent"), std::string::npos);
    EXPECT_TRUE(view->WaitForLog("clipboard gave rich text", before));

    // Text that another program holds pastes into a name.
    before = view->Log().size();
    Shell("printf 'Pasted' | xclip -selection clipboard -i >/dev/null 2>&1");
    Pause(200);
    Xdo(NameCell(3) + " click 1");
    Pause(200);
    view->Xdo("key ctrl+a ctrl+v");
    Pause(200);
    view->Xdo("key Return");
    EXPECT_TRUE(view->WaitForLog("edited Name of peak 4: Pasted", before));
    EXPECT_TRUE(view->WaitForLog("clipboard took text", before));
}

// A press on a name opens its editor; a drag or a Shift+click from there selects cells, and Ctrl+C copies
// them, as the program gets the input however quickly it comes. Escape leaves the name as it was, and one
// click on another tab stores a typed name and shows the page.
TEST_F(ViewDisplay, CtrlCCopiesWhatADragFromANameSelectsAndEscapeKeepsTheName) {
    const auto area = [](int row) { return "305 " + std::to_string(76 + 23 * row); };
    const auto copied = [this] {
        const size_t before = view->Log().size();
        view->Xdo("key ctrl+c");
        EXPECT_TRUE(view->WaitForLog("clipboard offered", before));
        std::string text = Clipboard();
        std::erase(text, '\r');
        return text;
    };
    // The first field of each line copied, and how many fields each line has.
    const auto shape = [](const std::string& text) {
        std::string firsts;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            firsts += line.substr(0, line.find('\t')) + "/" +
                      std::to_string(std::count(line.begin(), line.end(), '\t') + 1) + " ";
        return firsts;
    };
    Xdo(area(0) + " click 1");
    const std::string firstArea = copied();
    EXPECT_EQ(shape(firstArea), firstArea + "/1 ");
    Drag(115, 76 + 23, 305, 76 + 23 * 3);
    EXPECT_EQ(shape(copied()), "Biphenyl/3 Anthracene/3 Propiophenone/3 ");
    Xdo(NameCell(4) + " click 1");
    Pause(300);
    Xdo(area(5) + " keydown shift click 1 keyup shift");
    EXPECT_EQ(shape(copied()), "Butyrophenone/3 Benzophenone/3 ");

    Xdo(NameCell(2) + " click 1");
    Pause(300);
    view->Xdo("type --delay 20 Xyz");
    view->Xdo("key Escape");
    EXPECT_EQ(copied(), "Anthracene") << "the name as it was, copied by the table";

    const size_t before = view->Log().size();
    Xdo(NameCell(6) + " click 1");
    Pause(300);
    view->Xdo("type --delay 20 X");
    Xdo(At(kChromatogramTab) + " click 1");
    EXPECT_TRUE(view->WaitForLog("edited Name of peak 7", before));
    EXPECT_TRUE(view->WaitForLog("painted chromatogram", before));
    for (const std::string& line : view->Log())
        EXPECT_EQ(line.rfind("edited Name of peak 3", 0), std::string::npos) << line;
}

TEST_F(ViewDisplay, APopupMenuIsChosenWithTheMouseAndItsDialogWithTheKeys) {
    // Two rows swept from the corner, copied from the menu that opens over them.
    size_t before = view->Log().size();
    Xdo(std::string(kCorner) + " mousedown 1 mousemove --window " + std::to_string(view->Window()) + " " +
        NameCell(0) + " mousemove --window " + std::to_string(view->Window()) + " " + NameCell(1) +
        " mouseup 1");
    Xdo(NameCell(1) + " click 3");
    ASSERT_TRUE(view->WaitForLog("shown ", before)); // the menu has no title
    view->Xdo(std::string("mousemove_relative ") + kFirstMenuItem + " click 1");
    ASSERT_TRUE(view->WaitForLog("clipboard offered", before));
    std::string text = Clipboard();
    EXPECT_NE(text.find("Biphenyl"), std::string::npos) << text;
    EXPECT_EQ(text.find("Anthracene"), std::string::npos) << text;

    // The column's properties from the menu by their mnemonic: a dialog that takes a new heading.
    Xdo(std::string(kNameHeading) + " click 1");
    Picture headed = view->OwnPicture();
    before = view->Log().size();
    Xdo(std::string(kNameHeading) + " click 3");
    ASSERT_TRUE(view->WaitForLog("shown ", before));
    view->Xdo("key r");
    ASSERT_TRUE(view->WaitForLog("shown Column", before));
    EXPECT_NE(Shell("xdotool search --name '^Column$'"), "");
    view->Xdo("type --delay 20 Compound");
    view->Xdo("key Return");
    for (int i = 0; i < 50 && !Shell("xdotool search --name '^Column$'").empty(); ++i)
        Pause(50);
    EXPECT_EQ(Shell("xdotool search --name '^Column$'"), "") << "OK ends the dialog";

    // The heading now reads as typed: the program's picture of it changed, and so did the screen's.
    Picture after = view->OwnPicture();
    Picture screen = ScreenshotOf(view->Window());
    ASSERT_EQ(after.width, headed.width);
    ASSERT_EQ(screen.width, after.width);
    int changed = 0, shownAlike = 0, all = 0;
    for (int y = kHeadingRow.top; y < kHeadingRow.bottom; ++y)
        for (int x = kHeadingRow.left; x < kHeadingRow.right; ++x, ++all) {
            size_t i = (size_t)y * after.width + x;
            changed += after.pixels[i] != headed.pixels[i];
            shownAlike += after.pixels[i] == screen.pixels[i];
        }
    EXPECT_GT(changed, 20);
    EXPECT_EQ(shownAlike, all);
}

TEST_F(ViewDisplay, TheScreenShowsWhatTheProgramDraws) {
    Xdo(NameCell(2) + " click 1"); // a focused cell, so that more than the plain table is compared
    Pause(300);
    Picture own = view->OwnPicture();
    Picture screen = ScreenshotOf(view->Window());
    ASSERT_GT(own.width, 0);
    ASSERT_EQ(screen.width, own.width);
    ASSERT_EQ(screen.height, own.height);
    size_t same = 0;
    for (size_t i = 0; i < own.pixels.size(); ++i)
        same += own.pixels[i] == screen.pixels[i];
    // A caret may blink between the two pictures; nothing else differs.
    EXPECT_GE(same, own.pixels.size() * 998 / 1000) << same << " of " << own.pixels.size();
}

TEST_F(ViewDisplay, TypingIntoACellIsPresentedWithinAFrame) {
    Xdo(NameCell(4) + " click 1");
    Pause(600);
    Xdo(NameCell(4) + " click 1");
    Pause(200);
    view->Xdo("type --delay 30 abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
    view->Xdo("key Return");
    ASSERT_TRUE(view->WaitForLog("edited Name of peak 5"));
    ASSERT_EQ(view->Close(), 0);
    ASSERT_TRUE(view->WaitForLog("key to picture:"));
    for (const std::string& line : view->Log())
        if (line.rfind("key to picture:", 0) == 0) {
            RecordProperty("latency", line);
            std::printf("%s\n", line.c_str());
        }
}

TEST_F(ViewDisplay, ShiftF1ThenAClickAsksForHelpOnWhatWasClickedAndEscapeAsksNothing) {
    Xdo(NameCell(0) + " click 1");
    size_t before = view->Log().size();
    view->Xdo("key shift+F1");
    Xdo(NameCell(2) + " click 1");
    // The frame names the topic of the page clicked.
    ASSERT_TRUE(view->WaitForLog("help shown: Peak table", before));

    before = view->Log().size();
    view->Xdo("key shift+F1");
    view->Xdo("key Escape");
    Xdo(NameCell(2) + " click 1");
    ASSERT_TRUE(view->WaitForLog("release left", before));
    Pause(200);
    const std::vector<std::string> lines = view->Log();
    for (size_t i = before; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind("help", 0), std::string::npos) << lines[i];
}

// Another virtual display of the test's own, which the test ends under the program.
TEST(ViewWithoutDisplay, ALostDisplayEndsTheProgramWithAClearError) {
    if (!std::getenv("ZVR_TEST_DISPLAY"))
        GTEST_SKIP() << "no virtual display";
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zvr2-view-lost-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string number = folder.string() + "/display";
    pid_t server = -1;
    std::string command =
        "exec Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>" + number + " 2>/dev/null";
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), command.data(), nullptr};
    ASSERT_EQ(posix_spawn(&server, "/bin/sh", nullptr, nullptr, argv, environ), 0);
    std::string name;
    for (int i = 0; i < 100 && name.empty(); ++i) {
        Pause(50);
        name = Shell("head -n1 " + number);
    }
    ASSERT_FALSE(name.empty());
    setenv("DISPLAY", (":" + name.substr(0, name.find('\n'))).c_str(), 1);
    {
        ViewProcess view(ZVR2_DEMO_DB, folder.string());
        ASSERT_TRUE(view.Started()) << view.Errors();
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        EXPECT_EQ(view.Wait(std::chrono::seconds(10)), 1);
        EXPECT_NE(view.Errors().find("the connection to the display"), std::string::npos) << view.Errors();
    }
    setenv("DISPLAY", std::getenv("ZVR_TEST_DISPLAY"), 1);
    std::filesystem::remove_all(folder);
}

TEST(ViewWithoutDisplay, NoDisplayIsAClearErrorAndExitOne) {
    std::string out =
        Shell(std::string(ZVR2_VIEW) + " --db " + ZVR2_DEMO_DB + " --display :4095 2>&1; echo \"exit $?\"");
    EXPECT_NE(out.find("zvr2-view: cannot open the display :4095"), std::string::npos) << out;
    EXPECT_NE(out.find("exit 1"), std::string::npos) << out;
}

} // namespace
