// The factory's pages for every definition class and both sheet flags: which, in which order, built on
// which definition and with which tab caption; and which sheets show a preview.
#include "sheets/PgFactory.h"

#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "sheets/MPreviewPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A class of its own derived from a listed one: it has no row.
class DefChromVariant : public DefChrom {
    // Gives the class a runtime class of its own, so GetRuntimeClass() answers DefChromVariant.
    // Without the macro the object would report DefChrom and would be taken for the listed class.
    DECLARE_DYNCREATE(DefChromVariant)
};
IMPLEMENT_DYNCREATE(DefChromVariant, DefChrom)

// The pages of a sheet with flag 0, in tab order; "!" marks the pages that a sheet with flag 1 leaves
// out, "*" the pages that only a sheet with flag 1 has.
struct PageCase {
    // Must be the exact runtime class name, since Make looks the class up by this string.
    const char* defClass;
    const char* pages;
};

// Order and repeats count, because the whole list is compared. DefField, for example, expects
// PgField, PgFont, PgOrderBy, PgName with flag 0 and the same without PgOrderBy with flag 1.
// DefTable shares only PgFont and PgPen between its two sheets: seven pages with flag 0, and
// PgTableColumn, PgFont, PgPen with flag 1.
const PageCase kPageCases[] = {
    {"DefLine", "PgLine PgName"},
    {"DefRect", "PgRect PgName"},
    {"DefBitmap", "PgBitmap PgName"},
    {"DefText", "PgText PgFont PgName"},
    {"DefField", "PgField PgFont PgOrderBy! PgName"},
    {"DefInfo", "PgInfo PgFont PgName"},
    {"DefChrom",
     "PgChrom PgOverlay PgPeakLabels Pg2DScaling PgRotation PgLegend PgOrderBy! PgFont PgPen PgName"},
    {"DefLCCalPlot", "PgLCCalPlot PgOverlay Pg2DScaling PgRotation PgLegend PgOrderBy! PgFont PgPen PgName"},
    {"DefLCCalPtTable", "PgTable PgOrderBy! PgFont PgPen PgName"},
    {"DefLCCalAvgTable", "PgTable PgOrderBy! PgFont PgPen PgName"},
    {"DefPatternChrom", "PgFont PgPen PgLegend"},
    {"DefPatternPlot", "PgPatternPlot Pg2DScaling PgRotation PgLegend PgOrderBy! PgFont PgPen PgBars PgName"},
    {"DefPatBadTimeTable", "PgTable PgOrderBy! PgFont PgPen PgName"},
    {"DefPatternResult", "PgLegend PgOrderBy! PgFont PgName"},
    {"DefPlate", "PgPlate PgFont PgPen PgBars"},
    {"DefComposite", "PgOrderBy! PgName"},
    {"DefPage", "PgName"},
    {"DefInstMth", "PgInstMth PgOrderBy! PgFont PgPen PgName"},
    {"DefProcMth", "PgProcMth PgOrderBy! PgFont PgPen PgName"},
    {"DefRptMth", "PgOrderBy! PgFont PgName"},
    {"DefExportMth", "PgExportMth PgOrderBy! PgFont PgName"},
    {"DefSysInfo", "PgOrderBy! PgFont PgName"},
    {"DefVial", "PgVial PgOrderBy! PgFont PgPen PgName"},
    {"DefSampleSet", "PgOrderBy! PgFont PgName"},
    {"DefSampleSetMth", "PgSampleSetMth PgOrderBy! PgFont PgPen PgName"},
    {"DefErrorLog", "PgOrderBy! PgFont PgName"},
    {"DefMthSet", "PgMthSet PgOrderBy! PgFont PgPen PgName"},
    {"DefPurity", "PgPurity PgChrom PgPeak! PgRotation PgLegend PgOrderBy! PgFont PgPen PgName"},
    {"DefSpecIndex",
     "PgSpecIndex PgChrom! PgPeakLabels! PgRotation PgLegend PgOrderBy! PgFont PgFont! PgPen PgPen! "
     "PgName"},
    {"Def3D", "PgContour Pg3DScaling PgLegend PgOrderBy! PgFont PgPen PgName"},
    {"DefContour", "PgContour Pg2DScaling PgRotation PgLegend PgOrderBy! PgFont PgPen PgName"},
    {"DefSpectraPlot",
     "PgSpectraPlot PgOverlay Pg2DScaling PgRotation PgLegend PgOrderBy! PgFont PgPen PgName"},
    {"DefPdaCalPlot", "PgFont PgPen"},
    {"DefSpectraTable", "PgSpectraTable PgOrderBy! PgFont PgPen PgName"},
    {"DefMatchPlot", "PgMatchPlot PgPeak! Pg2DScaling PgRotation PgLegend PgOrderBy! PgFont PgPen PgName"},
    {"DefTriplePlot", "PgTriplePlot PgPeak! PgRotation PgLegend PgOrderBy! PgFont PgPen PgName"},
    {"DefExtractPlot",
     "PgChromExtractPlot PgSpectExtractPlot Pg2DScaling PgRotation PgOverlay PgLegend PgOrderBy! "
     "PgFont PgPen PgName"},
    {"DefExtractTable", "PgExtractTable PgOrderBy! PgFont PgPen PgName"},
    {"DefCompStatus", "PgCompStatus PgOrderBy! PgFont PgPen PgName"},
    {"DefManTune", "PgManTune PgFont PgPen"},
    {"DefGPCDistPlot",
     "PgGPCDistPlot PgOverlay Pg2DScaling PgRotation PgLegend PgOrderBy! PgFont PgPen PgName"},
    {"DefGPCGenDistPlot",
     "PgGPCGenDistPlot PgOverlay Pg2DScaling PgRotation PgLegend PgOrderBy! PgFont PgPen PgName"},
    {"DefGPCDistTable", "PgTable PgGPCDistTable PgOrderBy! PgFont PgPen PgName"},
    {"DefGPCCalPlot",
     "PgGPCCalPlot PgOverlay Pg2DScaling PgRotation PgLegend PgOrderBy! PgFont PgPen PgName"},
    {"DefGPCViscCalPlot",
     "PgViscLawCalPlot PgOverlay Pg2DScaling PgRotation PgLegend PgOrderBy! PgFont PgPen PgName"},
    {"DefGPCCalTable", "PgTable PgOrderBy! PgFont PgPen PgName"},
    {"DefGPCVLawPlot",
     "PgGPCVLawPlot PgOverlay Pg2DScaling PgRotation PgLegend PgOrderBy! PgFont PgPen PgName"},
    {"DefGPCLSConformPlot",
     "PgGPCLSConformPlot PgOverlay Pg2DScaling PgRotation PgLegend PgOrderBy! PgFont PgPen "
     "PgName"},
    {"DefGPCLSRayPlot",
     "PgGPCLSRayPlot PgOverlay Pg2DScaling PgRotation PgLegend PgOrderBy! PgFont PgPen PgName"},
    {"DefSSOverallRSD", "PgLegend PgPeak Pg2DScaling PgRotation PgBars PgFont PgPen PgName"},
    {"DefSSRSDPlot", "PgLegend PgPeak Pg2DScaling PgRotation PgBars PgFont PgPen PgName"},
    {"DefSSSumPlot",
     "PgSSSumPlot PgSSSumXAxis PgPeak Pg2DScaling PgRotation PgLegend PgOrderBy! PgBars PgFont PgPen "
     "PgName"},
    {"DefSSPeakPlot", "PgChrom PgPeak PgRotation PgLegend PgOrderBy! PgFont PgPen PgName"},
    {"DefDissolutionPlot",
     "PgDissPlot PgOverlay Pg2DScaling PgRotation PgLegend PgOrderBy! PgBars PgFont PgPen "
     "PgName"},
    {"DefTable", "PgTable! PgTableCompSum! PgPeak! PgOrderBy! PgTableColumn* PgFont PgPen PgName!"},
    {"DefDissTable", "PgDissTable! PgOrderBy! PgFont! PgPen! PgName!"},
    {"DefGPCLSDebeyePlot", ""}, // pages in the host's wizard only
};

