// zvr2-demo-db: writes the demo database.
#include "host/demo/DemoDatabase.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    zvr::demo::DemoOptions options;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        // A trailing "--seed" with no value fails this test and matches no later branch, so it
        // ends in the usage message.
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            char* end = nullptr;
            options.seed = std::strtoull(argv[++i], &end, 10);
            if (*end != '\0') {
                std::fprintf(stderr, "zvr2-demo-db: the seed must be a number\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--small") == 0) {
            options.small = true;
        } else if (argv[i][0] != '-' && !path) {
            path = argv[i];
        } else {
            // A second path or an unknown option clears the path already found, so the one test
            // after the loop covers both a bad and a missing argument.
            path = nullptr;
            break;
        }
    }
    if (!path) {
        std::fputs("usage: zvr2-demo-db PATH [--seed N] [--small]\n", stderr);
        return 2;
    }
    const std::string error = zvr::demo::BuildDemoDatabase(path, options);
    if (!error.empty()) {
        std::fprintf(stderr, "zvr2-demo-db: %s\n", error.c_str());
        // Exit code 1 means the build failed, 2 that the command line was wrong.
        return 1;
    }
    return 0;
}
