// What zvr2-view's views show of the lab's data, on a virtual display: the peak table's numbers with
// the decimals and units of each result's channel (millivolts for result 1, absorbance units for the
// diode-array result 51), the chromatogram's and the 3-D run's axes in the same unit, the 3-D page naming its
// run and, for a result without one of its own, saying so, a name typed into the table stored (kept after
// reopening and shown by the next report) or, when the database refuses it, said and not taken, the window
// kept open on it, and a name
// with a non-ASCII letter through the clipboard both ways, UTF-8 once.
#include "tests/host/view/support/ViewDisplayFixture.h"
#include "tests/host/view/support/ViewPlaces.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

using namespace zvr::test;

namespace {

// The table's corner cell, which selects the whole table (window coordinates, our own frame and menu bar
// included).
constexpr Place kTableCorner{15, 52};

// The diode-array result of the demo, read in absorbance units.
constexpr int kDiodeArrayResult = 51;
// "Acétone" in UTF-8.
const std::string kAcetone = "Ac\xC3\xA9tone";

// The rows of tab-separated text, each split into its cells.
std::vector<std::vector<std::string>> Cells(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');)
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

class ViewData : public ViewDisplay {
protected:
    // A view of result `id` over the test's database, with its log in a folder of its own.
    std::unique_ptr<ViewProcess> OpenResult(int id, const std::string& name) {
        const std::filesystem::path own = folder / name;
        std::filesystem::create_directories(own);
        auto other = std::make_unique<ViewProcess>((folder / "demo.db").string(), own.string(),
                                                   std::vector<std::string>{"--result", std::to_string(id)});
        EXPECT_TRUE(other->Started()) << other->Errors();
        return other;
    }
    // What a view's whole peak table copies out, as text.
    static std::string TableText(const ViewProcess& shown) {
        const size_t before = shown.Log().size();
        shown.Xdo("mousemove --window " + std::to_string(shown.Window()) + " " + At(kTableCorner) +
                  " click 1");
        shown.Xdo("key ctrl+c");
        EXPECT_TRUE(shown.WaitForLog("clipboard offered", before));
        return Clipboard();
    }
    // The text a view's log gives after `prefix`, split at " | ".
    static std::vector<std::string> Logged(const ViewProcess& shown, const std::string& prefix) {
        EXPECT_TRUE(shown.WaitForLog(prefix));
        for (const std::string& line : shown.Log())
            if (line.rfind(prefix, 0) == 0) {
                std::vector<std::string> parts;
                for (size_t at = prefix.size(), bar; at <= line.size(); at = bar + 3) {
                    bar = std::min(line.find(" | ", at), line.size());
                    parts.push_back(line.substr(at, bar - at));
                }
                return parts;
            }
        return {};
    }
    // Types `text` into the name of the peak in `row` and leaves the cell with Return.
    void TypeName(int row, const std::string& text) const {
        Xdo(At(PeakNameCell(row)) + " click 1");
        Pause(600);
        Xdo(At(PeakNameCell(row)) + " click 1");
        Pause(200);
        view->Xdo("key ctrl+a");
        view->Xdo("type --delay 20 '" + text + "'");
        view->Xdo("key Return");
        view->Xdo("key Escape"); // the next name's editor, which Return opened
    }
};

TEST_F(ViewData, ThePeakTableAndTheAxesShowEachChannelsUnitsAndTheDecimalsItsValuesNeed) {
    struct Case {
        int result;
        const char* unit;
        std::vector<std::string> run; // the 3-D page's caption, a line a part
        std::vector<std::string> headings;
        std::regex area, height; // every area and height as shown
    };
    const Case cases[] = {
        {1,
         "mV",
         {"PDA 254 nm, the run of result 51", "(result 1 has no 3-D data of its own)"},
         {"Peak", "Name", "Ret. time (min)", "Area (mV*sec)", "% Area", "Height (mV)", "Amount (mg)",
          "Baseline"},
         std::regex(R"([0-9]+(\.[0-9]{1,3})?)"),
         std::regex(R"([0-9]+\.[0-9]{1,3})")},
        {kDiodeArrayResult,
         "AU",
         {"PDA 254 nm, the run of result 51"},
         {"Peak", "Name", "Ret. time (min)", "Area (AU*sec)", "% Area", "Height (AU)", "Amount (mg)",
          "Baseline"},
         std::regex(R"([0-9]\.[0-9]{3})"),
         std::regex(R"(0\.[0-9]{4})")},
    };
    for (const Case& c : cases) {
        // One window at a time, so that the keys and clicks reach the one shown.
        ASSERT_EQ(view->Close(), 0);
        view = OpenResult(c.result, "result" + std::to_string(c.result));
        const ViewProcess& shown = *view;
        EXPECT_EQ(Logged(shown, "peak table headings: "), c.headings) << c.result;
        EXPECT_EQ(Logged(shown, "chromatogram axes: "), (std::vector<std::string>{"Time (min)", c.unit}));
        EXPECT_EQ(Logged(shown, "3-D axes: "), (std::vector<std::string>{"Time (min)", "AU"}));
        EXPECT_EQ(Logged(shown, "3-D run: "), c.run) << c.result;
        const auto rows = Cells(TableText(shown));
        ASSERT_GE(rows.size(), 5u) << c.result;
        for (const auto& row : rows) {
            ASSERT_EQ(row.size(), c.headings.size()) << c.result;
            EXPECT_TRUE(std::regex_match(row[2], std::regex(R"([0-9]+\.[0-9]{3})"))) << row[2];
            EXPECT_TRUE(std::regex_match(row[3], c.area)) << c.result << ": " << row[3];
            EXPECT_TRUE(std::regex_match(row[4], std::regex(R"([0-9]+\.[0-9]{2})"))) << row[4];
            EXPECT_TRUE(std::regex_match(row[5], c.height)) << c.result << ": " << row[5];
        }
    }
}

TEST_F(ViewData, ANameTypedIntoTheTableIsStoredAndShownAfterReopeningAndInTheNextReport) {
    TypeName(1, "Solvent front");
    ASSERT_TRUE(view->WaitForLog("edited Name of peak 2: Solvent front"));
    ASSERT_EQ(view->Close(), 0);

    view = OpenResult(1, "again");
    const auto rows = Cells(TableText(*view));
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[1][1], "Solvent front");

    const std::string out = (folder / "report.txt").string();
    Shell(std::string(ZVR2_REPORT) + " --db " + (folder / "demo.db").string() +
          " --report 'Chromatogram report' --results 1 --out " + out + " >/dev/null 2>&1");
    std::ifstream report(out);
    const std::string text{std::istreambuf_iterator<char>(report), {}};
    EXPECT_NE(text.find("Solvent front"), std::string::npos);
}

TEST_F(ViewData, ANameTheDatabaseRefusesIsSaidAndTheOldOneKept) {
    const std::string before = Cells(TableText(*view)).at(1).at(1);
    Shell(std::string(ZVR_RUN_SQL) + " " + (folder / "demo.db").string() +
          " \"CREATE TRIGGER refuse_names BEFORE UPDATE OF name ON peak BEGIN SELECT RAISE(ABORT, 'locked'); "
          "END\"");
    TypeName(1, "Refused");
    ASSERT_TRUE(view->WaitForLog("name of peak 2 not stored"));
    view->Xdo("key Escape");
    Pause(200);
    EXPECT_EQ(Cells(TableText(*view)).at(1).at(1), before);
    const std::vector<std::string> lines = view->Log();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("edited Name", 0) == 0; }),
              0);

    // Nor does the window close on a name it refuses while it is being typed: the program says why and
    // stays, until Escape leaves the name as it was.
    const size_t at = view->Log().size();
    TypeAtNameEnd(1, "-Q");
    view->Xdo("key ctrl+q");
    ASSERT_TRUE(view->WaitForLog("name of peak 2 not stored", at));
    ASSERT_TRUE(view->WaitForLog("shown Warning", at));
    view->Xdo("key Return");
    WaitUntilGone("Warning");
    EXPECT_EQ(view->Wait(std::chrono::milliseconds(0)), -1) << "the program ended";
    view->Xdo("key Escape");
}

TEST_F(ViewData, ANonAsciiNameGoesThroughTheClipboardAsUtf8Once) {
    Shell("printf '" + kAcetone + "' | xclip -selection clipboard -i >/dev/null 2>&1");
    Pause(200);
    Xdo(At(PeakNameCell(3)) + " click 1");
    Pause(200);
    view->Xdo("key ctrl+a ctrl+v");
    Pause(200);
    view->Xdo("key Return");
    ASSERT_TRUE(view->WaitForLog("edited Name of peak 4: " + kAcetone));
    view->Xdo("key Escape");

    const auto rows = Cells(TableText(*view));
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[3][1], kAcetone);
    // The targets that carry UTF-8 carry it once; STRING carries Latin-1.
    for (const char* target : {"UTF8_STRING", "text/plain;charset=utf-8", "TEXT"})
        EXPECT_NE(Clipboard(target).find("\t" + kAcetone + "\t"), std::string::npos) << target;
    EXPECT_NE(Clipboard("STRING").find("\tAc\xE9tone\t"), std::string::npos);
}

} // namespace