// The page classes a sheet with `flag` gets by the case's list.
std::vector<std::string> Expected(const PageCase& c, int flag) {
    std::vector<std::string> names;
    // Reading by whitespace means that an empty list gives no names at all, and that the line
    // breaks inside long rows do no harm as long as each part ends in a space.
    std::istringstream words(c.pages);
    for (std::string word; words >> word;) {
        // A word that was read has at least one character, so back() is valid here.
        const char mark = word.back();
        if (mark == '!' || mark == '*') {
            word.pop_back();
            // A marked page stays when both sides agree. "!" with flag 0 compares true with true
            // and is kept; "*" with flag 0 compares false with true and is skipped; with flag 1
            // both results turn round. The mark is already cut off, so a kept name is the bare
            // class name.
            if ((mark == '!') != (flag == 0))
                continue;
        }
        names.push_back(word);
    }
    return names;
}

// Builds the pages of a definition and deletes them again.
struct Pages {
    // The initializer of result fills array, which works only because array is declared first and
    // is therefore constructed first.
    Pages(DrawDef* def, int flag) : result(PgFactory::GetPropertyPages(&array, def, flag)) {}
    // The array holds plain pointers, so the pages are deleted one by one here. That includes
    // pages which a test appends to the array after construction.
    ~Pages() {
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
            delete array[i];
    }
    // The names come from the runtime class, so the comparison is by the exact class of each page
    // and not by a base class it shares with others.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
            names.push_back(array[i]->GetRuntimeClass()->m_lpszClassName);
        return names;
    }
    // The cast is unchecked and so is the index: the caller must stay below array.GetSize(), and
    // the page must be an MPreviewPage.
    MPreviewPage* Page(INT_PTR i) const { return static_cast<MPreviewPage*>(array[i]); }

    // Keep this above result; members are initialized in the order of their declaration.
    PropertyPageArray array;
    int result;
};

