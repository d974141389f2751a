/*
 * Fills an empty schema with two results and their five peaks, and records faults at two levels:
 * as a bit in a result's faultsBF and as a list of ids in a peak's faults. AddPeak binds one peak
 * row and has PeakFaults make its blob.
 */
#include "ReportDatabase.h"

#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/schema/SchemaInstaller.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace zvr::test {

namespace {

constexpr DWORD kAmount = 30818;

// Packs each id as four bytes, low byte first, into a blob of 96 bytes padded with zeros, so at
// most 24 ids fit; 30818 becomes 62 78 00 00 in hex.
std::vector<BYTE> PeakFaults(std::initializer_list<DWORD> ids) {
    std::vector<BYTE> bytes(96, 0);
    size_t at = 0;
    for (DWORD id : ids)
        for (int b = 0; b < 4; ++b)
            bytes[at++] = static_cast<BYTE>(id >> (8 * b));
    return bytes;
}

void AddPeak(int id, int result, const char* name, double rt, double area, double amount,
             std::initializer_list<DWORD> faults) {
    // The id doubles as the peak number, so result 2's peaks are numbered 4 and 5.
    DbQuery q("INSERT INTO peak (id, result_id, peak_no, name, ret_time, apex_time, area, amount, faults) "
              "VALUES (:id, :res, :id, :name, :rt, :rt, :area, :amount, :faults)");
    q.In(":id", id).In(":res", result).In(":name", CString(name)).In(":rt", rt).In(":area", area);
    q.In(":amount", amount).In(":faults", PeakFaults(faults));
    ASSERT_TRUE(q.Run());
}

} // namespace

void OpenResultsDatabase(SqlConnection& db) {
    OpenEmpty(db);
    for (int id : {1, 2}) {
        DbQuery q("INSERT INTO result (id, chrom_id, type, name, processed, faultsBF) "
                  "VALUES (:id, 1, 1, 'r', '', :bits)");
        std::vector<BYTE> bits(12, 0);
        if (id == 2)
            bits[0] = 0x02; // area
        q.In(":id", id).In(":bits", bits);
        ASSERT_TRUE(q.Run());
    }
    AddPeak(1, 1, "Theobromine", 1.5, 50.0, 5.0, {});
    AddPeak(2, 1, "Caffeine", 2.0, 100.0, 10.0, {});
    AddPeak(3, 1, "", 3.0, 20.0, 2.0, {});
    AddPeak(4, 2, "Theobromine", 1.6, 60.0, 6.0, {});
    AddPeak(5, 2, "Caffeine", 2.1, 110.0, 12.0, {kAmount});
}

} // namespace zvr::test
