// OutputFile: a file written whole or not at all. Its bytes go to an unnamed file in the final
// name's folder (or, where the file system has none, one of its own beside the final name, made
// exclusively, never through a link), every write is checked, the flush and close included, and
// only a whole file is given a name and renamed over the final name, taking the mode and group of
// the file it replaces. From its opening until it is in place or gone, the file is locked for its
// writer (WriterLock), so that no tidier takes a live writer's temporary for one a killed writer
// left. A failure, an object destroyed before Commit, or a cancel (CancelOnSignal)
// leaves what stood under the final name as it was, and so does a file there that may not be
// replaced (Refusal): one made read-only, or another user's in a shared folder. A device or a
// pipe under the final name is written into directly, and a cancel ends a write that its reader
// holds up.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zvr::win32 {

class OutputFile {
public:
    // Opens the partial file beside `path`; see IsOpen and Error.
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool IsOpen() const { return m_stream != nullptr; }
    // False, and the file failed, once any write has failed or the run was cancelled.
    bool Write(const void* data, size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    // For writers that write to a stream themselves; their failures are seen by Commit.
    std::FILE* Stream() const { return m_stream; }
    // Flushes, syncs and closes the partial file and renames it over the final name; false,
    // with the file removed, when anything failed since it was opened. It is Seal, then Replace.
    bool Commit();
    // Commit, with the file kept locked in place until the object goes: a record that stands for
    // as long as its writer lives (WriterLock); its writer removes it before it lets it go.
    bool CommitHeld();
    // Flushes, syncs and closes the file and gives it a temporary name beside the final one, so
    // that only the rename is left; false, with the file removed, when anything failed since it
    // was opened or the run was cancelled.
    bool Seal();
    // Renames the sealed file over the final name, a cancel notwithstanding; false, with the
    // file removed, when it cannot.
    bool Replace();
    // The final name.
    const std::string& Path() const { return m_path; }
    // The temporary name of a sealed file; empty before Seal, where the file has none, and after
    // Replace.
    const std::string& Partial() const { return m_partial; }
    // The system's error number of the first failure, 0 when none.
    int Error() const { return m_error; }
    // Why the file failed, for a message: "cannot write PATH: reason".
    std::string Reason() const;

    // The error number of the last output of the process that failed since ClearLastError; 0
    // when none has.
    static int LastError();
    static void ClearLastError();
    // Makes `error` the last output failure of the process: that of a file written outside this
    // class on the way to an output.
    static void NoteError(int error);
    // Makes `error` the last output failure of the process, that of a temporary file in `folder`
    // (a writer's scratch file) on the way to an output: its message names the folder, whose file
    // system is not the output's.
    static void NoteTemporaryError(int error, const std::string& folder);
    // "cannot write PATH: reason" for a failure with the error number `error` (0: no reason known).
    static std::string ReasonFor(const std::string& path, int error);
    // "cannot write PATH: reason" for the last output failure of the process, naming the temporary
    // folder when a temporary file failed.
    static std::string LastReason(const std::string& path);

    // `bytes` as the file `path`, whole or not at all.
    static bool WriteWhole(const std::string& path, std::string_view bytes);
    // Whether `path` names a device or a pipe, which is written into, not replaced.
    static bool IsDevice(const std::string& path);
    // Whether `path` can be written, without touching what stands there (a pipe is not opened);
    // else false with the reason in `reason`.
    static bool CanWrite(const std::string& path, std::string& reason);
    // Why the file that stands at `path` may not be replaced or removed, as an error number; 0 when
    // it may, or when none stands there. EACCES: a file that no one may write, or that the shell
    // would refuse this user to write into; EPERM: another user's in a folder with the sticky bit
    // (/tmp) that is not this user's either.
    static int Refusal(const std::string& path);

    // From now on no output replaces the file `path` names (the file a link leads to, compared
    // by device and inode): the data the output is made from. False when it cannot be looked at.
    static bool Protect(const std::string& path);
    // Whether `path` names, or leads by links to, a protected file.
    static bool IsProtected(const std::string& path);

    // SIGINT, SIGTERM and SIGHUP cancel the run from now on: every output fails from then on and
    // what stood stays; a second such signal ends the program. A file grown past the size limit
    // fails its write instead of ending the program.
    static void CancelOnSignal();
    // Whether a signal cancelled the run.
    static bool Cancelled();

    // The endings of our temporaries' names: a file or folder being made, a page set's journal.
    static constexpr std::string_view kPartSuffix = ".part";
    static constexpr std::string_view kJournalSuffix = ".journal";
    // A name of our own for a temporary beside `path` (in its folder): one that RemoveStale knows.
    static std::string TemporaryName(const std::string& path, std::string_view suffix = kPartSuffix);
    // Whether `name`, without a folder, is a name of TemporaryName with `suffix`.
    static bool IsTemporaryName(std::string_view name, std::string_view suffix = kPartSuffix);
    // The temporaries of that naming in `folder` (as FolderOf gives it), their writers living or not.
    static std::vector<std::string> TemporariesIn(const std::string& folder,
                                                  std::string_view suffix = kPartSuffix);
    // Tidies the folder of `path` of what killed writers left, under the folder's lock: first puts
    // in place the page sets they left journals of (PageSetJournal), then removes the temporaries
    // of our naming (files and folders) of this user's whose writers are gone (WriterLock).
    static void RemoveStale(const std::string& path);
    // The folder that holds `path`, with its separator; empty for a name without one.
    static std::string FolderOf(const std::string& path);
    // Gives `temporary` the mode and group of the file `final` names, when one stands there.
    static void KeepModeOf(const std::string& final, const std::string& temporary);

private:
    void Fail(int error);
    // Removes the partial file, then lets its lock go.
    void Discard();
    // Gives the unnamed file the name `m_partial`.
    bool Name();

    std::string m_path;
    std::string m_partial; // named: the fallback's file, or the unnamed file once linked
    std::FILE* m_stream = nullptr;
    bool m_unnamed = false;
    // A descriptor that holds the file's lock once the stream is closed; -1 when none.
    int m_lock = -1;
    bool m_held = false; // kept locked in place: CommitHeld
    int m_error = 0;
};

} // namespace zvr::win32
