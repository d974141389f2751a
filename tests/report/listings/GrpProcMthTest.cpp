// The processing method listing: the sections of each kind of method and the project's data
// options that let them in, and a method in its older stored form with its limits named.
#include "tests/report/support/ListingFixture.h"

#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/datamodel/methods/ProcMethLC.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/database/SqlCursor.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/listings/GrpProcMth.h"

#include <gtest/gtest.h>
#include <memory>

using namespace zvr::test;

namespace {

// The shared component carries one recognisable value for each place the listing can print it:
// "mg/L" in the settings, 1.75 in a suitability limit and "default-amount" in a default value. The
// tests look for these texts, so changing one here means changing the expectations below.
BaseComponent Caffeine() {
    BaseComponent caffeine;
    caffeine.m_name = "Caffeine";
    caffeine.m_settings = MethodRecord("Component", {"", "2.0", "5", "1.02", "mg/L"});
    SuitLimit tailing;
    // The limit knows its field by number and holds no name. The schema 1 test relies on this:
    // when "Area" turns up there, the listing must have looked the name up from 30631.
    tailing.m_fieldId = 30631;
    tailing.m_values[0] = 0.8;
    tailing.m_values[1] = 1.75;
    caffeine.m_limits.Add(tailing);
    caffeine.m_defaults.Add(new MethodRecord("DefaultValue", {"Amount", "default-amount"}));
    return caffeine;
}

// Fills the sections of an LC method with texts that tell them apart, so finding "member-caffeine"
// proves that the members of the group were printed and not just the group's name. The caller owns
// the returned method.
ProcMethLC* Assay() {
    auto* method = new ProcMethLC("Assay processing");
    method->m_suitParams = MethodRecord("SuitParam", {"0.8", "1.2", "5"});
    method->m_intParams = MethodRecord("IntParam", {"6.0", "50", "1000", "100"});
    method->m_events.Add(new MethodRecord("IntEvent", {"0.50", "Inhibit on", "event-value"}));
    method->m_components.Add(Caffeine());
    auto* group = new NameGroup("Xanthines");
    group->m_names.Add("member-caffeine");
    method->m_nameGroups.Add(group);
    method->m_timeGroups.Add(new MethodRecord("TimeGroup", {"Early", "0.0", "time-group-end"}));
    method->m_patMatchParams = MethodRecord("PatMatchParam", {"pattern-reference", "0.9", "0.1"});
    method->m_patMatchRegions.Add(new MethodRecord("PatMatchRegion", {"1.0", "region-end", "1"}));
    method->m_noiseDrift = MethodRecord("NoiseAndDriftParam", {"noise-from", "1.0", "0.0", "30.0"});
    method->m_textLines.Add("Integrated with the assay settings.");
    return method;
}

// Builds a GPC method whose parameter sets can be told apart by text. The index runs from 0 and
// the tag from 1, so m_params[0] holds "set-1" and m_setEvents[0] holds "set-1-event". The caller
// owns the result.
ProcMethGPC* Gpc() {
    auto* method = new ProcMethGPC("Polystyrene");
    for (int s = 0; s < ProcMethGPC::SetCount; ++s) {
        const std::string tag = "set-" + std::to_string(s + 1);
        method->m_params[s] = MethodRecord("IntParam", {tag.c_str()});
        // The joined string is a temporary that ends with this statement, so its pointer must not
        // be kept beyond it.
        method->m_setEvents[s].Add(new MethodRecord("IntEvent", {"1.0", (tag + "-event").c_str()}));
    }
    BaseComponent broad;
    broad.m_name = "Polymer";
    broad.m_settings = MethodRecord("BroadComponent", {"", "10.0", "20.0"});
    SuitLimit mw;
    mw.m_fieldId = 31001;
    // The number sits in the fifth value of the limit and appears nowhere else in the method, so
    // seeing 123456 in a listing means the suitability limits were printed.
    mw.m_values[4] = 123456;
    broad.m_limits.Add(mw);
    method->m_components.Add(broad);
    return method;
}

// The options to switch on for one run, with the texts that must and must not appear. The
// initializer_list does not own its numbers: they last as long as the case it was written in, so a
// copy must not outlive that case.
struct OptionCase {
    std::initializer_list<int> options;
    std::vector<const char*> present, absent;
};

class ProcListingTest : public ListingFixture {
protected:
    // Stores the method and lists it by the id it got, so what is printed has gone through the
    // database and not straight from the object in the test.
    std::vector<std::string> List(Method& method, std::initializer_list<int> options) {
        // The project is shared by the calls within a test, so options 1 to 13 are cleared first.
        // Without this the GPC case with no options would run with 4 and 2 still on from the case
        // before, and "set-1" would appear.
        for (int option = 1; option <= 13; ++option)
            project.SetOption(option, FALSE);
        for (int option : options)
            project.SetOption(option, TRUE);
        gen.m_project = &project;
        const UINT id = static_cast<UINT>(method.Store());
        return Generate(new GrpProcMth(NewDef()), DbMethod, {id});
    }
    static DefProcMth* NewDef() {
        auto* def = new DefProcMth("Processing methods");
        def->m_size = CSize(7500, 2000);
        return def;
    }
    // Uses non-fatal checks and names the text in the message, so a single run reports each text
    // that is wrong.
    void Expect(const std::vector<std::string>& texts, const OptionCase& c) {
        for (const char* text : c.present)
            EXPECT_TRUE(Has(texts, text)) << text;
        for (const char* text : c.absent)
            EXPECT_FALSE(Has(texts, text)) << text;
    }
    ProjectBase project;
};

} // namespace

