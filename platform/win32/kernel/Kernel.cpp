/*
 * Provides a few Win32 kernel calls on a POSIX system. The global memory functions share one map
 * from handle to block and hold its mutex while they use it; a handle the map does not hold sets
 * ERROR_INVALID_HANDLE in the last error, which each thread keeps for itself. The computer name
 * and the language can be replaced through process-wide variables that no lock guards, and the
 * temporary folder is read from the environment on every call.
 */
#include "platform/win32/kernel/Kernel.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr SIZE_T kMaxGlobalBytes = 0x7FFFFFFF;

struct GlobalBlock {
    std::vector<BYTE> bytes; // never empty, so that every block has an address of its own
    // The length asked for: a block of 0 bytes stores 1, yet GlobalSize answers 0.
    SIZE_T size = 0;
    UINT flags = 0;
    UINT locks = 0;

    bool Moveable() const { return flags & GMEM_MOVEABLE; }
    HGLOBAL Handle() { return Moveable() ? static_cast<HGLOBAL>(this) : bytes.data(); }
    void Resize(SIZE_T n) {
        bytes.resize(std::max<SIZE_T>(n, 1)); // new bytes are zero
        size = n;
    }
};

// Live blocks by handle. A moveable block's handle is the address of its record; a
// fixed block's handle is the address of its bytes.
struct GlobalHeap {
    std::mutex mutex;
    std::unordered_map<HGLOBAL, std::unique_ptr<GlobalBlock>> blocks;

    // The caller holds `mutex` and keeps it while it uses the result, as another thread could
    // otherwise free the block.
    GlobalBlock* Find(HGLOBAL h) {
        auto it = blocks.find(h);
        if (it != blocks.end())
            return it->second.get();
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
};

GlobalHeap& Heap() {
    static GlobalHeap heap;
    return heap;
}

thread_local DWORD t_lastError = 0;

bool TooBig(SIZE_T bytes) {
    if (bytes <= kMaxGlobalBytes)
        return false;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return true;
}

} // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    if (TooBig(dwBytes))
        return nullptr;
    auto block = std::make_unique<GlobalBlock>();
    // GMEM_ZEROINIT need not be kept, since Resize gives zeros anyway: GHND (0x0042) is stored as
    // 0x0002.
    block->flags = uFlags & (GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_DISCARDABLE);
    block->Resize(dwBytes);
    HGLOBAL handle = block->Handle();
    std::lock_guard lock(Heap().mutex);
    Heap().blocks.emplace(handle, std::move(block));
    return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
    GlobalHeap& heap = Heap();
    std::lock_guard lock(heap.mutex);
    GlobalBlock* block = heap.Find(hMem);
    if (!block)
        return nullptr;
    // Only flags change here and dwBytes is ignored. GMEM_MOVEABLE stays as it was, because it
    // decides what the block's handle is.
    if (uFlags & GMEM_MODIFY) {
        block->flags = (block->flags & GMEM_MOVEABLE) | (uFlags & (GMEM_DDESHARE | GMEM_DISCARDABLE));
        return hMem;
    }
    if (TooBig(dwBytes))
        return nullptr;
    // Growing past the storage moves the bytes: a fixed block (whose handle is its
    // address) or a locked one may move only when the caller allows it.
    bool moves = std::max<SIZE_T>(dwBytes, 1) > block->bytes.capacity();
    // Shrinking keeps the storage, so a fixed block of 100 bytes cut to 10 can grow back to 100 in
    // place.
    bool pinned = !block->Moveable() || block->locks > 0;
    if (moves && pinned && !(uFlags & GMEM_MOVEABLE)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (block->Moveable()) {
        block->Resize(dwBytes);
        return hMem;
    }
    auto node = heap.blocks.extract(hMem);
    // Resized before the key is set, since the new handle is the address the bytes have
    // afterwards.
    node.mapped()->Resize(dwBytes);
    node.key() = node.mapped()->Handle();
    HGLOBAL handle = node.key();
    heap.blocks.insert(std::move(node));
    return handle;
}

LPVOID GlobalLock(HGLOBAL hMem) {
    std::lock_guard lock(Heap().mutex);
    GlobalBlock* block = Heap().Find(hMem);
    if (!block)
        return nullptr;
    // The count stops at 255, the most that the low byte of GlobalFlags can show; later locks
    // still get the address.
    if (block->Moveable() && block->locks < GMEM_LOCKCOUNT)
        ++block->locks;
    return block->bytes.data();
}

