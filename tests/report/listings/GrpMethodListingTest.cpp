// The method listings: which sections each kind of method lists, which methods a run lists,
// and that listing leaves the host's methods as they were.
#include "tests/report/support/ListingFixture.h"

#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/DefText.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/methods/MethSet.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/PgFactory.h"
#include "report/engine/RptMethod.h"
#include "report/items/GrpText.h"
#include "report/listings/GrpExportMth.h"
#include "report/listings/GrpMthSet.h"
#include "report/listings/GrpRptMth.h"
#include "report/listings/GrpSampleSet.h"
#include "report/output/RgRepGen.h"
#include "report/plots/chromatograms/GrpChrom.h"
#include "report/tables/GrpTable.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace zvr::test;

namespace {

class ListingTest : public ListingFixture {
protected:
    static long Count(const std::vector<std::string>& texts, const std::string& text) {
        return std::count(texts.begin(), texts.end(), text);
    }
    // Gives the position of the first equal text, or -1 when there is none. The order checks below
    // rely on that -1.
    static long IndexOf(const std::vector<std::string>& texts, const std::string& text) {
        const auto at = std::find(texts.begin(), texts.end(), text);
        return at == texts.end() ? -1 : at - texts.begin();
    }
};

// A report method with a table of two columns (the second with two summaries) and a text in
// its body, a chromatogram plot with one legend field in its page footer, and the other
// lists empty.
UINT StoreAssayReport() {
    RptMethod assay("Assay report");
    auto* table = Definition<DefTable>("Peak table");
    const FieldDef nameField(30623, FieldDef::Text, 64, "peak", "name", "Peak name");
    const FieldDef areaField(30631, FieldDef::Double, 0, "peak", "area", "Area");
    // This column gets no summaries, so the listing must not show a summaries table for it, while
    // the area column gets two.
    const FieldCol name(&nameField);
    FieldCol area(&areaField);
    area.m_sums.Add(new SumDef(1));
    area.m_sums.Add(new SumDef(2));
    table->GetColDefs().Add(new ColDef(&name, 1, 0, 0, -1));
    table->GetColDefs().Add(new ColDef(&area, 1, 0, 0, -1));
    assay.Groups(RptMethod::Body).Add(new GrpText(Definition<DefText>("Introduction")));
    assay.Groups(RptMethod::Body).Add(new GrpTable(table));
    auto* chrom = Definition<DefChrom>("Run plot");
    chrom->m_legendFields.Add(new FieldDef(30566, FieldDef::Long, 0, "result", "id", "Result id"));
    assay.Groups(RptMethod::Footer).Add(new GrpChrom(chrom));
    // What the tests list is the stored copy, read back by id. The method built here ends with
    // this function.
    return static_cast<UINT>(MethodStore::Store(assay, assay.m_name, Method::Report, 0));
}

// A method row of type `type` whose archive holds no method.
UINT StoreDamaged(int type) {
    // Stores a text definition under the type of a method. The row therefore looks like a method
    // when ids are sorted by type, and fails only when its archive is read.
    const DefText notAMethod("not a method");
    return static_cast<UINT>(MethodStore::Store(notAMethod, "Damaged", type, 0));
}

ExportMeth* CsvExport() {
    auto* method = new ExportMeth("Peaks to CSV");
    method->m_file = "peaks.csv";
    // The array covers an empty text, one and two spaces, and control characters alone and in
    // pairs. Later checks address positions 1 ("\r\n") and 8 ("\n"), so the order must stay.
    const char* delims[ExportMeth::DelimCount] = {",", "\r\n", "\"", "\t", "\r\n", "", " ", "  ", "\n"};
    for (int i = 0; i < ExportMeth::DelimCount; ++i)
        method->m_delims[i] = delims[i];
    method->m_exported.Add(new FieldDef(30623, FieldDef::Text, 64, "peak", "name", "Peak name"));
    method->m_exported.Add(new FieldDef(30631, FieldDef::Double, 0, "peak", "area", "Area"));
    method->m_textLines.Add("Written after each run");
    return method;
}

} // namespace