TEST_F(ProcListingTest, LCMethodListsItsSectionsAsTheProjectsOptionsAllow) {
    // These sections need no option. The list is checked in both rounds below, and its own empty
    // options are unused because the run takes those of the current case.
    const OptionCase always = {{},
                               {"Integration parameters", "6.0", "Integration events", "event-value",
                                "Components", "Caffeine", "mg/L", "Default values of Caffeine",
                                "default-amount", "Named groups", "Xanthines", "Members of Xanthines",
                                "member-caffeine", "Timed groups", "time-group-end",
                                "Integrated with the assay settings.", "Noise and drift", "noise-from"},
                               {}};
    const std::vector<const char*> gated = {"Suitability parameters", "Suitability limits of Caffeine",
                                            "1.75", "pattern-reference", "region-end"};
    // The same five texts are expected with options 2 and 13 on and ruled out with them off, so
    // the options alone account for the difference.
    const OptionCase cases[] = {{{2, 13}, gated, {}}, {{}, {}, gated}};
    for (const OptionCase& c : cases) {
        std::unique_ptr<ProcMethLC> method(Assay());
        const auto texts = List(*method, c.options);
        Expect(texts, always);
        Expect(texts, c);
    }
}

// Option 3 lets in sets 1 and 2, and option 4 all four. The suitability limit with 123456 is
// expected in the case that also has option 2 on. With no option neither the sets nor the broad
// components are listed.
TEST_F(ProcListingTest, GPCMethodListsTwoParameterSetsOrFourWithTheSecondOption) {
    const OptionCase cases[] = {
        {{3},
         {"set-1", "set-1-event", "set-2", "set-2-event", "Broad components", "Polymer", "20.0"},
         {"set-3", "set-4-event", "123456", "Components", "Integration parameters"}},
        {{4, 2},
         {"set-1", "set-2", "set-3", "set-3-event", "set-4", "set-4-event", "Suitability limits of Polymer",
          "123456"},
         {}},
        {{}, {}, {"set-1", "Broad components"}},
    };
    for (const OptionCase& c : cases) {
        std::unique_ptr<ProcMethGPC> method(Gpc());
        Expect(List(*method, c.options), c);
    }
}

// The two name lists hang on different options, 1 for PDA and 5 for MS. The MS method is therefore
// first listed with option 1 on, which must not let its names in.
TEST_F(ProcListingTest, NameListsNeedTheirDataOption) {
    ProcMethPDA pda("Peak identity");
    pda.m_names.Add("library-caffeine");
    EXPECT_FALSE(Has(List(pda, {}), "library-caffeine"));
    EXPECT_TRUE(Has(List(pda, {1}), "library-caffeine"));
    ProcMethMS ms("Mass identity");
    ms.m_names.Add("mass-caffeine");
    EXPECT_FALSE(Has(List(ms, {1}), "mass-caffeine"));
    EXPECT_TRUE(Has(List(ms, {5}), "mass-caffeine"));
}

