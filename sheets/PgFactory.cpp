/*
 * Chooses the property pages for a definition and builds them. A table holds one row for each
 * class it knows, with the pages in tab order; GetPropertyPages finds the row by the definition's
 * runtime class, leaves out the entries that the flag excludes, makes each remaining page on the
 * definition or on the chromatogram held inside it, and appends it to the caller's array. A class
 * without a row gets no pages. HasPreviewWindow makes the same kind of exact class test but does
 * not consult the table. The table is the only state kept, and it does not change once built.
 */
#include "sheets/PgFactory.h"

#include "platform/datamodel/definitions/DefBitmap.h"
#include "platform/datamodel/definitions/DefCompStatus.h"
#include "platform/datamodel/definitions/DefComposite.h"
#include "platform/datamodel/definitions/DefField.h"
#include "platform/datamodel/definitions/DefInfo.h"
#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/DefPage.h"
#include "platform/datamodel/definitions/DefShape.h"
#include "platform/datamodel/definitions/DefText.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/definitions/plots/DefManTune.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/DefPatternChrom.h"
#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/datamodel/definitions/tables/DefDissTable.h"
#include "platform/datamodel/definitions/tables/DefExtractTable.h"
#include "platform/datamodel/definitions/tables/DefLCCalPtTable.h"
#include "platform/datamodel/definitions/tables/DefPatBadTimeTable.h"
#include "platform/datamodel/definitions/tables/DefPatternResult.h"
#include "platform/datamodel/definitions/tables/DefSpectraTable.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/definitions/tables/DefVial.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "sheets/pages/list/PgDissTable.h"
#include "sheets/pages/list/PgField.h"
#include "sheets/pages/list/PgLegend.h"
#include "sheets/pages/list/PgName.h"
#include "sheets/pages/list/PgOrderBy.h"
#include "sheets/pages/list/PgTable.h"
#include "sheets/pages/list/PgTableColumn.h"
#include "sheets/pages/list/PgTableCompSum.h"
#include "sheets/pages/list/PgText.h"
#include "sheets/pages/look/Pg2DScaling.h"
#include "sheets/pages/look/Pg3DScaling.h"
#include "sheets/pages/look/PgBars.h"
#include "sheets/pages/look/PgBitmap.h"
#include "sheets/pages/look/PgChrom.h"
#include "sheets/pages/look/PgContour.h"
#include "sheets/pages/look/PgFont.h"
#include "sheets/pages/look/PgLine.h"
#include "sheets/pages/look/PgPen.h"
#include "sheets/pages/look/PgRect.h"
#include "sheets/pages/plot/PgChromExtractPlot.h"
#include "sheets/pages/plot/PgGPCCalPlot.h"
#include "sheets/pages/plot/PgGPCDistPlot.h"
#include "sheets/pages/plot/PgInstMth.h"
#include "sheets/pages/plot/PgOverlay.h"
#include "sheets/pages/plot/PgPeak.h"
#include "sheets/pages/plot/PgPeakLabels.h"
#include "sheets/pages/plot/PgPurity.h"
#include "sheets/pages/plot/PgSSSumPlot.h"
#include "sheets/pages/plot/PgSpecIndex.h"
#include "sheets/pages/plot/PgSpectraPlot.h"

#include <vector>

