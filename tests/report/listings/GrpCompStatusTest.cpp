/*
 * Draws and prints the component status listing of a report and checks which runs it counts, which
 * sections appear, and what is shown when a run has no status or the project lacks option 5. The
 * fixture fills a results database, switches that option on and selects run 1; a test then changes
 * the selection, the definition or the option before it draws. The selection lives in the
 * generator, and a group reads it through its assist, so both must be set before the group is
 * asked for its objects. Texts gathered from a screen drawing or a printed report are then
 * searched for literal values.
 */
#include "tests/report/support/ReportDatabase.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/DefCompStatus.h"
#include "platform/datamodel/results/TMDCompStatus.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/listings/GrpCompStatus.h"
#include "report/output/RgRepGen.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace zvr::test;

namespace {

// Chromatograms 1 and 2 are mass-spectral runs, 3 a two-dimensional one; only run 1 has a
// component status, with two selected-ion masses and two calibration points. Both results
// of the report database belong to run 1.
class CompStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenResultsDatabase(db);
        for (auto [id, type] : {std::pair{1, 4}, std::pair{2, 4}, std::pair{3, 2}}) {
            DbQuery q(
                "INSERT INTO chromatogram (id, injection_id, name, type, start_time, end_time, sample_rate, "
                "points) VALUES (:id, 1, 'MS', :t, 0, 10, 1, 10)");
            // A failed ASSERT leaves SetUp, and the test body is then not run, so no test works on
            // half-filled tables.
            ASSERT_TRUE(q.In(":id", id).In(":t", type).Run());
        }
        ASSERT_TRUE(
            DbQuery("INSERT INTO compstatus (chrom_id, name, state, ion_mode, source_temp, cone_voltage) "
                    "VALUES (1, 'Quadrupole', 'Ready', 'ES+', 120, 30)")
                .Run());
        ASSERT_TRUE(
            DbQuery("INSERT INTO compstatus_sim VALUES (1, 0, 195.09, 0.1, 30), (1, 1, 181.07, 0.1, 25)")
                .Run());
        ASSERT_TRUE(
            DbQuery("INSERT INTO compstatus_cal VALUES (1, 0, 556.2771, 556.2790), (1, 1, 1022.5, 1022.4)")
                .Run());
        project.SetOption(5, 1);
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
        Report(DbChromatogram, {1});
    }
    // The connection is a member of the fixture, so it is taken out of use as the current one
    // before it is destroyed.
    void TearDown() override { SqlConnection::SetCurrent(nullptr); }

    // Replaces the whole selection. With an empty list the group falls back to its design preview,
    // which counts as one object.
    void Report(int cls, std::initializer_list<UINT> ids) {
        gen.m_dbClass = cls;
        gen.m_ids.RemoveAll();
        for (UINT id : ids)
            gen.m_ids.Add(id);
    }
    std::unique_ptr<GrpCompStatus> Group(DefCompStatus* def, CSize size = CSize(7500, 5000)) {
        def->m_title = "Detector";
        def->m_size = size;
        auto group = std::make_unique<GrpCompStatus>(def);
        group->SetAssist(&gen);
        group->Origin(CPoint(0, 0));
        return group;
    }
    std::vector<std::string> Print(RptGrp* group) { return PrintAlone(gen, group, "status"); }

    SqlConnection db;
    RgRepGen gen;
    ProjectBase project;
};

} // namespace

TEST_F(CompStatusTest, EachMassSpectralRunIsCountedOnce) {
    struct Case {
        int cls;
        std::vector<UINT> ids, runs;
    };
    // In the first case the repeated 1 and the two-dimensional run 3 fall away, which leaves 1 and
    // 2 in the order given. Both results lead to run 1, so it is counted once, and a sample set
    // leads to no run.
    const Case cases[] = {
        {DbChromatogram, {1, 3, 1, 2}, {1, 2}},
        {DbResult, {1, 2}, {1}},
        {DbSampleSet, {1}, {}},
    };
    for (const Case& c : cases) {
        gen.m_dbClass = c.cls;
        gen.m_ids.RemoveAll();
        for (UINT id : c.ids)
            gen.m_ids.Add(id);
        auto group = Group(new DefCompStatus("s"));
        ASSERT_EQ(group->GetNumObjs(), static_cast<int>(c.runs.size())) << c.cls;
        for (size_t i = 0; i < c.runs.size(); ++i)
            EXPECT_EQ(group->GetIds()[static_cast<int>(i)], c.runs[i]);
    }
    Report(DbChromatogram, {});
    EXPECT_EQ(Group(new DefCompStatus("s"))->GetNumObjs(), 1); // the design preview
}

TEST_F(CompStatusTest, TheSwitchedOnSectionsFollowTheHeadingUnderTheirOwnTitles) {
    auto* def = new DefCompStatus("s");
    auto group = Group(def);
    auto texts = DrawOnScreen(*group);
    ASSERT_NE(group->GetRecord(), nullptr);
    EXPECT_EQ(group->GetRecord()->m_calibrations.GetSize(), 2);
    // The last two texts are not stored: 556.2790 - 556.2771 gives 0.0019 and 1022.4 - 1022.5
    // gives -0.1000, the second calibration value minus the first.
    for (const char* t : {"Component status Quadrupole", "State: Ready", "Status", "ES+", "SIM calibration",
                          "195.09", "Mass calibration", "556.2790", "0.0019", "-0.1000"})
        EXPECT_TRUE(Has(texts, t)) << t;
    EXPECT_EQ(def->m_title, CString("Detector"));

    // The same group is drawn again, so the switches must take effect at drawing time and not only
    // when the group is made.
    def->m_showStatus = def->m_showSIMCalibration = def->m_showCalibration = 0;
    texts = DrawOnScreen(*group);
    EXPECT_TRUE(Has(texts, "Component status Quadrupole"));
    EXPECT_FALSE(Has(texts, "Status"));
    EXPECT_FALSE(Has(texts, "SIM calibration"));
}

TEST_F(CompStatusTest, OnScreenASmallRectangleSkipsTheSectionsBelowIt) {
    // A height of 300 instead of 5000 leaves room for the first section but not for the last.
    auto group = Group(new DefCompStatus("s"), CSize(7500, 300));
    auto texts = DrawOnScreen(*group);
    EXPECT_TRUE(Has(texts, "Status"));
    EXPECT_FALSE(Has(texts, "Mass calibration"));
}

TEST_F(CompStatusTest, PrintingLogsARunWithoutStatusAndPrintsTheOthersWhole) {
    // The run without a status comes first, so the test also shows that its message does not stop
    // the listing of run 1.
    Report(DbChromatogram, {2, 1});
    auto* def = new DefCompStatus("s");
    def->m_title = "Detector";
    def->m_size = CSize(7500, 300);
    auto* group = new GrpCompStatus(def);
    group->Origin(CPoint(0, 0));
    auto texts = Print(group);
    EXPECT_TRUE(Has(texts, "The component status of chromatogram 2 was not found"));
    EXPECT_TRUE(Has(texts, "Mass calibration")); // printing skips nothing
    EXPECT_TRUE(Has(texts, "1022.4000"));
}

TEST_F(CompStatusTest, WithoutTheMassSpectralOptionOnlyTheNoticeIsDrawn) {
    project.SetOption(5, 0);
    auto group = Group(new DefCompStatus("s"));
    const auto texts = DrawOnScreen(*group);
    EXPECT_FALSE(Has(texts, "Component status Quadrupole"));
    // No record is held after the drawing, although run 1 is selected and has a status.
    EXPECT_EQ(group->GetRecord(), nullptr);
}
