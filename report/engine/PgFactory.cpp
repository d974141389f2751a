/*
 * Answers two questions about a definition from its exact run-time class: which type name it
 * shows, and whether the user may save it as a named group. The name comes from a table of string
 * ids. The save check first asks for a project and a user privilege, then looks for the class in a
 * list of steps that tie classes to project options. Both lookups compare class records by
 * address, so a class derived from a listed one doesn't match its base's row.
 */
#include "report/engine/PgFactory.h"

#include "platform/datamodel/definitions/DefBitmap.h"
#include "platform/datamodel/definitions/DefCompStatus.h"
#include "platform/datamodel/definitions/DefComposite.h"
#include "platform/datamodel/definitions/DefField.h"
#include "platform/datamodel/definitions/DefInfo.h"
#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/DefPage.h"
#include "platform/datamodel/definitions/DefShape.h"
#include "platform/datamodel/definitions/DefText.h"
#include "platform/datamodel/definitions/DrawDef.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/definitions/plots/DefManTune.h"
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
#include "report/engine/ExactClass.h"

#include <vector>

namespace {

struct PageTypeName {
    const CRuntimeClass* cls;
    UINT id;
};

// Each row pairs a class with the id of its name in the string resources. The search is linear and
// takes the first match, so the order of rows matters only if a class were listed twice. A new
// definition class needs a row here, or its type name stays empty.
const PageTypeName kPageTypeNames[] = {
    {RUNTIME_CLASS(DefText), 16775},
    {RUNTIME_CLASS(DefLine), 16777},
    {RUNTIME_CLASS(DefRect), 16779},
    {RUNTIME_CLASS(DefBitmap), 16781},
    {RUNTIME_CLASS(DefField), 16782},
    {RUNTIME_CLASS(DefInfo), 16783},
    {RUNTIME_CLASS(DefChrom), 16784},
    {RUNTIME_CLASS(DefTable), 16785},
    {RUNTIME_CLASS(DefComposite), 16786},
    {RUNTIME_CLASS(DefPage), 16787},
    {RUNTIME_CLASS(DefInstMth), 16788},
    {RUNTIME_CLASS(DefProcMth), 16789},
    {RUNTIME_CLASS(DefRptMth), 16791},
    {RUNTIME_CLASS(DefExportMth), 16876},
    {RUNTIME_CLASS(DefSampleSetMth), 16792},
    {RUNTIME_CLASS(DefMthSet), 16793},
    {RUNTIME_CLASS(DefVial), 16794},
    {RUNTIME_CLASS(DefSampleSet), 16795},
    {RUNTIME_CLASS(DefSysInfo), 16796},
    {RUNTIME_CLASS(DefErrorLog), 16797},
    {RUNTIME_CLASS(DefLCCalPlot), 16798},
    {RUNTIME_CLASS(DefLCCalPtTable), 16799},
    {RUNTIME_CLASS(DefLCCalAvgTable), 16830},
    {RUNTIME_CLASS(DefPatternPlot), 16790},
    {RUNTIME_CLASS(DefPatBadTimeTable), 16837},
    {RUNTIME_CLASS(DefPatternResult), 16840},
    {RUNTIME_CLASS(DefPurity), 16800},
    {RUNTIME_CLASS(DefSpecIndex), 16801},
    {RUNTIME_CLASS(DefSpectraPlot), 16803},
    {RUNTIME_CLASS(DefSpectraTable), 16812},
    {RUNTIME_CLASS(Def3D), 16804},
    {RUNTIME_CLASS(DefContour), 16805},
    {RUNTIME_CLASS(DefMatchPlot), 16806},
    {RUNTIME_CLASS(DefTriplePlot), 16807},
    {RUNTIME_CLASS(DefExtractPlot), 16808},
    {RUNTIME_CLASS(DefExtractTable), 16811},
    {RUNTIME_CLASS(DefCompStatus), 16810},
    {RUNTIME_CLASS(DefManTune), 16897},
    {RUNTIME_CLASS(DefGPCDistPlot), 16817},
    {RUNTIME_CLASS(DefGPCGenDistPlot), 16833},
    {RUNTIME_CLASS(DefGPCDistTable), 16818},
    {RUNTIME_CLASS(DefGPCCalPlot), 16819},
    {RUNTIME_CLASS(DefGPCViscCalPlot), 16842},
    {RUNTIME_CLASS(DefGPCCalTable), 16820},
    {RUNTIME_CLASS(DefGPCVLawPlot), 16855},
    {RUNTIME_CLASS(DefGPCLSConformPlot), 17121},
    {RUNTIME_CLASS(DefGPCLSRayPlot), 17122},
    {RUNTIME_CLASS(DefGPCLSDebeyePlot), 16890},
    {RUNTIME_CLASS(DefSSOverallRSD), 16821},
    {RUNTIME_CLASS(DefSSRSDPlot), 16822},
    {RUNTIME_CLASS(DefSSSumPlot), 16823},
    {RUNTIME_CLASS(DefSSPeakPlot), 16824},
    {RUNTIME_CLASS(DefDissolutionPlot), 16762},
    {RUNTIME_CLASS(DefDissTable), 16764},
};

// The privilege to save named report groups.
constexpr int kSaveGroupPrivilege = 41;

// Project options by number.
enum Option {
    // These numbers are passed to ProjectBase::HasOption as they stand, so they must agree with
    // the numbering the project uses.
    Spectral = 1,
    SystemSuitability = 2,
    SizeExclusion = 3,
    Viscometry = 4,
    MassSpectra = 5,
    LightScattering = 11,
    Dissolution = 12,
    PatternMatch = 13
};

// A step of the save gate: the classes it names may be saved only when the project holds
// one of `anyOf` (empty: never).
struct GateStep {
    std::vector<const CRuntimeClass*> classes;
    // One option of the list is enough; they are alternatives, not a set that must be complete.
    std::vector<int> anyOf;
};

// Compares class records by address, which works because each run-time class has a single static
// record.
bool Names(const GateStep& step, const CRuntimeClass* cls) {
    for (const CRuntimeClass* named : step.classes)
        if (named == cls)
            return true;
    return false;
}

// An empty list runs no iteration and gives false, which is how a step without options refuses its
// classes in every project.
bool HoldsAny(const ProjectBase& project, const std::vector<int>& options) {
    for (int option : options)
        if (project.HasOption(option))
            return true;
    return false;
}

} // namespace

