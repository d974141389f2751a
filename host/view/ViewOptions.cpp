#include "host/view/ViewOptions.h"

#include <cstdlib>
#include <cstring>

namespace zvr::host {

bool ViewOptions::Parse(int argc, const char* const* argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        auto value = [&]() -> std::string { return argv[++i]; };
        if (option == "--help" || option == "-h") {
            help = true;
        } else if (option == "--make-demo") {
            makeDemo = true;
        } else if (!hasValue && (option == "--db" || option == "--result" || option == "--log" ||
                                 option == "--picture" || option == "--display")) {
            error = option + " needs a value";
            return false;
        } else if (option == "--db") {
            database = value();
        } else if (option == "--result") {
            char* end = nullptr;
            const char* text = argv[++i];
            unsigned long id = std::strtoul(text, &end, 10);
            if (!*text || *end || id == 0 || id > 0xFFFFFFFFul) {
                error = std::string("--result needs a positive id, not '") + text + "'";
                return false;
            }
            resultId = (unsigned)id;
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
    if (!help && database.empty()) {
        error = "--db is needed";
        return false;
    }
    return true;
}

const char* ViewOptions::Usage() {
    return "usage: zvr2-view --db PATH [--make-demo] [--result ID] [--display NAME]\n"
           "                 [--log FILE] [--picture FILE.png]\n"
           "\n"
           "Shows a result of the database on the display: its peak table in a window with tabs.\n"
           "\n"
           "  --db PATH       the database (its system schema is PATH.zelvar beside it)\n"
           "  --make-demo     first create the demo database at PATH when it does not exist\n"
           "  --result ID     the result shown (default: the first result with peaks)\n"
           "  --display NAME  the X display (default: $DISPLAY)\n"
           "  --log FILE      write a line to FILE for each input event read, edit and clipboard\n"
           "                  exchange, and the times from key to picture at the end\n"
           "  --picture FILE  on SIGUSR1, write the program's own picture of its window to FILE\n";
}

} // namespace zvr::host
