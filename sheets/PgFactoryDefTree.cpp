// The factory's definition tree: the host's palette of definition kinds, with folders for the
// kinds of optional product areas shown when the current project holds their options, the
// report fields under their own item, and the saved definitions under their kinds.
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
#include "platform/datamodel/definitions/tables/DefPatternResult.h"
#include "platform/datamodel/definitions/tables/DefSpectraTable.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/definitions/tables/DefVial.h"
#include "platform/framework/database/ProjectContext.h"
#include "platform/mfc/dialogs/CTreeCtrl.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "report/engine/PgFactory.h"

#include <vector>

namespace {

// Pictures of the palette's items in the shared small image list. The kinds of definition
// have no numbered pictures of their own yet: they share the first.
constexpr int kKindImage = 0;
constexpr int kInfoImage = 47;
constexpr int kFieldsImage = 46;
// The report's database class and the class mask of the field item: every class but the
// custom fields and the audit trail.
constexpr int kFieldsReportClass = 1;
// Bits 20 and 23 are clear. PopulateFieldTree tests bit n for row n of its folder table, kNodes,
// so these positions hold only while the custom field row stays at index 20 and the audit trail
// row at 23.
constexpr int kFieldsMask = static_cast<int>(0xFF6FFFFFu);
constexpr UINT kFieldsLabel = 16391;
constexpr UINT kCompositeLabel = 16310;

// One palette item. AddKind creates a fresh object of cls to hang on it, and AddSaved uses the
// same class to find the saved definitions that go below.
struct Kind {
    UINT label;
    const CRuntimeClass* cls;
    // Zero passes Has even when there is no project, so most rows can leave it out.
    int option = 0; // a further project option the kind needs inside its folder
    // AddKind takes a number from 0 up as it stands and puts kKindImage in place of a negative
    // one.
    int image = -1; // -1: the definition's own
};

// A group of kinds under one root item. Its anyOf list decides on the folder as a whole, then each
// kind's own option decides on that kind.
struct Folder {
    UINT label;
    int image;
    std::vector<int> anyOf; // the options of which the project must hold one; empty: always
    std::vector<Kind> kinds;
    bool sorted;
    int skippedSteps; // the progress steps of a folder left out
};

// The row order is the display order: items are inserted last and the root level is never sorted
// here.
const std::vector<Kind> kTopKinds = {
    {16307, RUNTIME_CLASS(DefChrom)},         {16308, RUNTIME_CLASS(DefTable)},
    {16309, RUNTIME_CLASS(DefLCCalPlot)},     {16499, RUNTIME_CLASS(DefLCCalPtTable)},
    {16501, RUNTIME_CLASS(DefLCCalAvgTable)}, {16312, RUNTIME_CLASS(DefInstMth)},
    {16313, RUNTIME_CLASS(DefProcMth)},       {16351, RUNTIME_CLASS(DefRptMth)},
    {16398, RUNTIME_CLASS(DefExportMth)},     {16320, RUNTIME_CLASS(DefMthSet)},
    {16316, RUNTIME_CLASS(DefSampleSetMth)},  {16314, RUNTIME_CLASS(DefSysInfo)},
    {16349, RUNTIME_CLASS(DefSampleSet)},     {16315, RUNTIME_CLASS(DefVial)},
};

// The empty anyOf list lets this folder through for every project and for none, and with sorted
// off its kinds stay in the order written.
const Folder kDrawing = {16350,
                         41,
                         {},
                         {{16363, RUNTIME_CLASS(DefLine)},
                          {16387, RUNTIME_CLASS(DefRect)},
                          {16388, RUNTIME_CLASS(DefBitmap)},
                          {16389, RUNTIME_CLASS(DefText)}},
                         false,
                         0};

// PopulateDefTree recognises the composite row by its label, not by its class, so the row and the
// test there must go on sharing kCompositeLabel.
const std::vector<Kind> kAfterFields = {
    {kCompositeLabel, RUNTIME_CLASS(DefComposite)},
    {16311, RUNTIME_CLASS(DefPage)},
    {16319, RUNTIME_CLASS(DefErrorLog)},
};

// A folder can open through one option while a kind in it needs another. A project with
// PhotodiodeArray but not MassSpectra gets the first folder without DefCompStatus; one with only
// MultiDetectorSizeExclusion gets the second without DefGPCGenDistPlot.
const std::vector<Folder> kOptionFolders = {
    {16340,
     18,
     {ProjectBase::PhotodiodeArray, ProjectBase::MassSpectra},
     {{16324, RUNTIME_CLASS(DefContour)},
      {16323, RUNTIME_CLASS(Def3D)},
      {16321, RUNTIME_CLASS(DefPurity)},
      {16322, RUNTIME_CLASS(DefSpecIndex)},
      {16326, RUNTIME_CLASS(DefMatchPlot)},
      {16352, RUNTIME_CLASS(DefTriplePlot)},
      {16353, RUNTIME_CLASS(DefExtractPlot)},
      {16362, RUNTIME_CLASS(DefExtractTable)},
      {16325, RUNTIME_CLASS(DefSpectraPlot)},
      {16365, RUNTIME_CLASS(DefSpectraTable)},
      {16331, RUNTIME_CLASS(DefCompStatus), ProjectBase::MassSpectra}},
     true,
     10},
    {16342,
     30,
     {ProjectBase::SizeExclusion, ProjectBase::MultiDetectorSizeExclusion},
     {{16333, RUNTIME_CLASS(DefGPCDistTable)},
      {16334, RUNTIME_CLASS(DefGPCCalPlot)},
      {16464, RUNTIME_CLASS(DefGPCViscCalPlot)},
      {16495, RUNTIME_CLASS(DefGPCCalTable)},
      {16332, RUNTIME_CLASS(DefGPCDistPlot)},
      {16440, RUNTIME_CLASS(DefGPCGenDistPlot), ProjectBase::SizeExclusion},
      {16356, RUNTIME_CLASS(DefGPCVLawPlot), ProjectBase::MultiDetectorSizeExclusion},
      {16441, RUNTIME_CLASS(DefGPCLSConformPlot), ProjectBase::LightScattering},
      {17122, RUNTIME_CLASS(DefGPCLSRayPlot), ProjectBase::LightScattering}},
     true,
     6},
    {16343,
     36,
     {ProjectBase::Suitability},
     {{16336, RUNTIME_CLASS(DefSSOverallRSD)},
      {16337, RUNTIME_CLASS(DefSSRSDPlot)},
      {16338, RUNTIME_CLASS(DefSSSumPlot)},
      {16339, RUNTIME_CLASS(DefSSPeakPlot)}},
     true,
     5},
    {16455,
     91,
     {ProjectBase::PatternMatch},
     {{16443, RUNTIME_CLASS(DefPatternPlot)},
      {16457, RUNTIME_CLASS(DefPatBadTimeTable)},
      {16459, RUNTIME_CLASS(DefPatternResult)}},
     false,
     4},
    {16080,
     88,
     {ProjectBase::DissolutionData},
     {{16461, RUNTIME_CLASS(DefDissolutionPlot)}, {16462, RUNTIME_CLASS(DefDissTable)}},
     false,
     3},
};

// The palette's filling: the tree, the progress control, the project and the saved
// definitions not yet placed.
struct Palette {
    CTreeCtrl& tree;
    CProgressCtrl* progress;
    const ProjectBase* project; // null: no project, no options
    // Held by reference: the const methods below still shorten the caller's list as they place
    // definitions.
    DrawDefs& saved;
    bool withSaved;

