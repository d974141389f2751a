/*
 * Exercises the array, list, map and typed pointer collections by editing them, reading outside
 * their range and taking them through an archive. Store writes a collection to memory and returns
 * the bytes, and Load reads such bytes into another collection, so a test can check both the exact
 * stored layout and the values read back. The Items helpers turn a collection into a vector, so
 * that one comparison covers size, order and content. TItem is the element stored in the object
 * collections.
 */
#include "platform/mfc/objects/Afx.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

class TItem : public CObject {
    DECLARE_SERIAL(TItem)
public:
    // The default argument also makes this the default constructor, which the serial macros need
    // to create an object before Serialize fills in its value.
    explicit TItem(LONG v = 0) : value(v) {}
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << value;
        } else {
            ar >> value;
        }
    }
    LONG value;
};
// The class name and the schema number 1 are both written to the archive, so changing either
// changes the bytes expected in ObjectArraysAndListsKeepSharedObjects.
IMPLEMENT_SERIAL(TItem, CObject, 1)

Bytes Store(CObject& collection) {
    CMemFile file;
    {
        // The archive buffers its output and flushes it when destroyed. Its own scope ends before
        // GetLength is called, or the bytes could be incomplete.
        CArchive ar(&file, CArchive::store);
        collection.Serialize(ar);
    }
    Bytes bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

void Load(Bytes bytes, CObject& collection) {
    // The file works directly on the buffer of the by-value parameter, which outlives the file and
    // archive declared here.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    collection.Serialize(ar);
}

std::vector<DWORD> Items(const CDWordArray& a) {
    return std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize());
}

std::vector<CString> Items(const CStringList& list) {
    std::vector<CString> items;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        // GetNext returns the element at pos and moves pos on; it becomes null after the tail,
        // which ends the loop.
        items.push_back(list.GetNext(pos));
    }
    return items;
}

} // namespace

TEST(CollectionsTest, ArrayEditing) {
    CDWordArray a;
    a.SetSize(3);
    EXPECT_EQ(Items(a), (std::vector<DWORD>{0, 0, 0}));
    a.SetAt(0, 5);
    EXPECT_EQ(a.Add(6), 3);
    // Two nines go in at index 1, so {5, 0, 0, 6} becomes {5, 9, 9, 0, 0, 6}.
    a.InsertAt(1, 9, 2);
    EXPECT_EQ(Items(a), (std::vector<DWORD>{5, 9, 9, 0, 0, 6}));
    a.InsertAt(8, 7); // past the end: the gap is zeros
    EXPECT_EQ(Items(a), (std::vector<DWORD>{5, 9, 9, 0, 0, 6, 0, 0, 7}));
    a.RemoveAt(1, 4);
    EXPECT_EQ(Items(a), (std::vector<DWORD>{5, 6, 0, 0, 7}));
    // The last index is 4, so writing index 6 grows the array to seven elements.
    a.SetAtGrow(6, 1);
    EXPECT_EQ(a.GetUpperBound(), 6);
    EXPECT_EQ(a[6], 1u);
    a.SetSize(2);
    EXPECT_EQ(Items(a), (std::vector<DWORD>{5, 6}));

    CDWordArray b;
    b.Add(1);
    // Append returns the index of the first element it added, here the old size 1, and leaves b as
    // {1, 5, 6}.
    EXPECT_EQ(b.Append(a), 1);
    // The source must be read as it was before the insertion: {1}, then the whole {1, 5, 6}, then
    // the remaining {5, 6}.
    b.InsertAt(1, &b); // an array into itself
    EXPECT_EQ(Items(b), (std::vector<DWORD>{1, 1, 5, 6, 5, 6}));
    a.Copy(b);
    EXPECT_EQ(Items(a), Items(b));
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);

    EXPECT_THROW(b.GetAt(6), std::out_of_range);
    EXPECT_THROW(b[-1], std::out_of_range);
    // Index 5 exists among the six elements, but a count of 2 reaches past the end, so the range
    // is checked as a whole.
    EXPECT_THROW(b.RemoveAt(5, 2), std::out_of_range);
}

TEST(CollectionsTest, ArrayGrowsByItsGrowBy) {
    CPtrArray a;
    // The grow step is set while the array is empty: the first Add makes room for 100 pointers,
    // and the 99 after it must not move the data.
    a.SetSize(0, 100);
    a.Add(nullptr);
    void* const* data = a.GetData();
    for (int i = 1; i < 100; ++i) {
        a.Add(&a);
    }
    EXPECT_EQ(a.GetData(), data); // one allocation for the first 100
    EXPECT_EQ(a.GetSize(), 100);

    CObArray big; // the default rule: no quadratic cost for a large array
    for (int i = 0; i < 1000000; ++i) {
        big.Add(nullptr);
    }
    EXPECT_EQ(big.GetSize(), 1000000);
}

