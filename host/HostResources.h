// HostResources: the host's resource module (string table), loaded at start into the
// resource chain from the text file installed beside the binary.
#pragma once

#include "platform/win32/WinTypes.h"

#include <string>

namespace zvr::host {

class HostResources {
public:
    static constexpr const char* kFileName = "zvr2-report-resources.txt";

    HostResources() = default;
    HostResources(const HostResources&) = delete;
    HostResources& operator=(const HostResources&) = delete;
    ~HostResources();

    // Loads the file beside the running binary (or beside `argv0` when the binary's own
    // path cannot be read); false with the reason in `error`.
    bool Load(const char* argv0, std::string& error, const char* fileName = kFileName);

private:
    HINSTANCE m_module = nullptr;
};

} // namespace zvr::host