    // Without a project only option 0 passes, so a folder with a non-empty anyOf list stays out.
    bool Has(int option) const { return option == 0 || (project && project->HasOption(option)); }
    bool HasAny(const std::vector<int>& options) const {
        if (options.empty())
            return true;
        for (int option : options)
            if (Has(option))
                return true;
        return false;
    }
    void Step(int steps = 1) const {
        if (progress)
            progress->OffsetPos(steps);
    }
    // The image serves for both the normal and the selected state. Folders pass null data, so
    // whoever reads an item's data back must expect null as well as a definition.
    HTREEITEM Insert(LPCTSTR text, int image, DrawDef* data, HTREEITEM parent) const {
        return tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, image, image,
                               0, 0, (LPARAM)data, parent, TVI_LAST);
    }

    // Hangs the saved definitions of the kind's exact class under its item, by name.
    void AddSaved(HTREEITEM item, const CRuntimeClass* cls) const {
        // The index moves on only past a definition that stays. RemoveAt shifts the rest down, so
        // with matches at 0 and 1 the second is found at 0 on the next pass; advancing there would
        // skip it.
        for (int i = 0; i < saved.GetSize();) {
            DrawDef* def = saved.GetAt(i);
            // Comparing the class pointers leaves an object of a derived class in the list, to be
            // taken by the kind that names that class.
            if (def->GetRuntimeClass() != cls) {
                ++i;
                continue;
            }
            Insert(def->m_name, kKindImage, def, item);
            saved.RemoveAt(i); // the tree holds it now
        }
        tree.SortChildren(item);
    }