// FALSE has several meanings that the last error tells apart: for a moveable block locked twice,
// the first call returns TRUE, the second FALSE with NO_ERROR and the third FALSE with
// ERROR_NOT_LOCKED.
BOOL GlobalUnlock(HGLOBAL hMem) {
    std::lock_guard lock(Heap().mutex);
    GlobalBlock* block = Heap().Find(hMem);
    if (!block)
        return FALSE;
    if (block->locks == 0) {
        SetLastError(block->Moveable() ? ERROR_NOT_LOCKED : NO_ERROR);
        return FALSE;
    }
    --block->locks;
    if (block->locks == 0)
        SetLastError(NO_ERROR);
    return block->locks > 0;
}

SIZE_T GlobalSize(HGLOBAL hMem) {
    std::lock_guard lock(Heap().mutex);
    GlobalBlock* block = Heap().Find(hMem);
    return block ? block->size : 0;
}

UINT GlobalFlags(HGLOBAL hMem) {
    std::lock_guard lock(Heap().mutex);
    GlobalBlock* block = Heap().Find(hMem);
    if (!block)
        return GMEM_INVALID_HANDLE;
    // GMEM_MOVEABLE (0x0002) is left out, as it lies among the bits of the count. A discardable
    // block locked three times gives 0x0103.
    return (block->flags & (GMEM_DDESHARE | GMEM_DISCARDABLE)) | block->locks;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    std::lock_guard lock(Heap().mutex);
    if (!Heap().Find(hMem))
        return hMem;
    Heap().blocks.erase(hMem);
    return nullptr;
}

DWORD GetLastError() {
    return t_lastError;
}
void SetLastError(DWORD dwErrCode) {
    t_lastError = dwErrCode;
}

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(getpid());
}

namespace {

std::optional<std::string>& ComputerNameOverride() {
    static std::optional<std::string> name;
    return name;
}

std::string ComputerName() {
    // A name that was set is returned as given, neither cut nor put in capitals.
    if (ComputerNameOverride())
        return *ComputerNameOverride();
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        return "LOCALHOST";
    // A host called printserver-room12.lan ends up as PRINTSERVER-ROO, 15 characters.
    std::string name(host, strcspn(host, "."));
    name.resize(std::min<size_t>(name.size(), MAX_COMPUTERNAME_LENGTH));
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

LANGID g_userLangId = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

} // namespace

BOOL GetComputerName(LPSTR lpBuffer, LPDWORD nSize) {
    if (!nSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string name = ComputerName();
    // The terminator needs room too: for an 8-character name *nSize must be at least 9, and
    // becomes 9 here but 8 on success.
    if (!lpBuffer || *nSize <= name.size()) {
        *nSize = static_cast<DWORD>(name.size() + 1);
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    memcpy(lpBuffer, name.c_str(), name.size() + 1);
    *nSize = static_cast<DWORD>(name.size());
    return TRUE;
}

void ZvrSetComputerName(LPCSTR name) {
    if (name)
        ComputerNameOverride() = name;
    else
        ComputerNameOverride().reset();
}

LANGID GetUserDefaultLangID() {
    return g_userLangId;
}
void ZvrSetUserDefaultLangID(LANGID langId) {
    g_userLangId = langId;
}

DWORD GetTempPath(DWORD nBufferLength, LPSTR lpBuffer) {
    const char* dir = std::getenv("TMPDIR");
    std::string path = dir && *dir ? dir : "/tmp";
    if (path.back() != '/')
        path += '/';
    // A result below nBufferLength means success: "/tmp/" returns 5 when it fits, and 6 for a
    // buffer of 5.
    if (!lpBuffer || nBufferLength <= path.size())
        return static_cast<DWORD>(path.size() + 1);
    memcpy(lpBuffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

int MulDiv(int nNumber, int nNumerator, int nDenominator) {
    if (nDenominator == 0)
        return -1;
    long long product = static_cast<long long>(nNumber) * nNumerator;
    long long divisor = nDenominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    // Away from zero: move the product half a divisor outwards, then truncate.
    long long half = divisor / 2;
    // With the divisor positive, the product alone carries the sign: 7 * 1 / 2 gives (7 + 1) / 2 =
    // 4, and -7 * 1 / 2 gives (-7 - 1) / 2 = -4.
    long long result = (product >= 0 ? product + half : product - half) / divisor;
    if (result > INT32_MAX || result < INT32_MIN)
        return -1;
    return static_cast<int>(result);
}

namespace {
// Of this library's thread-local data; written as volatile, so that neither the write nor the
// read of the C++ library's data is left out.
thread_local volatile int t_uncaughtAtStart = 0;
} // namespace

// The count itself is not used: the access alone makes the system allocate the data, and for the
// calling thread only, so this has to run on the new thread and not on the one that starts it.
void ZvrTakeThreadData() {
    t_uncaughtAtStart = std::uncaught_exceptions(); // reads the C++ library's
}
