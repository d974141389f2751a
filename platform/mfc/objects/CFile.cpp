/*
 * Implements one file interface over three stores: a POSIX descriptor, a growable memory block,
 * and a global memory handle. The descriptor version turns failed system calls into
 * CFileException. The memory version keeps a buffer size, a file size and a position, and calls
 * GrowFile before a write or a longer length would pass the buffer. GrowFile gets its memory
 * through Alloc and Realloc and Close releases it through Free; the shared version overrides these
 * three to work on its handle.
 */
#include "platform/mfc/objects/CFile.h"

#include "platform/mfc/objects/CException.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)
IMPLEMENT_DYNAMIC(CSharedFile, CMemFile)

namespace {

// Memory file positions and lengths are DWORDs, so this is the largest size they can hold. It is
// 64 bits wide so that sums can pass the limit and be compared before they are narrowed.
constexpr std::uint64_t kMaxFileSize = 0xFFFFFFFFu;

int OpenFlagsToPosix(UINT nOpenFlags) {
    int flags = O_CLOEXEC;
    // The low two bits select the access mode; a value that is neither write nor read-write opens
    // read-only.
    switch (nOpenFlags & 3) {
    case CFile::modeWrite: flags |= O_WRONLY; break;
    case CFile::modeReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
    }
    if (nOpenFlags & CFile::modeCreate) {
        flags |= O_CREAT;
        // Creating over an existing file empties it unless modeNoTruncate is also given.
        if (!(nOpenFlags & CFile::modeNoTruncate)) {
            flags |= O_TRUNC;
        }
    }
    return flags;
}

} // namespace

// ---- CFile

CFile::CFile() = default;

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) {
    // The local object only carries the details out of Open; what is thrown is a separate heap
    // object that the handler can Delete.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error)) {
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
    }
}

CFile::~CFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete) {
        Abort();
    }
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // A file already open is dropped first, so a failed Open leaves this object with no file, not
    // with the old one.
    if (m_hFile != hFileNull) {
        Abort();
    }
    m_strFileName = lpszFileName;
    int fd = ::open(lpszFileName != nullptr ? lpszFileName : "", OpenFlagsToPosix(nOpenFlags), 0666);
    if (fd < 0) {
        if (pError != nullptr) {
            pError->m_lOsError = errno;
            pError->m_cause = CFileException::OsErrorToException(errno);
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = fd;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

CString CFile::GetFileName() const {
    // For "/tmp/a.dat" the last slash is at 4 and Mid(5) gives "a.dat"; a name without a slash is
    // returned whole.
    int slash = m_strFileName.ReverseFind('/');
    return slash < 0 ? m_strFileName : m_strFileName.Mid(slash + 1);
}

// Call this straight after the failing system call, since another library call may overwrite
// errno.
void CFile::ThrowErrno() const {
    CFileException::ThrowOsError(errno, m_strFileName);
}

DWORD CFile::GetPosition() const {
    off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0) {
        ThrowErrno();
    }
    return static_cast<DWORD>(pos);
}

LONG CFile::Seek(LONG lOff, UINT nFrom) {
    // Whatever is neither begin nor current counts from the end.
    int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
    off_t pos = ::lseek(m_hFile, lOff, whence);
    if (pos < 0) {
        ThrowErrno();
    }
    return static_cast<LONG>(pos);
}

void CFile::SetLength(DWORD dwNewLen) {
    // ftruncate leaves the file position alone, unlike CMemFile::SetLength, which pulls it back to
    // the new end.
    if (::ftruncate(m_hFile, dwNewLen) != 0) {
        ThrowErrno();
    }
}

DWORD CFile::GetLength() const {
    struct stat st {};
    if (::fstat(m_hFile, &st) != 0) {
        ThrowErrno();
    }
    return static_cast<DWORD>(st.st_size);
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    auto* p = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    // read may return fewer bytes than asked for, so the loop goes on until the request is met or
    // 0 marks the end of the file. A call interrupted by a signal is simply repeated. A short
    // result therefore means end of file.
    while (done < nCount) {
        ssize_t n = ::read(m_hFile, p + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno();
        }
        if (n == 0) {
            break;
        }
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    const auto* p = static_cast<const BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = ::write(m_hFile, p + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno();
        }
        done += static_cast<UINT>(n);
    }
}

// Nothing to do: Write hands its bytes directly to the descriptor and keeps no buffer here.
void CFile::Flush() {}

void CFile::Close() {
    int fd = m_hFile;
    // The handle is cleared before closing, so if the close fails and throws, the destructor won't
    // close the same descriptor number again.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (fd != hFileNull && ::close(fd) != 0) {
        ThrowErrno();
    }
}

