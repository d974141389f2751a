// RowDef, RowDefs and CellDef: defaults, copies, renumbering of owning and borrowing lists,
// searches, place comparison and the row archive with its damaged forms.
#include "table/drawing/RowDef.h"
#include "platform/mfc/objects/CException.h"
#include "platform/mfc/objects/CFile.h"
#include "table/drawing/CellDef.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<int> Indices(const RowDefs& rows) {
    std::vector<int> out;
    for (int i = 0; i < rows.GetSize(); ++i) {
        out.push_back(rows[i]->m_index);
    }
    return out;
}

// Stores one object into `file` and rewinds it.
void Store(CMemFile& file, CObject* object) {
    CArchive ar(&file, CArchive::store);
    ar << object;
    // Closing flushes the archive's buffer; before that the file may lack the last bytes.
    ar.Close();
    file.SeekToBegin();
}

// The bytes of a file.
std::vector<BYTE> Bytes(CMemFile& file) {
    std::vector<BYTE> bytes(file.GetLength());
    // The file is rewound before and after reading, so the caller can still load from it.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    return bytes;
}

// The new-class record of `name` with `schema`: tag 0xFFFF, schema, name length, name.
std::vector<BYTE> ClassRecord(const std::string& name, BYTE schema) {
    // The numbers are 16-bit with the low byte first, and the high bytes are fixed at 0, so a name
    // must stay below 256 characters. "RowDef" with schema 1 gives FF FF 01 00 06 00 and the six
    // letters.
    std::vector<BYTE> bytes{0xFF, 0xFF, schema, 0, static_cast<BYTE>(name.size()), 0};
    bytes.insert(bytes.end(), name.begin(), name.end());
    return bytes;
}

void Append(std::vector<BYTE>& bytes, std::initializer_list<BYTE> more) {
    bytes.insert(bytes.end(), more);
}

// Loads one object; the cause of a refusal in *cause.
CObject* Load(CMemFile& file, int* cause) {
    // The caller owns the object returned. *cause is written only on a refusal, so callers set it
    // beforehand.
    CArchive ar(&file, CArchive::load);
    try {
        CObject* object = nullptr;
        ar >> object;
        return object;
    } catch (CArchiveException* e) {
        *cause = e->m_cause;
        // MFC exceptions caught by pointer must be freed by the handler.
        e->Delete();
        return nullptr;
    }
}

} // namespace

TEST(RowDefTest, DefaultsAndCopiesWithoutTheLabel) {
    RowDef plain;
    EXPECT_EQ(plain.m_data, nullptr);
    EXPECT_EQ(plain.m_flags, 1);
    EXPECT_EQ(plain.m_image, 0);
    EXPECT_EQ(plain.m_index, -1);
    // RGB() leaves the top byte 0, so no colour made with it can equal this default.
    EXPECT_EQ(plain.m_color, 0xFF000000u);
    EXPECT_TRUE(plain.m_label.IsEmpty());

    int host = 0;
    RowDef row(&host, 5, 3);
    row.m_index = 9;
    row.m_color = RGB(1, 2, 3);
    row.m_label = "Blank";
    std::unique_ptr<RowDef> clone(row.Clone());
    EXPECT_EQ(clone->m_data, &host);
    EXPECT_EQ(clone->m_flags, 5);
    EXPECT_EQ(clone->m_image, 3);
    EXPECT_EQ(clone->m_index, 9);
    EXPECT_EQ(clone->m_color, RGB(1, 2, 3));
    EXPECT_TRUE(clone->m_label.IsEmpty());
    // Assignment is checked beside Clone, since both are ways to copy a row and both must leave
    // the label behind.
    plain = row;
    EXPECT_TRUE(plain.m_label.IsEmpty());
    EXPECT_EQ(plain.m_flags, 5);
}

TEST(RowDefTest, OwningListsRenumberAndBorrowingListsLeaveIndicesAlone) {
    RowDefs owned;
    for (int i = 0; i < 3; ++i) {
        owned.Add(new RowDef);
    }
    // A list made with 0 borrows: it neither numbers nor deletes its rows, while a default list
    // does both.
    RowDefs borrowed(0);
    for (int i = 0; i < 3; ++i) {
        borrowed.Add(owned[i]);
    }
    auto* a = new RowDef;
    auto* b = new RowDef;
    // Each insertion renumbers the whole list. After both, the order is b, a and the three first
    // rows, numbered 0 to 4.
    owned.InsertAt(0, a);
    owned.InsertAt(0, b);
    EXPECT_EQ(Indices(owned), (std::vector<int>{0, 1, 2, 3, 4}));

    // These rows live on the stack, so only a list that does not delete its rows may hold them.
    RowDef loose1, loose2;
    borrowed.InsertAt(0, &loose1);
    borrowed.InsertAt(0, &loose2);
    // The loose rows keep their default of -1. The other three are the rows of `owned`, so they
    // show the 2, 3 and 4 that their owner gave them.
    EXPECT_EQ(Indices(borrowed), (std::vector<int>{-1, -1, 2, 3, 4}));

    // Deletes a and the first of the original rows, leaving b and two others as 0 to 2. `borrowed`
    // still points at a deleted row, so it must not be read from here on.
    owned.DeleteAt(1, 2);
    EXPECT_EQ(Indices(owned), (std::vector<int>{0, 1, 2}));
    RowDef* kept = owned[2];
    // RemoveAt only takes b out of the list, so b has to be deleted below, while the kept row
    // moves from 2 to 1.
    owned.RemoveAt(0);
    EXPECT_EQ(kept->m_index, 1);
    delete b; // removed, not deleted
}

