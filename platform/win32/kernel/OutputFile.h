// OutputFile: a file written whole or not at all. Its bytes go to a file of its own beside the
// final name (created exclusively, never through a link, in the same folder), every write is
// checked, the flush and close included, and only a whole file is renamed over the final name.
// A failure, an object destroyed before Commit, or SIGINT/SIGTERM once RemovePartialOnSignal has
// run removes the partial file and leaves what stood under the final name as it was. A device or
// a pipe under the final name is written into directly.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zvr::win32 {

class OutputFile {
public:
    // Opens the partial file beside `path`; see IsOpen and Error.
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool IsOpen() const { return m_stream != nullptr; }
    // False, and the file failed, once any write has failed.
    bool Write(const void* data, size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    // For writers that write to a stream themselves; their failures are seen by Commit.
    std::FILE* Stream() const { return m_stream; }
    // Flushes, syncs and closes the partial file and renames it over the final name; false,
    // with the file removed, when anything failed since it was opened.
    bool Commit();
    // The system's error number of the first failure, 0 when none.
    int Error() const { return m_error; }
    // Why the file failed, for a message: "cannot write PATH: reason".
    std::string Reason() const;

    // `bytes` as the file `path`, whole or not at all.
    static bool WriteWhole(const std::string& path, std::string_view bytes);

    // From now on no output replaces the file `path` names (the file a link leads to, compared
    // by device and inode): the data the output is made from. False when it cannot be looked at.
    static bool Protect(const std::string& path);
    // Whether `path` names, or leads by links to, a protected file.
    static bool IsProtected(const std::string& path);
    // SIGINT and SIGTERM remove the partial files open at that moment before the program ends
    // as the signal would have ended it.
    static void RemovePartialOnSignal();

private:
    void Fail(int error);
    void Discard();

    std::string m_path;
    std::string m_partial;
    std::FILE* m_stream = nullptr;
    int m_slot = -1; // in the table the signal handler reads
    int m_error = 0;
};

} // namespace zvr::win32
