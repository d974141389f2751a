// The row query: records laid out by the field list, filled from joined tables, ordered.
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/Viewer.h"
#include "platform/framework/fields/FieldCatalog.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/ui/MsgBoard.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The queries below name no connection and run on the current one, the demo database opened here
// for each test.
class RowQueryTest : public ::testing::Test {
protected:
    void SetUp() override { zvr::test::OpenDemo(db); }

    // The ids of the first two 2-D results, the second first.
    Ids TwoResults() {
        // Descending on purpose: rows that came back sorted by id would not match this list, so
        // the tests can tell list order from id order.
        Ids ids;
        int id = 0;
        DbQuery query("SELECT id FROM result WHERE type = 1 ORDER BY id DESC LIMIT 2");
        // Out binds the variable once and each Next() fills it again, so the value has to be added
        // before the next step.
        query.Out(id).Run();
        while (query.Next()) {
            ids.Add(static_cast<DWORD>(id));
        }
        return ids;
    }

    // Counts the peaks with plain SQL, apart from the row query it is used to check. An id listed
    // twice would be counted twice.
    int PeakCount(const Ids& ids) {
        int total = 0;
        for (int i = 0; i < ids.GetSize(); ++i) {
            int n = 0;
            DbQuery query("SELECT count(*) FROM peak WHERE result_id = :id");
            query.In(":id", static_cast<int>(ids.GetAt(i))).Out(n).First();
            total += n;
        }
        return total;
    }

    SqlConnection db;
};

TEST_F(RowQueryTest, OffsetsAlignEachFieldToItsSize) {
    FieldDefPtrs fields(1);
    fields.Add(new FieldDef(1, FieldDef::Short, 0, "peak", "peak_no"));
    fields.Add(new FieldDef(2, FieldDef::Double, 0, "peak", "area"));
    fields.Add(new FieldDef(3, FieldDef::Text, 5, "peak", "name"));
    fields.Add(new FieldDef(4, FieldDef::Long, 0, "peak", "tag"));
    fields.Add(new FieldDef(5, FieldDef::String, 0, "vial", "sample_name"));
    // Each offset is rounded up to the field's own alignment: the Short takes 0 to 1 and the
    // Double moves to 8; the text of 5 at 16 is followed by the Long at 24, the next multiple of
    // 4; the String needs no alignment and starts right after it at 28. The total of 288 is a
    // multiple of 8.
    EXPECT_EQ(SqlHelper::FigureOffsets(fields), 288);
    EXPECT_EQ(fields.GetAt(0)->GetOffset(), 0);
    EXPECT_EQ(fields.GetAt(1)->GetOffset(), 8);
    EXPECT_EQ(fields.GetAt(2)->GetOffset(), 16);
    EXPECT_EQ(fields.GetAt(3)->GetOffset(), 24);
    EXPECT_EQ(fields.GetAt(4)->GetOffset(), 28);
    // The layout changes the fields themselves: this one was added as a String and is a Text
    // afterwards, so a list passed in does not come back as it was.
    EXPECT_EQ(fields.GetAt(4)->Type(), FieldDef::Text); // records hold plain bytes
    EXPECT_EQ(SqlHelper::ClassToTableCol(DbResult), "result.id");
    EXPECT_EQ(SqlHelper::ClassToTableCol(DbLibrary), "zelvar.library.id");
    // An unknown class gives an empty name instead of an error, which callers have to check for.
    EXPECT_EQ(SqlHelper::ClassToTableCol(99), "");
    // "Peak" finds the fields added under "peak": table names are compared without regard to case.
    EXPECT_TRUE(SqlHelper::HasSpecificFields(fields, "Peak"));
    EXPECT_FALSE(SqlHelper::HasSpecificFields(fields, "Injection"));
    EXPECT_FALSE(SqlHelper::HasSumFuncs(fields));
}