void PgFactory::GetDefTypeName(const DrawDef* def, CString& name) {
    // The name is cleared first, so a string that the caller reuses can't keep the name of an
    // earlier definition when no row matches.
    name.Empty();
    // A null definition gives a null class, which no row holds, so it needs no check of its own.
    if (const PageTypeName* row = zvr::FindExactClass<PageTypeName>(kPageTypeNames, zvr::ExactClass(def)))
        name.LoadString(row->id);
}

int PgFactory::CanSaveReportGroup(const DrawDef* def) {
    const ProjectContext* project = ProjectContext::Current();
    // The order of the tests matters: the project pointer is checked before it is asked about the
    // privilege. A user without the privilege is refused whatever options the project has.
    if (!def || !project || !project->UserHasPrivilege(kSaveGroupPrivilege))
        return 0;
    // Built once, on the first call that gets this far, and kept for later calls. Each class
    // stands in one step only, so the order of steps doesn't affect the answer. For example, with
    // Viscometry as the only option, DefGPCCalTable may be saved, since its step accepts
    // SizeExclusion or Viscometry; with SizeExclusion alone, DefGPCVLawPlot may not. The step of
    // DefManTune has no options, so that class is refused everywhere.
    static const GateStep kSteps[] = {
        {{RUNTIME_CLASS(Def3D), RUNTIME_CLASS(DefPurity), RUNTIME_CLASS(DefSpecIndex),
          RUNTIME_CLASS(DefSpectraPlot), RUNTIME_CLASS(DefSpectraTable), RUNTIME_CLASS(DefContour),
          RUNTIME_CLASS(DefMatchPlot), RUNTIME_CLASS(DefTriplePlot), RUNTIME_CLASS(DefExtractPlot),
          RUNTIME_CLASS(DefExtractTable)},
         {Spectral, MassSpectra}},
        {{RUNTIME_CLASS(DefCompStatus)}, {MassSpectra}},
        {{RUNTIME_CLASS(DefManTune)}, {}},
        {{RUNTIME_CLASS(DefGPCDistPlot), RUNTIME_CLASS(DefGPCGenDistPlot), RUNTIME_CLASS(DefGPCDistTable),
          RUNTIME_CLASS(DefGPCCalPlot), RUNTIME_CLASS(DefGPCViscCalPlot), RUNTIME_CLASS(DefGPCCalTable)},
         {SizeExclusion, Viscometry}},
        {{RUNTIME_CLASS(DefGPCVLawPlot)}, {Viscometry}},
        {{RUNTIME_CLASS(DefGPCLSConformPlot), RUNTIME_CLASS(DefGPCLSRayPlot)},
         {LightScattering, SizeExclusion}},
        {{RUNTIME_CLASS(DefSSOverallRSD), RUNTIME_CLASS(DefSSRSDPlot), RUNTIME_CLASS(DefSSSumPlot),
          RUNTIME_CLASS(DefSSPeakPlot)},
         {SystemSuitability}},
        {{RUNTIME_CLASS(DefPatternPlot), RUNTIME_CLASS(DefPatBadTimeTable), RUNTIME_CLASS(DefPatternResult)},
         {PatternMatch}},
        {{RUNTIME_CLASS(DefDissolutionPlot), RUNTIME_CLASS(DefDissTable)}, {Dissolution}},
    };
    const CRuntimeClass* cls = def->GetRuntimeClass();
    // The first step that names the class settles the result, and later steps aren't consulted.
    for (const GateStep& step : kSteps)
        if (Names(step, cls))
            return HoldsAny(*project, step.anyOf) ? 1 : 0;
    // A class that no step names, such as DefText or DefTable, needs the privilege alone. A new
    // class that depends on an option must therefore be added to a step, or it can be saved
    // without that option.
    return 1;
}