TEST_F(ProcListingTest, ResultsOfOneMethodListItOnceAndTheMethodKeepsWhatItHeld) {
    ProcMethLC method("Shared");
    method.m_components.Add(Caffeine());
    const UINT id = static_cast<UINT>(method.Store());
    SqlCursor cursor;
    // Invar is given an address, so the id sits in a named int that stays alive past Execute.
    int methodId = static_cast<int>(id);
    // There is no WHERE clause: each row of the result table now points at the one method, so
    // results 1 and 2 both lead to it and "Components" must still be counted once.
    ASSERT_EQ(cursor.Statement("UPDATE result SET procmeth_id = :id"), 0);
    ASSERT_EQ(cursor.Invar(":id", &methodId), 0);
    ASSERT_EQ(cursor.Execute(), 0);
    const auto texts = Generate(new GrpProcMth(NewDef()), DbResult, {1, 2});
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("Components")), 1);

    // Reads the method again after the listing has run, to show that the stored components,
    // settings and defaults were left in place. The dynamic_cast also checks that the right class
    // came back.
    std::unique_ptr<Method> stored(Method::FetchPoly(id, 0));
    auto* back = dynamic_cast<ProcMethLC*>(stored.get());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->m_components.GetSize(), 1);
    EXPECT_EQ(back->m_components.GetAt(0).m_settings.m_values[4], "mg/L");
    EXPECT_EQ(back->m_components.GetAt(0).m_defaults.GetSize(), 1);
}

namespace {

// A processing method in the form stored as schema 1: the components with their limits and
// nothing after them.
class StoredAtSchema1 : public ProcMethLC {
public:
    using ProcMethLC::ProcMethLC;
    // Writes the body in the schema 1 layout by passing 1. This does not change the schema number
    // in the class record, which is still 2 and is patched by the test.
    void Serialize(CArchive& ar) override { SerializeLC(ar, 1); }
};

} // namespace

// Stores a method as an older one would look. The archive gets a schema 1 body and a matching
// schema number, Store supplies a row and its id, and the UPDATE then swaps the patched archive
// into that row.
TEST_F(ProcListingTest, MethodStoredAtSchemaOneListsItsLimitsUnderTheFieldsName) {
    StoredAtSchema1 old("Legacy processing");
    old.m_components.Add(Caffeine());
    std::vector<BYTE> archive = MethodStore::ToArchive(old);
    // Guards the patch below: if the schema number moved to another byte, the test would stop here
    // instead of overwriting something else.
    ASSERT_EQ(archive[2], 2);
    archive[2] = 1; // the class record's schema
    int id = MethodStore::Store(old, old.m_name, Method::Processing, 0);
    ASSERT_NE(id, 0);
    SqlCursor cursor;
    ASSERT_EQ(cursor.Statement("UPDATE method SET archive = :archive WHERE id = :id"), 0);
    ASSERT_EQ(cursor.Invar(":archive", &archive), 0);
    ASSERT_EQ(cursor.Invar(":id", &id), 0);
    ASSERT_EQ(cursor.Execute(), 0);

    // Option 2 lets the suitability limits in. The run is set up by hand because List would store
    // a method of its own, and here the patched row must be the one listed.
    project.SetOption(2, TRUE);
    gen.m_project = &project;
    const auto texts = Generate(new GrpProcMth(NewDef()), DbMethod, {static_cast<UINT>(id)});
    for (const char* text : {"Suitability limits of Caffeine", "Area", "0.8", "1.75"})
        EXPECT_TRUE(Has(texts, text)) << text;
    // No field id where the name belongs, and nothing that schema 1 did not hold.
    for (const char* text : {"30631", "mg/L", "default-amount"})
        EXPECT_FALSE(Has(texts, text)) << text;
}
