#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/kernel/FaultInBeside.h"
#include "platform/win32/kernel/LargePages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <vector>

TEST(GlobalMemory, MoveableBlockIsZeroedCountsLocksAndKeepsBytesWhenGrown) {
    HGLOBAL h = GlobalAlloc(GHND, 8);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 8u);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(8, '\0'), std::string(reinterpret_cast<char*>(p), 8));
    memcpy(p, "abcdefgh", 8);
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    EXPECT_TRUE(GlobalUnlock(h));  // still locked once
    EXPECT_FALSE(GlobalUnlock(h)); // now unlocked
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));

    EXPECT_EQ(GlobalReAlloc(h, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 4096u);
    p = static_cast<BYTE*>(GlobalLock(h));
    EXPECT_EQ(0, memcmp(p, "abcdefgh", 8));
    EXPECT_EQ(p[8], 0);
    EXPECT_EQ(p[4095], 0);
    // A locked block cannot move unless the caller allows it.
    EXPECT_EQ(GlobalReAlloc(h, 1 << 20, 0), nullptr);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, FixedBlockHandleIsItsAddress) {
    HGLOBAL h = GlobalAlloc(GPTR, 16);
    EXPECT_EQ(GlobalLock(h), h);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
    EXPECT_EQ(GlobalReAlloc(h, 1 << 16, 0), nullptr); // would have to move
    HGLOBAL moved = GlobalReAlloc(h, 1 << 16, GMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(GlobalLock(moved), moved);
    EXPECT_EQ(GlobalSize(moved), 1u << 16);
    EXPECT_EQ(GlobalFree(moved), nullptr);
}

TEST(GlobalMemory, BadHandlesAndSizesFailCleanly) {
    int notABlock = 0;
    EXPECT_EQ(GlobalLock(&notABlock), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalFree(&notABlock), &notABlock);
    EXPECT_EQ(GlobalSize(&notABlock), 0u);
    EXPECT_EQ(GlobalFlags(&notABlock), static_cast<UINT>(GMEM_INVALID_HANDLE));
    EXPECT_EQ(GlobalAlloc(GHND, SIZE_T{1} << 40), nullptr);

    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalFlags(h), static_cast<UINT>(GMEM_DDESHARE | 1));
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalFree(h), h); // freed twice
}

TEST(MulDiv, RoundsHalfAwayFromZeroAndFailsWithMinusOne) {
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {1, 1, 2, 1},
        {3, 1, 2, 2},
        {-1, 1, 2, -1},
        {-3, 1, 2, -2},
        {1, -1, 2, -1},
        {1, 1, -2, -1},
        {-1, -1, -2, -1},
        {5, 1, 3, 2},
        {4, 1, 3, 1},
        {-5, 1, 3, -2},
        {2, 1, 4, 1},
        {1, 1, 4, 0},
        {0, 5, -3, 0},
        {1000, 1440, 96, 15000},
        {1, 1, 0, -1},
        {0x40000000, 4, 1, -1},
        {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}, // no overflow in the middle
        {-0x7FFFFFFF, 2, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(Kernel, TempPathEndsWithSlashAndReportsSizeNeeded) {
    const char* saved = getenv("TMPDIR");
    std::string original = saved ? saved : "";
    setenv("TMPDIR", "/var/tmp", 1);
    char buffer[MAX_PATH];
    EXPECT_EQ(GetTempPath(MAX_PATH, buffer), 9u);
    EXPECT_STREQ(buffer, "/var/tmp/");
    EXPECT_EQ(GetTempPath(9, buffer), 10u); // no room for the terminator
    unsetenv("TMPDIR");
    EXPECT_EQ(GetTempPath(MAX_PATH, buffer), 5u);
    EXPECT_STREQ(buffer, "/tmp/");
    if (saved)
        setenv("TMPDIR", original.c_str(), 1);
}

TEST(Kernel, ComputerNameFollowsBufferRulesAndOverride) {
    ZvrSetComputerName("LAB-PC7");
    char buffer[16];
    DWORD size = 4;
    EXPECT_FALSE(GetComputerName(buffer, &size));
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
    size = sizeof buffer;
    EXPECT_TRUE(GetComputerName(buffer, &size));
    EXPECT_EQ(size, 7u);
    EXPECT_STREQ(buffer, "LAB-PC7");

    ZvrSetComputerName(nullptr);
    size = sizeof buffer;
    ASSERT_TRUE(GetComputerName(buffer, &size));
    EXPECT_LE(size, static_cast<DWORD>(MAX_COMPUTERNAME_LENGTH));
    for (DWORD i = 0; i < size; ++i)
        EXPECT_FALSE(buffer[i] >= 'a' && buffer[i] <= 'z');
}

TEST(Kernel, UserLanguageIsEnglishUnlessSet) {
    EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
    ZvrSetUserDefaultLangID(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT));
    EXPECT_EQ(PRIMARYLANGID(GetUserDefaultLangID()), 0x11);
    ZvrSetUserDefaultLangID(0x0409);
}

// Buffers of every size around the huge-page threshold: value-initialised, whole to their last
// byte, kept when grown across the threshold, and from 1 MB up (outside the sanitizer's heap)
// starting on a 2 MB boundary.
TEST(LargePages, BuffersAroundTheThresholdAreZeroedWholeAndKeptWhenGrown) {
    using zvr::win32::LargeVector;
    for (const size_t bytes : {size_t{1}, size_t{4095}, (size_t{1} << 20) - 1, size_t{1} << 20,
                               (size_t{2} << 20) + 1, (size_t{6} << 20) - 4096}) {
        LargeVector<unsigned char> buffer(bytes);
        EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0), static_cast<long>(bytes)) << bytes;
        buffer.back() = 2;
        buffer.front() = 1;
#if !defined(__SANITIZE_ADDRESS__)
        if (bytes >= (size_t{1} << 20)) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.data()) % (uintptr_t{2} << 20), 0u) << bytes;
        }