TEST_F(RowQueryTest, OneRecordPerPeakFromJoinedTablesInOrder) {
    const Ids ids = TwoResults();
    ASSERT_EQ(ids.GetSize(), 2);
    FieldDefPtrs wanted(1);
    wanted.Add(new FieldDef(30566, FieldDef::Long, 0, "Result", "id"));
    wanted.Add(new FieldDef(30623, FieldDef::Text, 40, "Peak", "name"));
    wanted.Add(new FieldDef(30601, FieldDef::Double, 0, "Peak", "area"));
    wanted.Add(new FieldDef(28770, FieldDef::String, 0, "Vial", "sample_name"));
    wanted.Add(new FieldDef(29990, FieldDef::DateTime, 0, "Injection", "injected"));
    // No such table exists. The field keeps its place in the record and reads as null in every
    // row, and the query still succeeds.
    wanted.Add(new FieldDef(1, FieldDef::Double, 0, "Nowhere", "nothing"));
    wanted.Add(new FieldDef(30567, FieldDef::Short, 0, "Peak", "peak_no"));
    FieldDefPtrs order(1);
    RowArray rows;
    ASSERT_EQ(Viewer::Apply(wanted, DbResult, ids, order, rows, 0), 0);
    // Compared with a separate count, this shows that the joins to vial and injection neither drop
    // a peak nor repeat one.
    ASSERT_EQ(rows.GetSize(), PeakCount(ids));
    // The ids' own order (the second result first), each result's peaks by number; an id listed
    // again adds nothing.
    const auto expectListOrder = [&](const RowArray& got) {
        // An ASSERT that fails in here leaves only the lambda; the test itself goes on after the
        // call.
        ASSERT_EQ(got.GetSize(), rows.GetSize());
        int previousResult = 0, previousPeak = 0, listed = 0;
        for (int r = 0; r < got.GetSize(); ++r) {
            int result = 0, peak = 0;
            wanted.GetAt(0)->Get(got[r], result);
            wanted.GetAt(6)->Get(got[r], peak);
            // A new result must be the next id in the list. With ids {9, 7} and rows of 9, 9, 7,
            // `listed` goes to 1 at the first row, stays for the second and reaches 2 at the
            // third. A result that turned up again later would run past the list and fail.
            if (result != previousResult) {
                ASSERT_LT(listed, ids.GetSize());
                EXPECT_EQ(result, static_cast<int>(ids.GetAt(listed++)));
            } else {
                // Strictly greater, so a peak repeated within its result fails too.
                EXPECT_GT(peak, previousPeak);
            }
            previousResult = result;
            previousPeak = peak;
        }
        // Every id has had its group of rows, none was passed over.
        EXPECT_EQ(listed, ids.GetSize());
    };
    expectListOrder(rows);
    Ids again = ids;
    // The list is now second, first, second; the repeated id must neither add rows nor move its
    // group to the end.
    again.Add(ids.GetAt(0));
    RowArray once;
    ASSERT_EQ(Viewer::Apply(wanted, DbResult, again, order, once, 0), 0);
    expectListOrder(once);
    for (int r = 0; r < rows.GetSize(); ++r) {
        double area = 0.0;
        CString sample;
        COleDateTime injected;
        EXPECT_EQ(wanted.GetAt(2)->Get(rows[r], area), 0);
        EXPECT_GT(area, 0.0);
        wanted.GetAt(3)->Get(rows[r], sample);
        EXPECT_FALSE(sample.IsEmpty());
        wanted.GetAt(4)->Get(rows[r], injected);
        EXPECT_EQ(injected.GetYear(), 2026);
        EXPECT_TRUE(wanted.GetAt(5)->IsNull(rows[r]));
    }

    // Descending by area over both results.
    FieldOrder byArea(wanted.GetAt(2));
    byArea.m_descending = 1;
    // The list gets a copy of its own, because `byArea` is a local object.
    order.Add(byArea.Clone());
    RowArray sorted;
    ASSERT_EQ(Viewer::Apply(wanted, DbResult, ids, order, sorted, 0), 0);
    ASSERT_EQ(sorted.GetSize(), rows.GetSize());
    for (int r = 1; r < sorted.GetSize(); ++r) {
        double a = 0.0, b = 0.0;
        wanted.GetAt(2)->Get(sorted[r - 1], a);
        wanted.GetAt(2)->Get(sorted[r], b);
        // Peaks of equal area may come in either order, hence not strictly greater.
        EXPECT_GE(a, b);
    }
}

