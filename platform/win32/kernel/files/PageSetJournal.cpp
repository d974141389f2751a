#include "platform/win32/kernel/files/PageSetJournal.h"

#include "platform/win32/kernel/files/OutputFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zvr::win32 {

namespace {

constexpr std::string_view kJournalKind = "zvr2 page set 1";
constexpr std::string_view kPageField = "page";
constexpr std::string_view kRemoveField = "remove";
// The longest journal read: names of some hundred thousand pages.
constexpr off_t kLongestJournal = off_t{64} << 20;

void PutField(std::string& journal, std::string_view field) {
    journal.append(field);
    journal.push_back('\0');
}

// The name of `path` in its folder.
std::string_view NameOf(std::string_view path) {
    return path.substr(path.find_last_of('/') + 1);
}

// Whether `name` is a file's of the folder itself, not one of another folder.
bool InFolder(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

template <class Number> bool ParseNumber(std::string_view text, Number& number) {
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    return failure == std::errc() && end == text.data() + text.size();
}

// The whole of the regular file `path`, read without following a link; none when it cannot be
// read or is longer than `longest`.
std::optional<std::string> ReadJournalFile(const std::string& path, off_t longest) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat file {};
    std::string bytes;
    bool read = ::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_size <= longest;
    if (read)
        bytes.resize(static_cast<size_t>(file.st_size));
    for (size_t done = 0; read && done < bytes.size();) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        read = got > 0 || (got < 0 && errno == EINTR);
        done += got > 0 ? static_cast<size_t>(got) : 0;
    }
    ::close(fd);
    return read ? std::optional(std::move(bytes)) : std::nullopt;
}

// Whether `path` is a regular file of this user's, not a link.
bool OwnFile(const std::string& path) {
    struct stat file {};
    return ::lstat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode) && file.st_uid == ::geteuid();
}

} // namespace

bool PageSetJournal::Open(const std::vector<Page>& pages, const std::vector<std::string>& earlier,
                          std::string& error) {
    m_earlier.clear();
    std::string journal;
    PutField(journal, kJournalKind);
    for (const Page& page : pages) {
        PutField(journal, kPageField);
        PutField(journal, NameOf(page.temporary));
        PutField(journal, NameOf(page.final));
    }
    for (const std::string& page : earlier) {
        struct stat file {};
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
    OutputFile file(path);
    if (!file.Write(journal) || !file.Commit()) {
        error = file.Reason();
        return false;
    }
    m_path = path;
    return true;
}

bool PageSetJournal::RemoveEarlier(std::string& error) const {
    bool removed = true;
    for (const Earlier& page : m_earlier) {
        struct stat file {};
        if (::lstat(page.path.c_str(), &file) != 0 || file.st_dev != page.device || file.st_ino != page.inode)
            continue; // gone, or another file by now
        if (::unlink(page.path.c_str()) != 0 && errno != ENOENT && removed) {
            error = "cannot remove " + page.path + ", a page of the earlier set: " + std::strerror(errno);
            removed = false;
        }
    }
    return removed;
}

void PageSetJournal::Close() {
    if (!m_path.empty())
        ::unlink(m_path.c_str());
    m_path.clear();
}

bool PageSetJournal::Read(const std::string& path, pid_t maker) {
    const std::optional<std::string> journal = ReadJournalFile(path, kLongestJournal);
    if (!journal || journal->empty() || journal->back() != '\0')
        return false;
    std::string_view rest(*journal);
    const auto next = [&rest]() {
        const size_t end = rest.find('\0');
        const std::string_view field = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        return field;
    };
    if (next() != kJournalKind)
        return false;
    const std::string folder = OutputFile::FolderOf(path);
    while (!rest.empty()) {
        const std::string_view kind = next();
        if (kind == kPageField) {
            const std::string_view temporary = next(), final = next();
            if (!InFolder(temporary) || !InFolder(final) ||
                OutputFile::MakerOf(std::string(temporary)) != maker)
                return false;
            m_pages.push_back({folder + std::string(temporary), folder + std::string(final)});
        } else if (kind == kRemoveField) {
            Earlier page;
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

void PageSetJournal::PutPagesInPlace() const {
    for (const Page& page : m_pages) {
        if (!OwnFile(page.temporary))
            continue; // in place already
        OutputFile::KeepModeOf(page.final, page.temporary);
        std::rename(page.temporary.c_str(), page.final.c_str());
    }
}

void PageSetJournal::FinishAll(const std::string& folder) {
    for (const auto& [path, maker] : OutputFile::LeftBehind(folder, OutputFile::kJournalSuffix)) {
        if (!OwnFile(path))
            continue; // not ours to carry out, nor to remove
        PageSetJournal journal;
        if (journal.Read(path, maker)) {
            journal.PutPagesInPlace();
            std::string unremoved;
            journal.RemoveEarlier(unremoved);
        }
        ::unlink(path.c_str());
    }
}

} // namespace zvr::win32
