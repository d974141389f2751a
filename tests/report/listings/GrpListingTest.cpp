// The per-object listing groups on the demo database: which injections, systems, sample sets
// and vials a run reaches (mapped, ordered, each once or, for vials, as often as given), what
// each listing prints, the project-option gate of the vial's distribution sections, and the
// messages of objects that cannot be read.
#include "tests/report/support/DbRows.h"
#include "tests/report/support/ReportTestSupport.h"
#include "tests/report/support/TestProject.h"

#include "platform/datamodel/definitions/DefInfo.h"
#include "platform/datamodel/definitions/DefText.h"
#include "platform/datamodel/definitions/tables/DefVial.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/samples/InjectionDB.h"
#include "platform/datamodel/samples/VialDB.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/ui/MsgBoard.h"
#include "report/engine/RptMethod.h"
#include "report/listings/GrpErrorLog.h"
#include "report/listings/GrpSampleSet.h"
#include "report/listings/GrpSysInfo.h"
#include "report/listings/GrpVial.h"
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

// Makes a group of type G on a new definition of type D, placed 500 from the left edge. The result
// is a plain pointer, and the tests put it in a unique_ptr, since Report gives the group back
// after each run.
template <class G, class D = DefText> G* Listing(const char* name) {
    auto* def = new D;
    def->m_name = name;
    def->m_size = CSize(7500, 2000);
    auto* group = new G(def);
    group->Origin(CPoint(500, 0));
    return group;
}

class Listings : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenDemo(db);
        gen.SetUserNameTypeProj("ann", "chemist", &project, "");
    }
    // Every text of a report of `group` on the ids.
    std::vector<std::string> Report(RptGrp* group, int dbClass, const IdList& ids) {
        // The method is local and borrows the group for one run. Because the group is taken out
        // again at the end, a test can report the same group repeatedly with other ids, options or
        // data. Texts are gathered page by page, so their order follows the pages.
        RptMethod method{"Listing"};
        method.Groups(RptMethod::Body).Add(group);
        gen.m_dbClass = dbClass;
        gen.m_ids.RemoveAll();
        for (UINT id : ids)
            gen.m_ids.Add(id);
        EXPECT_EQ(gen.GenerateReport(&method), 0);
        std::vector<std::string> all;
        for (int p = 0; p < gen.NumPages(); ++p)
            for (const std::string& t : Texts(gen.Page(p)))
                all.push_back(t);
        method.Groups(RptMethod::Body).RemoveAll(); // the caller keeps the group
        return all;
    }
    SqlConnection db;
    // The first list holds the project options that are on. A test that needs another set passes
    // its own project to the generator.
    TestProject project{{1, 2, 3, 4, 5}, "Demo", 1};
    RgRepGen gen;
};

} // namespace

TEST_F(Listings, InjectionsAreReachedOnceFromChromatogramsAndResultsInTheirOrder) {
    // Two injections, each processed twice, given out of order.
    const IdList injections = IdsOf("SELECT id FROM injection ORDER BY id LIMIT 2");
    ASSERT_EQ(injections.size(), 2u);
    // This condition is put into three statements, so the copied results, the chromatograms and
    // the results all concern the same two injections.
    const std::string in =
        " IN (" + std::to_string(injections[0]) + "," + std::to_string(injections[1]) + ")";
    // Copies the results of both injections under a new name, so that each injection is reached by
    // two results. The check for 4 results below confirms that the demo data had one apiece.
    const std::string again = "INSERT INTO result (chrom_id, type, name, processed) SELECT chrom_id, type, "
                              "name || ' again', processed FROM result WHERE chrom_id IN (SELECT id FROM "
                              "chromatogram WHERE injection_id" +
                              in + ")";
    ASSERT_EQ(db.ExecuteScript(again.c_str()), 0);
    // Sorting by injection in descending order puts the second injection first. A listing that
    // sorted its ids, instead of keeping the order in which they are reached, would then fail.
    const IdList chroms =
        IdsOf("SELECT id FROM chromatogram WHERE injection_id" + in + " ORDER BY injection_id DESC, id");
    const IdList results = IdsOf("SELECT r.id FROM result r JOIN chromatogram c ON c.id = r.chrom_id WHERE "
                                 "c.injection_id" +
                                 in + " ORDER BY c.injection_id DESC, r.id");
    ASSERT_EQ(results.size(), 4u);
    const IdList reversed{injections[1], injections[0]};
    GrpErrorLog log(new DefText);
    EXPECT_EQ(Listed(gen, log, DbChromatogram, chroms), reversed);
    EXPECT_EQ(Listed(gen, log, DbResult, results), reversed);
    // An id given twice is listed once even when no mapping from another class takes place.
    EXPECT_EQ(Listed(gen, log, DbInjection, {injections[0], injections[0]}), IdList{injections[0]});
    // Vial ids do not lead to injections in this listing. The list stays empty, and the progress
    // ticks are 0 with it.
    EXPECT_EQ(Listed(gen, log, DbVial, {1, 2}), IdList{});
    EXPECT_EQ(log.TotalProgressTicks(), 0);

    // An explicit object of another class: nothing to list, no ticks.
    VialDB vial;
    gen.m_object = &vial;
    // The group has already worked out its list for the ids above, so it is reset to make it count
    // again with the explicit object.
    log.ResetData();
    EXPECT_EQ(log.GetNumObjs(), 0);
    EXPECT_EQ(log.TotalProgressTicks(), 0);
    // The vial is local to this test, so the generator must not keep pointing to it.
    gen.m_object = nullptr;
}

