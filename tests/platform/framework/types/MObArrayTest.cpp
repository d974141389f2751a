#include "platform/framework/types/MObArray.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/fields/SortParams.h"
#include "platform/framework/fields/SumDef.h"
#include "platform/framework/types/IdentDates.h"
#include "platform/framework/types/Ids.h"

#include "platform/mfc/collections/CObList.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CException.h"
#include "platform/mfc/objects/CFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A host object that counts its instances, with two fields to sort by.
class Item : public CObject {
    DECLARE_SERIAL(Item)
public:
    explicit Item(int n = 0, const char* name = "") : number(n), label(name) { ++alive; }
    ~Item() override { --alive; }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << static_cast<LONG>(number) << label;
        else {
            LONG n = 0;
            ar >> n >> label;
            number = n;
        }
    }
    int number;
    CString label;
    static int alive;
};
int Item::alive = 0;
IMPLEMENT_SERIAL(Item, CObject, 1)

TEST(MObArrayTest, OwningArraysDeleteTheirElements) {
    {
        MObArray owning;
        owning.Add(new Item(1));
        owning.Add(new Item(2));
        owning.Add(new Item(3));
        owning.Add(new Item(4));
        owning.DeleteAt(1, 2);
        EXPECT_EQ(Item::alive, 2);
        EXPECT_EQ(static_cast<Item*>(owning.GetAt(1))->number, 4);
        owning.DeleteAt(5); // outside: nothing
        owning.DeleteAt(1, 99);
        EXPECT_EQ(owning.GetSize(), 1);
        EXPECT_EQ(Item::alive, 1);
    }
    EXPECT_EQ(Item::alive, 0);

    Item kept(9);
    {
        MObArray borrowing(0);
        borrowing.Add(&kept);
        borrowing.Add(&kept);
        int index = -1;
        EXPECT_TRUE(borrowing.FindElement(&kept, index, 1));
        EXPECT_EQ(index, 1);
        EXPECT_FALSE(borrowing.FindElement(nullptr, index));
        borrowing.DeleteAll();
        EXPECT_EQ(borrowing.GetSize(), 0);
    }
    EXPECT_EQ(Item::alive, 1);

    MObArray twice; // an element held twice is deleted once
    Item* shared = new Item(5);
    twice.Add(shared);
    twice.Add(shared);
    twice.DeleteAll();
    EXPECT_EQ(Item::alive, 1);
}

TEST(MObArrayTest, SortsStablyByKeys) {
    const Item sample;
    FieldDef byNumber(1, FieldDef::Long, 0, "Item", "number", "",
                      FieldDef::OffsetIn(&sample, &sample.number));
    FieldDef byLabel(2, FieldDef::String, 0, "Item", "label", "", FieldDef::OffsetIn(&sample, &sample.label));
    MObArray items;
    const std::pair<int, const char*> data[] = {{2, "b"}, {1, "c"}, {2, "a"}, {1, "a"}};
    for (auto [n, s] : data)
        items.Add(new Item(n, s));
    auto order = [&items] {
        std::string s;
        for (int i = 0; i < items.GetSize(); ++i)
            s += std::to_string(static_cast<Item*>(items.GetAt(i))->number) +
                 static_cast<Item*>(items.GetAt(i))->label.str() + " ";
        return s;
    };
    SortParams keys;
    keys.AddSort(&byNumber);
    items.Sort(keys);
    EXPECT_EQ(order(), "1c 1a 2b 2a "); // equal numbers keep their order
    keys.AddSort(&byLabel);             // the label first, then the number
    items.Sort(keys);
    EXPECT_EQ(order(), "1a 2a 2b 1c ");
    keys.AddSort(&byLabel); // a second click turns the direction
    items.Sort(keys);
    EXPECT_EQ(order(), "1c 2b 1a 2a ");
}

