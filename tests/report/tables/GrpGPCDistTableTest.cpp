/*
 * Checks which slices of a molecular weight distribution a GPC table loads, and how it titles,
 * draws and prints them. The fixture stores one peak with ten known slices, so that every
 * selection mode has a predictable list of log MW values. Loading fills one record per
 * distribution peak, and tests either call LoadData and inspect these records or draw the group
 * and search its texts. Project option 3 and the generator's peak filter decide whether anything
 * is shown at all.
 */
#include "platform/framework/types/Missing.h"
#include "tests/report/support/ReportDatabase.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/tables/DefLCCalPtTable.h"
#include "platform/datamodel/results/Dist.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/tables/GrpGPCDistTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace zvr::test;

namespace {

// Result 1 becomes a GPC result: its Caffeine peak (GPC peak 7) carries a distribution of
// ten slices, log MW 5.0 down to 3.2 in steps of 0.2; its Theobromine peak (GPC peak 8) has
// none. Result 2 stays a two-dimensional result.
class DistTableTest : public ::testing::Test {
protected:
    // The update and inserts need the opened database. Both results are selected at the end, so
    // each load also has to pass over the two-dimensional result 2.
    void SetUp() override {
        UseHostStrings();
        OpenResultsDatabase(db);
        ASSERT_TRUE(DbQuery("UPDATE result SET type = 2 WHERE id = 1").Run());
        // Unused markers hold kMissing, which must not select a slice. Only the first two of the
        // twelve are set.
        std::vector<double> markers(12, kMissing);
        markers[0] = std::pow(10.0, 3.75); // Mn
        markers[1] = std::pow(10.0, 4.45); // Mw
        // The markers are stored as the raw bytes of the doubles, 8 each, so the blob is 96 bytes
        // long.
        std::vector<BYTE> blob(markers.size() * 8);
        std::memcpy(blob.data(), markers.data(), blob.size());
        DbQuery gpc("INSERT INTO peakgpc (id, res_id, peak_id, name, mn, mw, mz, mw_markers, distlistcalc) "
                    "VALUES (7, 1, 2, 'Caffeine', :mn, :mw, :mz, :m, 1)");
        // Ten to the power 4.45 is about 28183.8, which the record's title shows rounded as Mw
        // 28184. The higher moment Mz+1 is not stored at all.
        gpc.In(":mn", std::pow(10.0, 3.75)).In(":mw", std::pow(10.0, 4.45)).In(":mz", std::pow(10.0, 4.81));
        ASSERT_TRUE(gpc.In(":m", blob).Run());
        ASSERT_TRUE(DbQuery("INSERT INTO peakgpc (id, res_id, peak_id, name, distlistcalc) "
                            "VALUES (8, 1, 1, 'Theobromine', 0)")
                        .Run());
        for (int s = 0; s < 10; ++s) {
            DbQuery q("INSERT INTO dist (peakgpc_id, slice, ret_vol, log_mw, height, dwdlogm, cum_pct) "
                      "VALUES (7, :s, :v, :m, 0.1, 0.5, :c)");
            // Slice 0 has volume 10, log MW 5.0 and 10 percent; slice 9 has volume 19, log MW 3.2
            // and 100 percent. Log MW falls as the slice number rises, so lists in slice order run
            // downwards.
            q.In(":s", s).In(":v", 10.0 + s).In(":m", 5.0 - 0.2 * s).In(":c", 10.0 * (s + 1));
            ASSERT_TRUE(q.Run());
        }
        project.SetOption(3, 1);
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
        gen.m_dbClass = DbResult;
        gen.m_ids.Add(1);
        gen.m_ids.Add(2);
    }
    void TearDown() override { SqlConnection::SetCurrent(nullptr); }