TEST_F(Listings, ALongRunOfIdsListsEachObjectOnceInTheOrderFirstGiven) {
    // 20,000 injection ids in a scrambled order, given three times over.
    constexpr UINT kDistinct = 20000;
    IdList ids;
    // 7919 and 20000 have no common factor, so the first 20000 values of k give each id from 1 to
    // 20000 exactly once, beginning 1, 7920, 15839, 3758. After that the same sequence repeats.
    // The largest product, 59999 * 7919 = 475132081, fits in 32 bits, so nothing wraps.
    for (UINT k = 0; k < 3 * kDistinct; ++k)
        ids.push_back(k * 7919 % kDistinct + 1);
    // The first round is already free of repeats and therefore is the expected list, in the order
    // of first appearance.
    const IdList once(ids.begin(), ids.begin() + kDistinct);
    GrpErrorLog log(new DefText);
    EXPECT_EQ(Listed(gen, log, DbInjection, ids), once);
}

TEST_F(Listings, AnInjectionsLogIsPrintedUnderItsHeadingAndFields) {
    const IdList injections = IdsOf("SELECT id FROM injection ORDER BY id LIMIT 2");
    // Empties the log of the second injection only, so one report shows an injection with log
    // lines next to one without.
    ASSERT_EQ(
        db.ExecuteScript(
            ("DELETE FROM injection_log WHERE injection_id = " + std::to_string(injections[1])).c_str()),
        0);
    InjectionDB first;
    ASSERT_EQ(first.Fetch(injections[0]), 0);
    // At least two lines are required, so that the loop below shows more than the first line being
    // printed.
    ASSERT_GE(first.m_errorLog.GetSize(), 2);

    std::unique_ptr<RptGrp> group(Listing<GrpErrorLog>("Error log"));
    const auto texts = Report(group.get(), DbInjection, injections);
    EXPECT_TRUE(Has(texts, "Injection " + std::string(first.Label())));
    EXPECT_TRUE(Has(texts, "Run time"));
    for (int i = 0; i < first.m_errorLog.GetSize(); ++i)
        EXPECT_TRUE(Has(texts, std::string(first.m_errorLog[i]))) << first.m_errorLog[i];
    // The second injection has no log: its heading and fields only.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("Run time")), 2);
    // Counts the texts that begin with "Run completed". One is expected, from the first injection,
    // as the log of the second was deleted.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.rfind("Run completed", 0) == 0; }),
              1);
}

TEST_F(Listings, ObjectsThatCannotBeReadAreLoggedWithTheGroupAndMethodAndSkipped) {
    struct Case {
        RptGrp* group;
        int dbClass;
        std::string first;
    };
    for (const Case& c :
         {Case{Listing<GrpErrorLog>("Errors"), DbInjection, "Injection 999999 could not be read"},
          Case{Listing<GrpSampleSet>("Sets"), DbSampleSet, "Sample set 999999 could not be read"},
          Case{Listing<GrpVial, DefVial>("Vials"), DbVial, "Vial 999999 could not be read"}}) {
        // The case holds a plain pointer, and from here the unique_ptr deletes the group at the
        // end of each round.
        std::unique_ptr<RptGrp> group(c.group);
        // Messages collect on a shared board, so it is emptied in each round. Otherwise the exact
        // count of two below would include those of the previous group.
        MsgBoard::Clear();
        gen.m_dbClass = c.dbClass;
        group->SetAssist(&gen);
        static_cast<GrpObjList*>(group.get())->ResetData();
        gen.m_ids.RemoveAll();
        gen.m_ids.Add(999999);
        // The unknown id still counts as an object: counting does not read the row, and the
        // failure shows only when the object is loaded.
        ASSERT_EQ(static_cast<GrpObjList*>(group.get())->GetNumObjs(), 1);
        static_cast<GrpObjList*>(group.get())->LoadData(0);
        // After the failed load the group holds no object, which is how the failure can be told
        // from a successful load.
        EXPECT_EQ(static_cast<GrpObjList*>(group.get())->Object(), nullptr);
        const auto messages = MsgBoard::Messages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(std::string(messages[0].text), c.first);
        // The group comes first, then the method (none outside a run).
        EXPECT_EQ(std::string(messages[1].text),
                  "in " + std::string(group->Def()->m_name) + " of report method");
    }
}

