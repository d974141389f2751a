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
};

// Creates the database at path (and its zelvar file beside it); neither may
// exist yet. Returns an empty string on success, else the reason.
std::string BuildDemoDatabase(const std::string& path, const DemoOptions& options);

} // namespace zvr::demo
