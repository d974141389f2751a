#include "platform/win32/kernel/files/TemporaryRecord.h"

#include "platform/win32/kernel/files/PrivateTemp.h"
#include "platform/win32/kernel/files/WriterLock.h"

#include <climits>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace zvr::win32 {

namespace {

// A record's name in the state folder ends so; it holds the absolute name of the folder recorded.
constexpr std::string_view kRecordSuffix = ".record";

} // namespace

TemporaryRecord::~TemporaryRecord() {
    Forget();
}

void TemporaryRecord::Forget() {
    // Gone before its lock goes: no later run takes it for a killed run's.
    if (m_record)
        ::unlink(m_record->Path().c_str());
    m_record.reset();
}

bool TemporaryRecord::Note(const std::string& path, std::string& error) {
    Forget();
    std::string reason;
    const std::string records = ZvrPrivateStateFolder(reason);
    std::error_code failed;
    const std::string absolute = std::filesystem::absolute(path, failed).string();
    if (failed)
        reason = path + ": " + failed.message();
    std::unique_ptr<OutputFile> record;
    if (reason.empty()) {
        record = std::make_unique<OutputFile>(OutputFile::TemporaryName(records, kRecordSuffix));
        if (!record->Write(OutputFile::FolderOf(absolute)) || !record->CommitHeld())
            reason = record->Reason();
    }
    if (!reason.empty()) {
        error = "cannot record this run in the user's state folder, from which a later run tidies what a "
                "killed one leaves: " +
                reason;
        return false;
    }
    m_record = std::move(record);
    return true;
}

void TemporaryRecord::RemoveLeftovers() {
    std::string unsafe;
    const std::string records = ZvrPrivateStateFolder(unsafe);
    if (records.empty())
        return;
    for (const std::string& path : OutputFile::TemporariesIn(records, kRecordSuffix)) {
        const LeftTemporary left(path);
        if (!left.WriterGone())
            continue; // a live run's
        // A record is trusted no further than the name of a folder.
        const std::optional<std::string> folder = left.Contents(PATH_MAX);
        if (folder && folder->starts_with('/') && folder->ends_with('/') &&
            folder->find('\0') == std::string::npos)
            OutputFile::RemoveStale(*folder);
        left.Remove();
    }
}

} // namespace zvr::win32