    void AddKind(const Kind& kind, HTREEITEM parent) const {
        // Stepping before the option test moves the bar equally for a kind that is shown and one
        // that is not.
        Step();
        if (!Has(kind.option))
            return;
        CString name;
        name.LoadString(kind.label);
        // CreateObject works only for classes declared for dynamic creation, and the cast is
        // unchecked, so each class in the tables must also derive from DrawDef.
        auto* def = static_cast<DrawDef*>(kind.cls->CreateObject());
        def->m_name = name;
        const HTREEITEM item = Insert(name, kind.image >= 0 ? kind.image : kKindImage, def, parent);
        if (withSaved)
            AddSaved(item, kind.cls);
    }

    void AddFolder(const Folder& folder) const {
        if (!HasAny(folder.anyOf)) {
            Step(folder.skippedSteps);
            return;
        }
        Step();
        CString label;
        label.LoadString(folder.label);
        const HTREEITEM item = Insert(label, folder.image, nullptr, TVI_ROOT);
        for (const Kind& kind : folder.kinds)
            AddKind(kind, item);
        // This sorts the kinds only. The saved definitions one level below were already sorted by
        // AddSaved.
        if (folder.sorted)
            tree.SortChildren(item);
    }
};

} // namespace

// Fills the root level in a fixed order: top kinds, drawing folder, info item, field item, the
// kinds after it and the option folders. A null progress is allowed.
void PgFactory::PopulateDefTree(CTreeCtrl& tree, int saved, CProgressCtrl* progress, int noComposite) {
    DrawDefs savedDefs; // owning: what no kind takes goes with it
    if (saved)
        DrawDef::FetchAll(savedDefs);
    // The palette refers to savedDefs and the tree, so it must not outlive this call. With saved
    // at 0 the list is empty and no kind looks for saved definitions.
    const Palette palette{tree, progress, ProjectContext::Current(), savedDefs, saved != 0};
    for (const Kind& kind : kTopKinds)
        palette.AddKind(kind, TVI_ROOT);
    palette.AddFolder(kDrawing);
    palette.AddKind({16409, RUNTIME_CLASS(DefInfo), 0, kInfoImage}, TVI_ROOT);

    palette.Step();
    CString label;
    label.LoadString(kFieldsLabel);
    const HTREEITEM fields = palette.Insert(label, kFieldsImage, nullptr, TVI_ROOT);
    // Saved field definitions are placed here, because no kind table lists DefField. Report class
    // 1 passes the gate of every folder, leaving the mask and the project's options to decide; the
    // 0 after progress means that no item gets selected.
    PopulateFieldTree(tree, RUNTIME_CLASS(DefField), kFieldsReportClass, fields, progress, 0, &savedDefs, 0,
                      kFieldsMask, 1);

    for (const Kind& kind : kAfterFields)
        if (!(noComposite && kind.label == kCompositeLabel))
            palette.AddKind(kind, TVI_ROOT);
    for (const Folder& folder : kOptionFolders)
        palette.AddFolder(folder);
}
