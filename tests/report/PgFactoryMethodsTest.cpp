// The wizard's template methods and the default report methods, fetched by their fixed names.
#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/SqlCursor.h"
#include "report/engine/PgFactory.h"
#include "report/engine/RptMethod.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// GoogleTest builds a new fixture for each test, so the connection is opened again by OpenDemo
// every time. The tests plant report methods with StoreReport and then recognise them by their
// margins in what BuildMethod returns.
class PgFactoryMethodsTest : public ::testing::Test {
protected:
    void SetUp() override { zvr::test::OpenDemo(db); }

    // Stores a report method under `name`, told apart by its margins.
    static int StoreReport(const char* name, int mark) {
        // BuildMethod replaces the name with a placeholder, so the name cannot show which stored
        // method was picked. The mark, put on all four sides, can.
        RptMethod method(name);
        method.Margins(CRect(mark, mark, mark, mark));
        return method.Store();
    }

    static Ids One(UINT id) {
        Ids ids;
        ids.Add(id);
        return ids;
    }

    // The first chromatogram of that channel type; 0 when the demo has none.
    static UINT ChromOfType(int type) {
        // Each cursor call returns nonzero on failure, so the || chain stops at the first one that
        // fails; a fetch without a row also ends in 0. Both variables are bound by address and
        // must outlive the fetch.
        SqlCursor cursor;
        int id = 0;
        if (cursor.Statement("SELECT id FROM chromatogram WHERE type = :type ORDER BY id LIMIT 1") ||
            cursor.Invar(":type", &type) || cursor.Outvar(1, &id) || cursor.Execute() || cursor.Fetch())
            return 0;
        return static_cast<UINT>(id);
    }

    // Loaded from the string table rather than spelled out, so the comparisons hold whatever text
    // the resource has.
    static CString Placeholder() {
        CString name;
        name.LoadString(61443);
        return name;
    }

    SqlConnection db;
};

TEST_F(PgFactoryMethodsTest, TemplatesComeBackUnnamedAndUnsaved) {
    const int id = StoreReport("Wizard GPC", 123);
    ASSERT_NE(id, 0);
    std::unique_ptr<RptMethod> method(PgFactory::BuildMethod(PgFactory::WizardGPC));
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->m_name, Placeholder());
    // The stored row has a nonzero id, so id 0 here means the template came back detached from it.
    EXPECT_EQ(method->m_id, 0u);
    EXPECT_EQ(method->Margins(), CRect(123, 123, 123, 123));
    EXPECT_EQ(PgFactory::BuildMethod(PgFactory::WizardPDA), nullptr); // not stored
    EXPECT_EQ(PgFactory::BuildMethod(static_cast<PgFactory::TemplateType>(11)), nullptr);
    EXPECT_EQ(PgFactory::BuildMethod(static_cast<PgFactory::TemplateType>(-1)), nullptr);
}

TEST_F(PgFactoryMethodsTest, DefaultsAreChosenByClassAndKind) {
    ASSERT_NE(StoreReport("Default Vial", 1), 0);
    ASSERT_NE(StoreReport("Default Chrom 2D", 2), 0);
    ASSERT_NE(StoreReport("Default Injection", 3), 0);
    ASSERT_NE(StoreReport("Default Inst Mth", 4), 0);
    const UINT chrom = ChromOfType(2);
    ASSERT_NE(chrom, 0u);
    // The class DbMethod alone does not settle the default. A stored method of type 8 gives the
    // lookup a kind to read, which leads to "Default Inst Mth".
    Method instrument("Instrument", 8);
    const UINT instrumentId = static_cast<UINT>(instrument.Store());
    ASSERT_NE(instrumentId, 0u);

    // The mark is the margin expected on every side: {DbInjection, 5, 3} must return "Default
    // Injection", stored above with 3. DbVial and 9 share mark 1, so both lead to "Default Vial".
    struct Case {
        int dbClass;
        UINT id;
        int mark; // 0: no method
    } cases[] = {
        {DbVial, 1, 1},
        {9, 1, 1},
        {DbChromatogram, chrom, 2},
        {DbInjection, 5, 3},
        {DbMethod, instrumentId, 4},
        {5, 1, 0},
        {25, 1, 0},
        {1, 1, 0},
        {DbUVLibSpectrum, 1, 0}, // no "Default Spectra PDA" stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dbClass);
        std::unique_ptr<RptMethod> method(PgFactory::BuildMethod(c.dbClass, One(c.id)));
        if (c.mark == 0) {
            EXPECT_EQ(method, nullptr);
            // Leaves before the checks below, which would dereference the null method.
            continue;
        }
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->m_name, Placeholder());
        EXPECT_EQ(method->Margins(), CRect(c.mark, c.mark, c.mark, c.mark));
        EXPECT_NE(method->m_id, 0u); // only the name changes
    }
    EXPECT_EQ(PgFactory::BuildMethod(DbVial, Ids()), nullptr); // no first id to read
}

TEST_F(PgFactoryMethodsTest, ASampleSetTakesTheMethodOfItsFirstChromatogram) {
    SqlCursor cursor;
    int sampleSet = 0;
    ASSERT_EQ(cursor.Statement("SELECT id FROM sampleset ORDER BY id LIMIT 1") ||
                  cursor.Outvar(1, &sampleSet) || cursor.Execute() || cursor.Fetch(),
              0);
    Ids chroms;
    ChromDB::GetSampleSetOfChroms(static_cast<UINT>(sampleSet), chroms);
    ASSERT_GT(chroms.GetSize(), 0);
    // Indexed by channel type, so type 2 stores "Default Chrom 2D". Slot 0 only pads the array;
    // the two asserts on the type must stay ahead of the lookup to keep the index within 1 to 5.
    const char* names[] = {"",
                           "Default Chrom Derived",
                           "Default Chrom 2D",
                           "Default Chrom 3DPDA",
                           "Default Chrom 3DTMD",
                           "Default Chrom 3DAMD"};
    const int type = ChromDB::TypeFromId(chroms.GetAt(0));
    ASSERT_GE(type, 1);
    ASSERT_LE(type, 5);
    ASSERT_NE(StoreReport(names[type], 9), 0);
    std::unique_ptr<RptMethod> method(PgFactory::BuildMethod(DbSampleSet, One(static_cast<UINT>(sampleSet))));
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->Margins(), CRect(9, 9, 9, 9));
    EXPECT_EQ(PgFactory::BuildMethod(DbSampleSet, One(999999)), nullptr); // no chromatograms
    EXPECT_EQ(PgFactory::BuildMethod(DbResultSet, One(999999)), nullptr); // no results
}

} // namespace
