// HostResources: the host's resource modules (strings, dialog templates and the rest), loaded
// at start into the resource chain from the text files installed beside the binary: the
// report's and the property sheets'.
#pragma once

#include "platform/win32/WinTypes.h"

#include <string>
#include <vector>

namespace zvr::host {

class HostResources {
public:
    static constexpr const char* kReportFile = "zvr2-report-resources.txt";
    static constexpr const char* kSheetFile = "zvr2-sheet-resources.txt";

    HostResources() = default;
    HostResources(const HostResources&) = delete;
    HostResources& operator=(const HostResources&) = delete;
    ~HostResources();

    // Loads the report's file and, unless `sheets` is false, the sheets' file, or the one named,
    // beside the running binary (or beside `argv0` when the binary's own path cannot be read);
    // false with the reason in `error` when one cannot be.
    bool Load(const char* argv0, std::string& error, bool sheets = true);
    bool Load(const char* argv0, std::string& error, const char* fileName);

private:
    std::vector<HINSTANCE> m_modules;
};

} // namespace zvr::host
