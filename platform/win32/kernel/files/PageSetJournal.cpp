/*
 * Writes down the renames and removals of a page set so that another process can carry them out.
 * The writer calls Open before its first rename, then RemoveEarlier and Close; for a writer that
 * is gone, FinishAll runs Read, Superseded, PutPagesInPlace and RemoveEarlier instead. Both paths
 * fill m_earlier, and both know files by device and inode as well as by name, so that a file put
 * there since is not taken for the recorded one.
 */
#include "platform/win32/kernel/files/PageSetJournal.h"

#include "platform/win32/kernel/files/OutputFile.h"
#include "platform/win32/kernel/files/WriterLock.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zvr::win32 {

namespace {

// The first field of a journal. Read refuses any other, so this must change whenever the order or
// number of the fields does, or an old journal would be read by the new layout.
constexpr std::string_view kJournalKind = "zvr2 page set 2";
constexpr std::string_view kPageField = "page";
constexpr std::string_view kRemoveField = "remove";
// The longest journal read: names of some hundred thousand pages.
constexpr off_t kLongestJournal = off_t{64} << 20;

// A NUL ends each field because no file name can hold one, while spaces and newlines can occur in
// names; so nothing needs escaping.
void PutField(std::string& journal, std::string_view field) {
    journal.append(field);
    journal.push_back('\0');
}

// The name of `path` in its folder.
std::string_view NameOf(std::string_view path) {
    // Without a slash, npos + 1 wraps round to 0 and the whole name is kept; "out/p1.png" gives
    // "p1.png".
    return path.substr(path.find_last_of('/') + 1);
}

// Whether `name` is a file's of the folder itself, not one of another folder.
bool InFolder(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// The whole text must be a number that fits: "12" passes, while "12a", an empty field and a value
// too large for the type fail.
template <class Number> bool ParseNumber(std::string_view text, Number& number) {
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    return failure == std::errc() && end == text.data() + text.size();
}

// The inode of the file `path` names, not through a link, when it is on `device`; 0 when none
// stands there, and -1 (no inode's) when one of another device does.
ino_t InodeOn(const std::string& path, dev_t device) {
    struct stat file {};
    // lstat looks at a link itself, as rename and unlink act on it. Any failure of lstat counts as
    // no file.
    if (::lstat(path.c_str(), &file) != 0)
        return 0;
    return file.st_dev == device ? file.st_ino : static_cast<ino_t>(-1);
}

} // namespace

// Each page takes six fields: the kind, temporary name, final name, device, its own inode, and the
// inode it replaces. Read takes them in this same order, so the two must change together.
bool PageSetJournal::Open(const std::vector<Page>& pages, const std::vector<std::string>& earlier,
                          std::string& error) {
    m_earlier.clear();
    std::string journal;
    PutField(journal, kJournalKind);
    for (const Page& page : pages) {
        struct stat fresh {};
        if (::lstat(page.temporary.c_str(), &fresh) != 0) {
            error = OutputFile::ReasonFor(page.final, errno);
            return false;
        }
        PutField(journal, kPageField);
        PutField(journal, NameOf(page.temporary));
        PutField(journal, NameOf(page.final));
        PutField(journal, std::to_string(fresh.st_dev));
        PutField(journal, std::to_string(fresh.st_ino));
        // What stands under the final name now, 0 when nothing does; Superseded compares it later
        // to see whether another file has come there.
        PutField(journal, std::to_string(InodeOn(page.final, fresh.st_dev)));
    }
    for (const std::string& page : earlier) {
        struct stat file {};
        // A page already gone needs no removal, so it is left out of both the list and the
        // journal.
        if (::lstat(page.c_str(), &file) != 0)
            continue;
        m_earlier.push_back({page, file.st_dev, file.st_ino});
        PutField(journal, kRemoveField);
        PutField(journal, std::to_string(file.st_dev));
        PutField(journal, std::to_string(file.st_ino));
        PutField(journal, NameOf(page));
    }
    const std::string path = OutputFile::TemporaryName(pages.empty() ? std::string() : pages.front().final,
                                                       OutputFile::kJournalSuffix);
    auto file = std::make_unique<OutputFile>(path);
    // On failure m_file stays empty, and the caller must not begin its renames.
    if (!file->Write(journal) || !file->CommitHeld()) {
        error = file->Reason();
        return false;
    }
    m_file = std::move(file);
    return true;
}

// Goes on past a page that cannot be removed and reports the first such failure. A page that
// vanishes just before unlink (ENOENT) counts as removed.
bool PageSetJournal::RemoveEarlier(std::string& error) const {
    bool removed = true;
    for (const Earlier& page : m_earlier) {
        if (InodeOn(page.path, page.device) != page.inode)
            continue; // gone, or another file by now
        if (::unlink(page.path.c_str()) != 0 && errno != ENOENT && removed) {
            error = "cannot remove " + page.path + ", a page of the earlier set: " + std::strerror(errno);
            removed = false;
        }
    }
    return removed;
}

void PageSetJournal::Close() {
    // Gone before its lock goes: no tidier ever finds it without its writer.
    if (m_file)
        ::unlink(m_file->Path().c_str());
    m_file.reset();
}

bool PageSetJournal::Read(const LeftTemporary& file, const std::string& folder) {
    const std::optional<std::string> journal = file.Contents(kLongestJournal);
    // Each field ends in a NUL, so a journal whose last byte is another was cut short.
    if (!journal || journal->empty() || journal->back() != '\0')
        return false;
    std::string_view rest(*journal);
    // Takes the next field and steps over its NUL. Past the end it gives empty fields, which fail
    // the name and number checks, so a record cut short is refused without a count of its fields.
    const auto next = [&rest]() {
        const size_t end = rest.find('\0');
        const std::string_view field = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        return field;
    };
    if (next() != kJournalKind)
        return false;
    while (!rest.empty()) {
        const std::string_view kind = next();
        if (kind == kPageField) {
            const std::string_view temporary = next(), final = next();
            Placing page;
            // The operands run from left to right, which reads the three numbers in the order
            // written. The name checks keep a rename within the folder and let it move only files
            // named as temporaries.
            if (!OutputFile::IsTemporaryName(temporary) || !InFolder(final) ||
                !ParseNumber(next(), page.device) || !ParseNumber(next(), page.fresh) ||
                !ParseNumber(next(), page.replaced))
                return false;
            page.temporary = folder + std::string(temporary);
            page.final = folder + std::string(final);
            m_pages.push_back(std::move(page));
        } else if (kind == kRemoveField) {
            Earlier page;
            // Here the numbers come before the name, as Open writes them.
            if (!ParseNumber(next(), page.device) || !ParseNumber(next(), page.inode))
                return false;
            const std::string_view name = next();
            if (!InFolder(name))
                return false;
            page.path = folder + std::string(name);
            m_earlier.push_back(std::move(page));
        } else {
            return false;
        }
    }
    return true;
}

// Tells whether the folder has changed since the journal was written. With fresh 70 and replaced
// 50, a final name at 70 is done, and one at 50 with the temporary still at 70 is pending; a final
// name at 90, or a lost temporary, makes the whole journal void.
bool PageSetJournal::Superseded() const {
    for (const Placing& page : m_pages) {
        const ino_t final = InodeOn(page.final, page.device);
        if (final == page.fresh)
            continue; // in place already
        if (InodeOn(page.temporary, page.device) != page.fresh || final != page.replaced)
            return true;
    }
    return false;
}

void PageSetJournal::PutPagesInPlace() const {
    for (const Placing& page : m_pages) {
        if (InodeOn(page.temporary, page.device) != page.fresh)
            continue; // in place already
        // Must come before the rename, which takes away the file whose mode and group are copied.
        OutputFile::KeepModeOf(page.final, page.temporary);
        std::rename(page.temporary.c_str(), page.final.c_str());
    }
}

void PageSetJournal::FinishAll(const std::string& folder) {
    for (const std::string& path : OutputFile::TemporariesIn(folder, OutputFile::kJournalSuffix)) {
        const LeftTemporary left(path);
        if (!left.WriterGone() || left.Owner() != ::geteuid())
            continue; // a live writer's; or another user's, not ours to carry out nor to remove
        PageSetJournal journal;
        // Every page is checked before the first is renamed, so a superseded journal moves
        // nothing.
        if (journal.Read(left, folder) && !journal.Superseded()) {
            journal.PutPagesInPlace();
            std::string unremoved;
            journal.RemoveEarlier(unremoved);
        }
        // Comes last, so that a kill during the steps above leaves the journal for the next run,
        // which passes over pages already in place. An unreadable or superseded journal goes too.
        left.Remove();
    }
}

} // namespace zvr::win32
