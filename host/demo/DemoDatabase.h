// The demo database: a realistic data set for every kind of report, made
// deterministically from a seed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zvr::demo {

struct DemoOptions {
    uint64_t seed = 1;
    bool small = false; // a few short chromatograms, for tests
    // Asked before each row is written: once it says so, the build stops and fails as "cancelled".
    std::function<bool()> cancelled;
    // Run last, with the new database as the current connection: what a caller adds to the demo
    // (its report methods), kept or undone with the rest; the reason when it fails, else empty.
    std::function<std::string()> finish;
};

// Creates the database at path (and its zelvar file beside it); neither may exist yet. Returns an
// empty string on success, else the reason. All of it is written in one transaction: a build
// that fails, is cancelled or killed leaves no schema or row behind (a database file and its
// zelvar file stay, empty).
std::string BuildDemoDatabase(const std::string& path, const DemoOptions& options);

} // namespace zvr::demo
