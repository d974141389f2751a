// Type names by exact class, and whether a definition may be saved as a named report group
// by the current user in the current project.
#include "platform/datamodel/definitions/DefCompStatus.h"
#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/DefText.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/definitions/plots/DefManTune.h"
#include "platform/datamodel/definitions/plots/DefPatternChrom.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/definitions/tables/DefDissTable.h"
#include "platform/framework/database/ProjectContext.h"
#include "report/engine/PgFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// CanSaveReportGroup receives only a definition and takes the project from the current connection,
// so the fixture makes its in-memory project current before each test.
class PgFactorySaveGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(project.Open(":memory:"), 0);
        SqlConnection::SetCurrent(&project);
    }
    // The current connection is shared beyond the fixture, so it is cleared before the project
    // member is destroyed and would be left dangling.
    void TearDown() override { SqlConnection::SetCurrent(nullptr); }

    // Writes options 0 to 19 on every call, on or off, so nothing carries over from the previous
    // case. CreateObject hands over a new object, which the unique_ptr deletes.
    int Gate(const CRuntimeClass* cls, std::set<int> options) {
        for (int option = 0; option < 20; ++option)
            project.SetOption(option, options.count(option) != 0);
        std::unique_ptr<DrawDef> def(static_cast<DrawDef*>(cls->CreateObject()));
        return PgFactory::CanSaveReportGroup(def.get());
    }

    ProjectContext project;
};

TEST_F(PgFactorySaveGateTest, OptionsGateTheKindsThatNeedThem) {
    // The options listed are the only ones switched on. Def3D is refused with none and accepted
    // with 5, while DefManTune is refused even with eight. Option 11 admits DefGPCLSConformPlot
    // but not DefGPCDistPlot, so related plots do not share one rule.
    struct Case {
        const CRuntimeClass* cls;
        std::set<int> options;
        int expected;
    } cases[] = {
        {RUNTIME_CLASS(DefText), {}, 1},
        {RUNTIME_CLASS(DefPatternChrom), {}, 1}, // not named by any step
        {RUNTIME_CLASS(Def3D), {}, 0},
        {RUNTIME_CLASS(Def3D), {5}, 1},
        {RUNTIME_CLASS(DefCompStatus), {1}, 0}, // the spectral step passes, its own does not
        {RUNTIME_CLASS(DefCompStatus), {5}, 1},
        {RUNTIME_CLASS(DefManTune), {1, 2, 3, 4, 5, 11, 12, 13}, 0},
        {RUNTIME_CLASS(DefGPCLSConformPlot), {11}, 1},
        {RUNTIME_CLASS(DefGPCDistPlot), {11}, 0},
        {RUNTIME_CLASS(DefGPCViscCalPlot), {4}, 1},
        {RUNTIME_CLASS(DefGPCVLawPlot), {3}, 0},
        {RUNTIME_CLASS(DefSSRSDPlot), {}, 0},
        {RUNTIME_CLASS(DefSSRSDPlot), {2}, 1},
        {RUNTIME_CLASS(DefDissTable), {13}, 0},
        {RUNTIME_CLASS(DefDissTable), {12}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls->m_lpszClassName);
        EXPECT_EQ(Gate(c.cls, c.options), c.expected);
    }
}

TEST_F(PgFactorySaveGateTest, NoPrivilegeOrNoProjectSavesNothing) {
    // DefText needs no option, so these results depend on the privilege alone: 7 is not enough, 41
    // is. The second call replaces the first set.
    project.RestrictPrivileges({7});
    EXPECT_EQ(Gate(RUNTIME_CLASS(DefText), {}), 0);
    project.RestrictPrivileges({41});
    EXPECT_EQ(Gate(RUNTIME_CLASS(DefText), {}), 1);
    // Privilege 41 is still held here, so the null definition alone causes the refusal.
    EXPECT_EQ(PgFactory::CanSaveReportGroup(nullptr), 0);

    SqlConnection plain; // a connection without a project
    ASSERT_EQ(plain.Open(":memory:"), 0);
    SqlConnection::SetCurrent(&plain);
    DefText text("Text");
    EXPECT_EQ(PgFactory::CanSaveReportGroup(&text), 0);
    // Covers having no connection at all, and also drops the pointer to the local connection
    // before that goes out of scope.
    SqlConnection::SetCurrent(nullptr);
    EXPECT_EQ(PgFactory::CanSaveReportGroup(&text), 0);
}

TEST_F(PgFactorySaveGateTest, TypeNamesFollowTheExactClass) {
    // Starts with text in it, so an empty result shows that GetDefTypeName clears the name when it
    // knows no type for the class.
    CString name = "left over";
    DefPdaCalPlot pda;
    PgFactory::GetDefTypeName(&pda, name); // derived from a named class, named by none
    EXPECT_TRUE(name.IsEmpty());
    DefGPCLSDebeyePlot debye;
    CString expected;
    expected.LoadString(16890);
    PgFactory::GetDefTypeName(&debye, name);
    EXPECT_EQ(name, expected);
}

} // namespace