TEST_F(Listings, SystemsAreListedOnceInTheOrderTheyAreFirstUsedWithTheirInstruments) {
    // Sets of the system with the higher id come first, so the expected order 2, 1 differs from
    // the order of the ids.
    const IdList sets = IdsOf("SELECT id FROM sampleset ORDER BY chromsysconfig_id DESC, id");
    ASSERT_GE(sets.size(), 3u);
    GrpSysInfo info(new DefText);
    EXPECT_EQ(Listed(gen, info, DbSampleSet, sets), (IdList{2, 1}));
    // An injection reaches its system through its vial and the sample set of that vial. The two
    // injections share system 1, which must be listed once.
    const IdList injections =
        IdsOf("SELECT i.id FROM injection i JOIN vial v ON v.id = i.vial_id JOIN sampleset s "
              "ON s.id = v.sampleset_id WHERE s.chromsysconfig_id = 1 LIMIT 2");
    EXPECT_EQ(Listed(gen, info, DbInjection, injections), IdList{1});
    // Sample sets without a system are passed over: they add no entry and leave the others in
    // place.
    ASSERT_EQ(db.ExecuteScript("UPDATE sampleset SET chromsysconfig_id = NULL WHERE chromsysconfig_id = 2"),
              0);
    EXPECT_EQ(Listed(gen, info, DbSampleSet, sets), IdList{1});

    // A system without instruments shows its heading and fields only.
    const std::string bare = "INSERT INTO chromsysconfig (id, name) VALUES (3, 'Bare system');"
                             "UPDATE sampleset SET chromsysconfig_id = 3 WHERE id = " +
                             std::to_string(sets.back());
    ASSERT_EQ(db.ExecuteScript(bare.c_str()), 0);
    std::unique_ptr<RptGrp> group(Listing<GrpSysInfo>("Systems"));
    const auto texts = Report(group.get(), DbSampleSet, sets);
    EXPECT_TRUE(Has(texts, "System LC system 1"));
    EXPECT_TRUE(Has(texts, "System Bare system"));
    EXPECT_TRUE(Has(texts, "Instrument Diode array (Detector)"));
    EXPECT_TRUE(Has(texts, "PD7-33017"));
    // "Fields" appears once per system. The 4 instrument headings all come from LC system 1, since
    // the other has none.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("Fields")), 2);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.rfind("Instrument ", 0) == 0; }),
              4);
}

TEST_F(Listings, SampleSetsOnceVialsAsOftenAsGivenAndNeitherFromTheOthersIds) {
    // Both vials come from one sample set, so they must lead to a single set while remaining two
    // vials.
    const IdList vials =
        IdsOf("SELECT v.id FROM vial v WHERE v.sampleset_id = (SELECT min(id) FROM sampleset) "
              "ORDER BY v.id LIMIT 2");
    ASSERT_EQ(vials.size(), 2u);
    // Takes one injection per vial in the order of the vials. The vial listing made from these
    // injections must then equal the list of vials itself.
    const IdList injections =
        IdsOf("SELECT min(id) FROM injection WHERE vial_id IN (" + std::to_string(vials[0]) + "," +
              std::to_string(vials[1]) + ") GROUP BY vial_id ORDER BY vial_id");
    const UINT set = InjectionDB::GetSampleSetId(injections[0]);
    GrpSampleSet sets(new DefText);
    GrpVial vialGroup(new DefVial);
    EXPECT_EQ(Listed(gen, sets, DbInjection, injections), IdList{set});
    EXPECT_EQ(Listed(gen, vialGroup, DbInjection, injections), vials);
    EXPECT_EQ(Listed(gen, sets, DbSampleSet, {set, set}), IdList{set});
    // Unlike the sample sets one line above, a vial given twice is listed twice.
    EXPECT_EQ(Listed(gen, vialGroup, DbVial, {vials[0], vials[0]}), (IdList{vials[0], vials[0]}));
    // There is no step down from a sample set to its vials, nor, in the next check, from vial ids
    // up to their set. Both lists stay empty.
    EXPECT_EQ(Listed(gen, vialGroup, DbSampleSet, {set}), IdList{});
    EXPECT_EQ(Listed(gen, sets, DbVial, vials), IdList{});

    std::unique_ptr<RptGrp> group(Listing<GrpSampleSet>("Sample sets"));
    const auto texts = Report(group.get(), DbInjection, injections);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("Fields")), 1);
}

