/*
 * Checks that a handle finds its own object and nothing else, first on HandleTable with a small
 * Item, then through GDI calls. Add takes ownership of an object and returns an opaque handle,
 * Find lends a pointer, and Remove hands the ownership back. The tests reuse freed slots, forge
 * handles and mix up tables, expecting null or 0 each time. The threaded tests count mismatches in
 * a plain int that one thread writes and the main thread reads only after joining it.
 */
#include "platform/win32/HandleTable.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/GdiObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

using namespace zvr::win32;

namespace {

// The value tells which object a lookup reached, so a wrong hit shows as well as a miss.
struct Item {
    int value;
};

using Table = HandleTable<Item>;

void* Forged(std::uintptr_t value) {
    return reinterpret_cast<void*>(value);
}

TEST(HandleTable, ARecycledSlotRefusesTheHandleItHadBefore) {
    Table table(kGdiObjectTag);
    void* first = table.Add(std::make_unique<Item>(Item{1}), 5);
    ASSERT_NE(first, nullptr);
    // The kind given to Add is read back from the handle alone, without asking the table.
    EXPECT_EQ(HandleKind(first), 5u);
    EXPECT_EQ(table.Remove(first)->value, 1);

    void* second = table.Add(std::make_unique<Item>(Item{2}), 5); // the same slot again
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The slot is occupied again by now, so this passes only if the handle itself is told apart
    // from the newer one, not just the slot found empty.
    EXPECT_EQ(table.Find(first), nullptr);
    EXPECT_EQ(table.Remove(first), nullptr);
    ASSERT_NE(table.Find(second), nullptr);
    EXPECT_EQ(table.Find(second)->value, 2);
    EXPECT_EQ(table.Size(), 1u);
    EXPECT_EQ(table.Add(nullptr), nullptr);
}

TEST(HandleTable, RefusesForgedHandlesAndThoseOfOtherTables) {
    Table objects(kGdiObjectTag);
    Table contexts(kDeviceContextTag);
    void* object = objects.Add(std::make_unique<Item>(Item{1}));
    void* context = contexts.Add(std::make_unique<Item>(Item{2})); // same slot and count, other table
    Item local{3};
    const std::uintptr_t value = reinterpret_cast<std::uintptr_t>(object);
    // Most of these are near misses of a live handle: context differs by its table's tag, value ^
    // 1 in the lowest bit, and the one with 1 << 8 added from bit 8 upwards. The address of a
    // local stands for an ordinary pointer passed by mistake.
    for (void* handle : {context, Forged(0), Forged(0x1234), Forged(~std::uintptr_t{0}), Forged(value ^ 1),
                         Forged(value + (std::uintptr_t{1} << 8)), static_cast<void*>(&local)}) {
        EXPECT_EQ(objects.Find(handle), nullptr) << handle;
        EXPECT_EQ(objects.Remove(handle), nullptr) << handle;
    }
    // The refused Remove calls must have left the real objects in place in both tables.
    EXPECT_EQ(objects.Find(object)->value, 1);
    EXPECT_EQ(contexts.Find(context)->value, 2);
    EXPECT_EQ(objects.Size(), 1u);
}

TEST(HandleTable, ManyHandlesAcrossBlocksStayDistinctAndFindable) {
    Table table(kIconTag);
    constexpr int kCount = 20000; // several blocks of slots
    std::vector<void*> handles;
    for (int i = 0; i < kCount; ++i) {
        handles.push_back(table.Add(std::make_unique<Item>(Item{i})));
    }
    EXPECT_EQ(std::set<void*>(handles.begin(), handles.end()).size(), size_t{kCount});
    // Frees every other slot, 10000 in all, so that live and free slots alternate across the
    // blocks. Adding 10000 more brings the size back to 20000.
    for (int i = 0; i < kCount; i += 2) {
        ASSERT_NE(table.Remove(handles[i]), nullptr);
    }
    std::vector<void*> again;
    for (int i = 0; i < kCount / 2; ++i) { // the freed slots, each with a new count
        again.push_back(table.Add(std::make_unique<Item>(Item{-i})));
    }
    EXPECT_EQ(table.Size(), size_t{kCount});
    // The even handles must stay refused although new objects were added since; the odd ones were
    // never touched and must still give their own index.
    for (int i = 0; i < kCount; ++i) {
        const Item* item = table.Find(handles[i]);
        if (i % 2 == 0) {
            EXPECT_EQ(item, nullptr) << i;
        } else {
            ASSERT_NE(item, nullptr) << i;
            EXPECT_EQ(item->value, i);
        }
    }
    for (int i = 0; i < kCount / 2; ++i) {
        ASSERT_NE(table.Find(again[i]), nullptr);
        EXPECT_EQ(table.Find(again[i])->value, -i);
    }
}

// Two threads add and remove their own objects while a third looks up held, stale and other threads'
// handles: a held handle always finds its own object, a removed one never finds anything.
TEST(HandleTable, LooksUpSafelyWhileOtherThreadsAddAndRemove) {
    Table table(kGdiObjectTag);
    std::vector<void*> held;
    std::vector<void*> stale;
    // Held items carry their index, 0 to 63, and the writers' items 1000 or 1001, so the reader
    // can tell whose object it got. Adding the stale ones in between and removing them leaves free
    // slots for the writers to take over.
    for (int i = 0; i < 64; ++i) {
        held.push_back(table.Add(std::make_unique<Item>(Item{i})));
        stale.push_back(table.Add(std::make_unique<Item>(Item{-1})));
    }
    for (void* handle : stale) {
        table.Remove(handle);
    }
    std::atomic<bool> stop{false};
    std::atomic<void*> latest{nullptr}; // a handle a writer may be removing
    // The writers keep what they removed until the reader is done, so it may still look at it.
    std::vector<std::unique_ptr<Item>> removed[2];
    // Each writer touches only its own element of removed, so the two need no lock for it. It
    // keeps at most 16 handles live: the 17th Add makes it remove its oldest, so slots are freed
    // and refilled throughout the 3000 rounds.
    const auto churn = [&](int writer) {
        std::vector<void*> mine;
        for (int round = 0; round < 3000; ++round) {
            mine.push_back(table.Add(std::make_unique<Item>(Item{1000 + writer})));
            latest.store(mine.back(), std::memory_order_relaxed);
            if (mine.size() > 16) {
                removed[writer].push_back(table.Remove(mine.front()));
                mine.erase(mine.begin());
            }
        }
        for (void* handle : mine) {
            removed[writer].push_back(table.Remove(handle));
        }
    };
    int wrong = 0;
    std::thread reader([&] {
        while (!stop.load()) {
            for (size_t i = 0; i < held.size(); ++i) {
                const Item* item = table.Find(held[i]);
                wrong += !item || item->value != static_cast<int>(i);
                wrong += table.Find(stale[i]) != nullptr;
            }
            // A null result is no error here: latest starts as null, and its handle may already
            // have been removed.
            if (const Item* item = table.Find(latest.load(std::memory_order_relaxed))) {
                wrong += item->value < 1000; // only ever a writer's object
            }
        }
    });
    std::thread a(churn, 0);
    std::thread b(churn, 1);
    a.join();
    b.join();
    // The reader is stopped only after both writers are done, so it looks things up during their
    // whole run.
    stop = true;
    reader.join();
    EXPECT_EQ(wrong, 0);
    // The writers removed all they added, which leaves the 64 held items.
    EXPECT_EQ(table.Size(), held.size());
}

TEST(GdiHandles, ADeletedObjectsHandleStaysRefusedWhenItsSlotIsUsedAgain) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    ASSERT_TRUE(DeleteObject(pen));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6)); // takes the pen's slot
    // The slot now holds a live brush, so a 0 here shows that the pen's handle is refused rather
    // than answered with the newcomer's type. Below, it is refused both as the Pen it was and as
    // the Brush now there.
    EXPECT_EQ(GetObjectType(pen), 0);
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(GdiObjectTable::FindAs<Pen>(pen), nullptr);
    EXPECT_EQ(GdiObjectTable::FindAs<Brush>(pen), nullptr);
    ASSERT_NE(GdiObjectTable::FindAs<Brush>(brush), nullptr);
    EXPECT_EQ(GdiObjectTable::FindAs<Brush>(brush)->Log().lbColor, RGB(4, 5, 6));
    EXPECT_EQ(GdiObjectTable::FindAs<Pen>(brush), nullptr); // another type's handle
    EXPECT_EQ(GdiObjectTable::FindAs<Bitmap>(brush), nullptr);
    EXPECT_TRUE(DeleteObject(brush));
}

