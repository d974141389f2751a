/*
 * Checks the text of a legend line built from two cloned field definitions against a results
 * database opened afresh for each test: values show for id 1, captions and units alone for 0 and
 * 99.
 */
#include "tests/report/support/ReportDatabase.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/SqlConnection.h"
#include "report/output/RgRepGen.h"

#include <gtest/gtest.h>
#include <memory>

using namespace zvr::test;

namespace {

class LegendLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenResultsDatabase(db);
        fields.Add(Result::m_fields.GetCurrent()->GetDef(30566)->Clone());
        fields.Add(Peak::m_fields.GetCurrent()->GetDef(30624)->Clone());
    }
    // The current connection is shared state, so it is cleared here, before the db member it may
    // point to is destroyed with the fixture.
    void TearDown() override { SqlConnection::SetCurrent(nullptr); }

    std::string Line(unsigned id) {
        std::unique_ptr<LegendLine> line(gen.LoadLegendLine(id, DbResult, fields));
        EXPECT_EQ(line->m_pen, -1);
        return static_cast<const char*>(line->m_text);
    }

    SqlConnection db;
    RgRepGen gen;
    FieldDefPtrs fields{1};
};

} // namespace

TEST_F(LegendLineTest, CaptionsUnitsAndValuesEachFollowedByASpace) {
    EXPECT_EQ(Line(1), "Result id 1 Retention time min 1.500 ");
    EXPECT_EQ(Line(0), "Result id Retention time min ");
    // Without a value to show, the caption and unit still stand, each with its own trailing space.
    EXPECT_EQ(Line(99), "Result id Retention time min ");
    // The caller's fields keep their own layout.
    EXPECT_EQ(fields.GetAt(0)->GetOffset(), Result::m_fields.GetCurrent()->GetDef(30566)->GetOffset());
}