// Creates the object from its class name. The cast to DrawDef is unchecked, so the name must be
// that of a DrawDef or a class derived from it. The caller tests the pointer before using it.
std::unique_ptr<DrawDef> Make(const char* defClass) {
    return std::unique_ptr<DrawDef>(static_cast<DrawDef*>(CRuntimeClass::CreateObject(defClass)));
}

} // namespace

TEST(PgFactoryTest, EveryDefinitionClassGetsItsPagesInTabOrderForBothFlags) {
    for (const PageCase& c : kPageCases) {
        auto def = Make(c.defClass);
        // Stops at a class that cannot be created; going on would pass a null definition, which
        // gives no pages and would only report a misleading difference.
        ASSERT_TRUE(def) << c.defClass;
        for (int flag : {0, 1}) {
            // Built anew for each flag, so the pages of the first sheet are deleted before the
            // second is made and cannot be counted in its result.
            Pages pages(def.get(), flag);
            const auto expected = Expected(c, flag);
            EXPECT_EQ(pages.Names(), expected) << c.defClass << " with flag " << flag;
            // The result says whether there are pages, not how many. It is 0 for
            // DefGPCLSDebeyePlot with both flags and for DefDissTable with flag 1, whose pages are
            // all marked "!".
            EXPECT_EQ(pages.result, expected.empty() ? 0 : 1) << c.defClass << " with flag " << flag;
            // The std::string makes this a comparison of text; two plain char pointers would be
            // compared by address.
            if (c.defClass == std::string("DefSpecIndex"))
                continue; // some of its pages are on the chromatogram it holds: below
            for (INT_PTR i = 0; i < pages.array.GetSize(); ++i)
                EXPECT_EQ(pages.Page(i)->Def(), def.get()) << c.defClass << " page " << i;
        }
    }
}

