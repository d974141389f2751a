#include "platform/win32/kernel/files/TemporaryRecord.h"

#include "platform/win32/kernel/files/OutputFile.h"
#include "platform/win32/kernel/files/PrivateTemp.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zvr::win32 {

namespace {

// A record's name in the private folder: the prefix, the maker's process id, a dash, its number.
constexpr char kRecordPrefix[] = "temporary-";

// The maker of the record `name`, 0 when it is no record.
pid_t RecordMaker(const std::string& name) {
    constexpr size_t prefix = sizeof kRecordPrefix - 1;
    if (name.compare(0, prefix, kRecordPrefix) != 0)
        return 0;
    pid_t pid = 0;
    size_t at = prefix;
    for (; at < name.size() && name[at] >= '0' && name[at] <= '9' && at < prefix + 9; ++at)
        pid = pid * 10 + (name[at] - '0');
    return at < name.size() && name[at] == '-' ? pid : 0;
}

} // namespace

TemporaryRecord::~TemporaryRecord() {
    Forget();
}

void TemporaryRecord::Forget() {
    if (!m_record.empty())
        ::unlink(m_record.c_str());
    m_record.clear();
}

bool TemporaryRecord::Note(const std::string& temporary) {
    Forget();
    const std::string folder = ZvrPrivateTempFolder();
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(temporary, failed);
    if (folder.empty() || failed)
        return false;
    static std::atomic<int> s_records = 0;
    std::string record =
        folder + kRecordPrefix + std::to_string(::getpid()) + "-" + std::to_string(++s_records);
    if (!OutputFile::WriteWhole(record, absolute.string()))
        return false;
    m_record = std::move(record);
    return true;
}

void TemporaryRecord::RemoveLeftovers() {
    const std::string folder = ZvrPrivateTempFolder();
    DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::pair<std::string, pid_t>> gone;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t maker = RecordMaker(entry->d_name);
        if (maker > 0 && ::kill(maker, 0) != 0 && errno == ESRCH)
            gone.emplace_back(folder + entry->d_name, maker);
    }
    ::closedir(dir);
    for (const auto& [record, maker] : gone) {
        std::ifstream in(record);
        const std::string temporary((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (OutputFile::MakerOf(temporary) == maker) // a record is trusted no further
            OutputFile::RemoveStale(temporary);
        ::unlink(record.c_str());
    }
}

} // namespace zvr::win32
