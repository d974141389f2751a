// The fixture of the tests of zvr2-view on a virtual display: the program started over the test's demo
// database (ZVR2_DEMO_DB) with its log and picture in a folder of the test's own, driven by xdotool, closed
// after the test as a window manager closes it (a test may show a database of its own). Skips where
// ZVR_TEST_DISPLAY names no display.
#pragma once

#include "tests/host/view/support/ViewPlaces.h"
#include "tests/host/view/support/ViewProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace zvr::test {

class ViewDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("ZVR_TEST_DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no virtual display (scripts/with-xvfb sets ZVR_TEST_DISPLAY)";
        setenv("DISPLAY", display, 1);
        folder = std::filesystem::temp_directory_path() /
                 ("zvr2-view-test-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        view = std::make_unique<ViewProcess>(Database(), folder.string(), ExtraArguments());
        ASSERT_TRUE(view->Started()) << view->Errors();
    }
    void TearDown() override {
        if (view && view->Started() && view->Wait(std::chrono::milliseconds(0)) == -1) {
            EXPECT_EQ(view->Close(), 0) << view->Errors();
            EXPECT_TRUE(view->WaitForLog("close", 0, std::chrono::milliseconds(0)));
        }
        // After the close, so that the log shows what kept the program from ending.
        if (HasFailure() && view)
            for (const std::string& line : view->Log())
                std::printf("log: %s\n", line.c_str());
        view.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // The database shown, ready when the test's folder is: a copy of the test's own, as the views
    // store what is edited in them.
    virtual std::string Database() {
        const std::string copy = (folder / "demo.db").string();
        std::filesystem::copy_file(ZVR2_DEMO_DB, copy);
        std::filesystem::copy_file(std::string(ZVR2_DEMO_DB) + ".zelvar", copy + ".zelvar");
        return copy;
    }
    // Arguments of zvr2-view beside the database, log and picture.
    virtual std::vector<std::string> ExtraArguments() const { return {}; }
    // xdotool commands that start with the pointer moved to a place in the main window ("X Y").
    void Xdo(const std::string& commands) const {
        view->Xdo("mousemove --window " + std::to_string(view->Window()) + " " + commands);
    }
    // A left-button drag between two places of the main window, through the middle.
    void Drag(int x0, int y0, int x1, int y1) const {
        const std::string to = "mousemove --window " + std::to_string(view->Window()) + " ";
        Xdo(std::to_string(x0) + " " + std::to_string(y0) + " mousedown 1 " + to +
            std::to_string((x0 + x1) / 2) + " " + std::to_string((y0 + y1) / 2) + " " + to +
            std::to_string(x1) + " " + std::to_string(y1) + " mouseup 1");
    }
    // The window of the screen named `name` exactly; 0 for none.
    static unsigned long WindowNamed(const std::string& name) {
        std::istringstream found(Shell("xdotool search --name '^" + name + "$'"));
        unsigned long window = 0;
        found >> window;
        return window;
    }
    // Waits until no window of the screen is named `name`.
    static void WaitUntilGone(const std::string& name) {
        for (int i = 0; i < 50 && WindowNamed(name); ++i)
            Pause(50);
        EXPECT_EQ(WindowNamed(name), 0u) << name;
    }
    // Clicks a window of the display at a place counted from its right and bottom edges.
    void ClickFromCorner(unsigned long window, int fromRight, int fromBottom) const {
        std::istringstream geometry(Shell("xdotool getwindowgeometry --shell " + std::to_string(window)));
        int width = 0, height = 0;
        for (std::string line; std::getline(geometry, line);) {
            if (line.rfind("WIDTH=", 0) == 0)
                width = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0)
                height = std::stoi(line.substr(7));
        }
        ASSERT_GT(width, 0);
        view->Xdo("mousemove --window " + std::to_string(window) + " " + std::to_string(width - fromRight) +
                  " " + std::to_string(height - fromBottom) + " click 1");
    }
    // Types `text` at the end of the name of the peak in `row` (from 0), and leaves its editor open.
    // A click made just after another window closed may still reach that window, which the program no longer
    // hears: it is made again until the program has it.
    void TypeAtNameEnd(int row, const std::string& text) const {
        for (int time = 0; time < 3; ++time) {
            const size_t before = view->Log().size();
            Xdo(At(PeakNameCell(row)) + " click 1");
            if (view->WaitForLog("release left", before, std::chrono::milliseconds(1000)))
                break;
        }
        Pause(300);
        view->Xdo("key End");
        view->Xdo("type --delay 20 -- '" + text + "'");
    }
    // Chooses a menu's item by the menu's and the item's mnemonics.
    void Choose(char menu, char item) const {
        const size_t before = view->Log().size();
        view->Xdo(std::string("key alt+") + menu);
        ASSERT_TRUE(view->WaitForLog("shown ", before)) << "the menu opens";
        view->Xdo(std::string("key ") + item);
    }
    // Prints the page shown into `path` from the File menu, and waits until the log says `said`.
    void PrintToFile(const std::string& path, const std::string& said = "printed ") {
        const size_t before = view->Log().size();
        Choose('f', 'f');
        ASSERT_TRUE(view->WaitForLog("shown Print to PDF file", before));
        view->Xdo("key ctrl+a");
        view->Xdo("type --delay 5 '" + path + "'");
        view->Xdo("key Return");
        ASSERT_TRUE(view->WaitForLog(said, before));
    }
    static std::string Clipboard(const std::string& target = "UTF8_STRING") {
        return Shell("xclip -selection clipboard -o -t " + target + " 2>/dev/null");
    }

    std::filesystem::path folder;
    std::unique_ptr<ViewProcess> view;
};

} // namespace zvr::test
