// The sample set method listing: which methods a run lists and the sample set beside each,
// which vials each method lists, the sections that need project options, the baths, and
// that the host's definition is left as it was. Then the temperatures of an instrument's
// status records.
#include "platform/framework/types/Missing.h"
#include "tests/report/support/DbRows.h"
#include "tests/report/support/ReportTestSupport.h"
#include "tests/report/support/TestProject.h"

#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/methods/InstStatus.h"
#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/datamodel/storage/schema/SchemaInstaller.h"
#include "platform/framework/database/SqlConnection.h"
#include "report/engine/RptMethod.h"
#include "report/listings/GrpInstMth.h"
#include "report/listings/GrpSampleSetMth.h"
#include "report/output/RgRepGen.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace zvr::test;

namespace {

using IdList = std::vector<UINT>;
using TextList = std::vector<std::string>;

// "Assay set" (bath B only, two lines) ran sample set 1: vial 1 with one injection of two
// channels, vial 2 with one chromatogram. "Stability set" ran sample set 2: vial 5.
// Chromatograms 1, 2 (vial 1), 3 (vial 2), 4 (vial 5).
UINT StoreMethod(const char* name, bool withLines) {
    // The method object is local and what remains is its stored row, reached by the returned id.
    // Without lines it is stored with nothing but its name, which gives the tests a method whose
    // tables are empty.
    SampleSetMethod method(name);
    if (withLines) {
        for (const char* vial : {"1", "2"}) {
            auto* line = new SampleSetLine;
            line->m_vial = vial;
            line->m_function = "Inject samples";
            method.m_lines.Add(line);
        }
        // Bath A is left untouched, so the listing has an absent bath to skip and the read-back
        // test has one to find absent.
        DissolutionBath& b = method.m_baths[SampleSetMethod::BathB];
        b.m_present = 1;
        b.m_medium = "Phosphate buffer";
        // 30.25 is exact as a float and lies midway between two one-decimal values. The listing is
        // expected to print it as "30.2 min.", so the rounding of a tie is pinned here too.
        b.m_times = {15.0f, 30.25f};
        b.m_rows = {{"Caffeine", 250.0f, 15.0f, 75.0f}};
        method.m_textLines.Add("Shake before use");
    }
    return static_cast<UINT>(method.Store(1));
}

class SampleSetMethods : public ::testing::Test {
protected:
    // Rows go in from parent to child. The methods are stored before the sample sets because the
    // sets refer to them by the ids that Store returned, which are joined into the SQL instead of
    // being assumed.
    void SetUp() override {
        UseHostStrings();
        zvr::test::OpenEmpty(db);
        Exec("INSERT INTO project (id, name, created) VALUES (1, 'Assays', '2026-01-01')");
        assay = StoreMethod("Assay set", true);
        stability = StoreMethod("Stability set", false);
        Exec("INSERT INTO sampleset (id, project_id, name, samplesetmeth_id, acquired) VALUES (1, 1, "
             "'Assay', " +
             std::to_string(assay) + ", '2026-01-01'), (2, 1, 'Stability', " + std::to_string(stability) +
             ", '2026-01-02')");
        Exec("INSERT INTO vial (id, sampleset_id, vial_no, sample_name) VALUES (1, 1, 1, 'Standard'), "
             "(2, 1, 2, 'Tablet'), (5, 2, 5, 'Aged tablet')");
        Exec(
            "INSERT INTO injection (id, vial_id, inj_no, volume, run_time, injected) VALUES "
            "(1, 1, 1, 10, 5, '2026-01-01'), (2, 2, 1, 10, 5, '2026-01-01'), (3, 5, 1, 10, 5, '2026-01-02')");
        // Chromatogram ids drift from injection ids here: 1 and 2 both belong to injection 1, 3 to
        // injection 2 and 4 to injection 3. A mix-up of the two kinds of id would thus lead to the
        // wrong vial.
        Exec("INSERT INTO chromatogram (id, injection_id, name, type, channel, start_time, end_time, "
             "sample_rate, "
             "points) VALUES (1, 1, 'UV 254', 2, 1, 0, 5, 1, 0), (2, 1, 'UV 280', 2, 2, 0, 5, 1, 0), "
             "(3, 2, 'UV 254', 2, 1, 0, 5, 1, 0), (4, 3, 'UV 254', 2, 1, 0, 5, 1, 0)");
        Exec(
            "INSERT INTO vialamount (vial_id, seq, name, amount, unit) VALUES (1, 1, 'Caffeine', 0.5, 'mg'), "
            "(2, 1, 'Caffeine', 0.4, 'mg'), (5, 1, 'Caffeine', 0.3, 'mg')");
        // Vial 1 alone has a molecular weight, so "PS 1000" in a listing can come from no other
        // vial.
        Exec("INSERT INTO vialmw (vial_id, seq, name, mw) VALUES (1, 1, 'PS 1000', 1000)");
    }
    // The connection is a member and is destroyed with the fixture, so it is withdrawn as the
    // current one first. Otherwise later code could find a pointer to a dead object.
    void TearDown() override { SqlConnection::SetCurrent(nullptr); }