TEST_F(Listings, TheVialsDistributionSectionsNeedTheOptionAndTheDefinitionKeepsItsTitle) {
    // The GPC set's standards (molecular weights) and sample (moments).
    const IdList gpc = IdsOf("SELECT v.id FROM vial v JOIN sampleset s ON s.id = v.sampleset_id WHERE "
                             "s.name = 'GPC' ORDER BY v.id");
    ASSERT_EQ(gpc.size(), 2u);
    std::unique_ptr<GrpVial> group(Listing<GrpVial, DefVial>("Vials"));
    auto* def = static_cast<DefVial*>(group->Def());
    def->m_title = "Vial listing";
    // The two projects differ in option 3, which is the one that opens the distribution sections.
    TestProject withOption{{3}, "Demo", 1}, without{{1}, "Demo", 1};
    // The same group is reported first without and then with the option, so nothing decided in the
    // first run may carry over into the second.
    for (bool option : {false, true}) {
        SCOPED_TRACE(option);
        gen.SetUserNameTypeProj("ann", "chemist", option ? &withOption : &without, "");
        const auto texts = Report(group.get(), DbVial, gpc);
        EXPECT_TRUE(Has(texts, "Vial fields"));
        // Fails only when the internal standard is printed without the amounts. A report with
        // neither of them passes.
        EXPECT_TRUE(Has(texts, "Amounts") || !Has(texts, "Internal standard"));
        EXPECT_TRUE(Has(texts, "Texts"));
        // Comparing with `option` checks both directions: the sections are missing without it and
        // present with it.
        for (const char* section : {"Molecular weights", "Constants", "Moments", "Cumulative percentages"})
            EXPECT_EQ(Has(texts, section), option) << section;
        if (option) {
            EXPECT_TRUE(Has(texts, "Polydispersity"));
            EXPECT_TRUE(Has(texts, "Mw"));
        }
        // The sections are printed under titles of their own, and after each run the definition
        // must again hold the title set above.
        EXPECT_EQ(def->m_title, "Vial listing");
    }
    // Sections switched off are left out.
    def->m_sections[DefVial::Texts] = 0;
    EXPECT_FALSE(Has(Report(group.get(), DbVial, gpc), "Texts"));
}

TEST_F(Listings, TheProjectsCustomFieldsAreATableAndWithoutAnyNothingIsDrawn) {
    std::unique_ptr<RptGrp> info(InfoGroup(DefInfo::CustomFields, "", CPoint(500, 0), CSize(7500, 300)));
    const IdList result = IdsOf("SELECT min(id) FROM result");
    const auto texts = Report(info.get(), DbResult, result);
    EXPECT_TRUE(Has(texts, "Custom fields of project Demo"));
    // Column headings come first, then names and captions of fields, a type and a description.
    // "ph" is the name of a field and "pH" its caption.
    for (const char* text : {"Name", "Caption", "Type", "Description", "batch", "Batch", "ph", "pH", "Number",
                             "Date and time", "Manufacturing batch of the sample"})
        EXPECT_TRUE(Has(texts, text)) << text;
    // Fields of another class are not the ones listed.
    ASSERT_EQ(db.ExecuteScript("UPDATE customfield SET db_class = 2 WHERE name = 'ph'"), 0);
    // Only the class of the field was changed, so the missing caption shows that the listing
    // selects fields by class.
    EXPECT_FALSE(Has(Report(info.get(), DbResult, result), "pH"));
    ASSERT_EQ(db.ExecuteScript("DELETE FROM customfield"), 0);
    // With no fields left, not even the title is printed: the report holds no text at all.
    EXPECT_TRUE(Report(info.get(), DbResult, result).empty());
}