TEST_F(ListingTest, ReportMethodListsItsNonEmptyListsWithEachGroupsKindAndTables) {
    const UINT assay = StoreAssayReport();
    const auto texts = Generate(new GrpRptMth(Definition<DefRptMth>("Methods")), DbMethod, {assay});
    ASSERT_TRUE(Has(texts, "Report method Assay report"));
    // The page lists without groups must not be named, nor may the name column show a summaries
    // table, since it has no summaries.
    for (const char* absent :
         {"Page header", "First page header", "First page footer", "Summaries of Peak name"})
        EXPECT_FALSE(Has(texts, absent)) << absent;
    // In the method's order: body, its text and table with the column tables, then the
    // page footer with the plot and its legend fields.
    const char* ordered[] = {
        "Settings",          "Body",         "Text", "Table", "Columns", "Summaries of Area", "Page footer",
        "Chromatogram plot", "Legend fields"};
    // Starts at -1, the value IndexOf gives for a missing text. A missing text can then not be
    // greater than `last`, so this loop catches both absence and wrong order.
    long last = -1;
    for (const char* text : ordered) {
        const long at = IndexOf(texts, text);
        EXPECT_GT(at, last) << text;
        // Keeps the furthest position reached, so one text out of place does not lower the bar for
        // those after it.
        last = std::max(last, at);
    }
}

TEST_F(ListingTest, ReportMethodListingTakesReportMethodsOnlyAndSkipsOnesThatCannotBeRead) {
    const UINT assay = StoreAssayReport();
    auto exportMethod = std::unique_ptr<ExportMeth>(CsvExport());
    const UINT other = static_cast<UINT>(exportMethod->Store());
    const UINT damaged = StoreDamaged(Method::Report);
    const auto texts =
        Generate(new GrpRptMth(Definition<DefRptMth>("Methods")), DbMethod, {damaged, other, assay});
    EXPECT_EQ(Count(texts, "Report method Assay report"), 1);
    EXPECT_FALSE(Has(texts, "Export method Peaks to CSV"));
    const CStringArray& log = gen.LastErrorLog();
    bool logged = false;
    // The damaged method must leave a trace: any line of the error log that contains the phrase is
    // enough.
    for (int i = 0; i < log.GetSize(); ++i)
        logged = logged || log[i].Find("could not be read") >= 0;
    EXPECT_TRUE(logged);
}

TEST_F(ListingTest, ReportMethodListingOnOtherObjectsListsTheMethodBeingGenerated) {
    // With results selected, their ids play no part. The listing describes the method that is
    // being generated, once and not once per result, and so names its own group by its kind.
    const auto texts = Generate(new GrpRptMth(Definition<DefRptMth>("Methods")), DbResult, {1, 2});
    EXPECT_EQ(Count(texts, "Report method Run of the listing"), 1);
    EXPECT_TRUE(Has(texts, "Report method listing"));
}

TEST(ExportDelimiters, ControlCharactersAreNamedAndOtherTextsKept) {
    // Only a whole text is translated, not the characters within it: "\r\n" has a name of its own,
    // while "\n\r" and two spaces come back unchanged.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"\t", "[tab]"}, {"\r", "[cr]"}, {"\n", "[lf]"}, {"\r\n", "[cr][lf]"}, {" ", "[space]"},
                 {"  ", "  "},    {",", ","},     {"", ""},       {"\n\r", "\n\r"}};
    for (const auto& c : cases) {
        CString text = c.in;
        // The text is replaced in place, so each round starts with a fresh copy of the input.
        GrpExportMth::TranslateDelim(text);
        EXPECT_STREQ((LPCTSTR)text, c.out) << c.in;
    }
}

TEST_F(ListingTest, ExportMethodListsNamedDelimitersFieldsAndTextOnceAndKeepsTheMethod) {
    std::unique_ptr<ExportMeth> method(CsvExport());
    const UINT id = static_cast<UINT>(method->Store());
    const UINT damaged = StoreDamaged(Method::Export);
    const auto texts =
        Generate(new GrpExportMth(Definition<DefExportMth>("Exports")), DbMethod, {id, damaged, id});
    EXPECT_EQ(Count(texts, "Export method Peaks to CSV"), 1);
    for (const char* text :
         {"[cr][lf]", "[tab]", "[space]", "[lf]", "peaks.csv", "Peak name", "Area", "Written after each run"})
        EXPECT_TRUE(Has(texts, text)) << text;
    EXPECT_LT(IndexOf(texts, "Settings"), IndexOf(texts, "Exported fields"));

    // An explicit method is listed as it is and left with its control characters.
    gen.m_object = method.get();
    const auto again = Generate(new GrpExportMth(Definition<DefExportMth>("Exports")), DbMethod, {id});
    gen.m_object = nullptr;
    EXPECT_TRUE(Has(again, "[cr][lf]"));
    // The listing above showed the names in brackets, so these checks prove that the translation
    // was made on something other than the method's own delimiters.
    EXPECT_STREQ((LPCTSTR)method->m_delims[1], "\r\n");
    EXPECT_STREQ((LPCTSTR)method->m_delims[8], "\n");
}