TEST(MObArrayTest, SerialisesAndRefusesACorruptArchive) {
    CMemFile file;
    {
        MObArray items;
        items.Add(new Item(7, "seven"));
        items.Add(new Item(8, "eight"));
        CArchive ar(&file, CArchive::store);
        items.Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(Item::alive, 0);
    const DWORD length = file.GetLength();
    file.SeekToBegin();
    {
        MObArray back;
        back.Add(new Item(1));
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
        ASSERT_EQ(back.GetSize(), 2);
        EXPECT_EQ(static_cast<Item*>(back.GetAt(1))->label, "eight");
        EXPECT_EQ(Item::alive, 2);
    }
    // The same bytes cut short: the load fails, deletes what it read and keeps nothing.
    file.SetLength(length - 3);
    file.SeekToBegin();
    MObArray cut;
    CArchive ar(&file, CArchive::load);
    bool refused = false;
    try {
        cut.Serialize(ar);
    } catch (CException* e) {
        refused = true;
        e->Delete();
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(cut.GetSize(), 0);
    EXPECT_EQ(Item::alive, 0);
}

// Stores `top` as an object, cut short by `cut` bytes, and loads it back: the cause of the
// archive exception the load throws, or -1 when it loads.
int LoadCause(const CObject& top, DWORD cut = 0) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&top);
        ar.Close();
    }
    file.SetLength(file.GetLength() - cut);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    try {
        delete ar.ReadObject(nullptr);
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// Loaded arrays own their elements, so an archive may give an owning array only elements written in
// it: one held twice, or an array holding itself, is refused and nothing is deleted twice.
TEST(MObArrayTest, AnArchiveThatSharesOwnedElementsIsRefused) {
    MObArray self(0);
    self.Add(&self);
    EXPECT_EQ(LoadCause(self), CArchiveException::badIndex);

    Item shared(1);
    MObArray first(0), second(0), both(0);
    first.Add(&shared);
    second.Add(&shared);
    both.Add(&first);
    both.Add(&second);
    EXPECT_EQ(LoadCause(both), CArchiveException::badIndex);

    // A child that holds its half-read parent, and a load error after it.
    MObArray parent(0), child(0);
    child.Add(&parent);
    parent.Add(&child);
    parent.Add(&shared);
    EXPECT_EQ(LoadCause(parent, 2), CArchiveException::badIndex);

    // Elements of another class than a typed array's.
    SumDefs sums;
    sums.Add(new SumDef);
    sums.Add(new Item(2));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        sums.Serialize(ar);
        ar.Close();
    }
    file.SeekToBegin();
    SumDefs back;
    CArchive ar(&file, CArchive::load);
    try {
        back.Serialize(ar);
        ADD_FAILURE() << "an Item loaded into SumDefs";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::badClass);
        e->Delete();
    }
    EXPECT_EQ(back.GetSize(), 0);
    for (MObArray* array : {&self, &first, &second, &both, &parent, &child})
        array->RemoveAll();
    EXPECT_EQ(Item::alive, 2);
}

// A load that fails part-way (in its third element) deletes the objects it read in full, and leaves
// alone one it only referred to, which belongs to whoever read it first.
TEST(MObArrayTest, AFailedLoadDeletesOnlyWhatItReadInFull) {
    CObArray plainArray;
    CObList plainList;
    MObArray borrowing(0);
    for (CObject* container : std::vector<CObject*>{&plainArray, &plainList, &borrowing}) {
        SCOPED_TRACE(container->GetRuntimeClass()->m_lpszClassName);
        Item first(1), second(2, "second"), third(3, "third");
        CObArray written;
        CObList writtenList;
        for (Item* item : {&first, &second, &third}) {
            written.Add(item);
            writtenList.AddTail(item);
        }
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.WriteObject(&first);
            if (container == &plainList)
                writtenList.Serialize(ar);
            else
                written.Serialize(ar);
            ar.Close();
        }
        file.SetLength(file.GetLength() - 2);
        file.SeekToBegin();
        written.RemoveAll();
        writtenList.RemoveAll();
        const int before = Item::alive;
        CArchive ar(&file, CArchive::load);
        std::unique_ptr<CObject> readFirst(ar.ReadObject(nullptr));
        try {
            container->Serialize(ar);
            ADD_FAILURE() << "a cut archive loaded";
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
            e->Delete();
        }
        EXPECT_EQ(Item::alive, before + 1);
    }
    EXPECT_EQ(plainArray.GetSize(), 0);
    EXPECT_EQ(plainList.GetCount(), 0);
    EXPECT_EQ(borrowing.GetSize(), 0);

    // Containers that own nothing, nested: what the inner ones read in full goes with them when a
    // later element fails, at every depth, and whatever refers to them is forgotten.
    {
        Item first(1), second(2), third(3);
        CObArray inner, middle, outer;
        CObList innerList;
        inner.Add(&first);
        innerList.AddTail(&second);
        middle.Add(&inner);
        middle.Add(&innerList);
        outer.Add(&middle);
        outer.Add(&third);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.WriteObject(&outer);
            ar.Close();
        }
        file.SetLength(file.GetLength() - 2);
        file.SeekToBegin();
        const int before = Item::alive;
        CArchive ar(&file, CArchive::load);
        try {
            delete ar.ReadObject(nullptr);
            ADD_FAILURE() << "a cut archive loaded";
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
            e->Delete();
        }
        EXPECT_EQ(Item::alive, before);
    }

    // An owner takes no plain object array or list: what those hold would belong to no one.
    Item held(3);
    CObArray plain;
    plain.Add(&held);
    CObList plainHeld;
    plainHeld.AddTail(&held);
    MObArray owningPlainArray(0), owningPlainList(0);
    owningPlainArray.Add(&plain);
    owningPlainList.Add(&plainHeld);
    EXPECT_EQ(LoadCause(owningPlainArray), CArchiveException::badClass);
    EXPECT_EQ(LoadCause(owningPlainList), CArchiveException::badClass);
}