// Ignores the result of close and so doesn't throw, which lets the destructor use it.
void CFile::Abort() {
    if (m_hFile != hFileNull) {
        ::close(m_hFile);
        m_hFile = hFileNull;
    }
    m_bCloseOnDelete = FALSE;
}

void CFile::Remove(LPCTSTR lpszFileName) {
    if (::unlink(lpszFileName) != 0) {
        CFileException::ThrowOsError(errno, lpszFileName);
    }
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
    if (::rename(lpszOldName, lpszNewName) != 0) {
        CFileException::ThrowOsError(errno, lpszOldName);
    }
}

// ---- CMemFile

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
    if (m_lpBuffer != nullptr) {
        Close();
    }
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
    // Close must come first: it releases the previous buffer under the old ownership flag and then
    // sets that flag to TRUE, which the last line here turns off for the caller's buffer.
    Close();
    m_lpBuffer = lpBuffer;
    m_nBufferSize = nBufferSize;
    m_nGrowBytes = nGrowBytes;
    // With no grow step the buffer is taken as existing content and can be read at once; with one
    // it is spare room for an empty file.
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_nPosition = 0;
    m_bAutoDelete = FALSE;
}

// The buffer passes to the caller, and the file is left empty.
BYTE* CMemFile::Detach() {
    BYTE* lpBuffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    return lpBuffer;
}

BOOL CMemFile::Open(LPCTSTR, UINT, CFileException*) {
    AfxThrowNotSupportedException();
}

BYTE* CMemFile::Alloc(DWORD nBytes) {
    return static_cast<BYTE*>(std::malloc(nBytes));
}

BYTE* CMemFile::Realloc(BYTE* lpMem, DWORD nBytes) {
    return static_cast<BYTE*>(std::realloc(lpMem, nBytes));
}

void CMemFile::Free(BYTE* lpMem) {
    std::free(lpMem);
}

void CMemFile::ZeroRange(DWORD from, DWORD to) {
    if (to > from) {
        std::memset(m_lpBuffer + from, 0, to - from);
    }
}

void CMemFile::GrowFile(DWORD dwNewLen) {
    if (dwNewLen <= m_nBufferSize) {
        return;
    }
    if (m_nGrowBytes == 0) {
        AfxThrowMemoryException();
    }
    // Whole grow steps, but at least half the block again, so that writing a large file
    // costs linear time.
    std::uint64_t target = std::max<std::uint64_t>(dwNewLen, m_nBufferSize + m_nBufferSize / 2);
    // Rounds the increase up to whole steps. With a 4096-byte buffer, a step of 1024 and a new
    // length of 4097, target is 6144, steps is 2 and the new size is 6144.
    std::uint64_t steps = (target - m_nBufferSize + m_nGrowBytes - 1) / m_nGrowBytes;
    std::uint64_t newSize = std::min(m_nBufferSize + steps * m_nGrowBytes, kMaxFileSize);
    auto dwNewBufferSize = static_cast<DWORD>(newSize);
    BYTE* lpNew = m_lpBuffer == nullptr ? Alloc(dwNewBufferSize) : Realloc(m_lpBuffer, dwNewBufferSize);
    // The members still describe the old block here, so a failed allocation leaves the file as it
    // was.
    if (lpNew == nullptr) {
        AfxThrowMemoryException();
    }
    m_lpBuffer = lpNew;
    DWORD oldSize = m_nBufferSize;
    m_nBufferSize = dwNewBufferSize;
    ZeroRange(oldSize, m_nBufferSize);
}

LONG CMemFile::Seek(LONG lOff, UINT nFrom) {
    std::int64_t base = nFrom == begin ? 0 : nFrom == current ? m_nPosition : m_nFileSize;
    std::int64_t pos = base + lOff;
    // The position is returned as a LONG, hence the upper limit. Seeking past the end of the file
    // is allowed and doesn't change its size.
    if (nFrom > end || pos < 0 || pos > 0x7FFFFFFF) {
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    }
    m_nPosition = static_cast<DWORD>(pos);
    return static_cast<LONG>(pos);
}