TEST_F(ListingTest, ExportMethodListingCountsOnlyExportMethodsOfAMethodRun) {
    std::unique_ptr<ExportMeth> method(CsvExport());
    // An export method exists in the database, yet a selection of results must not lead to it.
    method->Store();
    GrpExportMth listing(Definition<DefExportMth>("Exports"));
    listing.SetAssist(&gen);
    gen.m_dbClass = DbResult;
    gen.m_ids.Add(1);
    EXPECT_EQ(listing.GetNumObjs(), 0);
    EXPECT_EQ(listing.TotalProgressTicks(), 0);

    // The page designer lists a default method of the group's own.
    gen.m_ids.RemoveAll();
    // The group has already counted 0 for the result, so it must be reset before the empty
    // selection can be counted anew.
    listing.ResetData();
    EXPECT_EQ(listing.GetNumObjs(), 1);
    listing.LoadData(0);
    ASSERT_NE(listing.Object(), nullptr);
    EXPECT_TRUE(listing.Object()->IsKindOf(RUNTIME_CLASS(ExportMeth)));
    // Resetting also lets go of the loaded default method, after which the group has no object
    // until the next load.
    listing.ResetData();
    EXPECT_EQ(listing.Object(), nullptr);
}

TEST_F(ListingTest, OnMethodsAListingOfRunsSaysSoAndTheFirstListingOfMethodsTellsWhatNoListingLists) {
    std::unique_ptr<ExportMeth> exportMethod(CsvExport());
    const UINT csv = static_cast<UINT>(exportMethod->Store());
    const UINT assay = StoreAssayReport();
    RptGrps& body = run.Groups(RptMethod::Body);
    // The run of the fixture gets a body of exactly two groups: a listing of sample sets, for
    // which methods are the wrong kind of object, and a listing that takes export methods only.
    body.DeleteAll();
    body.Add(new GrpSampleSet(Definition<DrawDef>("Sample sets")));
    body.Add(new GrpExportMth(Definition<DefExportMth>("Exports")));
    gen.m_dbClass = DbMethod;
    gen.m_ids.RemoveAll();
    gen.m_ids.Add(csv);
    gen.m_ids.Add(assay);
    ASSERT_EQ(gen.GenerateReport(&run), 0);
    std::vector<std::string> texts;
    for (int p = 0; p < gen.NumPages(); ++p)
        for (const std::string& t : Texts(gen.Page(p)))
            texts.push_back(t);
    EXPECT_EQ(Count(texts, "Export method Peaks to CSV"), 1);
    std::vector<std::string> said;
    const CStringArray& log = gen.LastErrorLog();
    // Find gives 0 when the line begins with "in ". Those lines tell only the group and method, so
    // they are left out and the messages themselves remain.
    for (int i = 0; i < log.GetSize(); ++i)
        if (log[i].Find("in ") != 0) // not where a message came from
            said.push_back(std::string(log[i]));
    const std::string notARun = " is not a result: the group reports results";
    // The sample set listing complains about both ids in the order given. The export listing then
    // reports only the assay method, because the other one is listed. The comparison is exact, so
    // an extra or repeated message fails too.
    EXPECT_EQ(said,
              (std::vector<std::string>{
                  "Object " + std::to_string(csv) + notARun, "Object " + std::to_string(assay) + notARun,
                  "Method " + std::to_string(assay) +
                      " is of a kind that no group of report method Run of the listing lists"}));
}

TEST(DefinitionTypeNames, EachKindHasItsNameAndUnknownKindsNone) {
    UseHostStrings();
    const struct {
        DrawDef* def;
        const char* name;
    } cases[] = {{new DefText, "Text"},
                 {new DefChrom, "Chromatogram plot"},
                 {new DefTable, "Table"},
                 {new DefRptMth, "Report method listing"},
                 {new DefExportMth, "Export method listing"},
                 {new DrawDef, ""}};
    for (const auto& c : cases) {
        // The name starts with a leftover text, so the last case proves that an unknown kind
        // clears it instead of leaving it untouched.
        CString name = "stale";
        PgFactory::GetDefTypeName(c.def, name);
        EXPECT_STREQ((LPCTSTR)name, c.name);
        // No group is built on these definitions, so the test deletes them itself.
        delete c.def;
    }
}

namespace {

// Whether every text of a page is drawn in a font created on that page: a page that
// continues a listing must not fall back to the device's own font.
bool TextsHaveTheirFonts(HENHMETAFILE page) {
    std::set<DWORD> fonts;
    bool selected = false;
    for (const PageRecord& r : Records(page)) {
        // In both record types the object's handle follows the type and size, 4 bytes each, and so
        // is read at offset 8. Handles are numbered per metafile, which is why the set is built
        // anew for each page.
        if (r.type == EMR_EXTCREATEFONTINDIRECTW)
            fonts.insert(static_cast<DWORD>(r.I32(8)));
        else if (r.type == EMR_SELECTOBJECT && fonts.count(static_cast<DWORD>(r.I32(8))))
            selected = true;
        else if (r.type == EMR_EXTTEXTOUTW && !selected)
            return false;
    }
    return true;
}

} // namespace

