/*
 * Checks the spectra plot: which spectra it collects from libraries or from id and date pairs, how
 * it overlays them, and what its legend and axes say. The fixture opens the demo database and sets
 * a default project; tests add their own ids and sometimes switch to another project. Most draw a
 * group and then query its spectra or the texts drawn, while others generate a report and read its
 * page or log. Since gen keeps its ids between drawings, loops over several cases clear them
 * first.
 */
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/plots/support/PlotTestSupport.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/plots/spectra/GrpSpectraPlot.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace zvr::test;

namespace {

// The demo database holds a UV library (1) and a mass-spectral library (2) of sixteen
// compounds each; spectrum n of either library has id n and the same date.
constexpr int kCompounds = 16;

// With overlay 0 each spectrum gets its own plot; with 1 they are drawn together.
GrpSpectraPlot* SpectraGroup(int overlay, CSize size, const char* title = "Spectra") {
    auto* def = new DefSpectraPlot("spectra");
    def->m_overlay = overlay;
    def->m_title = title;
    def->m_size = size;
    auto* group = new GrpSpectraPlot(def);
    group->Origin(CPoint(500, 0));
    return group;
}

class SpectraPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenDemo(connection);
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
    }
    // Adds to the ids already listed, so a caller that wants only these must empty gen.m_ids
    // first.
    void Libraries(std::initializer_list<unsigned> ids) {
        gen.m_dbClass = DbLibrary;
        for (unsigned id : ids)
            gen.m_ids.Add(id);
    }
    SqlConnection connection;
    TestProject project{1};
    RgRepGen gen;
};

} // namespace

TEST_F(SpectraPlotTest, LibrariesGiveTheirSpectraOnceInReportOrder) {
    // Listing library 1 twice still gives 16 spectra, since repeats are dropped. Libraries 1 and 2
    // together give 32, because the kind of spectrum is part of its identity, and the group then
    // reports the mass-spectral data class.
    struct Case {
        std::initializer_list<unsigned> libraries;
        int count, dataClass;
    } cases[] = {{{1}, kCompounds, DbUVLibSpectrum},
                 {{1, 1}, kCompounds, DbUVLibSpectrum},
                 {{2}, kCompounds, DbMSLibSpectrum},
                 // A UV and a mass spectrum of the same id and date are two spectra.
                 {{1, 2}, 2 * kCompounds, DbMSLibSpectrum}};
    for (const Case& c : cases) {
        gen.m_ids.RemoveAll();
        Libraries(c.libraries);
        std::unique_ptr<GrpSpectraPlot> group(SpectraGroup(1, CSize(7500, 4000)));
        DrawTexts(*group, gen);
        // Must hold before the last spectrum is fetched by index below.
        ASSERT_EQ(group->NumSpectra(), c.count);
        EXPECT_EQ(group->DataClass(), c.dataClass);
        // Order follows the libraries: for {1, 2}, spectrum 0 is a UV spectrum and spectrum 31 a
        // mass spectrum.
        EXPECT_TRUE(group->GetSpectrum(0)->IsKindOf(RUNTIME_CLASS(UVSpectrum)) ==
                    (*c.libraries.begin() == 1));
        EXPECT_TRUE(group->GetSpectrum(c.count - 1)->IsKindOf(RUNTIME_CLASS(MSSpectrum)) ==
                    (*(c.libraries.end() - 1) == 2));
    }
}

