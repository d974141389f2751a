// A report method as a person builds it: made from a stored template under a new name, its groups added,
// moved and removed within their lists, each change stored and read back as it was made.
#include "host/sheets/StoredMethod.h"
#include "host/reportmethods/DemoReports.h"
#include "platform/datamodel/definitions/DefPage.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "tests/host/support/DemoMethodsSuite.h"
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/support/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zvr::host;

namespace {

class StoredMethodTest : public zvr::test::DemoMethodsSuite {
protected:
    // The names of the groups of `list` of the stored method, in order.
    static std::vector<std::string> Stored(const std::string& name, RptMethod::List list) {
        StoredMethod method;
        std::string error;
        EXPECT_TRUE(method.Load(name, error)) << error;
        std::vector<std::string> names;
        const RptGrps& groups = method.Method().Groups(list);
        for (int i = 0; i < groups.GetSize(); ++i)
            names.push_back((LPCTSTR)groups.GetAt(i)->Def()->m_name);
        return names;
    }
};

TEST_F(StoredMethodTest, ATemplateMakesANewMethodUnderANameNotTaken) {
    const struct {
        PgFactory::TemplateType type;
        const char* name;
        const char* error; // empty: made
    } cases[] = {
        {PgFactory::WizardIndividual, "Runs one by one", ""},
        {PgFactory::WizardBlank, "Runs one by one", "there is a report method \"Runs one by one\" already"},
        {PgFactory::WizardBlank, "", "the new report method needs a name"},
        {PgFactory::WizardPDA, "Spectra", "the database holds no such template"},
    };
    for (const auto& c : cases) {
        StoredMethod method;
        std::string error;
        EXPECT_EQ(method.Create(c.type, c.name, kDemoProject, error), *c.error == '\0') << c.name;
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(Stored("Runs one by one", RptMethod::Body),
              (std::vector<std::string>{"Chromatogram", "Peak table"}));
    // The template itself is left as it was.
    EXPECT_EQ(Stored("Wizard Individual", RptMethod::Body), Stored("Runs one by one", RptMethod::Body));
}

TEST_F(StoredMethodTest, GroupsAreAddedMovedAndRemovedWithinTheirList) {
    StoredMethod method;
    std::string error;
    ASSERT_TRUE(method.Create(PgFactory::WizardBlank, "Made by hand", kDemoProject, error)) << error;
    const auto add = [&](DrawDef* def, int index) {
        ASSERT_TRUE(method.Add(RptMethod::Body, index, def));
        ASSERT_TRUE(method.Store(error)) << error;
    };
    add(new DefChrom("Plot"), 0);
    add(new DefTable("Table"), 5); // past the end: at the end
    add(new DefPage("Break"), 1);
    EXPECT_EQ(Stored("Made by hand", RptMethod::Body), (std::vector<std::string>{"Plot", "Break", "Table"}));
    // A new group takes a page's width, a plot more height than a table; a page break takes no room.
    const RptGrps& body = method.Method().Groups(RptMethod::Body);
    EXPECT_EQ(CSize(body.GetAt(0)->Def()->m_size), CSize(7500, 4000));
    EXPECT_EQ(CSize(body.GetAt(2)->Def()->m_size), CSize(7500, 1000));
    EXPECT_EQ(CSize(body.GetAt(1)->Def()->m_size), CSize(0, 0));

    EXPECT_TRUE(method.Move(RptMethod::Body, 2, -2));
    EXPECT_FALSE(method.Move(RptMethod::Body, 2, 1)); // past the end
    EXPECT_FALSE(method.Move(RptMethod::Body, 3, -1));
    EXPECT_TRUE(method.Remove(RptMethod::Body, 1));
    EXPECT_FALSE(method.Remove(RptMethod::Body, 2));
    ASSERT_TRUE(method.Store(error)) << error;
    EXPECT_EQ(Stored("Made by hand", RptMethod::Body), (std::vector<std::string>{"Table", "Break"}));
    // A definition without a report group stays the caller's (who deletes it here).
    const std::unique_ptr<DrawDef> plain(new DrawDef("Plain"));
    EXPECT_FALSE(method.Add(RptMethod::Header, 0, plain.get()));
}

} // namespace
