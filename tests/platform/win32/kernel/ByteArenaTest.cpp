#include "platform/win32/kernel/ByteArena.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using zvr::win32::ArenaBytes;
using zvr::win32::ByteArena;

namespace {

constexpr size_t kBlock = ByteArena::kBlock;

// Bytes 0, 1, 2, ... (mod 251) over [from, to), so that a byte moved to a wrong place shows.
void fill(ArenaBytes& bytes, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        bytes[i] = static_cast<BYTE>(i % 251);
}

bool filled(const ArenaBytes& bytes, size_t to) {
    for (size_t i = 0; i < to; ++i)
        if (bytes[i] != static_cast<BYTE>(i % 251))
            return false;
    return true;
}

} // namespace

// The buffer at the top of its block grows where it is while the block has room; one with another
// buffer above it moves to the top, and one growing past its block moves out, bytes kept each time.
TEST(ByteArena, BuffersGrowInPlaceAtTheTopAndMoveWholeAcrossABlockBoundary) {
    ByteArena arena;
    ArenaBytes page(arena);
    page.resize(64 << 10);
    fill(page, 0, page.size());
    const BYTE* base = page.data();
    ArenaBytes above(arena);
    above.resize(100);
    EXPECT_EQ(above.data(), base + (64 << 10));
    page.resize(128 << 10);
    EXPECT_EQ(page.data(), above.data() + 112);
    EXPECT_TRUE(filled(page, 64 << 10));
    EXPECT_EQ(page[(128 << 10) - 1], 0);

    const size_t room = kBlock - static_cast<size_t>(page.data() - base);
    page.resize(room);
    EXPECT_EQ(page.data(), above.data() + 112);
    fill(page, 0, room);
    ArenaBytes next(arena); // the block is full: a fresh one
    next.resize(10);
    EXPECT_EQ(arena.Blocks(), 2u);

    page.resize(room + 1);
    EXPECT_TRUE(filled(page, room));
    EXPECT_EQ(page[room], 0);
    EXPECT_EQ(arena.Blocks(), 2u);
}

// A buffer larger than a block has its own mapping: taken, written to its last byte, shrunk and
// given back without a block being held for it.
TEST(ByteArena, ABufferLargerThanABlockHasAMappingOfItsOwn) {
    ByteArena arena;
    {
        ArenaBytes big(arena);
        big.resize(3 * kBlock + 1);
        EXPECT_EQ(big.capacity() % 16, 0u);
        big[big.size() - 1] = 7;
        fill(big, 0, 1000);
        EXPECT_EQ(arena.Blocks(), 0u);
        big.resize(1000);
        big.shrink_to_fit();
        EXPECT_LT(big.capacity(), 1024u);
        EXPECT_TRUE(filled(big, 1000));
        EXPECT_EQ(arena.Blocks(), 1u);
    }
    EXPECT_EQ(arena.Blocks(), 1u); // kept for reuse
}

// Buffers released give their room back: at the top at once, lower down when their whole block is
// free; a second report of the same pages takes no more blocks than the first.
TEST(ByteArena, ReleasedRoomIsReusedAndEmptyBlocksAreKeptOnlyAFew) {
    ByteArena arena;
    const BYTE* top = nullptr;
    {
        ArenaBytes a(arena), b(arena);
        a.resize(1000);
        b.resize(3000);
        top = b.data();
        b = ArenaBytes(arena);
        ArenaBytes c(arena);
        c.resize(10);
        EXPECT_EQ(c.data(), top);
        // Trimming the top buffer returns its room too.
        c.resize(5000);
        c.resize(20);
        c.shrink_to_fit();
        ArenaBytes d(arena);
        d.resize(1);
        EXPECT_EQ(d.data(), top + 32);
    }
    auto report = [&arena] {
        std::vector<ArenaBytes> pages;
        for (int i = 0; i < 200; ++i) {
            pages.emplace_back(arena);
            pages.back().resize(100 << 10);
            pages.back().shrink_to_fit();
        }
        return arena.Blocks();
    };
    const size_t blocks = report();
    EXPECT_EQ(blocks, 10u);        // twenty pages a block
    EXPECT_EQ(arena.Blocks(), 5u); // the current block and four spares stay
    EXPECT_EQ(report(), blocks);
}

