// TemporaryRecord: the record of a run that leaves temporaries beside an output while it works (a
// file being put in place, the pages of a page set, the folder a database is built in): the folder
// they stand in, kept in the user's state folder (PrivateTemp.h) whatever the run's temporary folder,
// and locked by the run for as long as it lives (WriterLock). When the run is killed before it can
// remove its temporaries, a later run of any kind finds its record free and tidies that folder
// (RemoveLeftovers, through OutputFile::RemoveStale, which also puts a killed page set's pages in
// place), whatever folder that run writes to.
#pragma once

#include "platform/win32/kernel/files/OutputFile.h"

#include <memory>
#include <string>

namespace zvr::win32 {

class TemporaryRecord {
public:
    TemporaryRecord() = default;
    // Removes the record; the temporaries themselves are its run's to remove.
    ~TemporaryRecord();
    TemporaryRecord(const TemporaryRecord&) = delete;
    TemporaryRecord& operator=(const TemporaryRecord&) = delete;

    // Records the folder of `path` (a file there, or one to be made), in place of the one recorded
    // before; false, with the reason in `error`, when it cannot be recorded.
    bool Note(const std::string& path, std::string& error);

    // Tidies the folders of the records whose runs are gone, and removes those records.
    static void RemoveLeftovers();

private:
    void Forget();

    std::unique_ptr<OutputFile> m_record; // held locked while it stands
};

} // namespace zvr::win32
