/*
 * Loads resource text files from the running binary's folder and frees the modules when the object
 * goes, so it must outlive the use of their resources.
 */
#include "host/HostResources.h"

#include "platform/win32/kernel/Resource.h"

#include <filesystem>
#include <system_error>

namespace zvr::host {

namespace {

std::filesystem::path BinaryFolder(const char* argv0) {
    std::error_code ec;
    // The link leads to the real binary even when it was started by a bare name or through a
    // symbolic link.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self.parent_path();
    return std::filesystem::absolute(argv0 ? argv0 : ".", ec).parent_path();
}

} // namespace

HostResources::~HostResources() {
    for (HINSTANCE module : m_modules)
        ResourceFreeModule(module);
}

bool HostResources::Load(const char* argv0, std::string& error, bool sheets) {
    // When the sheets' file fails, the report's module stays loaded until the destructor.
    return Load(argv0, error, kReportFile) && (!sheets || Load(argv0, error, kSheetFile));
}

bool HostResources::Load(const char* argv0, std::string& error, const char* fileName) {
    const std::filesystem::path path = BinaryFolder(argv0) / fileName;
    std::string reason;
    HINSTANCE module = ResourceLoadModule(path.c_str(), &reason);
    if (!module) {
        error = "cannot load the host resources " + path.string() + ": " + reason;
        return false;
    }
    m_modules.push_back(module);
    return true;
}

} // namespace zvr::host
