// The pages that the host's new-definition wizard shows after its own general steps: those of the kind of
// definition being made, matched by exact class.
#include "sheets/PgFactory.h"

#include "platform/datamodel/definitions/DefBitmap.h"
#include "platform/datamodel/definitions/DefCompStatus.h"
#include "platform/datamodel/definitions/DefField.h"
#include "platform/datamodel/definitions/DefInfo.h"
#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/DefShape.h"
#include "platform/datamodel/definitions/DefText.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/datamodel/definitions/tables/DefDissTable.h"
#include "platform/datamodel/definitions/tables/DefExtractTable.h"
#include "platform/datamodel/definitions/tables/DefLCCalPtTable.h"
#include "platform/datamodel/definitions/tables/DefPatBadTimeTable.h"
#include "platform/datamodel/definitions/tables/DefSpectraTable.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/definitions/tables/DefVial.h"
#include "sheets/pages/list/PgDissTable.h"
#include "sheets/pages/list/PgField.h"
#include "sheets/pages/list/PgLegend.h"
#include "sheets/pages/list/PgOrderBy.h"
#include "sheets/pages/list/PgTable.h"
#include "sheets/pages/list/PgText.h"
#include "sheets/pages/look/PgBitmap.h"
#include "sheets/pages/look/PgChrom.h"
#include "sheets/pages/look/PgContour.h"
#include "sheets/pages/look/PgLine.h"
#include "sheets/pages/look/PgRect.h"
#include "sheets/pages/plot/PgChromExtractPlot.h"
#include "sheets/pages/plot/PgGPCCalPlot.h"
#include "sheets/pages/plot/PgGPCDistPlot.h"
#include "sheets/pages/plot/PgInstMth.h"
#include "sheets/pages/plot/PgOverlay.h"
#include "sheets/pages/plot/PgPurity.h"
#include "sheets/pages/plot/PgSSSumPlot.h"
#include "sheets/pages/plot/PgSpecIndex.h"
#include "sheets/pages/plot/PgSpectraPlot.h"

#include <vector>