TEST_F(ListingTest, HeadingsAndSettingsThatStartANewPageKeepTheirFonts) {
    RptMethod long_("Long report");
    // Sixty groups make the listing longer than a page. The check on the number of pages below
    // guards this, as a single page would prove nothing about continued ones.
    for (int i = 0; i < 60; ++i)
        long_.Groups(RptMethod::Body).Add(new GrpText(Definition<DefText>("Text")));
    const UINT id = static_cast<UINT>(MethodStore::Store(long_, long_.m_name, Method::Report, 0));
    Generate(new GrpRptMth(Definition<DefRptMth>("Methods")), DbMethod, {id});
    ASSERT_GT(gen.NumPages(), 1);
    for (int p = 0; p < gen.NumPages(); ++p)
        EXPECT_TRUE(TextsHaveTheirFonts(gen.Page(p))) << "page " << p + 1;
}

namespace {

// Builds a set with one plain and one diode-array channel, one GPC channel set and no mass
// channel. The mass table is thus the one that stays empty when its option is on.
MethSet* ChannelSet() {
    auto* set = new MethSet("Assay channels");
    set->m_lines.Add(new MethSetLine("Instrument method", "Gradient 5-95% B", "UV 254"));
    auto* plain = new Chan2DDerived(Chan2DDerived::Plain, "Difference");
    plain->m_source = "UV 254 - UV 280";
    set->m_channels.Add(plain);
    auto* spectral = new Chan2DDerived(Chan2DDerived::Spectral, "Max plot");
    spectral->m_wavelength = "210-400";
    set->m_channels.Add(spectral);
    auto* gpc = new GpcChannelSet;
    gpc->m_name = "Triple detection";
    set->m_gpcSets.Add(gpc);
    set->m_textLines.Add("Derived channels for the assay.");
    return set;
}

class MethodSetListingTest : public ListingTest {
protected:
    // Switches the given project options on, stores the channel set and lists it by id. It keeps
    // `def` so that a test can compare the definition after the run with what was set here.
    std::vector<std::string> List(std::initializer_list<int> options) {
        for (int option : options)
            project.SetOption(option, TRUE);
        gen.m_project = &project;
        std::unique_ptr<MethSet> set(ChannelSet());
        const UINT id = static_cast<UINT>(set->Store());
        def = Definition<DefMthSet>("Method sets");
        // Asks for blank columns to be kept. The listing overrules this in its own tables and must
        // leave the value in the definition as it is.
        def->m_keepBlankCols = 1;
        return Generate(new GrpMthSet(def), DbMethod, {id});
    }
    ProjectBase project;
    DefMthSet* def = nullptr;
};

} // namespace

TEST_F(MethodSetListingTest, WithoutSpectralOrMassDataOnlyPlainChannelsWithTheirOwnColumns) {
    // No option is on, so of the two derived channels only the plain one may appear, and the GPC
    // set is left out although the method has one.
    const auto texts = List({});
    for (const char* text : {"Method set Assay channels", "Lines", "Gradient 5-95% B", "Derived channels",
                             "Difference", "UV 254 - UV 280", "Derived channels for the assay."})
        EXPECT_TRUE(Has(texts, text)) << text;
    // Diode-array and mass columns are left out; so are the columns empty in every row, the
    // definition's own setting notwithstanding, and the definition keeps that setting.
    for (const char* text : {"Derived diode-array channels", "Derived mass channels", "Max plot",
                             "Wavelength (nm)", "Mass (m/z)", "Units", "GPC channel sets"})
        EXPECT_FALSE(Has(texts, text)) << text;
    EXPECT_EQ(def->m_keepBlankCols, 1);
    // The tables are given their columns while listing, and none of these may end up in the
    // definition.
    EXPECT_EQ(def->NumCols(), 0);
}

TEST_F(MethodSetListingTest, ProjectDataOptionsAddTheirTablesEvenWhenEmpty) {
    const auto texts = List({1, 4, 5});
    for (const char* text : {"Derived channels", "Derived diode-array channels", "Max plot", "210-400",
                             "GPC channel sets", "Triple detection"})
        EXPECT_TRUE(Has(texts, text)) << text;
    // No mass channel: the table says so under its title.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        // Looks for a text that contains the title and is longer than it, which means that a
        // message was added to the title. The bare title alone would not pass.
        return t.find("Derived mass channels") != std::string::npos && t != "Derived mass channels";
    }));
    // The empty table shows its title and message only, without column headings.
    EXPECT_FALSE(Has(texts, "Mass (m/z)"));
}