// Takes the field definitions from the classes' own catalogues instead of writing them out, so the
// table and column names held there are put to the test.
TEST_F(RowQueryTest, CatalogueFieldsOfTheClassesQueryAsTheyAre) {
    FieldDefs* peak = Peak::m_fields.GetCurrent(1);
    FieldDefs* result = Result::m_fields.GetCurrent(1);
    FieldDefs* chrom = Chrom::m_fields.GetCurrent(1);
    ASSERT_NE(peak->GetDef(30623), nullptr);
    ASSERT_NE(result->GetDef(30566), nullptr);
    ASSERT_NE(chrom->GetDef(29994), nullptr);
    FieldDefPtrs wanted(1), order(1);
    // Cloned because a query writes offsets, and for strings the type, into its fields; the
    // catalogue's definitions are shared and must stay as they are.
    wanted.Add(chrom->GetDef(29994)->Clone());
    wanted.Add(peak->GetDef(30623)->Clone());
    wanted.Add(peak->GetDef(30639)->Clone());
    wanted.Add(result->GetDef(30566)->Clone());
    // The order field is not among the wanted ones: rows can be sorted by a column their records
    // do not hold.
    order.Add(peak->GetDef(30624)->Clone());
    const Ids ids = TwoResults();
    RowArray rows;
    ASSERT_EQ(Viewer::Apply(wanted, DbResult, ids, order, rows, 0), 0);
    ASSERT_EQ(rows.GetSize(), PeakCount(ids));
    CString channel, type;
    wanted.GetAt(0)->Get(rows[0], channel);
    wanted.GetAt(2)->Get(rows[0], type);
    EXPECT_FALSE(channel.IsEmpty());
    EXPECT_TRUE(type == "Found" || type == "Unknown") << type;
}

// Library spectra are found by id and date together, and the rows follow the list, not the ids.
TEST_F(RowQueryTest, LibrarySpectraByIdAndDate) {
    IdentDates ids;
    ids.Append(3, OraDate(2025, 11, 3, 9, 0, 0));
    ids.Append(1, OraDate(2025, 11, 3, 9, 0, 0));
    ids.Append(2, OraDate(2020, 1, 1)); // no such date
    FieldDefPtrs wanted(1), order(1);
    wanted.Add(new FieldDef(1, FieldDef::Text, 32, "uvlibspectrum", "name"));
    wanted.Add(new FieldDef(2, FieldDef::Long, 0, "zelvar.library", "type"));
    RowArray rows;
    ASSERT_EQ(Viewer::Apply(wanted, DbUVLibSpectrum, ids, order, rows, 0), 0);
    // Three are asked for and two come back: the entry for id 2 has a date that matches nothing
    // and is dropped without an error. Id 3 comes first, then id 1, as listed.
    ASSERT_EQ(rows.GetSize(), 2);
    CString name;
    int type = 0;
    wanted.GetAt(0)->Get(rows[0], name);
    wanted.GetAt(1)->Get(rows[0], type);
    EXPECT_EQ(name, "Phenol");
    EXPECT_EQ(type, 1);
    wanted.GetAt(0)->Get(rows[1], name);
    EXPECT_EQ(name, "Uracil");
}

TEST_F(RowQueryTest, UnknownClassesAndUnsafeNamesReadNothing) {
    Ids ids;
    ids.Add(1);
    FieldDefPtrs wanted(1), order(1);
    // A table name carrying SQL of its own. It must not reach the statement, so the field is
    // treated like one of an unknown table.
    wanted.Add(new FieldDef(1, FieldDef::Long, 0, "result; DROP TABLE peak", "id"));
    RowArray rows;
    MsgBoard::Clear();
    // An unknown class is an error and leaves a message on the board, unlike an unknown table,
    // which only leaves its field null.
    EXPECT_NE(Viewer::Apply(wanted, 99, ids, order, rows, 0), 0);
    EXPECT_EQ(rows.GetSize(), 0);
    EXPECT_FALSE(MsgBoard::Messages().empty());
    ASSERT_EQ(Viewer::Apply(wanted, DbResult, ids, order, rows, 0), 0);
    // One row for the one result: with no usable peak field in the list, the result is not
    // multiplied by its peaks.
    ASSERT_EQ(rows.GetSize(), 1);
    EXPECT_TRUE(wanted.GetAt(0)->IsNull(rows[0]));
    Ids none;
    RowArray empty;
    // An empty list of ids is no error; it succeeds with no rows.
    EXPECT_EQ(Viewer::Apply(wanted, DbResult, none, order, empty, 0), 0);
    EXPECT_EQ(empty.GetSize(), 0);
}

