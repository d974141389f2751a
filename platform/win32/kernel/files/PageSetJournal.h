// PageSetJournal: the record of a page set being put in place, so that a writer killed between
// two of its renames leaves no mixed set behind. Its writer (OutputPageSet) holds the folder's
// lock (FolderLock) from before the journal stands to after it is gone, and the journal's own lock
// (WriterLock) for as long as it stands:
//
//   1. every new page is on disk under a temporary name of its writer (OutputFile::Seal);
//   2. Open writes the journal whole, naming each page's temporary and final names and the earlier
//      set's pages to remove;
//   3. the temporaries are renamed over the final names, the earlier pages removed;
//   4. Close removes the journal.
//
// A writer killed before 2 leaves temporaries and no journal: the earlier set stands whole, and
// OutputFile::RemoveStale removes them. Killed after it, it leaves the journal, which FinishAll
// (called by RemoveStale and by every writer under the lock, before anything else) carries out
// once its lock can be taken: the temporaries still there are renamed, the earlier pages still
// there removed, so that the new set stands whole. Doing it twice does no more than once. A journal
// is void once a later writer has put another file under one of its pages' names (or removed one):
// that writer finished after it, and its files stay.
//
// The journal, .zvr2-LETTERS.journal beside the pages, is fields each ended by a NUL byte:
//
//   FIELDS                                 MEANING
//   "zvr2 page set 2"                      what the file is, once, first
//   "page" TEMPORARY FINAL DEVICE NEW OLD  a page: its names in the folder, without the folder; the
//                                          device, the inode of the new page and that of the file
//                                          under FINAL when the journal was written (0: none)
//   "remove" DEVICE INODE NAME             an earlier page, removed only while it is still that file
//
// A journal is carried out only when it is the user's own file and its writer is gone, and then
// renames only the files it names by inode and names nothing outside its folder.
#pragma once

#include "platform/win32/kernel/files/OutputFile.h"

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zvr::win32 {

class LeftTemporary;

class PageSetJournal {
public:
    // A page of the set: its sealed temporary and its final name, both paths in one folder.
    struct Page {
        std::string temporary;
        std::string final;
    };

    // Writes the journal of `pages` and of `earlier`, the earlier set's pages to remove, in the
    // pages' folder; false, with the reason in `error`, when it cannot.
    bool Open(const std::vector<Page>& pages, const std::vector<std::string>& earlier, std::string& error);
    // Removes the earlier pages that are still the files they were when the journal was written;
    // false, with the reason in `error`, when one of them cannot be removed.
    bool RemoveEarlier(std::string& error) const;
    // Removes the journal, then lets its lock go: the set stands.
    void Close();

    // Carries out the journals in `folder` whose writers are gone, and removes them.
    static void FinishAll(const std::string& folder);

private:
    // An earlier page to remove, known by its file.
    struct Earlier {
        std::string path;
        dev_t device = 0;
        ino_t inode = 0;
    };

    // A page of a journal read back, known by its files.
    struct Placing {
        std::string temporary;
        std::string final;
        dev_t device = 0;
        ino_t fresh = 0;    // the new page's
        ino_t replaced = 0; // the file's under `final` when the journal was written, 0 when none
    };

    // The journal `file` of `folder`, when it is one to carry out.
    bool Read(const LeftTemporary& file, const std::string& folder);
    // Whether a later writer put another file under one of its pages' names, or removed one: the
    // journal is void.
    bool Superseded() const;
    // Renames the temporaries that still stand over their final names.
    void PutPagesInPlace() const;

    std::unique_ptr<OutputFile> m_file; // the journal, held locked while it stands
    std::vector<Placing> m_pages;       // those of a journal read back, to put in place
    std::vector<Earlier> m_earlier;
};

} // namespace zvr::win32