TEST(CollectionsTest, ArraySerialisationBytes) {
    CWordArray words;
    words.Add(1);
    words.Add(0x0203);
    // The count is a little-endian WORD and the elements follow in the same byte order, so 0x0203
    // is stored as 03 02.
    EXPECT_EQ(Store(words), (Bytes{0x02, 0x00, 0x01, 0x00, 0x03, 0x02}));

    CDWordArray dwords;
    dwords.Add(0x01020304);
    EXPECT_EQ(Store(dwords), (Bytes{0x01, 0x00, 0x04, 0x03, 0x02, 0x01}));

    CStringArray strings;
    strings.Add("ab");
    strings.Add("");
    // Each string is a length byte and its characters with no terminator, so the empty string
    // takes a single zero byte.
    EXPECT_EQ(Store(strings), (Bytes{0x02, 0x00, 0x02, 'a', 'b', 0x00}));

    // From 0xFFFF elements on, the count is 0xFFFF and a DWORD.
    CByteArray bytes;
    bytes.SetSize(0xFFFF);
    bytes[0xFFFE] = 0x5A;
    Bytes stored = Store(bytes);
    ASSERT_EQ(stored.size(), 6u + 0xFFFF);
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 6), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));

    CWordArray words2;
    CDWordArray dwords2;
    CStringArray strings2;
    CByteArray bytes2;
    Load(Store(words), words2);
    Load(Store(dwords), dwords2);
    Load(Store(strings), strings2);
    Load(stored, bytes2);
    EXPECT_EQ(words2.GetSize(), 2);
    EXPECT_EQ(words2[1], 0x0203);
    EXPECT_EQ(dwords2[0], 0x01020304u);
    EXPECT_EQ(strings2[0], "ab");
    EXPECT_EQ(strings2[1], "");
    EXPECT_EQ(bytes2.GetSize(), 0xFFFF);
    EXPECT_EQ(bytes2[0xFFFE], 0x5A);
}

TEST(CollectionsTest, DamagedCountEndsAtTheData) {
    CDWordArray a;
    try {
        // The count reads as the marker 0xFFFF followed by 0x7FFFFFFF, yet only one DWORD of data
        // follows. Loading has to stop with an end-of-file exception.
        Load({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x00, 0x00, 0x00}, a);
        FAIL() << "read past the data";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        e->Delete();
    }
}

TEST(CollectionsTest, ObjectArraysAndListsKeepSharedObjects) {
    TItem one(1);
    TItem two(2);
    CObArray array;
    array.Add(&one);
    array.Add(&one);
    array.Add(nullptr);
    array.Add(&two);
    Bytes bytes = Store(array);
    // After the count 4 come the new-class tag 0xFFFF, schema 1, name length 5, the name and the
    // value 1. The class is then number 1 and the first object number 2, so the repeated pointer
    // is just 02 00 and null is 00 00. The last object names its known class as 0x8001 before its
    // value 2.
    EXPECT_EQ(bytes, (Bytes{0x04, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'T',  'I',  't',  'e',  'm', 0x01,
                            0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x80, 0x02, 0x00, 0x00, 0x00}));
    CObArray back;
    Load(bytes, back);
    ASSERT_EQ(back.GetSize(), 4);
    EXPECT_EQ(back[0], back[1]);
    EXPECT_EQ(back[2], nullptr);
    EXPECT_EQ(static_cast<TItem*>(back[3])->value, 2);
    // Loading created the objects on the heap and the array does not delete them. back[1] is the
    // same object as back[0], so it gets no owner of its own, or it would be deleted twice.
    std::unique_ptr<CObject> a(back[0]);
    std::unique_ptr<CObject> b(back[3]);

    CObList list;
    list.AddTail(&two);
    list.AddTail(&one);
    list.AddTail(&two);
    CObList listBack;
    Load(Store(list), listBack);
    ASSERT_EQ(listBack.GetCount(), 3);
    EXPECT_EQ(listBack.GetHead(), listBack.GetTail());
    EXPECT_EQ(static_cast<TItem*>(listBack.GetAt(listBack.FindIndex(1)))->value, 1);
    std::unique_ptr<CObject> c(listBack.GetHead());
    std::unique_ptr<CObject> d(listBack.GetAt(listBack.FindIndex(1)));
}