// Page threads each select into their own DC, a shared brush among their own pens, and delete their pens
// while selected; another thread creates, looks up and deletes meanwhile. Every object goes exactly once.
TEST(GdiHandles, ThreadsSelectAndDeleteWhileOthersCreateAndLookUp) {
    // The table is shared by the process and may already hold objects, so the counts below are
    // compared with this one.
    const size_t before = GdiObjectTable::Count();
    HBRUSH shared = CreateSolidBrush(RGB(7, 8, 9));
    std::atomic<bool> stop{false};
    // Each round puts the earlier pen and brush back, so the DC ends with what it started with and
    // no test pen is still selected when it is deleted. Selecting old again is what lets the
    // deleted pen go.
    const auto page = [&] {
        HDC dc = CreateMemoryDC();
        for (int i = 0; i < 2000; ++i) {
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(i & 255, 0, 0));
            HGDIOBJ old = SelectObject(dc, pen);
            HGDIOBJ oldBrush = SelectObject(dc, shared);
            DeleteObject(pen); // selected: waits for the DC to let go
            SelectObject(dc, old);
            SelectObject(dc, oldBrush);
        }
        DeleteDC(dc);
    };
    int wrong = 0;
    std::thread other([&] {
        std::vector<HRGN> stale;
        while (!stop.load()) {
            HRGN region = CreateRectRgn(0, 0, 4, 4);
            wrong += GetObjectType(region) != OBJ_REGION;
            wrong += GetObjectType(shared) != OBJ_BRUSH;
            DeleteObject(region);
            stale.push_back(region);
            // Picks a handle from the middle of a growing list, so the age of the handles tried
            // grows too. In the first round it is index 0, the region just deleted; later its slot
            // may have gone to a pen of a page thread.
            wrong += GetObjectType(stale[stale.size() / 2]) != 0;
        }
    });
    std::thread a(page);
    std::thread b(page);
    a.join();
    b.join();
    stop = true;
    other.join();
    EXPECT_EQ(wrong, 0);
    // Only the shared brush may be left over: a lost pen or region would raise the count, and one
    // released twice could lower it.
    EXPECT_EQ(GdiObjectTable::Count(), before + 1);
    EXPECT_TRUE(DeleteObject(shared));
    EXPECT_EQ(GdiObjectTable::Count(), before);
}

// The casts get past the compiler's type checks, so the refusal has to come from the lookup at run
// time. GetObjectType accepts both sorts of handle, while the other calls take just their own.
TEST(GdiHandles, DeviceContextAndObjectHandlesAreNotTakenForEachOther) {
    HDC dc = CreateMemoryDC();
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
    EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
    EXPECT_EQ(DeviceContext::FromHandle(reinterpret_cast<HDC>(pen)), nullptr);
    EXPECT_EQ(GdiObjectTable::Find(reinterpret_cast<HGDIOBJ>(dc)), nullptr);
    EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(dc)), nullptr);
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(dc)));
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(pen)));
    // The refused deletes must have harmed neither object: each is still found and reports the
    // very handle it was created with.
    EXPECT_EQ(DeviceContext::FromHandle(dc)->Handle(), dc);
    EXPECT_EQ(GdiObjectTable::FindAs<Pen>(pen)->Handle(), reinterpret_cast<HGDIOBJ>(pen));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(GetObjectType(dc), 0);
}

} // namespace
