#include "host/HostResources.h"

#include "platform/win32/kernel/Resource.h"

#include <filesystem>
#include <system_error>

namespace zvr::host {

namespace {

std::filesystem::path BinaryFolder(const char* argv0) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self.parent_path();
    return std::filesystem::absolute(argv0 ? argv0 : ".", ec).parent_path();
}

} // namespace

HostResources::~HostResources() {
    if (m_module)
        ResourceFreeModule(m_module);
}

bool HostResources::Load(const char* argv0, std::string& error, const char* fileName) {
    const std::filesystem::path path = BinaryFolder(argv0) / fileName;
    std::string reason;
    m_module = ResourceLoadModule(path.c_str(), &reason);
    if (!m_module)
        error = "cannot load the host resources " + path.string() + ": " + reason;
    return m_module != nullptr;
}

} // namespace zvr::host
