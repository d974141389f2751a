/*
 * Turns the command line into the fields of ViewOptions and holds the usage text. Parse goes
 * through the arguments once, left to right, and stops at the first error with its reason; fields
 * set before that keep their new values. An option given twice keeps its last value. The need for
 * --db is checked only at the end, so the order of options does not matter.
 */
#include "host/view/ViewOptions.h"

#include <cstdlib>
#include <cstring>

namespace zvr::host {

namespace {

// Enough for a day's run at a hundred points a second, and a little more.
constexpr unsigned long kMostPoints = 20'000'000;

} // namespace

bool ViewOptions::Parse(int argc, const char* const* argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Only the presence of a next argument counts, not its look: in "--log --help" the log
        // file is named "--help".
        const bool hasValue = i + 1 < argc;
        // Moves i past the value, so the loop does not read it as an option; call it once per
        // option and only when hasValue holds.
        auto value = [&]() -> std::string { return argv[++i]; };
        if (option == "--help" || option == "-h") {
            help = true;
        } else if (option == "--make-demo") {
            // The flags without a value come before the test for a missing one, so they may stand
            // last.
            makeDemo = true;
        } else if (!hasValue && (option == "--db" || option == "--result" || option == "--points" ||
                                 option == "--log" || option == "--picture" || option == "--display")) {
            error = option + " needs a value";
            return false;
        } else if (option == "--db") {
            database = value();
        } else if (option == "--result" || option == "--points") {
            // Kept as a pointer into argv, because strtoul sets end inside this same text.
            const char* text = argv[++i];
            const unsigned long limit = option == "--result" ? 0xFFFFFFFFul : kMostPoints;
            char* end = nullptr;
            unsigned long number = std::strtoul(text, &end, 10);
            // "51" passes, with end at the closing zero; "5x" fails on *end and "" on *text. The
            // minus sign needs its own test, as strtoul accepts it and wraps the number round. For
            // --points, 20000000 is the last value taken.
            if (!*text || *end || *text == '-' || number == 0 || number > limit) {
                error =
                    option + " needs a number from 1 to " + std::to_string(limit) + ", not '" + text + "'";
                return false;
            }
            (option == "--result" ? resultId : points) = (unsigned)number;
        } else if (option == "--log") {
            log = value();
        } else if (option == "--picture") {
            picture = value();
        } else if (option == "--display") {
            display = value();
        } else {
            error = "unknown option '" + option + "'";
            return false;
        }
    }
    // --help excuses a missing database, but not an unknown option or a bad number, which have
    // returned by now.
    if (!help && database.empty()) {
        error = "--db is needed";
        return false;
    }
    return true;
}

// A string literal: valid for the whole run, and not to be freed.
const char* ViewOptions::Usage() {
    return "usage: zvr2-view --db PATH [--make-demo] [--result ID] [--points N] [--display NAME]\n"
           "                 [--log FILE] [--picture FILE.png]\n"
           "\n"
           "Shows a result of the database on the display, in a window with a tab per view: its peak\n"
           "table, its chromatogram, the first photodiode-array run in 3-D and the plate of the first\n"
           "sample set that runs on one; and the groups of the report methods: a double click opens a\n"
           "group's property sheet, and what it applies is stored in the report method. The menu opens\n"
           "another result, prints the page shown (to the print service's lp, or to a PDF file), copies and\n"
           "quits (Ctrl+Q). Shift+F1, then a click, shows the help on the page clicked.\n"
           "\n"
           "  --db PATH       the database (its system schema is PATH.zelvar beside it)\n"
           "  --make-demo     first create the demo database at PATH when it does not exist\n"
           "  --result ID     the result shown (default: the first result with peaks)\n"
           "  --points N      plot a made-up chromatogram of N points instead, to time the plot view\n"
           "  --display NAME  the X display (default: $DISPLAY)\n"
           "  --log FILE      write a line to FILE for each input event read, edit and clipboard\n"
           "                  exchange, what the views did, and at the end the times from input to picture\n"
           "  --picture FILE  on SIGUSR1, write the program's own picture of its window to FILE\n";
}

} // namespace zvr::host
