// ScratchFile: an unnamed temporary file for bytes written as they are made and read back, whole
// or a piece at a time, such as a document or a report's pages too large to hold in memory. It lies in the
// temporary folder ($TMPDIR, else /tmp) with no name, so it goes with the process however that ends and no
// other process can open it. Every write is checked; the first failure sticks, with its error number.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zvr::win32 {

class ScratchFile {
public:
    // Opens the file; Error tells when it cannot be made.
    ScratchFile();
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // False once any write has failed.
    bool Write(std::string_view bytes);
    // The bytes written so far.
    std::size_t Size() const { return m_size + m_held.size(); }
    // Writes out the bytes gathered, so that a failure is known now; false when it fails.
    bool Flush();
    // Reads `size` bytes from `offset` into `into`; false when they were never written out.
    bool ReadAt(std::size_t offset, std::size_t size, void* into) const;
    // Every byte written, mapped for reading while the object lives; none once a write failed or
    // when the mapping cannot be made (Error then says why). Nothing may be written after it.
    std::optional<std::string_view> Bytes();
    // Lets the mapped bytes before `offset` leave memory: they are read from the file again when
    // they are next touched.
    void Forget(std::size_t offset) const;
    // The system's error number of the first failure, 0 when none.
    int Error() const { return m_error; }
    // The folder the file lies in, for a message.
    const std::string& Folder() const { return m_folder; }

private:
    bool Fail(int error);

    std::string m_folder;
    int m_fd = -1;
    std::string m_held; // bytes gathered before they are written
    std::size_t m_size = 0;
    void* m_mapped = nullptr;
    int m_error = 0;
};

} // namespace zvr::win32