TEST(RowDefTest, SearchesByPointerAndHostData) {
    int x = 0, y = 0, missing = 0;
    RowDefs rows;
    rows.Add(new RowDef(&x, 1, 0));
    rows.Add(new RowDef(&y, 1, 0));
    rows.Add(new RowDef(&y, 1, 0));
    // Starts at a value that no search here gives, so the 1 below must have been written by
    // FindData.
    int at = 7;
    // Rows 1 and 2 both carry y, and the first match wins. A failed search returns null and sets
    // the position to -1.
    EXPECT_EQ(rows.FindData(&y, &at), rows[1]);
    EXPECT_EQ(at, 1);
    EXPECT_EQ(rows.FindData(&missing, &at), nullptr);
    EXPECT_EQ(at, -1);
    EXPECT_TRUE(rows.Find(rows[2], &at));
    EXPECT_EQ(at, 2);
    RowDef stranger;
    EXPECT_FALSE(rows.Find(&stranger, &at));
    EXPECT_EQ(at, -1);
}

TEST(RowDefTest, CopiesOfListsCloneWhenOwningAndSharePointersWhenNot) {
    RowDefs rows;
    rows.Add(new RowDef);
    rows.Add(new RowDef);
    RowDefs copy(rows);
    // Both lists delete their rows, so sharing pointers here would free each row twice.
    EXPECT_NE(copy[0], rows[0]);
    EXPECT_EQ(Indices(copy), (std::vector<int>{0, 1}));
    RowDefs view(0);
    // The receiving list's own mode decides: `view` borrows, so it takes the pointers of an owning
    // list instead of cloning the rows.
    view = rows;
    EXPECT_EQ(view[1], rows[1]);
}

TEST(CellDefTest, PlacesAndEquality) {
    RowDef row;
    CellDef reset;
    EXPECT_EQ(reset.m_position, CellDef::Nothing);
    EXPECT_TRUE(reset.IsEmpty());

    CellDef heading;
    // A null row puts the cell outside, whereas the same call with a row makes it that row's
    // heading.
    heading.Set(static_cast<RowDef*>(nullptr), 1);
    EXPECT_EQ(heading.m_position, CellDef::Outside);
    EXPECT_EQ(heading.m_border, 1);
    heading.Set(&row, 0);
    EXPECT_EQ(heading.m_position, CellDef::RowHeading);
    EXPECT_EQ(heading.m_col, nullptr);

    CellDef data(&row, nullptr, CellDef::Data, 0);
    CellDef border(&row, nullptr, CellDef::Outside, 1);
    EXPECT_TRUE(data == border); // position and border do not count
    // Until here the heading had the same row and null column as `data`. As the position does not
    // count, the inequality below shows that a corner gives up its row.
    heading.SetCorner();
    EXPECT_EQ(heading.m_position, CellDef::Corner);
    EXPECT_TRUE(heading != data);
}

TEST(RowDefTest, ArchiveKeepsFlagsImageAndIndexOnly) {
    int host = 0;
    RowDef row(&host, 0x42, 7);
    row.m_index = 12;
    row.m_label = "Standard";
    row.m_color = RGB(9, 9, 9);
    CMemFile file;
    Store(file, &row);
    int cause = 0;
    std::unique_ptr<CObject> back(Load(file, &cause));
    auto* loaded = dynamic_cast<RowDef*>(back.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_flags, 0x42);
    EXPECT_EQ(loaded->m_image, 7);
    EXPECT_EQ(loaded->m_index, 12);
    // A host pointer means nothing in another run, so it is not stored; label and colour come back
    // as the defaults of a new row.
    EXPECT_EQ(loaded->m_data, nullptr);
    EXPECT_TRUE(loaded->m_label.IsEmpty());
    EXPECT_EQ(loaded->m_color, 0xFF000000u);
}

