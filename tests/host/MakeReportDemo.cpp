// zvr-make-report-demo DB: makes the small demo database with the demo's report methods, as
// --make-demo makes the full one; the host's tests run every demo report method on it.
#include "host/reportmethods/DemoSetup.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zvr-make-report-demo DB\n", stderr);
        return 2;
    }
    zvr::demo::DemoOptions options;
    options.small = true;
    std::string error;
    if (!zvr::host::MakeDemoDatabase(argv[1], options, error)) {
        std::fprintf(stderr, "zvr-make-report-demo: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
