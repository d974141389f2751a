// The options of zvr2-report: what parses, what each option means, and the usage errors.
#include "host/CommandLine.h"
#include "host/PlotJobs.h"
#include "host/PlotKinds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using zvr::host::CommandLine;
using zvr::host::FormatOfPath;
using zvr::host::OutputFormat;

namespace {

// Puts the program's name in front, since Parse takes its arguments in the form of main's argv.
// The list is taken by value, so the caller's copy does not grow.
bool Parse(CommandLine& command, std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "zvr2-report");
    return command.Parse(static_cast<int>(args.size()), args.data(), error);
}

TEST(CommandLineTest, DrawingOptions) {
    CommandLine command;
    std::string error;
    ASSERT_TRUE(Parse(command,
                      {"--db", "d.db", "--make-demo", "--seed", "42", "--result", "7", "--rotation", "3",
                       "--size", "8.5x11", "--dpi", "300", "--out", "Plot.PNG"},
                      error))
        << error;
    EXPECT_EQ(command.database, "d.db");
    EXPECT_TRUE(command.makeDemo);
    EXPECT_EQ(command.seed, 42u);
    EXPECT_EQ(command.resultId, 7u);
    // An id that was not given stays 0, which is why 0 is refused as a value in the usage errors
    // below.
    EXPECT_EQ(command.chromId, 0u);
    EXPECT_EQ(command.rotation, 3);
    // Sizes are kept in thousandths of an inch, so 8.5 by 11 becomes 8500 by 11000.
    EXPECT_EQ(command.width, 8500);
    EXPECT_EQ(command.height, 11000);
    EXPECT_EQ(command.dpi, 300);
    // The format comes from the extension of the output file, in whatever case it is written.
    EXPECT_EQ(command.format, OutputFormat::Png);
}

// A group's sheet draws its preview on the results or chromatograms given, or on none.
TEST(CommandLineTest, ASheetTakesTheIdsOfItsPreview) {
    // Both options fill the same list, so one set of expectations serves for the two.
    for (const char* ids : {"--results", "--chroms"}) {
        CommandLine command;
        std::string error;
        ASSERT_TRUE(Parse(
            command, {"--db", "d", "--report", "R", "--sheet", "2", ids, "4,5", "--out", "a.png"}, error))
            << error;
        EXPECT_EQ(command.sheet, 2);
        EXPECT_EQ(command.ids, (std::vector<unsigned>{4, 5}));
    }
}

TEST(CommandLineTest, SizesInInchesOrThousandths) {
    // Small numbers are inches and large ones thousandths: 4x3 gives 4000 by 3000, while 7500x4500
    // stays as it is. The third row has an upper-case X and sits on both limits, 500 and 40000.
    const struct {
        const char* size;
        int width, height;
    } rows[] = {
        {"4x3", 4000, 3000}, {"7500x4500", 7500, 4500}, {"0.5X40", 500, 40000}, {"100x101", 100000, 101}};
    for (const auto& row : rows) {
        CommandLine command;
        std::string error;
        const bool ok =
            Parse(command, {"--db", "d", "--chrom", "1", "--size", row.size, "--out", "a.pdf"}, error);
        // A row outside the limits has to be refused. The last row is the one that gets here, with
        // 100000 above 40000 and 101 below 500; its numbers serve only to pick this branch.
        if (row.width > 40000 || row.height < 500) {
            EXPECT_FALSE(ok) << row.size;
            continue;
        }
        ASSERT_TRUE(ok) << row.size << ": " << error;
        EXPECT_EQ(command.width, row.width) << row.size;
        EXPECT_EQ(command.height, row.height) << row.size;
    }
}