    // The count matters for SlicesN; the cases for the other modes pass 0 and still get their
    // slices.
    static DefGPCDistTable* Def(int mode, int count = 20) {
        auto* def = new DefGPCDistTable("slices");
        def->m_sliceMode = mode;
        def->m_sliceCount = count;
        def->m_size = CSize(7500, 3000);
        const FieldDefs& fields = *Dist::m_fields.GetCurrent();
        for (UINT id : {UINT(Dist::FieldRetVol), UINT(Dist::FieldLogMw), UINT(Dist::FieldCumPct)}) {
            FieldCol col(fields.GetDef(id));
            col.SetOffset(FieldDef::NoStorage); // as a stored column carries it
            def->GetColDefs().Add(new ColDef(&col, 1, 0, 0, -1));
        }
        return def;
    }
    std::unique_ptr<GrpGPCDistTable> Group(DefGPCDistTable* def) {
        auto group = std::make_unique<GrpGPCDistTable>(def);
        group->SetAssist(&gen);
        group->Origin(CPoint(0, 0));
        return group;
    }
    // Takes a newly allocated group, which the caller neither deletes nor uses again.
    std::vector<std::string> Print(RptGrp* group) { return PrintAlone(gen, group, "gpc"); }
    static std::vector<double> LogMws(const DistInfo& info) {
        std::vector<double> values;
        // A record without slices gives an empty list. Rounding to two decimals is needed because
        // 5.0 - 0.2 * s is not exact in binary, while the expected lists are compared for
        // equality.
        for (int i = 0; info.m_slices && i < info.m_slices->GetSize(); ++i)
            values.push_back(std::round(info.m_slices->GetAt(i)->m_logMw * 100.0) / 100.0);
        return values;
    }

    SqlConnection db;
    RgRepGen gen;
    ProjectBase project;
};

} // namespace

TEST_F(DistTableTest, TheSelectionChoosesTheSlicesOfEachDistributionPeak) {
    struct Case {
        int mode, count;
        std::vector<double> logMws;
    };
    // SlicesN spreads its picks evenly and includes both ends: 4 of 10 slices are numbers 0, 3, 6
    // and 9, and a count of 1 takes the first. Markers and moments pick the slice nearest in log
    // MW: 4.45 is 0.05 from 4.4 but 0.15 from 4.6, and 3.75 likewise goes to 3.8. The picks come
    // in slice order, so Mw's slice precedes Mn's. Slices100 returns all ten, as there are fewer
    // than 100.
    const Case cases[] = {
        {DefGPCDistTable::SlicesAll, 0, {5.0, 4.8, 4.6, 4.4, 4.2, 4.0, 3.8, 3.6, 3.4, 3.2}},
        {DefGPCDistTable::Slices100, 0, {5.0, 4.8, 4.6, 4.4, 4.2, 4.0, 3.8, 3.6, 3.4, 3.2}},
        {DefGPCDistTable::SlicesN, 4, {5.0, 4.4, 3.8, 3.2}},
        {DefGPCDistTable::SlicesN, 1, {5.0}},
        // Markers Mn (3.75) and Mw (4.45); the others are not set.
        {DefGPCDistTable::SlicesMarkers, 0, {4.4, 3.8}},
        // Moments Mn, Mw and Mz (4.81); Mz+1 is not set.
        {DefGPCDistTable::SlicesMoments, 0, {4.8, 4.4, 3.8}},
    };
    for (const Case& c : cases) {
        auto group = Group(Def(c.mode, c.count));
        // Loading works without drawing, once the group has its assist.
        group->LoadData(0);
        // Only the GPC result's peak with a distribution; the 2-D result adds nothing.
        ASSERT_EQ(group->GetInfos().GetSize(), 1) << c.mode;
        const DistInfo& info = *group->GetInfos().GetAt(0);
        EXPECT_EQ(LogMws(info), c.logMws) << c.mode << " " << c.count;
        EXPECT_EQ(info.m_name, CString("Caffeine"));
        EXPECT_EQ(info.m_title, CString("Mw 28184: Caffeine"));
    }
    // Mode 9 selects no slices, but the peak still gets its record with name and title, and
    // m_slices stays null. A reader of the records must therefore check that pointer, as LogMws
    // does.
    auto other = Group(Def(9));
    other->LoadData(0);
    ASSERT_EQ(other->GetInfos().GetSize(), 1);
    EXPECT_EQ(other->GetInfos().GetAt(0)->m_slices, nullptr);
    // All groups in this test share the generator, so this covers the loads of the loop as well.
    EXPECT_EQ(gen.ErrorLog().GetSize(), 0);

    // A copied record carries its texts only.
    std::unique_ptr<DistInfo> copy(other->GetInfos().GetAt(0)->Clone());
    EXPECT_EQ(copy->m_slices, nullptr);
    EXPECT_EQ(copy->m_title, CString("Mw 28184: Caffeine"));
}

