/*
 * Exercises the file classes through one shared interface: a memory file that owns its buffer, one
 * laid over a caller's array, one backed by a global memory block, and a real file on disk. The
 * tests write, move the position, resize and read back, so most checks depend on where the
 * previous call left the position. Detach passes the storage out and leaves the file empty, after
 * which the test decides who frees it. Failures arrive as thrown exception pointers that the
 * catcher must Delete.
 */
#include "platform/mfc/objects/Afx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Sizes the buffer from the current length, rewinds and reads it all, which leaves the position at
// the end. The memory file test counts on that when its next one-byte read returns 0.
Bytes ReadAll(CFile& file) {
    Bytes bytes(file.GetLength());
    file.SeekToBegin();
    EXPECT_EQ(file.Read(bytes.data(), static_cast<UINT>(bytes.size())), bytes.size());
    return bytes;
}

// Copies the cause before Delete, because the exception object may not be touched afterwards. A
// result of -1 means that f returned without throwing a CFileException.
template <class F> int FileFailure(F&& f) {
    try {
        f();
    } catch (CFileException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

} // namespace

TEST(CFileTest, MemFileReadsWritesAndSeeks) {
    CMemFile file(16);
    file.Write("abcdef", 6);
    EXPECT_EQ(file.GetLength(), 6u);
    EXPECT_EQ(file.Seek(10, CFile::begin), 10);
    file.Write("z", 1); // the gap reads as zeros
    EXPECT_EQ(ReadAll(file), (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 0, 0, 0, 0, 'z'}));
    BYTE b;
    EXPECT_EQ(file.Read(&b, 1), 0u);
    // The write at offset 10 made the length 11, so three back from the end is 8.
    EXPECT_EQ(file.Seek(-3, CFile::end), 8);
    // Cutting the file below the current position, 8, pulls the position back to the new end, 4.
    file.SetLength(4);
    EXPECT_EQ(file.GetPosition(), 4u);
    // Growing again must not bring back the old 'e' and 'f': bytes 4 and 5 have to read as zero.
    file.SetLength(6);
    EXPECT_EQ(ReadAll(file), (Bytes{'a', 'b', 'c', 'd', 0, 0}));
    EXPECT_EQ(FileFailure([&] { file.Seek(-1, CFile::begin); }), CFileException::badSeek);

    std::vector<BYTE> big(100000, 7);
    file.SeekToEnd();
    file.Write(big.data(), static_cast<UINT>(big.size()));
    EXPECT_EQ(file.GetLength(), 100006u);
    // The buffer now belongs to the test, which releases it with free. Its last byte has index 6 +
    // 100000 - 1 = 100005.
    BYTE* detached = file.Detach();
    EXPECT_EQ(detached[100005], 7);
    EXPECT_EQ(file.GetLength(), 0u);
    std::free(detached);
}

TEST(CFileTest, MemFileOverTheCallersBlock) {
    BYTE block[4] = {1, 2, 3, 4};
    CMemFile file(block, sizeof block);
    EXPECT_EQ(file.GetLength(), 4u);
    file.Seek(2, CFile::begin);
    file.Write("x", 1);
    EXPECT_EQ(block[2], 'x');
    try {
        // The position is 3 after the one-byte write, so two more bytes would need a length of 5
        // in a block of 4.
        file.Write("yy", 2); // a block without grow step cannot grow
        ADD_FAILURE() << "grew a fixed block";
    } catch (CMemoryException* e) {
        e->Delete();
    }
    EXPECT_EQ(file.Detach(), block);
}

TEST(CFileTest, SharedFileHandsOverItsGlobalBlock) {
    HGLOBAL hMem = nullptr;
    {
        CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
        Bytes data(5000);
        for (size_t i = 0; i < data.size(); ++i) {
            data[i] = static_cast<BYTE>(i);
        }
        file.Write(data.data(), static_cast<UINT>(data.size()));
        // Detaching inside the scope lets the block outlive the file object that allocated it.
        // 5000 bytes take two steps of 4096, hence the 8192 below.
        hMem = file.Detach();
        EXPECT_EQ(file.GetLength(), 0u);
    }
    ASSERT_NE(hMem, nullptr);
    EXPECT_EQ(GlobalSize(hMem), 8192u); // whole grow steps; the rest is zero
    auto* p = static_cast<BYTE*>(GlobalLock(hMem));
    EXPECT_EQ(p[4999], static_cast<BYTE>(4999));
    EXPECT_EQ(p[5000], 0);
    GlobalUnlock(hMem);

    CSharedFile reader;
    reader.SetHandle(hMem); // the file owns the block from here on
    EXPECT_EQ(reader.GetLength(), 8192u);
    BYTE first[3];
    EXPECT_EQ(reader.Read(first, 3), 3u);
    EXPECT_EQ(first[2], 2);
    // Takes the block out and puts it back with growing switched off, so a write at the end has to
    // throw.
    reader.SetHandle(reader.Detach(), FALSE);
    reader.SeekToEnd();
    try {
        reader.Write("x", 1);
        ADD_FAILURE() << "grew a block that may not grow";
    } catch (CMemoryException* e) {
        e->Delete();
    }
}

TEST(CFileTest, DiskFile) {
    // The process id keeps test processes that run at the same time from sharing one file.
    std::string path = testing::TempDir() + "zvr_cfiletest_" + std::to_string(getpid()) + ".bin";
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
        file.Write("hello world", 11);
        EXPECT_EQ(file.GetLength(), 11u);
        file.Seek(6, CFile::begin);
        char word[5];
        EXPECT_EQ(file.Read(word, 5), 5u);
        EXPECT_EQ(std::string(word, 5), "world");
        EXPECT_EQ(file.Read(word, 5), 0u);
        file.SetLength(5);
        EXPECT_EQ(file.GetLength(), 5u);
        EXPECT_EQ(file.GetFilePath(), path.c_str());
    }
    CFile file;
    CFileException error;
    EXPECT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    EXPECT_EQ(file.GetLength(), 5u);
    file.Close();
    CFile::Remove(path.c_str());
    // Open reports failure by its return value and fills in the exception object it was given,
    // whereas Remove throws.
    EXPECT_FALSE(file.Open(path.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(FileFailure([&] { CFile::Remove(path.c_str()); }), CFileException::fileNotFound);
}