// A row and a cell write schema 1 and their class record again inside their own data (a class
// index, 0x8001 for the first class of the archive). What was stored before still loads: the
// same with schema 2, and the bare form of schema 1 without the inner record, told apart by
// what follows, also when more objects follow in the same archive.
TEST(RowDefTest, ArchivesCarryTheClassRecordAndEarlierFormsStillLoad) {
    int host = 0;
    RowDef row(&host, 0x42, 7);
    row.m_index = 12;
    CMemFile file;
    Store(file, &row);
    // Three 32-bit numbers, low byte first: flags 0x42, image 7 and index 12.
    const std::initializer_list<BYTE> numbers = {0x42, 0, 0, 0, 7, 0, 0, 0, 12, 0, 0, 0};
    std::vector<BYTE> row1 = ClassRecord("RowDef", 1);
    // The inner record is the class index 0x8001, stored low byte first as 01 80.
    Append(row1, {0x01, 0x80});
    Append(row1, numbers);
    EXPECT_EQ(Bytes(file), row1);

    CellDef cell;
    CMemFile cellFile;
    Store(cellFile, &cell);
    std::vector<BYTE> cell1 = ClassRecord("CellDef", 1);
    Append(cell1, {0x01, 0x80});
    EXPECT_EQ(Bytes(cellFile), cell1);

    std::vector<BYTE> row2 = ClassRecord("RowDef", 2);
    Append(row2, {0x01, 0x80});
    Append(row2, numbers);
    std::vector<BYTE> bareRow = ClassRecord("RowDef", 1);
    Append(bareRow, numbers);
    std::vector<BYTE> cell2 = ClassRecord("CellDef", 2);
    Append(cell2, {0x01, 0x80});
    // A bare row and then a second object of the same class, by its class index.
    std::vector<BYTE> bareRows = bareRow;
    // Here 01 80 follows the first row's numbers, so it is the tag of the next object and not an
    // inner record. That second row has flags 5, image 0 and index 1.
    Append(bareRows, {0x01, 0x80, 5, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        int objects;
    };
    for (const Case& c :
         {Case{"row, schema 1", row1, 1}, Case{"row, schema 2", row2, 1}, Case{"row, bare", bareRow, 1},
          Case{"two bare rows", bareRows, 2}, Case{"cell, schema 1", cell1, 1},
          Case{"cell, schema 2", cell2, 1}, Case{"cell, bare", ClassRecord("CellDef", 1), 1}}) {
        CMemFile stored;
        stored.Write(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
        stored.SeekToBegin();
        CArchive ar(&stored, CArchive::load);
        // The first object of a case is expected to hold 0x42, 7 and 12, the second 5, 0 and 1.
        // Cells have no numbers to compare, so their type is enough.
        for (int i = 0; i < c.objects; ++i) {
            CObject* object = nullptr;
            ASSERT_NO_THROW(ar >> object) << c.what;
            std::unique_ptr<CObject> back(object);
            ASSERT_NE(back, nullptr) << c.what;
            if (auto* loaded = dynamic_cast<RowDef*>(back.get())) {
                EXPECT_EQ(loaded->m_flags, i == 0 ? 0x42 : 5) << c.what;
                EXPECT_EQ(loaded->m_image, i == 0 ? 7 : 0) << c.what;
                EXPECT_EQ(loaded->m_index, i == 0 ? 12 : 1) << c.what;
            } else {
                EXPECT_NE(dynamic_cast<CellDef*>(back.get()), nullptr) << c.what;
            }
        }
        BYTE rest = 0;
        // A read past the end must give 0 bytes. A wrong guess between the bare and the full form
        // would leave bytes over or run out of them.
        EXPECT_EQ(ar.Read(&rest, 1), 0u) << c.what << ": every byte read";
    }
}

TEST(RowDefTest, DamagedArchivesAreRefused) {
    RowDef row;
    CMemFile file;
    Store(file, &row);
    const DWORD length = file.GetLength();
    std::vector<BYTE> bytes(length);
    // Store has rewound the file, so this reads from its first byte.
    file.Read(bytes.data(), length);

    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        int cause;
    };
    std::vector<BYTE> later = bytes;
    // Bytes 0 and 1 are the 0xFFFF tag, so the schema's low byte is at 2.
    later[2] = 3; // the class record's schema: a later schema than this program knows
    // The row ends in 12 bytes of numbers. Without the last 5, the data breaks off after 7 of
    // them, inside the image number.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 5);
    for (const Case& c : {Case{"a later schema", later, CArchiveException::badSchema},
                          Case{"cut short", cut, CArchiveException::endOfFile}}) {
        CMemFile damaged;
        damaged.Write(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
        damaged.SeekToBegin();
        int cause = 0;
        EXPECT_EQ(Load(damaged, &cause), nullptr) << c.what;
        EXPECT_EQ(cause, c.cause) << c.what;
    }
}