TEST(CommandLineTest, UsageErrors) {
    // Each row is wrong in one respect, so that the message can be tied to its cause. 4294967296
    // is 2^32, one more than a 32-bit id can hold. A side of 40 inches is accepted by itself, but
    // 40x40 at 1200 dpi would be 48000 by 48000 pixels, and the message is then about the total
    // and not about a bad value.
    const struct {
        std::vector<const char*> args;
        const char* error;
    } rows[] = {
        {{"--result", "1", "--out", "a.png"}, "--db PATH is required"},
        {{"--db", "d"}, "nothing to do"},
        {{"--db", "d", "--result", "1"}, "--out FILE is required"},
        {{"--db", "d", "--list", "--out", "a.png"}, "--out needs --result"},
        {{"--db", "d", "--result", "1", "--chrom", "2", "--out", "a.png"}, "either --result or --chrom"},
        {{"--db", "d", "--plot", "spectra", "--out", "a.png"}, "--plot KIND and --id ID go together"},
        {{"--db", "d", "--id", "3", "--out", "a.png"}, "--plot KIND and --id ID go together"},
        {{"--db", "d", "--plot", "spectra", "--id", "3", "--result", "1", "--out", "a.png"}, "either --plot"},
        {{"--db", "d", "--plot", "spectra", "--id", "0", "--out", "a.png"}, "bad value '0' for --id"},
        {{"--db", "d", "--result", "1", "--out", "a.gif"}, "unknown output extension"},
        {{"--db", "d", "--result", "1", "--out", "png"}, "unknown output extension"},
        {{"--db", "d", "--result", "0", "--out", "a.png"}, "bad value '0' for --result"},
        {{"--db", "d", "--result", "-1", "--out", "a.png"}, "bad value"},
        {{"--db", "d", "--result", "4294967296", "--out", "a.png"}, "bad value"},
        {{"--db", "d", "--chrom", "1", "--rotation", "4", "--out", "a.png"}, "bad value '4' for --rotation"},
        {{"--db", "d", "--chrom", "1", "--size", "4", "--out", "a.png"}, "bad value '4' for --size"},
        {{"--db", "d", "--chrom", "1", "--size", "0.1x3", "--out", "a.png"}, "bad value"},
        {{"--db", "d", "--chrom", "1", "--dpi", "2000", "--out", "a.png"}, "bad value"},
        {{"--db", "d", "--chrom", "1", "--size", "40x40", "--dpi", "1200", "--out", "a.png"}, "too large"},
        {{"--db", "d", "--list", "--dpi"}, "option --dpi needs a value"},
        {{"--db", "d", "--list", "extra"}, "unknown argument 'extra'"},
        {{"--db", "d", "--frobnicate", "1"}, "unknown argument '--frobnicate'"},
        {{"--db", "d", "--report", "R", "--sheet", "1", "--sample-sets", "1", "--out", "a.png"},
         "--sheet N goes"},
        {{"--db", "d", "--report", "R", "--sheet", "1", "--result", "1", "--out", "a.png"}, "--sheet N goes"},
    };
    for (const auto& row : rows) {
        // A fresh command for each row keeps options of an earlier row from affecting this one.
        CommandLine command;
        std::string error;
        EXPECT_FALSE(Parse(command, row.args, error)) << row.error;
        // Looks for a part of the message, so a row can leave out wording that it does not care
        // about.
        EXPECT_NE(error.find(row.error), std::string::npos) << error;
    }
}

// Ids from a file, for lists longer than one argument can carry: separated by commas, blanks or
// new lines; a bad or missing list is a usage error that names the file.
TEST(CommandLineTest, IdsFromAFile) {
    // The process id keeps test processes that run side by side from writing the same file.
    const std::string path = ::testing::TempDir() + "zvr-ids-" + std::to_string(getpid()) + ".txt";
    // The leading @ makes the argument a file name instead of a list of ids.
    const std::string arg = "@" + path;
    // The first row mixes the separators and ends with a comma and a new line, which must not
    // count as an empty id. The two rows with a bad id expect no ids at all, not the good ones
    // before it.
    const struct {
        const char* text;
        std::vector<unsigned> ids;
        const char* error;
    } rows[] = {{"1,2\n3 4\t5,\n", {1, 2, 3, 4, 5}, ""},
                {"7", {7}, ""},
                {"1,x,3", {}, "bad id 'x' in "},
                {"1,0", {}, "bad id '0' in "},
                {" \n", {}, "there are no ids in "}};
    for (const auto& row : rows) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before Parse reads it. Opening it also empties the file of the previous row.
        std::ofstream(path) << row.text;
        CommandLine command;
        std::string error;
        const bool ok =
            Parse(command, {"--db", "d", "--report", "R", "--chroms", arg.c_str(), "--out", "a.txt"}, error);
        // A row that lists ids is expected to parse, and a row without any to fail.
        EXPECT_EQ(ok, row.ids.size() > 0) << row.text;
        if (ok) {
            EXPECT_EQ(command.ids, row.ids) << row.text;
        } else {
            // The whole message is compared here: the row's text followed by the path, without the
            // @.
            EXPECT_EQ(error, row.error + path) << row.text;
        }
    }
    // With the file gone, the same argument now checks the message for a file that cannot be read.
    std::remove(path.c_str());
    CommandLine command;
    std::string error;
    EXPECT_FALSE(
        Parse(command, {"--db", "d", "--report", "R", "--results", arg.c_str(), "--out", "a.txt"}, error));
    EXPECT_NE(error.find("cannot read the ids in " + path), std::string::npos) << error;
}