TEST(FieldDefsTest, LookUpAndCopy) {
    FieldDefs fields;
    fields.Append(new FieldDef(30566, FieldDef::Id, 0, "Result", "id"));
    fields.Append(new FieldDef(30623, FieldDef::Text, 32, "Peak", "name"));
    ASSERT_NE(fields.GetDef(30623), nullptr);
    EXPECT_EQ(fields.GetDef(30623)->GetColumn(), "name");
    EXPECT_EQ(fields.GetDef(1), nullptr);
    FieldDefs copy(fields);
    EXPECT_NE(copy.GetDef(30566), fields.GetDef(30566)); // cloned

    FieldDefPtrs query; // borrowing
    query.Add(fields.GetDef(30566));
    query.Add(fields.GetDef(30623));
    int index = -1;
    EXPECT_TRUE(query.FindById(30623, index, 0));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(query.FindById(30566, index, 1));
    FieldDefPtrs shared(query);
    EXPECT_EQ(shared.GetAt(0), fields.GetDef(30566));
}

TEST(SumDefsTest, CopiesOwnClonesAndAssignmentFollowsTheTarget) {
    SumDef kept(3);
    SumDefs borrowing(0);
    borrowing.Add(&kept);
    const SumDefs copy(borrowing); // owns clones whatever the source
    EXPECT_EQ(copy.OwnsElements(), 1);
    ASSERT_EQ(copy.GetSize(), 1);
    EXPECT_NE(copy.GetAt(0), &kept);
    EXPECT_EQ(copy.GetAt(0)->GetType(), 3);

    SumDefs owning;
    owning.Add(new SumDef(1));
    owning = borrowing; // emptied, then clones
    ASSERT_EQ(owning.GetSize(), 1);
    EXPECT_NE(owning.GetAt(0), &kept);
    SumDefs pointers(0);
    pointers = copy; // a borrowing target takes the pointers
    EXPECT_EQ(pointers.GetAt(0), copy.GetAt(0));

    SumDefs view(0); // borrows the owning list's own elements
    owning.Add(new SumDef(5));
    for (int i = 0; i < owning.GetSize(); ++i)
        view.Add(owning.GetAt(i));
    owning = view; // cloned before the old elements go
    ASSERT_EQ(owning.GetSize(), 2);
    EXPECT_EQ(owning.GetAt(0)->GetType(), 3);
    EXPECT_EQ(owning.GetAt(1)->GetType(), 5);
}

TEST(IdsTest, FindAndRemoveDuplicatesKeepTheOrder) {
    Ids ids;
    for (UINT id : {5u, 3u, 5u, 9u, 3u, 1u})
        ids.Add(id);
    int index = -1;
    EXPECT_TRUE(ids.Find(5, index, 1));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(ids.Find(7, index));
    ids.RemoveDuplicates();
    std::vector<DWORD> left(ids.GetData(), ids.GetData() + ids.GetSize());
    EXPECT_EQ(left, (std::vector<DWORD>{5, 3, 9, 1}));

    IdentDates spectra;
    spectra.Append(4, OraDate(2020, 1, 1));
    spectra.Append(4, OraDate(2021, 1, 1)); // same id, another date: another spectrum
    spectra.Append(4, OraDate(2020, 1, 1));
    spectra.RemoveDuplicates();
    ASSERT_EQ(spectra.GetSize(), 2);
    EXPECT_EQ(spectra[1].date, OraDate(2021, 1, 1));
}

} // namespace