// Which classes of ids reach the tables of a field list: any named table reached is enough, fields
// without a table are left aside, and a list naming no table is reached from anywhere.
TEST(RowQueryReachTest, AClassReachesTheFieldsWhoseTablesJoinItsOwn) {
    // The pairs show where the limits lie: "gradient" is reached from a method but not from a
    // result; "uvlibspectrum" with "result" passes through the second alone; a field without a
    // table does not make up for an unreached "peak"; class 0 does not even reach "result".
    const struct {
        int dbClass;
        std::vector<const char*> tables; // "" for a field without a table
        bool reached;
    } cases[] = {
        {DbResult, {"peak"}, true},
        {DbChromatogram, {"Peak"}, true}, // through the chromatogram's results
        {DbSampleSet, {"peak"}, true},
        {DbLibrary, {"peak"}, false},
        {DbMethod, {"peak"}, false},
        {DbMethod, {"gradient"}, true},
        {DbResult, {"gradient"}, false},
        {DbLibrary, {"zelvar.uvlibspectrum"}, true},
        {DbUVLibSpectrum, {"library"}, true},
        {DbResult, {"uvlibspectrum", "result"}, true},
        {DbLibrary, {"", "peak"}, false},
        {DbLibrary, {""}, true},
        {DbLibrary, {}, true},
        {0, {"result"}, false},
    };
    for (const auto& c : cases) {
        FieldDefPtrs fields(1);
        for (const char* table : c.tables)
            fields.Add(new FieldDef(1, FieldDef::Long, 0, table, "id"));
        EXPECT_EQ(Viewer::Reaches(c.dbClass, fields), c.reached)
            << "class " << c.dbClass << ", first table " << (c.tables.empty() ? "none" : c.tables.front());
    }
}

// Mixes owning and non-owning arrays over the same rows. A row freed twice would show as a crash
// or in a memory checker, not in the expectations.
TEST(RowArrayTest, OwningArraysFreeWhatTheyHold) {
    RowArray owner;
    for (int i = 0; i < 4; ++i) {
        owner.Add(RowArray::NewRow(16));
    }
    // The 0 makes an array that does not own its rows: it holds pointers to the owner's and may
    // not be used after those are freed.
    RowArray view(0);
    view.Add(owner[1]);
    view.Add(owner[2]);
    // Row 3 is the one the view does not hold, so both of the view's pointers stay valid.
    owner.DeleteAt(3);
    owner.DeleteAt(10); // outside: nothing
    EXPECT_EQ(owner.GetSize(), 3);
    view.DeleteAll(); // not owning: the records stay with the owner
    EXPECT_EQ(view.GetSize(), 0);
    // The size has to match the one the row was made with, as a row does not carry its length.
    // Adding the copy hands it to the owner.
    void* copy = RowArray::CopyRow(owner[0], 16);
    owner.Add(copy);
    RowArrays groups;
    // The group is handed over to `groups`, but being non-owning it leaves the row to `owner`.
    groups.Append(new RowArray(0));
    groups.GetAt(0)->Add(owner[0]);
    EXPECT_EQ(groups.GetAt(0)->GetSize(), 1);
}

} // namespace