// Left unread, a list of ids from a file counts as given and stays unread (the job reads it); the
// report's other checks still hold.
TEST(CommandLineTest, IdFilesLeftUnread) {
    // An empty error marks a row that has to parse. The first row names a file that does not exist
    // and still passes, which shows that the file is not opened.
    const struct {
        std::vector<const char*> args;
        const char* error;
    } rows[] = {
        {{"--report", "R", "--results", "@/no/such/ids.txt", "--out", "a.pdf"}, ""},
        {{"--report", "R", "--chroms", "@-", "--out", "a.txt"}, ""},
        {{"--results", "@-", "--out", "a.pdf"}, "a report needs --report NAME"},
        {{"--report", "R", "--results", "@-", "--out", "a.gif"}, "unknown output extension"},
        {{"--report", "R", "--sheet", "1", "--results", "@-", "--out", "a.png"}, "--sheet N goes with"}};
    for (const auto& row : rows) {
        CommandLine command;
        // Has to be set before Parse, which is where the files would be read.
        command.readIdFiles = false;
        std::vector<const char*> args = {"--db", "d"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        std::string error;
        // The label is the row's fourth argument, so a new row needs at least four.
        EXPECT_EQ(Parse(command, args, error), *row.error == '\0') << row.args[3];
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the row's text. The empty text of the good rows matches any message.
        EXPECT_EQ(error.rfind(row.error, 0), 0u) << error;
        // Holds for the rows that parse as well as for those that fail.
        EXPECT_TRUE(command.ids.empty());
    }
}

// Every plot kind that the options accept and --help lists has a job that draws it.
TEST(CommandLineTest, EveryPlotKindHasItsJob) {
    // Goes through the list itself, so a kind added without a job fails here with its name.
    for (const zvr::host::PlotKind& kind : zvr::host::AllPlotKinds())
        EXPECT_NE(zvr::host::MakePlotJob(kind.name), nullptr) << kind.name;
    // A chromatogram has its own option, --chrom, and is not one of the named kinds.
    EXPECT_EQ(zvr::host::MakePlotJob("chrom"), nullptr);
}

// The case of the extension does not matter. A dot in a folder's name is not an extension, and
// neither is a dot with nothing after it.
TEST(CommandLineTest, FormatsByExtension) {
    EXPECT_EQ(FormatOfPath("a/b.emf"), OutputFormat::Emf);
    EXPECT_EQ(FormatOfPath("x.Pdf"), OutputFormat::Pdf);
    EXPECT_EQ(FormatOfPath("dir.png/file"), OutputFormat::None);
    EXPECT_EQ(FormatOfPath("file."), OutputFormat::None);
}

// What a message or a listing shows of a name: text that prints as it stands; controls that would
// clear the screen, set the window's title, ring or turn the text around, and bytes that are no
// UTF-8, escaped byte by byte.
TEST(CommandLineTest, NamesAreShownWithTheirControlsEscaped) {
    // Each escaped byte becomes four characters, so U+202E, three bytes in UTF-8, becomes
    // \xe2\x80\xae. The last row ends in the middle of a character, and its two bytes are escaped
    // as well. In a new row, a hex escape takes in every hex digit after it, so text that goes on
    // with such a digit needs a split literal.
    const struct {
        const char* given;
        const char* shown;
    } rows[] = {
        {"Démo Ω 10% µV", "Démo Ω 10% µV"},
        {"a\x1b[2J\x1b]0;x\x07z", "a\\x1b[2J\\x1b]0;x\\x07z"},
        {"tab\tnew\nline\x7f", "tab\\x09new\\x0aline\\x7f"},
        {"c1 \xc2\x9bJ", "c1 \\xc2\\x9bJ"},
        {"report\u202egnp.exe", "report\\xe2\\x80\\xaegnp.exe"},
        {"\u2066x\u2069 \u200f \u061c", "\\xe2\\x81\\xa6x\\xe2\\x81\\xa9 \\xe2\\x80\\x8f \\xd8\\x9c"},
        {"\u200d\u202f\u2070", "\u200d\u202f\u2070"}, // neighbours of the controls print
        {"cut \xe2\x80", "cut \\xe2\\x80"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(zvr::host::Printable(row.given), row.shown) << row.given;
}

} // namespace