TEST(PgFactoryTest, ASpectrumIndexGivesTheChromatogramItHoldsToItsChromatogramPagesWithTheirCaptions) {
    DefSpecIndex def;
    struct Expect {
        DrawDef* def;
        UINT caption;
    };
    // The address of the member itself, so the checks below show that the pages work on the held
    // chromatogram and not on a copy of it.
    DrawDef* held = &def.m_chromDef;
    // One entry per page of the DefSpecIndex row with flag 0. Entries 6 and 7 are the two PgFont
    // pages and 8 and 9 the two PgPen pages: the same class twice, on different definitions, told
    // apart by their captions.
    const std::vector<Expect> sheet = {{&def, 0},     {held, 0},     {held, 0},     {&def, 0},
                                       {&def, 0},     {&def, 0},     {&def, 16079}, {held, 16076},
                                       {&def, 16078}, {held, 16075}, {&def, 0}};
    Pages pages(&def, 0);
    // Must stop the test on a difference, because the loop indexes the pages by the length of the
    // expected list.
    ASSERT_EQ(pages.array.GetSize(), (INT_PTR)sheet.size());
    for (size_t i = 0; i < sheet.size(); ++i) {
        EXPECT_EQ(pages.Page((INT_PTR)i)->Def(), sheet[i].def) << "page " << i;
        EXPECT_EQ(pages.Page((INT_PTR)i)->m_nTabCaptionId, sheet[i].caption) << "page " << i;
    }
    // Flag 1 drops entries 1, 2, 5, 7 and 9 of the eleven, which leaves six. The index's own font
    // page moves from 6 to 3 and its pen page from 8 to 4, and both keep their captions although
    // their twins are gone.
    Pages view(&def, 1);
    ASSERT_EQ(view.array.GetSize(), 6);
    EXPECT_EQ(view.Page(3)->m_nTabCaptionId, 16079u);
    EXPECT_EQ(view.Page(4)->m_nTabCaptionId, 16078u);
    for (INT_PTR i = 0; i < 6; ++i)
        EXPECT_EQ(view.Page(i)->Def(), &def) << "a view's sheet has no chromatogram pages";
}

TEST(PgFactoryTest, AClassWithoutARowGetsNothingAndTheArrayIsAppendedTo) {
    DefChromVariant variant;
    EXPECT_EQ(Pages(&variant, 0).result, 0) << "exact class: derived from a listed class is not listed";
    EXPECT_EQ(Pages(nullptr, 0).result, 0);
    // The class has no row, so there is nothing to append and the null array does not matter.
    EXPECT_EQ(PgFactory::GetPropertyPages(nullptr, &variant, 0), 0);

    // A plain DrawDef has no row either, so the Pages object starts empty and serves as the owner
    // of what the calls below append.
    DrawDef plain;
    Pages pages(&plain, 0);
    EXPECT_EQ(pages.result, 0);
    DefTable table;
    EXPECT_EQ(PgFactory::GetPropertyPages(&pages.array, &table, 1), 1);
    // The variant adds nothing, yet the result is 1 because the array holds the three pages of the
    // table. The result therefore tells about the array after the call, not about what this call
    // added.
    EXPECT_EQ(PgFactory::GetPropertyPages(&pages.array, &variant, 1), 1) << "the pages already there count";
    // PgTableColumn, PgFont and PgPen, all from the DefTable call.
    EXPECT_EQ(pages.array.GetSize(), 3);
}

TEST(PgFactoryTest, OnlyPagesTablesAndPicturesHaveNoPreview) {
    struct Preview {
        const char* defClass;
        int preview;
    };
    // The first entry names its type so that the loop can deduce the element type of the list.
    // DefTable and DefLCCalPtTable stand for the exact match: one has no preview, the other has.
    for (const Preview& p : {Preview{"DefPage", 0},
                             {"DefTable", 0},
                             {"DefBitmap", 0},
                             {"DefLCCalPtTable", 1},
                             {"DefChrom", 1},
                             {"DefComposite", 1},
                             {"DrawDef", 1}})
        EXPECT_EQ(PgFactory::HasPreviewWindow(Make(p.defClass).get()), p.preview) << p.defClass;
    // A preview is the default: this class and the plain DrawDef have no page row and still get 1.
    DefChromVariant variant;
    EXPECT_EQ(PgFactory::HasPreviewWindow(&variant), 1);
}