    // Keeps the new definition in def as well as giving it to the group, so a test can change it
    // before a run or inspect it afterwards. Each call replaces def, which then belongs to the
    // newest group.
    GrpSampleSetMth* NewGroup() {
        def = new DefSampleSetMth("Sample set methods");
        def->m_size = CSize(7500, 2000);
        def->m_title = "Listing title";
        auto* group = new GrpSampleSetMth(def);
        group->Origin(CPoint(500, 0));
        return group;
    }
    // Runs one report with the given project options and returns the texts of its pages in order.
    // The generator is shared by the runs of a test, so its ids are cleared before the new ones
    // are added.
    TextList Report(int dbClass, const IdList& ids, std::initializer_list<int> options) {
        TestProject project(options, "Assays", 1);
        gen.SetUserNameTypeProj("ann", "chemist", &project, "");
        RptMethod method{"Listing"};
        method.Groups(RptMethod::Body).Add(NewGroup());
        gen.m_dbClass = dbClass;
        gen.m_ids.RemoveAll();
        for (UINT id : ids)
            gen.m_ids.Add(id);
        // A fatal assertion needs a function that returns void, so this helper has to use the
        // non-fatal form.
        EXPECT_EQ(gen.GenerateReport(&method), 0);
        TextList all;
        for (int p = 0; p < gen.NumPages(); ++p)
            for (const std::string& t : Texts(gen.Page(p)))
                all.push_back(t);
        EXPECT_EQ(def->m_title, "Listing title"); // the host's definition keeps its title
        // The project is a local that ends with this call while the generator lives on, so it is
        // detached before returning.
        gen.SetUserNameTypeProj("ann", "chemist", nullptr, "");
        return all;
    }
    static long CountOf(const TextList& texts, const std::string& text) {
        return std::count(texts.begin(), texts.end(), text);
    }
    // Whether a text starts with `text` (an empty table's title carries a note).
    static bool Starting(const TextList& texts, const std::string& text) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.rfind(text, 0) == 0; });
    }
    // Gives the position of the first exact match, or -1 when there is none. An ordering check
    // must therefore make sure the text is present, since -1 comes before any real position.
    static long IndexOf(const TextList& texts, const std::string& text) {
        const auto at = std::find(texts.begin(), texts.end(), text);
        return at == texts.end() ? -1 : at - texts.begin();
    }

    SqlConnection db;
    RgRepGen gen;
    DefSampleSetMth* def = nullptr;
    UINT assay = 0, stability = 0;
};

} // namespace

// Methods are expected in the order in which they are first met. Chromatogram 4 leads to
// "Stability set" and sample set 2, and 1, 2 and 3 all lead to "Assay set", which gives two
// entries. Ids of class DbMethod are taken as given, including the repeated one, and bring no
// sample sets.
TEST_F(SampleSetMethods, EachMethodIsListedOnceWithTheSampleSetItWasFoundIn) {
    const struct {
        int dbClass;
        IdList ids;
        IdList methods, sets;
    } cases[] = {
        {DbChromatogram, {4, 1, 2, 3}, {stability, assay}, {2, 1}},
        {DbInjection, {1, 3, 2}, {assay, stability}, {1, 2}},
        {DbMethod, {stability, assay, stability}, {stability, assay, stability}, {}},
    };
    // One group serves all the cases and rounds, so each count has to replace the lists left by
    // the one before.
    std::unique_ptr<GrpSampleSetMth> group(NewGroup());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dbClass);
        // Counting twice in a row leaves the two lists aligned.
        for (int round = 0; round < 2; ++round) {
            Listed(gen, *group, c.dbClass, c.ids);
            EXPECT_EQ(Values(group->ObjectIds()), c.methods);
            EXPECT_EQ(Values(group->SampleSetIds()), c.sets);
        }
    }
}

