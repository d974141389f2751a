// zvr2-report: the command-line host of the reporting library.
#include <cstdio>
#include <cstring>

namespace {

void PrintUsage() {
    std::puts("usage: zvr2-report [--help]\n"
              "\n"
              "The command-line host of the zvr2 reporting and visualisation library.");
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--help") != 0) {
        std::fprintf(stderr, "zvr2-report: unknown argument '%s'\n", argv[1]);
        PrintUsage();
        return 2;
    }
    PrintUsage();
    return 0;
}