TEST(CollectionsTest, ListEditing) {
    CStringList list;
    list.AddTail("b");
    list.AddHead("a");
    POSITION c = list.AddTail("c");
    list.InsertBefore(c, "b2");
    list.InsertAfter(c, "d");
    EXPECT_EQ(Items(list), (std::vector<CString>{"a", "b", "b2", "c", "d"}));
    EXPECT_EQ(list.Find("c"), c);
    // The search begins after the given position, so starting from the only "c" finds nothing.
    EXPECT_EQ(list.Find("c", c), nullptr);
    EXPECT_EQ(list.FindIndex(3), c);
    EXPECT_EQ(list.FindIndex(5), nullptr);
    list.RemoveAt(list.Find("b2"));
    EXPECT_EQ(list.RemoveHead(), "a");
    EXPECT_EQ(list.RemoveTail(), "d");
    EXPECT_EQ(Items(list), (std::vector<CString>{"b", "c"}));

    POSITION pos = list.GetTailPosition();
    EXPECT_EQ(list.GetPrev(pos), "c");
    EXPECT_EQ(list.GetPrev(pos), "b");
    EXPECT_EQ(pos, nullptr);

    EXPECT_EQ(Store(list), (Bytes{0x02, 0x00, 0x01, 'b', 0x01, 'c'}));
    CStringList back;
    Load(Store(list), back);
    EXPECT_EQ(Items(back), Items(list));

    list.AddTail(&list);
    EXPECT_EQ(Items(list), (std::vector<CString>{"b", "c", "b", "c"}));
    list.RemoveTail();
    list.AddHead(&list); // a list in front of itself: once, in order
    EXPECT_EQ(Items(list), (std::vector<CString>{"b", "c", "b", "b", "c", "b"}));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_THROW(list.GetHead(), std::out_of_range);

    CPtrList stack(10); // used as a stack: newest at the tail
    int x = 0;
    int y = 0;
    stack.AddTail(&x);
    stack.AddTail(&y);
    EXPECT_EQ(stack.RemoveTail(), &y);
    EXPECT_EQ(stack.GetTail(), &x);
}

TEST(CollectionsTest, MapWordToPtr) {
    CMapWordToPtr map;
    std::map<WORD, void*> expected;
    static int cells[600];
    for (int i = 0; i < 600; ++i) {
        // The largest key is 599 * 97 = 58103, which fits in a WORD, so all 600 keys are distinct.
        auto key = static_cast<WORD>(i * 97);
        map.SetAt(key, &cells[i]);
        expected[key] = &cells[i];
    }
    map[97] = nullptr; // replaces
    expected[97] = nullptr;
    EXPECT_TRUE(map.RemoveKey(194));
    EXPECT_FALSE(map.RemoveKey(194));
    expected.erase(194);
    EXPECT_EQ(map.GetCount(), static_cast<int>(expected.size()));

    void* value = nullptr;
    // 291 is 3 * 97, hence cells[3]; 1 is not a multiple of 97 and was not stored.
    EXPECT_TRUE(map.Lookup(291, value));
    EXPECT_EQ(value, &cells[3]);
    EXPECT_FALSE(map.Lookup(1, value));

    std::map<WORD, void*> seen;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        WORD key;
        map.GetNextAssoc(pos, key, value);
        // emplace fails for a key already seen, so an entry visited twice is caught here and a
        // missed one by the comparison below.
        EXPECT_TRUE(seen.emplace(key, value).second);
    }
    EXPECT_EQ(seen, expected);

    map.RemoveAll();
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    map.InitHashTable(101);
    EXPECT_EQ(map.GetHashTableSize(), 101u);
}

TEST(CollectionsTest, TypedPointerArrays) {
    TItem one(1);
    TItem two(2);
    CTypedPtrArray<CObArray, TItem*> items;
    items.Add(&one);
    items.Add(&one);
    items[1] = &two;
    TItem* second = items[1];
    EXPECT_EQ(second->value, 2);
    EXPECT_EQ(items[0]->value, 1);
    EXPECT_EQ(items.GetAt(1), &two);
    EXPECT_TRUE(items.IsKindOf(RUNTIME_CLASS(CObArray)));

    CTypedPtrArray<CPtrArray, void*> ptrs;
    // Writing index 2 of an empty array creates elements 0 and 1 as null pointers.
    ptrs.SetAtGrow(2, &one);
    EXPECT_EQ(ptrs.GetSize(), 3);
    EXPECT_EQ(ptrs[0], nullptr);

    CArray<int, int> ints;
    ints.Add(-1);
    ints.Add(70000);
    CArray<int, int> intsBack;
    Load(Store(ints), intsBack);
    EXPECT_EQ(intsBack[1], 70000);
}
