// ViewOptions: the options of zvr2-view.
#pragma once

#include <string>

namespace zvr::host {

struct ViewOptions {
    bool help = false;
    std::string database;
    bool makeDemo = false;
    unsigned resultId = 0; // 0: the first result with peaks
    unsigned points = 0;   // a made-up chromatogram of that many points in the plot, for timing; 0: none
    std::string log;       // a file that gets a line for each input event, edit and clipboard exchange
    std::string picture;   // where the program writes its own picture of its window on SIGUSR1
    std::string display;   // empty: $DISPLAY

    // Parses the arguments; on a usage error returns false with the reason in `error`.
    bool Parse(int argc, const char* const* argv, std::string& error);
    static const char* Usage();
};

} // namespace zvr::host