namespace {

// The flag of pages made for the host's sheets and wizard.
constexpr int kWizardFlag = 0;

using MakeWizardPage = CPropertyPage* (*)(DrawDef* def);

// Constructors have no address, so each page class gets a plain function of one common signature
// that a table can hold. P must derive from CPropertyPage and be constructible from a DrawDef
// pointer and an int; otherwise the row that names it does not compile.
template <class P> CPropertyPage* Make(DrawDef* def) {
    // The page is allocated here and nothing in this code deletes it, so whoever receives the
    // pointer has to see to its disposal.
    return new P(def, kWizardFlag);
}

// An aggregate, so a row in the table may leave out its last value and still be announced, as the
// row for DefText does with just a class and one page.
struct WizardPages {
    // Points at the class's one static descriptor, so comparing addresses is enough to compare
    // classes.
    CRuntimeClass* defClass;
    std::vector<MakeWizardPage> pages; // in the wizard's order
    // It does not hold pages back: GetWizardPages never looks at it and fills the array for an
    // unannounced kind too.
    bool announced = true;             // what HasWizardPages answers
};

// Built on the first call and shared by later ones. The vector is const and never grows, so the
// row pointers that FindWizardPages returns stay valid until the program ends.
const std::vector<WizardPages>& WizardTable() {
    // One row per class: the search stops at the first match, so a second row for the same class
    // would never be reached. Different classes may share a page, as Def3D and DefContour share
    // PgContour. Page order within a row matters, row order does not.
    static const std::vector<WizardPages> table = {
        {RUNTIME_CLASS(DefText), {&Make<PgText>}},
        {RUNTIME_CLASS(DefBitmap), {&Make<PgBitmap>}},
        {RUNTIME_CLASS(DefLine), {&Make<PgLine>}},
        {RUNTIME_CLASS(DefRect), {&Make<PgRect>}},
        {RUNTIME_CLASS(DefField), {&Make<PgField>}},
        {RUNTIME_CLASS(DefInfo), {&Make<PgInfo>}},
        {RUNTIME_CLASS(DefChrom), {&Make<PgChrom>, &Make<PgOverlay>}},
        {RUNTIME_CLASS(DefTable), {&Make<PgTable>, &Make<PgOrderBy>}},
        {RUNTIME_CLASS(DefInstMth), {&Make<PgInstMth>}},
        {RUNTIME_CLASS(DefProcMth), {&Make<PgProcMth>}},
        {RUNTIME_CLASS(DefMthSet), {&Make<PgMthSet>}},
        {RUNTIME_CLASS(DefExportMth), {&Make<PgExportMth>}},
        {RUNTIME_CLASS(DefVial), {&Make<PgVial>}},
        {RUNTIME_CLASS(DefSampleSetMth), {&Make<PgSampleSetMth>}},
        {RUNTIME_CLASS(DefLCCalPlot), {&Make<PgLCCalPlot>}},
        {RUNTIME_CLASS(DefLCCalPtTable), {&Make<PgTable>, &Make<PgOrderBy>}},
        {RUNTIME_CLASS(DefLCCalAvgTable), {&Make<PgTable>, &Make<PgOrderBy>}},
        {RUNTIME_CLASS(DefPatternPlot), {&Make<PgPatternPlot>}},
        {RUNTIME_CLASS(DefPatBadTimeTable), {&Make<PgTable>, &Make<PgOrderBy>}},
        {RUNTIME_CLASS(DefPurity), {&Make<PgPurity>}},
        {RUNTIME_CLASS(DefSpecIndex), {&Make<PgSpecIndex>}},
        {RUNTIME_CLASS(DefSpectraPlot), {&Make<PgSpectraPlot>}},
        {RUNTIME_CLASS(DefSpectraTable), {&Make<PgSpectraTable>}},
        {RUNTIME_CLASS(Def3D), {&Make<PgContour>}},
        {RUNTIME_CLASS(DefContour), {&Make<PgContour>}},
        {RUNTIME_CLASS(DefMatchPlot), {&Make<PgMatchPlot>}},
        {RUNTIME_CLASS(DefTriplePlot), {&Make<PgTriplePlot>}},
        {RUNTIME_CLASS(DefExtractPlot), {&Make<PgChromExtractPlot>, &Make<PgSpectExtractPlot>}},
        {RUNTIME_CLASS(DefExtractTable), {&Make<PgExtractTable>}},
        {RUNTIME_CLASS(DefCompStatus), {&Make<PgCompStatus>}},
        {RUNTIME_CLASS(DefGPCDistPlot), {&Make<PgGPCDistPlot>}},
        {RUNTIME_CLASS(DefGPCGenDistPlot), {&Make<PgGPCGenDistPlot>}},
        {RUNTIME_CLASS(DefGPCDistTable), {&Make<PgTable>, &Make<PgGPCDistTable>}},
        {RUNTIME_CLASS(DefGPCCalPlot), {&Make<PgGPCCalPlot>}},
        {RUNTIME_CLASS(DefGPCViscCalPlot), {&Make<PgViscLawCalPlot>}},
        {RUNTIME_CLASS(DefGPCCalTable), {&Make<PgTable>, &Make<PgOrderBy>}},
        {RUNTIME_CLASS(DefGPCVLawPlot), {&Make<PgGPCVLawPlot>}},
        {RUNTIME_CLASS(DefGPCLSConformPlot), {&Make<PgGPCLSConformPlot>}},
        {RUNTIME_CLASS(DefGPCLSRayPlot), {&Make<PgGPCLSRayPlot>}},
        // Not announced, in agreement with the rest of the library, which hides this kind: it has no
        // property sheet and no place in the definition tree, so the host never starts a wizard on it.
        {RUNTIME_CLASS(DefGPCLSDebeyePlot), {&Make<PgGPCLSDebeyePlot>}, false},
        {RUNTIME_CLASS(DefSSOverallRSD), {&Make<PgLegend>}},
        {RUNTIME_CLASS(DefSSRSDPlot), {&Make<PgLegend>}},
        {RUNTIME_CLASS(DefSSSumPlot), {&Make<PgSSSumPlot>, &Make<PgSSSumXAxis>}},
        {RUNTIME_CLASS(DefDissolutionPlot), {&Make<PgDissPlot>, &Make<PgOverlay>}},
        {RUNTIME_CLASS(DefDissTable), {&Make<PgDissTable>}},
    };
    return table;
}

// Compares the exact class instead of asking IsKindOf, so a class derived from a listed one finds
// nothing unless it has a row of its own. That is why several table kinds repeat the pair PgTable
// and PgOrderBy.
const WizardPages* FindWizardPages(const DrawDef* def) {
    // Must come before the loop, which calls GetRuntimeClass through the pointer.
    if (!def)
        return nullptr;
    for (const WizardPages& row : WizardTable())
        if (def->GetRuntimeClass() == row.defClass)
            return &row;
    // A kind without a row is no error: both callers treat null as a kind with no pages.
    return nullptr;
}

} // namespace

// Appends to whatever the array already holds and makes new pages on each call, so a second call
// with the same array adds a second set. For a DefChrom it adds PgChrom, then PgOverlay.
int PgFactory::GetWizardPages(PropertyPageArray* pages, DrawDef* def) {
    // The array is tested before a page is made, so a null array leaves no page behind without an
    // owner.
    if (const WizardPages* row = FindWizardPages(def); row && pages)
        for (MakeWizardPage make : row->pages)
            pages->Add(make(def));
    // The result is 0 whether pages were added or not; a caller that needs the number must compare
    // the array's size before and after.
    return 0;
}

// Constructs no page, so it can be asked freely. A DefText gives 1; a DefGPCLSDebeyePlot gives 0
// although it has a row; a null definition or an unlisted class also gives 0.
int PgFactory::HasWizardPages(DrawDef* def) {
    const WizardPages* row = FindWizardPages(def);
    return row && row->announced ? 1 : 0;
}