#endif
        buffer.resize(bytes + (size_t{3} << 20), 7);
        EXPECT_EQ(buffer.front(), 1) << bytes;
        EXPECT_EQ(buffer[bytes - 1], bytes == 1 ? 1 : 2) << bytes;
        EXPECT_EQ(buffer.back(), 7) << bytes;
    }
}

// Zeroed buffers read as zeros at every size around the threshold, also when the heap hands back
// storage just freed with other bytes in it; a copy holds the same bytes.
TEST(LargePages, ZeroedBuffersReadAsZerosWhereverTheirStorageComesFrom) {
    using zvr::win32::ZeroedLargeVector;
    for (const size_t bytes : {size_t{1}, size_t{4095}, (size_t{1} << 20) - 1, size_t{1} << 20,
                               (size_t{2} << 20) + 1, (size_t{6} << 20) - 4096}) {
        void* used = zvr::win32::AllocateLarge(bytes);
        std::memset(used, 0xAB, bytes);
        zvr::win32::FreeLarge(used, bytes);
        ZeroedLargeVector<unsigned char> buffer(bytes);
        EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0), static_cast<long>(bytes)) << bytes;
        buffer.back() = 2;
        const ZeroedLargeVector<unsigned char> copy = buffer;
        EXPECT_EQ(copy, buffer) << bytes;
    }
}

// Data from 1 MB up in the large containers counts as held, in whole huge pages, until it is freed;
// storage taken without them does not.
TEST(LargePages, LargeDataCountsAsHeldUntilFreed) {
    constexpr size_t kMegabyte = size_t{1} << 20;
    const size_t before = zvr::win32::LargeBytesHeld();
    void* storage = zvr::win32::AllocateLarge(3 * kMegabyte);
    {
        const zvr::win32::LargeVector<unsigned char> small(kMegabyte - 1);
        zvr::win32::ZeroedLargeVector<unsigned char> large(3 * kMegabyte + 1);
        EXPECT_EQ(zvr::win32::LargeBytesHeld(), before + 4 * kMegabyte);
        large.resize(large.size() + 3 * kMegabyte); // moved into a larger buffer
        EXPECT_EQ(zvr::win32::LargeBytesHeld(), before + 8 * kMegabyte);
    }
    zvr::win32::FreeLarge(storage, 3 * kMegabyte);
    EXPECT_EQ(zvr::win32::LargeBytesHeld(), before);
}