TEST_F(SampleSetMethods, EachMethodListsTheVialsOfItsOwnSampleSetOnce) {
    // The ids are in ascending order, so "Assay set" is met first and its section must come before
    // that of "Stability set". The two positions then mark where each method's part begins.
    const TextList texts = Report(DbChromatogram, {1, 2, 3, 4}, {});
    const long first = IndexOf(texts, "Sample set method Assay set");
    const long second = IndexOf(texts, "Sample set method Stability set");
    ASSERT_GE(first, 0);
    ASSERT_GT(second, first);
    // Vial 1 has two chromatograms and is listed once.
    const std::string vials[] = {"Amounts of vial 1 (Standard)", "Amounts of vial 2 (Tablet)",
                                 "Amounts of vial 5 (Aged tablet)"};
    for (const std::string& vial : vials)
        EXPECT_EQ(CountOf(texts, vial), 1) << vial;
    // The count above is what shows that the vials are there: a missing text would have position
    // -1 and pass a less-than check.
    EXPECT_LT(IndexOf(texts, vials[0]), second);
    EXPECT_LT(IndexOf(texts, vials[1]), second);
    EXPECT_GT(IndexOf(texts, vials[2]), second);
    // "Assay set" has two lines with this function, one for each vial. "Stability set" has no
    // lines, so its table shows the note about having no rows, once.
    EXPECT_EQ(CountOf(texts, "Inject samples"), 2);
    EXPECT_EQ(CountOf(texts, "Sample set lines: no rows to report"), 1);
    EXPECT_EQ(CountOf(texts, "Shake before use"), 1);

    // Methods given by id know no sample set: no vial is listed.
    const TextList byId = Report(DbMethod, {assay}, {});
    // The method is still listed under its title, so the missing vials are due to the unknown
    // sample set and not to an empty report.
    EXPECT_EQ(CountOf(byId, "Sample set method Assay set"), 1);
    EXPECT_EQ(IndexOf(byId, vials[0]), -1);
}

// Either of options 3 and 4 brings in the GPC tables, and option 12 the baths. The amounts of a
// vial need no option and are expected in each of the four cases.
TEST_F(SampleSetMethods, GpcTablesAndBathsNeedTheirProjectOptions) {
    const struct {
        std::initializer_list<int> options;
        bool gpc, baths;
    } cases[] = {{{}, false, false}, {{3}, true, false}, {{4}, true, false}, {{12}, false, true}};
    for (const auto& c : cases) {
        const TextList texts = Report(DbChromatogram, {1}, c.options);
        SCOPED_TRACE(testing::Message() << c.gpc << c.baths);
        EXPECT_EQ(CountOf(texts, "Amounts of vial 1 (Standard)"), 1);
        // Compared by their beginnings because a table without rows adds a note to its title. Vial
        // 1 has no constants stored here, for instance, yet the title of that table must still be
        // found.
        for (const char* gpc : {"Molecular weights of vial 1 (Standard)", "Constants of vial 1 (Standard)",
                                "Moments of vial 1 (Standard)", "Moments", "Cumulative percentages"})
            EXPECT_EQ(Starting(texts, gpc), c.gpc) << gpc;
        EXPECT_EQ(CountOf(texts, "PS 1000") > 0, c.gpc);
        // The method has bath B only, its times to one decimal.
        for (const char* bath : {"Dissolution bath B", "Sampling times of bath B", "15.0 min.", "30.2 min.",
                                 "Components of bath B", "Phosphate buffer"})
            EXPECT_EQ(CountOf(texts, bath), c.baths ? 1 : 0) << bath;
        EXPECT_EQ(CountOf(texts, "Dissolution bath A"), 0);
    }
}

// Option 12 is on, so the baths would be listed if the definition did not switch them off. The run
// is built by hand because Report makes its own group and leaves no chance to change the
// definition first.
TEST_F(SampleSetMethods, TheDissolutionSwitchLeavesTheBathsOut) {
    TestProject project({12}, "Assays", 1);
    gen.SetUserNameTypeProj("ann", "chemist", &project, "");
    RptMethod method{"Listing"};
    GrpSampleSetMth* group = NewGroup();
    // NewGroup has just set def, so these switches must follow that call and come before the
    // report is generated.
    def->m_dissolution = 0;
    def->m_amounts = 0;
    method.Groups(RptMethod::Body).Add(group);
    gen.m_dbClass = DbChromatogram;
    gen.m_ids.RemoveAll();
    gen.m_ids.Add(1);
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    const TextList texts = Texts(gen.Page(0));
    EXPECT_EQ(IndexOf(texts, "Dissolution bath B"), -1);
    EXPECT_EQ(IndexOf(texts, "Amounts of vial 1 (Standard)"), -1);
    // Shows that the method was listed at all, which gives the two absences above their meaning.
    EXPECT_GE(IndexOf(texts, "Sample set lines"), 0);
    // Detaches the project from the generator before the local goes out of scope.
    gen.SetUserNameTypeProj("ann", "chemist", nullptr, "");
}