void CMemFile::SetLength(DWORD dwNewLen) {
    if (dwNewLen > m_nBufferSize) {
        GrowFile(dwNewLen);
    }
    // Bytes beyond the file size may be left over from before a shrink, so they are cleared when
    // the file grows over them again.
    ZeroRange(m_nFileSize, dwNewLen);
    if (dwNewLen < m_nPosition) {
        m_nPosition = dwNewLen;
    }
    m_nFileSize = dwNewLen;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
    // The position may lie past the end, where the unsigned subtraction below would wrap to a huge
    // count.
    if (m_nPosition >= m_nFileSize || nCount == 0) {
        return 0;
    }
    UINT nRead = std::min<DWORD>(nCount, m_nFileSize - m_nPosition);
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, nRead);
    m_nPosition += nRead;
    return nRead;
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0) {
        return;
    }
    std::uint64_t end = std::uint64_t{m_nPosition} + nCount;
    if (end > kMaxFileSize) {
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
    }
    if (end > m_nBufferSize) {
        GrowFile(static_cast<DWORD>(end));
    }
    // With a file size of 4 and a position of 8, bytes 4 to 7 are cleared before the new data goes
    // in at 8.
    ZeroRange(m_nFileSize, m_nPosition); // a gap left by seeking past the end
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = static_cast<DWORD>(end);
    m_nFileSize = std::max(m_nFileSize, m_nPosition);
}

void CMemFile::Close() {
    if (m_lpBuffer != nullptr && m_bAutoDelete) {
        Free(m_lpBuffer);
    }
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    // Back to owning, so that a buffer allocated by a later write is freed by this file.
    m_bAutoDelete = TRUE;
}

// ---- CSharedFile

CSharedFile::CSharedFile(UINT nAllocFlags, UINT nGrowBytes)
    : CMemFile(nGrowBytes), m_nAllocFlags(nAllocFlags) {}

CSharedFile::~CSharedFile() {
    // Close here: the base destructor would no longer reach this class's Free.
    Close();
}

// The block stays locked while the file uses it, because m_lpBuffer points into it. The handle is
// kept since Realloc and Free find the block by it and ignore the pointer passed in.
BYTE* CSharedFile::Alloc(DWORD nBytes) {
    m_hMem = ::GlobalAlloc(m_nAllocFlags, nBytes);
    return m_hMem != nullptr ? static_cast<BYTE*>(::GlobalLock(m_hMem)) : nullptr;
}

BYTE* CSharedFile::Realloc(BYTE*, DWORD nBytes) {
    // Returning null makes GrowFile throw a memory exception, with the current block still in
    // place.
    if (!m_bAllowGrow) {
        return nullptr;
    }
    ::GlobalUnlock(m_hMem);
    HGLOBAL hNew = ::GlobalReAlloc(m_hMem, nBytes, m_nAllocFlags);
    if (hNew == nullptr) {
        ::GlobalLock(m_hMem); // the old block stays the file's
        return nullptr;
    }
    m_hMem = hNew;
    // Reallocation may move the block, so the new address has to come from a fresh lock.
    return static_cast<BYTE*>(::GlobalLock(m_hMem));
}

void CSharedFile::Free(BYTE*) {
    ::GlobalUnlock(m_hMem);
    ::GlobalFree(m_hMem);
    m_hMem = nullptr;
}

// Hands over the unlocked handle, which the caller must now free. Clearing the buffer pointer
// through the base class keeps the destructor from freeing the block.
HGLOBAL CSharedFile::Detach() {
    HGLOBAL hMem = m_hMem;
    if (hMem != nullptr) {
        ::GlobalUnlock(hMem);
    }
    m_hMem = nullptr;
    CMemFile::Detach();
    return hMem;
}

void CSharedFile::SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow) {
    Close();
    m_hMem = hGlobalMemory;
    m_lpBuffer = static_cast<BYTE*>(::GlobalLock(m_hMem));
    if (m_lpBuffer == nullptr) {
        m_hMem = nullptr; // not a block we can use
    }
    m_nBufferSize = m_lpBuffer != nullptr ? static_cast<DWORD>(::GlobalSize(m_hMem)) : 0;
    // The whole block counts as file content. GlobalSize may report more than was requested when
    // the block was allocated, so extra bytes can follow the data.
    m_nFileSize = m_nBufferSize;
    m_nPosition = 0;
    m_bAllowGrow = bAllowGrow;
    // The file takes over the block: Close frees it unless Detach gives it back first.
    m_bAutoDelete = TRUE;
}