TEST_F(RowQueryTest, FaultColumnsComeAsRawBlocksAndListTheirFields) {
    const Ids ids = TwoResults();
    ASSERT_EQ(ids.GetSize(), 2);
    // 0x05 sets bits 0 and 2, which gives the two codes expected below. The 0xFF lies past the
    // block's size and must be cut off, or it would add codes.
    const std::vector<BYTE> resultBits = {0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF}; // a byte too many
    // Four bytes for each id, lowest first: 0x1F, 0x78 is 0x781F = 30751, and 0x62, 0x78 is 0x7862
    // = 30818.
    const std::vector<BYTE> peakIds = {0x1F, 0x78, 0, 0, 0x62, 0x78, 0, 0};             // 30751, 30818
    // Only the first listed result and its peaks get faults. With no order given its rows come
    // first, so the first row has faults and the last has none.
    DbQuery("UPDATE result SET faultsBF = :bits WHERE id = :id")
        .In(":bits", resultBits)
        .In(":id", static_cast<int>(ids.GetAt(0)))
        .Run();
    DbQuery("UPDATE peak SET faults = :ids WHERE result_id = :id")
        .In(":ids", peakIds)
        .In(":id", static_cast<int>(ids.GetAt(0)))
        .Run();
    FieldDefPtrs fields(1);
    fields.Add(
        new FieldDef(Result::FaultColumnId, FieldDef::Bytes, Result::FaultBytes, "Result", "faultsBF"));
    fields.Add(new FieldDef(Peak::FaultColumnId, FieldDef::Bytes, Peak::FaultBytes, "Peak", "faults"));
    FieldDefPtrs order;
    RowArray rows;
    ASSERT_EQ(Viewer::Apply(fields, 4, ids, order, rows, 0), 0);
    ASSERT_GT(rows.GetSize(), 0);
    CDWordArray codes;
    Result::CheckFaults(fields.GetAt(0)->GetDataPtr(rows[0]), codes);
    ASSERT_EQ(codes.GetSize(), 2);
    EXPECT_EQ(codes[0], 30624u); // bit 0: retention time
    EXPECT_EQ(codes[1], 30632u); // bit 2: % area
    // Emptied so that the next count is that of the peak's codes alone.
    codes.RemoveAll();
    Peak::CheckFaults(fields.GetAt(1)->GetDataPtr(rows[0]), codes);
    ASSERT_EQ(codes.GetSize(), 2);
    EXPECT_EQ(codes[1], 30818u);
    // Rows without faults list none.
    codes.RemoveAll();
    Result::CheckFaults(fields.GetAt(0)->GetDataPtr(rows[rows.GetSize() - 1]), codes);
    Peak::CheckFaults(fields.GetAt(1)->GetDataPtr(rows[rows.GetSize() - 1]), codes);
    // A missing block counts as one without faults and is not an error.
    Result::CheckFaults(nullptr, codes);
    EXPECT_EQ(codes.GetSize(), 0);
}

TEST_F(RowQueryTest, CatalogueTablesAreSpelledAsTheFieldTreeMatchesThem) {
    FieldDefs all;
    ASSERT_EQ(FieldCatalog::Load(SqlConnection::Current(), nullptr, all), 0);
    // The set compares exactly, so a table spelled in two ways would appear twice and the
    // lower-case check below would find it.
    std::set<std::string> tables;
    for (int i = 0; i < all.GetSize(); ++i) {
        tables.insert(static_cast<LPCTSTR>(all.GetAt(i)->GetTable()));
    }
    for (const char* name : {"SampleSet", "Vial", "Injection", "Chromatogram", "Result", "Peak", "PeakGPC",
                             "CalCurve", "Method", "Zelvar.Library"}) {
        EXPECT_EQ(tables.count(name), 1u) << name;
    }
    EXPECT_EQ(tables.count("sampleset"), 0u);
    // Looked up in any case, and queried through the lower-case SQL tables.
    FieldDefs peak;
    // Asked for as "peak", the catalogue still answers with its own spelling "Peak".
    ASSERT_EQ(FieldCatalog::Load(SqlConnection::Current(), "peak", peak), 0);
    ASSERT_GT(peak.GetSize(), 0);
    EXPECT_EQ(peak.GetAt(0)->GetTable(), "Peak");
    FieldDefPtrs wanted(1);
    wanted.Add(peak.GetDef(30624)->Clone());
    FieldDefPtrs order;
    RowArray rows;
    // The mixed-case name from the catalogue goes into the query as it is; rows coming back show
    // that it is matched to its SQL table.
    ASSERT_EQ(Viewer::Apply(wanted, 4, TwoResults(), order, rows, 0), 0);
    EXPECT_GT(rows.GetSize(), 0);
}