// A copy of a metafile handle shares the recorded bytes and keeps them after the original is
// deleted; the copy's own deletion gives them back.
TEST(ByteArena, ACopiedMetafileHandleOutlivesTheOriginal) {
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, "zvr2\0Copy\0");
    for (int i = 0; i < 2000; ++i)
        TextOut(dc, 10, 20 * i, "Retention time", 14);
    HENHMETAFILE original = CloseEnhMetaFile(dc);
    ASSERT_NE(original, nullptr);
    std::vector<BYTE> bits(GetEnhMetaFileBits(original, 0, nullptr));
    ASSERT_GT(bits.size(), size_t{64} << 10);
    GetEnhMetaFileBits(original, static_cast<UINT>(bits.size()), bits.data());

    HENHMETAFILE copy = CopyEnhMetaFile(original, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(DeleteEnhMetaFile(original));
    // Bytes recorded since must not land on the copy's.
    HENHMETAFILE other = CloseEnhMetaFile(CreateEnhMetaFile(nullptr, nullptr, nullptr, "zvr2\0Other\0"));
    std::vector<BYTE> kept(bits.size());
    EXPECT_EQ(GetEnhMetaFileBits(copy, static_cast<UINT>(kept.size()), kept.data()), bits.size());
    EXPECT_EQ(kept, bits);
    EXPECT_TRUE(DeleteEnhMetaFile(copy));
    EXPECT_TRUE(DeleteEnhMetaFile(other));
    EXPECT_EQ(GetEnhMetaFileBits(copy, 0, nullptr), 0u);
}

// A record larger than a block goes into the metafile whole; a page closed at the top of its block
// gives back its spare room, and the pages recorded after it leave its bytes as they were.
TEST(ByteArena, RecordsLargerThanABlockAndPagesInARowKeepTheirBytes) {
    auto bitsOf = [](HENHMETAFILE emf) {
        std::vector<BYTE> bits(GetEnhMetaFileBits(emf, 0, nullptr));
        GetEnhMetaFileBits(emf, static_cast<UINT>(bits.size()), bits.data());
        return bits;
    };
    std::vector<BYTE> comment(3 * kBlock);
    for (size_t i = 0; i < comment.size(); ++i)
        comment[i] = static_cast<BYTE>(i % 251);
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, "zvr2\0Big\0");
    ASSERT_TRUE(GdiComment(dc, static_cast<UINT>(comment.size()), comment.data()));
    HENHMETAFILE big = CloseEnhMetaFile(dc);
    const std::vector<BYTE> bits = bitsOf(big);
    ASSERT_GT(bits.size(), comment.size());
    EXPECT_NE(std::search(bits.begin(), bits.end(), comment.begin(), comment.end()), bits.end());
    EXPECT_TRUE(DeleteEnhMetaFile(big));

    std::vector<HENHMETAFILE> pages;
    std::vector<BYTE> first;
    for (int page = 0; page < 3; ++page) {
        HDC pageDc = CreateEnhMetaFile(nullptr, nullptr, nullptr, "zvr2\0Page\0");
        for (int i = 0; i < 700 + 300 * page; ++i)
            TextOut(pageDc, 10 + page, 20 * i, "1.234", 5);
        pages.push_back(CloseEnhMetaFile(pageDc));
        if (page == 0)
            first = bitsOf(pages[0]);
    }
    EXPECT_GT(first.size(), size_t{64} << 10); // past the room a recording starts with
    EXPECT_EQ(bitsOf(pages[0]), first);
    for (HENHMETAFILE page : pages)
        EXPECT_TRUE(DeleteEnhMetaFile(page));
}
