// The report-group lists of the clipboard and of drags: written and read back, elements of
// another class and lists cut short freed, and the drag source rendering only its own format.
#include "sheets/fields/RptGrpList.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/fields/SumDef.h"
#include "platform/framework/types/MObArray.h"
#include "platform/mfc/objects/CFile.h"
#include "sheets/fields/RptDataSource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Items are serialized to memory once and then read back under different kinds, so that one block
// of bytes shows what each kind keeps and what it drops. Written and ReadBack carry the bytes
// between the writer and the reader, and the tests compare the classes and field ids that arrive.
// The drag test lets the data source do the writing and reads its output with the same reader.
const FieldDef kArea(30631, FieldDef::Double, 0, "Peak", "area", "Area");

// Detach gives up the file's memory, so the length is taken first, and the block is released with
// free once its bytes are copied.
std::vector<BYTE> Written(const CObArray& items) {
    CMemFile file;
    RptGrpList::Write(file, items);
    const DWORD length = file.GetLength();
    BYTE* block = file.Detach();
    std::vector<BYTE> bytes(block, block + length);
    std::free(block);
    return bytes;
}

// The vector comes by value because CMemFile wants a writable buffer: this copy outlives the file,
// and the caller's bytes stay untouched for the next read.
BOOL ReadBack(std::vector<BYTE> bytes, RptGrpList::Kind kind, MObArray& kept) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    return RptGrpList::Read(file, kind, kept);
}

TEST(RptGrpListTest, EachKindKeepsOnlyItsOwnExactClass) {
    FieldCol column(&kArea, 57);
    column.m_sums.Add(new SumDef(3));
    SumDef sum(2);
    FieldOrder order(&kArea, 57);
    FieldSum legend(&kArea, 57);
    CObArray mixed; // FieldOrder derives from FieldSum: a legend list keeps only the FieldSum
    for (CObject* item : std::initializer_list<CObject*>{&column, &sum, &order, &legend})
        mixed.Add(item);
    const std::vector<BYTE> bytes = Written(mixed);
    struct Case {
        RptGrpList::Kind kind;
        const char* name;
        CObject* expected;
    } cases[] = {
        {RptGrpList::Columns, "Rpt Grp Column List", &column},
        {RptGrpList::ColumnSummaries, "Rpt Grp Column Summary List", &sum},
        {RptGrpList::Order, "Rpt Grp Order List", &order},
        {RptGrpList::Legend, "Rpt Grp Legend List", &legend},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(RptGrpList::FormatName(c.kind), c.name);
        EXPECT_NE(RptGrpList::Format(c.kind), 0u);
        MObArray kept(1);
        ASSERT_TRUE(ReadBack(bytes, c.kind, kept));
        ASSERT_EQ(kept.GetSize(), 1); // the others were freed (the sanitizer build sees a leak)
        EXPECT_EQ(kept.GetAt(0)->GetRuntimeClass(), c.expected->GetRuntimeClass());
    }
    // The summaries inside a column must survive the trip too, not just its class.
    MObArray columns(1);
    ASSERT_TRUE(ReadBack(bytes, RptGrpList::Columns, columns));
    const auto* back = static_cast<FieldCol*>(columns.GetAt(0));
    EXPECT_EQ(back->GetId(), 30631u);
    ASSERT_EQ(back->m_sums.GetSize(), 1);
}

TEST(RptGrpListTest, ACutOrDamagedListKeepsNothing) {
    FieldCol first(&kArea, 57), second(&kArea, 57);
    CObArray items;
    items.Add(&first);
    items.Add(&second);
    const std::vector<BYTE> bytes = Written(items);
    MObArray kept(1);
    kept.Add(new SumDef(1)); // what the caller held stays
    // The cuts leave nothing, one byte, half the block, and all but the last byte. The last case
    // shows that nothing is added even when just the end of the list is missing.
    for (size_t cut : {size_t{0}, size_t{1}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(ReadBack(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(cut)),
                              RptGrpList::Columns, kept));
        EXPECT_EQ(kept.GetSize(), 1);
    }
    std::vector<BYTE> garbage(bytes);
    // XOR with a nonzero mask always changes the byte, so the block surely differs from what was
    // written.
    garbage[4] ^= 0x5A;
    ReadBack(garbage, RptGrpList::Columns, kept); // whatever it makes of it, no crash and no leak
}

// The using-declarations make the inherited render method callable from the test and bring in the
// base constructors; the code that runs is still the base's.
class OpenDataSource : public RptDataSource {
public:
    using RptDataSource::OnRenderFileData;
    using RptDataSource::RptDataSource;
};

TEST(RptGrpListTest, TheDragSourceRendersItsOwnFormatOnly) {
    FieldOrder order(&kArea, 57);
    CObArray items;
    items.Add(&order);
    const auto format = static_cast<WORD>(RptGrpList::Format(RptGrpList::Order));
    OpenDataSource source(&items, format);
    FORMATETC other{};
    other.cfFormat = static_cast<CLIPFORMAT>(RptGrpList::Format(RptGrpList::Legend));
    CMemFile refused;
    EXPECT_FALSE(source.OnRenderFileData(&other, &refused));
    EXPECT_EQ(refused.GetLength(), 0u);
    FORMATETC own{};
    own.cfFormat = format;
    CMemFile file;
    ASSERT_TRUE(source.OnRenderFileData(&own, &file));
    // Rendering leaves the file position behind the written bytes, so the read has to start again
    // from the front.
    file.SeekToBegin();
    MObArray kept(1);
    ASSERT_TRUE(RptGrpList::Read(file, RptGrpList::Order, kept));
    ASSERT_EQ(kept.GetSize(), 1);
    EXPECT_EQ(static_cast<FieldOrder*>(kept.GetAt(0))->GetId(), 30631u);
}

} // namespace
