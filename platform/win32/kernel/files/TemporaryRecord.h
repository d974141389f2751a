// TemporaryRecord: a named temporary beside an output that stands for longer than a moment (the
// folder a database is built in, the pages of a page set), recorded while it stands in the user's
// private temporary folder (PrivateTemp.h). When its process is killed before it can remove the
// temporary, a later run of any kind tidies the temporary's folder (RemoveLeftovers, through
// OutputFile::RemoveStale, which also puts a killed page set's pages in place), whatever folder
// that run writes to.
#pragma once

#include <string>

namespace zvr::win32 {

class TemporaryRecord {
public:
    TemporaryRecord() = default;
    // Forgets the record; the temporary itself is its maker's to remove.
    ~TemporaryRecord();
    TemporaryRecord(const TemporaryRecord&) = delete;
    TemporaryRecord& operator=(const TemporaryRecord&) = delete;

    // Records `temporary`, a name of OutputFile::TemporaryName that is about to be made (or one
    // that stands for its folder's temporaries), in place of the one recorded before; false when
    // it cannot be recorded.
    bool Note(const std::string& temporary);

    // Tidies the folders of the temporaries recorded by processes that are gone, and removes
    // their records.
    static void RemoveLeftovers();

private:
    void Forget();

    std::string m_record; // the record's file, empty when none
};

} // namespace zvr::win32