// GPC peaks 7 and 8 both belong to result 1. If the result were loaded once per selected id, the
// Caffeine distribution would appear twice; peak 8 adds no record because it has no distribution.
TEST_F(DistTableTest, GpcPeakIdsReachTheirResultsOnce) {
    gen.m_dbClass = DbPeakGPC;
    gen.m_ids.RemoveAll();
    gen.m_ids.Add(7);
    gen.m_ids.Add(8);
    auto group = Group(Def(DefGPCDistTable::SlicesAll));
    group->LoadData(0);
    EXPECT_EQ(group->GetInfos().GetSize(), 1);
}

// Four slices are numbers 0, 3, 6 and 9, so 4.400 is the log MW of slice 3 and 100.00 the
// cumulative percentage of slice 9. The definition's title and the record's title are both drawn.
TEST_F(DistTableTest, DrawsTheSlicesUnderTheTitleAndKeepsTheStoredDefinition) {
    DefGPCDistTable* def = Def(DefGPCDistTable::SlicesN, 4);
    def->m_title = "Distribution";
    auto group = Group(def);
    const auto texts = DrawOnScreen(*group);
    EXPECT_TRUE(Has(texts, "Distribution"));
    EXPECT_TRUE(Has(texts, "Mw 28184: Caffeine"));
    EXPECT_TRUE(Has(texts, "4.400"));
    EXPECT_TRUE(Has(texts, "100.00"));
    // The group must not write its own title or row offsets into the definition it was given.
    EXPECT_EQ(def->m_title, CString("Distribution"));
    EXPECT_EQ(def->GetColDefs().GetAt(0)->GetFieldDef()->GetOffset(), FieldDef::NoStorage);
}

TEST_F(DistTableTest, PrintingFollowsThePeakFilterAndTheProjectOptions) {
    auto texts = Print(new GrpGPCDistTable(Def(DefGPCDistTable::SlicesN, 2)));
    EXPECT_TRUE(Has(texts, "Mw 28184: Caffeine"));
    // With a count of 2 the picks are the first and the last slice, so 3.200 must be printed.
    EXPECT_TRUE(Has(texts, "3.200"));

    gen.m_peakFilter.Add(new PeakId(0, -1, "Theobromine"));
    texts = Print(new GrpGPCDistTable(Def(DefGPCDistTable::SlicesN, 2)));
    EXPECT_FALSE(Has(texts, "Mw 28184: Caffeine"));
    // Otherwise the filter alone could hide the table, and the check of the option below would
    // prove nothing.
    gen.m_peakFilter.DeleteAll();

    // Without the GPC options the table shows the option's notice instead.
    project.SetOption(3, 0);
    // Drawn on screen instead of printed, because the group is still needed afterwards to show
    // that no records were loaded.
    auto group = Group(Def(DefGPCDistTable::SlicesN, 2));
    texts = DrawOnScreen(*group);
    EXPECT_FALSE(Has(texts, "3.200"));
    EXPECT_EQ(group->GetInfos().GetSize(), 0);
}
