// The wizard's pages of every definition class, by exact class and in order, made with the wizard flag, and
// which classes announce pages.
#include "sheets/MPreviewPage.h"
#include "sheets/PgFactory.h"
#include "tests/fuzz/StoredClasses.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// The pages by class; "?" after the pages marks the one class whose pages are not announced.
const std::map<std::string, std::string> kWizard = {
    {"DefText", "PgText"},
    {"DefBitmap", "PgBitmap"},
    {"DefLine", "PgLine"},
    {"DefRect", "PgRect"},
    {"DefField", "PgField"},
    {"DefInfo", "PgInfo"},
    {"DefChrom", "PgChrom PgOverlay"},
    {"DefTable", "PgTable PgOrderBy"},
    {"DefInstMth", "PgInstMth"},
    {"DefProcMth", "PgProcMth"},
    {"DefMthSet", "PgMthSet"},
    {"DefExportMth", "PgExportMth"},
    {"DefVial", "PgVial"},
    {"DefSampleSetMth", "PgSampleSetMth"},
    {"DefLCCalPlot", "PgLCCalPlot"},
    {"DefLCCalPtTable", "PgTable PgOrderBy"},
    {"DefLCCalAvgTable", "PgTable PgOrderBy"},
    {"DefPatternPlot", "PgPatternPlot"},
    {"DefPatBadTimeTable", "PgTable PgOrderBy"},
    {"DefPurity", "PgPurity"},
    {"DefSpecIndex", "PgSpecIndex"},
    {"DefSpectraPlot", "PgSpectraPlot"},
    {"DefSpectraTable", "PgSpectraTable"},
    {"Def3D", "PgContour"},
    {"DefContour", "PgContour"},
    {"DefMatchPlot", "PgMatchPlot"},
    {"DefTriplePlot", "PgTriplePlot"},
    {"DefExtractPlot", "PgChromExtractPlot PgSpectExtractPlot"},
    {"DefExtractTable", "PgExtractTable"},
    {"DefCompStatus", "PgCompStatus"},
    {"DefGPCDistPlot", "PgGPCDistPlot"},
    {"DefGPCGenDistPlot", "PgGPCGenDistPlot"},
    {"DefGPCDistTable", "PgTable PgGPCDistTable"},
    {"DefGPCCalPlot", "PgGPCCalPlot"},
    {"DefGPCViscCalPlot", "PgViscLawCalPlot"},
    {"DefGPCCalTable", "PgTable PgOrderBy"},
    {"DefGPCVLawPlot", "PgGPCVLawPlot"},
    {"DefGPCLSConformPlot", "PgGPCLSConformPlot"},
    {"DefGPCLSRayPlot", "PgGPCLSRayPlot"},
    {"DefGPCLSDebeyePlot", "PgGPCLSDebeyePlot ?"},
    {"DefSSOverallRSD", "PgLegend"},
    {"DefSSRSDPlot", "PgLegend"},
    {"DefSSSumPlot", "PgSSSumPlot PgSSSumXAxis"},
    {"DefDissolutionPlot", "PgDissPlot PgOverlay"},
    {"DefDissTable", "PgDissTable"},
};

struct Wizard {
    // array is declared before result and so exists when the factory fills it.
    explicit Wizard(DrawDef* def) : result(PgFactory::GetWizardPages(&array, def)) {}
    // Deletes every page in the array, also those added by later calls that are handed this array.
    ~Wizard() {
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
            delete array.GetAt(i);
    }
    // Joins the class names with single spaces and none at the end, the form in which the table
    // writes them; no pages give an empty string, which is what a class without a row expects.
    std::string Names() const {
        std::string names;
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
            names +=
                (names.empty() ? "" : " ") + std::string(array.GetAt(i)->GetRuntimeClass()->m_lpszClassName);
        return names;
    }
    PropertyPageArray array;
    int result;
};

} // namespace

TEST(PgFactoryWizardTest, EveryDefinitionClassGetsItsWizardPagesByExactClass) {
    int listed = 0;
    // The loop runs over the stored classes and not over the table, so a definition class without
    // a row is tested too: it must give no pages and announce none.
    for (const CRuntimeClass* cls : zvr::fuzz::StoredClasses()) {
        // Stored classes that are no definitions are passed over, which also makes the cast below
        // valid.
        if (!cls->IsDerivedFrom(RUNTIME_CLASS(DrawDef)))
            continue;
        std::unique_ptr<DrawDef> def(static_cast<DrawDef*>(cls->CreateObject()));
        const auto row = kWizard.find(cls->m_lpszClassName);
        std::string pages = row == kWizard.end() ? "" : row->second;
        // The row test has to come first: without a row the string is empty and back() would not
        // be allowed.
        const bool announced = row != kWizard.end() && pages.back() != '?';
        // Cuts the blank and the question mark, so "PgGPCLSDebeyePlot ?" shrinks from 19 to 17
        // characters. A class without a row is not announced either, and the test for empty keeps
        // its size from going below zero.
        if (!announced && !pages.empty())
            pages.resize(pages.size() - 2);
        listed += row != kWizard.end();

        Wizard wizard(def.get());
        EXPECT_EQ(wizard.Names(), pages) << cls->m_lpszClassName;
        // The result is 0 whether or not pages were added, unlike that of GetPropertyPages; a
        // caller has to look at the array.
        EXPECT_EQ(wizard.result, 0) << cls->m_lpszClassName;
        // The announcement is an answer of its own: DefGPCLSDebeyePlot gives one page and still
        // announces none.
        EXPECT_EQ(PgFactory::HasWizardPages(def.get()), announced ? 1 : 0) << cls->m_lpszClassName;
        for (INT_PTR i = 0; i < wizard.array.GetSize(); ++i) {
            auto* page = static_cast<MPreviewPage*>(wizard.array.GetAt(i));
            EXPECT_EQ(page->Def(), def.get()) << cls->m_lpszClassName;
        }
    }
    // A row whose class is misspelt or not stored would never be met by the loop; the count is
    // what reveals it.
    EXPECT_EQ(listed, (int)kWizard.size()) << "every class of the table is stored";
}

TEST(PgFactoryWizardTest, PagesAreAppendedAfterThoseTheWizardHasAndNothingComesOfNoDefinition) {
    DefTable table;
    Wizard wizard(&table);
    DefLCCalPtTable derived;
    // Appends to an array that already holds the two pages of the table, so the pages of this
    // definition begin at index 2.
    EXPECT_EQ(PgFactory::GetWizardPages(&wizard.array, &derived), 0);
    EXPECT_EQ(wizard.Names(), "PgTable PgOrderBy PgTable PgOrderBy");
    EXPECT_EQ(static_cast<MPreviewPage*>(wizard.array.GetAt(2))->Def(), &derived);
    EXPECT_EQ(PgFactory::GetWizardPages(&wizard.array, nullptr), 0);
    EXPECT_EQ(PgFactory::HasWizardPages(nullptr), 0);
    // Still two and two: the call with a null definition left the array as it was.
    EXPECT_EQ(wizard.array.GetSize(), 4);
}