namespace {

// When a page belongs to a sheet: always, only with flag 0 (the host's sheets), or only with flag 1 (the
// sheets of the interactive views).
enum When { kAlways, kSheetOnly, kViewOnly };

using MakePage = CPropertyPage* (*)(DrawDef* def, int flag);

// Gives each page class a plain function of the MakePage signature, so that the table can store
// its address. P needs a constructor taking the definition and the flag, and must derive from
// CPropertyPage. The page comes from new and nothing here deletes it: it passes through
// GetPropertyPages to whoever owns the array.
template <class P> CPropertyPage* Make(DrawDef* def, int flag) {
    return new P(def, flag);
}

// The table fills this in by position, and members left out take their defaults:
// {&Make<PgOrderBy>, kSheetOnly} means heldChrom false and captionId 0. A new member therefore
// belongs at the end, with a default that suits the existing rows.
struct PageEntry {
    MakePage make;
    When when = kAlways;
    // May be true only in the row of DefSpecIndex, because PageDef casts the definition to that
    // class without a check.
    bool heldChrom = false; // built on the chromatogram a spectrum index holds
    // Needed where one row has the same page class twice: DefSpecIndex has two PgFont and two
    // PgPen tabs, one of each for the index and one for its chromatogram, and the captions tell
    // them apart. A page given a caption must derive from MPreviewPage, since GetPropertyPages
    // casts to it.
    UINT captionId = 0;     // the tab caption the factory gives; 0 leaves the page's own
};

// Short form for a page that belongs to both kinds of sheet, takes the definition itself and keeps
// its own caption. An entry that differs in one of these is written out in braces instead.
template <class P> constexpr PageEntry Page() {
    return {&Make<P>};
}

// One row of the table. The class is compared by the address of its CRuntimeClass, so defClass has
// to come from RUNTIME_CLASS and the class must have MFC runtime information of its own; without
// that, its objects would report the class of their base.
struct ClassPages {
    CRuntimeClass* defClass;
    std::vector<PageEntry> pages; // in tab order
};

// The pages of each definition class, matched on the exact class: a derived class has its own row or none.
const std::vector<ClassPages>& PageTable() {
    // Built on the first call and shared by later ones. Give a class one row only, as the search
    // stops at the first match. The same page may be limited in one row and not in another: PgPeak
    // is kSheetOnly for DefPurity but unrestricted for DefSSSumPlot. For DefTable, flag 0 gives
    // seven pages, from PgTable to PgName without PgTableColumn, while flag 1 gives three:
    // PgTableColumn, PgFont and PgPen. DefDissTable has only kSheetOnly entries, so flag 1 gives
    // it none.
    static const std::vector<ClassPages> table = {
        {RUNTIME_CLASS(DefLine), {Page<PgLine>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefRect), {Page<PgRect>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefBitmap), {Page<PgBitmap>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefText), {Page<PgText>(), Page<PgFont>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefField),
         {Page<PgField>(), Page<PgFont>(), {&Make<PgOrderBy>, kSheetOnly}, Page<PgName>()}},
        {RUNTIME_CLASS(DefInfo), {Page<PgInfo>(), Page<PgFont>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefChrom),
         {Page<PgChrom>(),
          Page<PgOverlay>(),
          Page<PgPeakLabels>(),
          Page<Pg2DScaling>(),
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefLCCalPlot),
         {Page<PgLCCalPlot>(),
          Page<PgOverlay>(),
          Page<Pg2DScaling>(),
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefLCCalPtTable),
         {Page<PgTable>(), {&Make<PgOrderBy>, kSheetOnly}, Page<PgFont>(), Page<PgPen>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefLCCalAvgTable),
         {Page<PgTable>(), {&Make<PgOrderBy>, kSheetOnly}, Page<PgFont>(), Page<PgPen>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefPatternChrom), {Page<PgFont>(), Page<PgPen>(), Page<PgLegend>()}},
        {RUNTIME_CLASS(DefPatternPlot),
         {Page<PgPatternPlot>(),
          Page<Pg2DScaling>(),
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgBars>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefPatBadTimeTable),
         {Page<PgTable>(), {&Make<PgOrderBy>, kSheetOnly}, Page<PgFont>(), Page<PgPen>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefPatternResult),
         {Page<PgLegend>(), {&Make<PgOrderBy>, kSheetOnly}, Page<PgFont>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefPlate), {Page<PgPlate>(), Page<PgFont>(), Page<PgPen>(), Page<PgBars>()}},
        {RUNTIME_CLASS(DefComposite), {{&Make<PgOrderBy>, kSheetOnly}, Page<PgName>()}},
        {RUNTIME_CLASS(DefPage), {Page<PgName>()}},
        {RUNTIME_CLASS(DefInstMth),
         {Page<PgInstMth>(), {&Make<PgOrderBy>, kSheetOnly}, Page<PgFont>(), Page<PgPen>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefProcMth),
         {Page<PgProcMth>(), {&Make<PgOrderBy>, kSheetOnly}, Page<PgFont>(), Page<PgPen>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefRptMth), {{&Make<PgOrderBy>, kSheetOnly}, Page<PgFont>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefExportMth),
         {Page<PgExportMth>(), {&Make<PgOrderBy>, kSheetOnly}, Page<PgFont>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefSysInfo), {{&Make<PgOrderBy>, kSheetOnly}, Page<PgFont>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefVial),
         {Page<PgVial>(), {&Make<PgOrderBy>, kSheetOnly}, Page<PgFont>(), Page<PgPen>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefSampleSet), {{&Make<PgOrderBy>, kSheetOnly}, Page<PgFont>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefSampleSetMth),
         {Page<PgSampleSetMth>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefErrorLog), {{&Make<PgOrderBy>, kSheetOnly}, Page<PgFont>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefMthSet),
         {Page<PgMthSet>(), {&Make<PgOrderBy>, kSheetOnly}, Page<PgFont>(), Page<PgPen>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefPurity),
         {Page<PgPurity>(),
          Page<PgChrom>(),
          {&Make<PgPeak>, kSheetOnly},
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefSpecIndex),
         {Page<PgSpecIndex>(),
          {&Make<PgChrom>, kSheetOnly, true, 0},
          {&Make<PgPeakLabels>, kSheetOnly, true, 0},
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          {&Make<PgFont>, kAlways, false, 16079},
          {&Make<PgFont>, kSheetOnly, true, 16076},
          {&Make<PgPen>, kAlways, false, 16078},
          {&Make<PgPen>, kSheetOnly, true, 16075},
          Page<PgName>()}},
        {RUNTIME_CLASS(Def3D),
         {Page<PgContour>(),
          Page<Pg3DScaling>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefContour),
         {Page<PgContour>(),
          Page<Pg2DScaling>(),
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefSpectraPlot),
         {Page<PgSpectraPlot>(),
          Page<PgOverlay>(),
          Page<Pg2DScaling>(),
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefPdaCalPlot), {Page<PgFont>(), Page<PgPen>()}},
        {RUNTIME_CLASS(DefSpectraTable),
         {Page<PgSpectraTable>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefMatchPlot),
         {Page<PgMatchPlot>(),
          {&Make<PgPeak>, kSheetOnly},
          Page<Pg2DScaling>(),
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefTriplePlot),
         {Page<PgTriplePlot>(),
          {&Make<PgPeak>, kSheetOnly},
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefExtractPlot),
         {Page<PgChromExtractPlot>(),
          Page<PgSpectExtractPlot>(),
          Page<Pg2DScaling>(),
          Page<PgRotation>(),
          Page<PgOverlay>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefExtractTable),
         {Page<PgExtractTable>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefCompStatus),
         {Page<PgCompStatus>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefManTune), {Page<PgManTune>(), Page<PgFont>(), Page<PgPen>()}},
        {RUNTIME_CLASS(DefGPCDistPlot),
         {Page<PgGPCDistPlot>(),
          Page<PgOverlay>(),
          Page<Pg2DScaling>(),
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefGPCGenDistPlot),
         {Page<PgGPCGenDistPlot>(),
          Page<PgOverlay>(),
          Page<Pg2DScaling>(),
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefGPCDistTable),
         {Page<PgTable>(),
          Page<PgGPCDistTable>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefGPCCalPlot),
         {Page<PgGPCCalPlot>(),
          Page<PgOverlay>(),
          Page<Pg2DScaling>(),
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefGPCViscCalPlot),
         {Page<PgViscLawCalPlot>(),
          Page<PgOverlay>(),
          Page<Pg2DScaling>(),
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefGPCCalTable),
         {Page<PgTable>(), {&Make<PgOrderBy>, kSheetOnly}, Page<PgFont>(), Page<PgPen>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefGPCVLawPlot),
         {Page<PgGPCVLawPlot>(),
          Page<PgOverlay>(),
          Page<Pg2DScaling>(),
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefGPCLSConformPlot),
         {Page<PgGPCLSConformPlot>(),
          Page<PgOverlay>(),
          Page<Pg2DScaling>(),
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefGPCLSRayPlot),
         {Page<PgGPCLSRayPlot>(),
          Page<PgOverlay>(),
          Page<Pg2DScaling>(),
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefSSOverallRSD),
         {Page<PgLegend>(), Page<PgPeak>(), Page<Pg2DScaling>(), Page<PgRotation>(), Page<PgBars>(),
          Page<PgFont>(), Page<PgPen>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefSSRSDPlot),
         {Page<PgLegend>(), Page<PgPeak>(), Page<Pg2DScaling>(), Page<PgRotation>(), Page<PgBars>(),
          Page<PgFont>(), Page<PgPen>(), Page<PgName>()}},
        {RUNTIME_CLASS(DefSSSumPlot),
         {Page<PgSSSumPlot>(),
          Page<PgSSSumXAxis>(),
          Page<PgPeak>(),
          Page<Pg2DScaling>(),
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgBars>(),
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefSSPeakPlot),
         {Page<PgChrom>(),
          Page<PgPeak>(),
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefDissolutionPlot),
         {Page<PgDissPlot>(),
          Page<PgOverlay>(),
          Page<Pg2DScaling>(),
          Page<PgRotation>(),
          Page<PgLegend>(),
          {&Make<PgOrderBy>, kSheetOnly},
          Page<PgBars>(),
          Page<PgFont>(),
          Page<PgPen>(),
          Page<PgName>()}},
        {RUNTIME_CLASS(DefTable),
         {{&Make<PgTable>, kSheetOnly},
          {&Make<PgTableCompSum>, kSheetOnly},
          {&Make<PgPeak>, kSheetOnly},
          {&Make<PgOrderBy>, kSheetOnly},
          {&Make<PgTableColumn>, kViewOnly},
          Page<PgFont>(),
          Page<PgPen>(),
          {&Make<PgName>, kSheetOnly}}},
        {RUNTIME_CLASS(DefDissTable),
         {{&Make<PgDissTable>, kSheetOnly},
          {&Make<PgOrderBy>, kSheetOnly},
          {&Make<PgFont>, kSheetOnly},
          {&Make<PgPen>, kSheetOnly},
          {&Make<PgName>, kSheetOnly}}},
    };
    return table;
}

// Decides whether an entry is used for this flag. Any flag other than 0 counts as an interactive
// view, not just 1.
bool Belongs(const PageEntry& entry, int flag) {
    // The second part compares two truth values. For flag 0, kSheetOnly gives true == true and is
    // kept, while kViewOnly gives false == true and is dropped; for flag 1, kSheetOnly gives true
    // == false and is dropped, while kViewOnly gives false == false and is kept. kAlways must be
    // tested first, because the comparison alone would treat it like kViewOnly. A further value of
    // When would need a test of its own for the same reason.
    return entry.when == kAlways || (entry.when == kSheetOnly) == (flag == 0);
}

// Picks the object a page is built on. The static_cast holds because rows are matched on the exact
// class, so an entry with heldChrom in the DefSpecIndex row can only meet a DefSpecIndex.
DrawDef* PageDef(const PageEntry& entry, DrawDef* def) {
    // The address points into the index itself, not to a copy, so it is valid only as long as the
    // index definition lives.
    return entry.heldChrom ? &static_cast<DefSpecIndex*>(def)->m_chromDef : def;
}

} // namespace