// Reads the method stored by the fixture into a new object, with no report involved. A failure
// here points at storage, and a failure in the listing tests alone points at the listing.
TEST_F(SampleSetMethods, AStoredMethodReadsBackItsLinesBathsAndTexts) {
    std::unique_ptr<Method> read(Method::FetchPoly(assay, 0));
    auto* method = dynamic_cast<SampleSetMethod*>(read.get());
    ASSERT_NE(method, nullptr);
    ASSERT_EQ(method->m_lines.GetSize(), 2);
    EXPECT_EQ(method->m_lines.GetAt(1)->m_vial, "2");
    const DissolutionBath& b = method->m_baths[SampleSetMethod::BathB];
    // Exact comparison is fine because 15 and 30.25 are both represented exactly as floats.
    EXPECT_EQ(b.m_times, (std::vector<float>{15.0f, 30.25f}));
    EXPECT_EQ(b.m_medium, "Phosphate buffer");
    ASSERT_EQ(b.m_rows.size(), 1u);
    EXPECT_EQ(b.m_rows[0].m_claimed, 250.0f);
    EXPECT_FALSE(method->m_baths[SampleSetMethod::BathA].m_present);
    ASSERT_EQ(method->m_textLines.GetSize(), 1);
}

namespace {

Inst* Instrument(int type) {
    return new Inst("Instrument", type, "Model");
}

} // namespace

// One instrument with temperature records is enough: {31, 33} counts although 31 alone does not.
// Types 3 and 30 count by themselves, while 32, the mix of 31 and 2, and an empty configuration do
// not.
TEST(InstTempInfo, OnlyInstrumentsWithTemperatureRecordsHaveTemperatures) {
    const struct {
        std::vector<int> types;
        int has;
    } cases[] = {{{}, 0}, {{31}, 0}, {{31, 31, 2}, 0}, {{31, 33}, 1}, {{3}, 1}, {{30}, 1}, {{32}, 0}};
    for (const auto& c : cases) {
        InstConfigs configs;
        for (int type : c.types)
            configs.Add(Instrument(type));
        EXPECT_EQ(InstTempInfo::HasTempInfo(configs), c.has) << c.types.size();
    }
}

// Four records give three values. Code 33 yields two, code 31 none, code 7 none because its class
// name does not belong to that code, and code 9 one, whose empty text reads as missing.
TEST(InstTempInfo, EachRecordGivesTheValuesOfItsCodeInOrder) {
    InstStatuses statuses;
    statuses.Add(new InstStatus(33, "InstStatusMdlC", {"35.5", "4"}));
    statuses.Add(new InstStatus(31, "HPInjector", {"1", "2", "3"}));       // no temperatures
    statuses.Add(new InstStatus(7, "InstStatusMdlT", {"40", "41", "42"})); // not the class of its code
    statuses.Add(new InstStatus(9, "InstStatusMdlK", {""}));
    InstTempInfo info;
    ASSERT_TRUE(info.ExtractFrom(statuses));
    // Asserted first, since the loop below indexes three entries and casts each without a check.
    ASSERT_EQ(info.GetSize(), 3);
    const struct {
        UINT id;
        double value;
    } expected[] = {{30300, 35.5}, {30301, 4.0}, {29964, kMissing}};
    for (int i = 0; i < 3; ++i) {
        const auto* value = static_cast<NamedValue*>(info.GetAt(i));
        EXPECT_EQ(value->m_field.GetId(), expected[i].id);
        EXPECT_EQ(value->m_value, expected[i].value);
    }
    // A copy is deep: it lives on with its own values.
    auto copy = std::make_unique<InstTempInfo>(info);
    InstStatuses none;
    // An empty list makes the call return false and also clears the values of the earlier call.
    // The copy was made before this, so a copy that shared its entries would lose them here.
    EXPECT_FALSE(info.ExtractFrom(none));
    EXPECT_EQ(info.GetSize(), 0);
    ASSERT_EQ(copy->GetSize(), 3);
    EXPECT_NE(copy->GetAt(0), nullptr);
    EXPECT_EQ(static_cast<NamedValue*>(copy->GetAt(0))->m_value, 35.5);

    InstTempInfo templ;
    // The template has the same three entries as the extraction above, but each holds the fixed
    // value 998.4 in place of what the record says, even for the empty text.
    EXPECT_TRUE(templ.GetTemplate(statuses));
    ASSERT_EQ(templ.GetSize(), 3);
    for (int i = 0; i < templ.GetSize(); ++i)
        EXPECT_EQ(static_cast<NamedValue*>(templ.GetAt(i))->m_value, 998.4);
}