#if !defined(__SANITIZE_ADDRESS__)
// The largest mapping freed is kept for the buffers it holds: they take it from its front, one
// after another, and a smaller mapping freed meanwhile does not displace it. A buffer that it does
// not hold takes it moved in front of fresh pages: it is no longer where it was.
TEST(LargePages, AFreedMappingIsKeptForTheBuffersItHoldsAndMovedIntoALargerOne) {
    constexpr size_t kMegabyte = size_t{1} << 20;
    const size_t curveBytes = 96 * kMegabyte; // more than any other test frees
    auto* curve = static_cast<char*>(zvr::win32::AllocateLarge(curveBytes));
    std::memset(curve, 1, curveBytes);
    zvr::win32::FreeLarge(curve, curveBytes);
    const struct {
        size_t bytes;
        size_t at; // megabytes into the freed mapping
    } buffers[] = {{10 * kMegabyte - 5, 0}, {3 * kMegabyte, 10}, {82 * kMegabyte, 14}};
    std::vector<void*> taken;
    for (const auto& b : buffers) {
        taken.push_back(zvr::win32::AllocateLarge(b.bytes));
        EXPECT_EQ(taken.back(), curve + b.at * kMegabyte) << b.bytes;
        if (taken.size() == 2) // 82 MB stay kept
            zvr::win32::FreeLarge(taken.back(), b.bytes);
    }
    zvr::win32::FreeLarge(taken[0], buffers[0].bytes);
    zvr::win32::FreeLarge(taken[2], buffers[2].bytes); // kept, the 10 MB given back
    const size_t largerBytes = 90 * kMegabyte;
    auto* larger = static_cast<unsigned char*>(zvr::win32::AllocateLarge(largerBytes));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(larger) % (uintptr_t{2} << 20), 0u);
    std::vector<unsigned char> resident(82 * kMegabyte / 4096);
    errno = 0;
    EXPECT_EQ(mincore(curve + 14 * kMegabyte, 82 * kMegabyte, resident.data()), -1);
    EXPECT_EQ(errno, ENOMEM); // not mapped there any more
    std::memset(larger, 2, largerBytes);
    EXPECT_EQ(std::count(larger, larger + largerBytes, 2), static_cast<long>(largerBytes));
    zvr::win32::FreeLarge(larger, largerBytes);
}
#endif

namespace {

// Whether every whole page inside [data, data + bytes) is in memory, waiting up to ten seconds
// for it.
bool BecomesResident(const unsigned char* data, size_t bytes) {
    const uintptr_t page = 4096;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const size_t length = ((reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1)) - first;
    std::vector<unsigned char> resident(length / page);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        if (mincore(reinterpret_cast<void*>(first), length, resident.data()) == 0 &&
            std::all_of(resident.begin(), resident.end(), [](unsigned char in) { return (in & 1) != 0; }))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace

// A buffer around the size from which pages are faulted in, starting on or off a page: a fill of
// its first half while the pages are faulted in keeps every byte written, the rest reads as
// zeros, and left alone long enough the buffer's pages all come into memory.
TEST(LargePages, FaultingInBesideAFillKeepsEveryByteAndBringsThePagesIn) {
    using zvr::win32::FaultInBeside;
    for (const size_t bytes : {FaultInBeside::kFrom - 1, FaultInBeside::kFrom, FaultInBeside::kFrom + 4097,
                               (size_t{13} << 20) + 1}) {
        for (const size_t offset : {size_t{0}, size_t{1}}) {
            zvr::win32::ZeroedLargeVector<unsigned char> buffer(bytes + offset);
            unsigned char* data = buffer.data() + offset;
            {
                const FaultInBeside faultIn(data, bytes);
                for (size_t i = 0; i < bytes / 2; ++i)
                    data[i] = static_cast<unsigned char>(i % 251 + 1);
            }
            size_t wrong = 0;
            for (size_t i = 0; i < bytes; ++i)
                wrong += data[i] != (i < bytes / 2 ? i % 251 + 1 : 0);
            EXPECT_EQ(wrong, 0u) << bytes << " from " << offset;
        }
    }
    zvr::win32::LargeVector<float> fresh(FaultInBeside::kFrom / sizeof(float));
    const auto* bytes = reinterpret_cast<const unsigned char*>(fresh.data());
    const FaultInBeside faultIn(fresh.data(), FaultInBeside::kFrom);
    EXPECT_TRUE(BecomesResident(bytes, FaultInBeside::kFrom));
}

// Pages the system refuses to fault in for writing are left as they are, without harm.
TEST(LargePages, FaultingInWhatCannotBeWrittenLeavesItAlone) {
    const size_t bytes = zvr::win32::FaultInBeside::kFrom;
    void* mapped = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    { const zvr::win32::FaultInBeside faultIn(mapped, bytes); }
    const auto* data = static_cast<const unsigned char*>(mapped);
    EXPECT_EQ(std::count(data, data + bytes, 0), static_cast<long>(bytes));
    munmap(mapped, bytes);
}