// Appends to the array and never empties it, so pages already there stay in front of the new ones.
// The array stores plain pointers and does not delete them, which leaves the pages to the caller.
int PgFactory::GetPropertyPages(CTypedPtrArray<CObArray, CPropertyPage*>* pages, DrawDef* def, int flag) {
    // Without an array there is nowhere to put a page, so this returns before any is made.
    if (!pages)
        return 0;
    // A null definition gives a null class, which equals no row's class; the loop then adds
    // nothing and the function ends normally.
    const CRuntimeClass* cls = def ? def->GetRuntimeClass() : nullptr;
    for (const ClassPages& row : PageTable()) {
        // Comparing pointers accepts the class itself and not its descendants, so the order of the
        // rows has no effect on the result, unlike a search with IsKindOf. It also means that a
        // newly derived definition class shows no pages until it gets a row.
        if (row.defClass != cls)
            continue;
        // The order of the entries becomes the order in the array. Entries left out leave no gap:
        // for DefSpecIndex flag 0 gives eleven pages, while flag 1 gives PgSpecIndex, PgRotation,
        // PgLegend, PgFont, PgPen and PgName.
        for (const PageEntry& entry : row.pages) {
            if (!Belongs(entry, flag))
                continue;
            // The flag goes on to the page's constructor unchanged, so a page used in both kinds
            // of sheet can tell which one it is made for.
            CPropertyPage* page = entry.make(PageDef(entry, def), flag);
            // Set after construction, so that it replaces whatever caption id the constructor
            // left. With 0 the page is not touched, and the cast to MPreviewPage is not made at
            // all.
            if (entry.captionId)
                static_cast<MPreviewPage*>(page)->m_nTabCaptionId = entry.captionId;
            pages->Add(page);
        }
        // No later row can match, as each class has one row.
        break;
    }
    // The answer is about the whole array, not this call's additions: 1 if it now holds any page,
    // including ones the caller put there before, otherwise 0. A caller that wants to know whether
    // this definition has pages should pass an empty array.
    return pages->GetSize() > 0 ? 1 : 0;
}

// Answers 0 for exactly three classes and 1 for everything else. A null definition also gets 1,
// since a null class equals none of the three.
int PgFactory::HasPreviewWindow(DrawDef* def) {
    const CRuntimeClass* cls = def ? def->GetRuntimeClass() : nullptr;
    // The test is on the exact class here too: DefDissTable, a class of its own, gets 1 although
    // DefTable gets 0. A class that should go without a preview has to be added to this condition
    // by name.
    return cls == RUNTIME_CLASS(DefPage) || cls == RUNTIME_CLASS(DefTable) || cls == RUNTIME_CLASS(DefBitmap)
               ? 0
               : 1;
}