// Spectra of both kinds overlaid are drawn in a plot for each kind, UV above mass, each with its
// axes' titles, and the report says the overlay mixes units; the legend names every spectrum.
TEST_F(SpectraPlotTest, OverlaidSpectraOfBothKindsAreDrawnEachAgainstAxesOfTheirKind) {
    struct Case {
        std::initializer_list<unsigned> libraries;
        bool uvTitles, massTitles;
    } cases[] = {{{1}, true, false}, {{2}, false, true}, {{1, 2}, true, true}};
    TestProject both{{1, 5}, "Spectra"}; // diode-array and mass spectra
    // Replaces the fixture's project, which is created with option 1 alone, before anything is
    // drawn.
    gen.SetUserNameTypeProj("me", "Analyst", &both, "");
    for (const Case& c : cases) {
        gen.m_ids.RemoveAll();
        Libraries(c.libraries);
        std::unique_ptr<GrpSpectraPlot> group(SpectraGroup(1, CSize(7500, 6000)));
        const auto texts = DrawTexts(*group, gen);
        EXPECT_EQ(Has(texts, "Absorbance (AU)"), c.uvTitles);
        EXPECT_EQ(Has(texts, "Wavelength (nm)"), c.uvTitles);
        EXPECT_EQ(Has(texts, "Intensity"), c.massTitles);
        EXPECT_EQ(Has(texts, "Mass (m/z)"), c.massTitles);
        // Gives a text's first position in the list. The positions can be compared because they
        // come from the same vector, and the order of the texts stands for the order of the plots.
        const auto at = [&texts](const char* text) { return std::find(texts.begin(), texts.end(), text); };
        // The order means something only when both titles are present, which the checks above have
        // established for this case.
        if (c.uvTitles && c.massTitles) {
            EXPECT_LT(at("Wavelength (nm)"), at("Intensity"));
        }
        const std::string last = (LPCTSTR)group->GetSpectrum(group->NumSpectra() - 1)->m_name;
        // The last spectrum's name is expected once for a single library and twice for {1, 2}.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), last), static_cast<int>(c.libraries.size())) << last;

        PrintAlone(gen, SpectraGroup(1, CSize(7500, 6000)), "Spectra");
        // The bool compares as 0 or 1, so the mixed case must log the message exactly once and the
        // others not at all.
        EXPECT_EQ(CountInLog(gen, "mixes units (Absorbance (AU), Intensity)"), c.uvTitles && c.massTitles);
    }
}

TEST_F(SpectraPlotTest, LegendLinesCarryTheSpectrumNameAndItsRowFields) {
    Libraries({1});
    std::unique_ptr<GrpSpectraPlot> plain(SpectraGroup(0, CSize(7500, 4000)));
    auto texts = DrawTexts(*plain, gen);
    EXPECT_EQ(plain->NumRows(), 0); // no selected fields, no row query
    // Kept for the second group, which draws the same library and so begins with the same
    // spectrum.
    const std::string name = (LPCTSTR)plain->GetSpectrum(0)->m_name;
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(Has(texts, name)) << name;

    std::unique_ptr<GrpSpectraPlot> fields(SpectraGroup(0, CSize(7500, 4000)));
    auto* points = new FieldDef(7, FieldDef::Long, 4, "zelvar.uvlibspectrum", "points", "Points");
    points->SetUnit("pts");
    // The field must be in the definition before drawing, as the legend is built then.
    static_cast<DefSpectraPlot*>(fields->Def())->m_legendFields.Add(points);
    texts = DrawTexts(*fields, gen);
    // One row for each of the library's 16 spectra.
    EXPECT_EQ(fields->NumRows(), kCompounds);
    // A legend line joins the spectrum's name with the field's label, unit and value, separated by
    // spaces.
    EXPECT_TRUE(Has(texts, name + " Points pts 101")) << texts.size();
}

TEST_F(SpectraPlotTest, PrintsOnePlotPerSpectrumLeavingOutMissingOnes) {
    gen.m_dbClass = DbUVLibSpectrum;
    OraDate dated(COleDateTime(2025, 11, 3, 9, 0, 0));
    gen.m_identDates.Add(IdentDate(2, dated));
    // No spectrum has id 999. It stands between two that exist, so the second title shows that
    // printing carries on past a missing one.
    gen.m_identDates.Add(IdentDate(999, dated));
    gen.m_identDates.Add(IdentDate(3, dated));
    RptMethod method("m");
    method.Groups(RptMethod::Body).Add(SpectraGroup(0, CSize(7500, 4000), "UV"));
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    // Page 0 is read next, so the report must have a page; one page also means that both plots fit
    // together.
    ASSERT_EQ(gen.NumPages(), 1);
    const auto texts = Texts(gen.Page(0));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "UV"), 2);
}

TEST_F(SpectraPlotTest, WithoutTheSpectraOptionsOnlyThePlaceholderShows) {
    TestProject none{2, 3};
    gen.SetUserNameTypeProj("me", "Analyst", &none, "");
    Libraries({1});
    // One group is drawn under both projects. With options 2 and 3 it collects nothing, and with
    // option 5 it must collect all 16, so an empty first drawing may not be kept for the second.
    std::unique_ptr<GrpSpectraPlot> group(SpectraGroup(1, CSize(7500, 4000)));
    DrawTexts(*group, gen);
    EXPECT_EQ(group->NumSpectra(), 0);
    TestProject uv{5};
    gen.SetUserNameTypeProj("me", "Analyst", &uv, "");
    DrawTexts(*group, gen);
    EXPECT_EQ(group->NumSpectra(), kCompounds);
}
