// The factory's report groups: one group class per definition class, and the sample
// definitions that each get a group.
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
#include "report/engine/ExactClass.h"
#include "report/engine/PgFactory.h"
#include "report/items/GrpComposite.h"
#include "report/items/GrpField.h"
#include "report/items/GrpInfo.h"
#include "report/items/GrpLine.h"
#include "report/items/GrpText.h"
#include "report/listings/GrpCompStatus.h"
#include "report/listings/GrpErrorLog.h"
#include "report/listings/GrpExportMth.h"
#include "report/listings/GrpInstMth.h"
#include "report/listings/GrpMthSet.h"
#include "report/listings/GrpProcMth.h"
#include "report/listings/GrpRptMth.h"
#include "report/listings/GrpSampleSet.h"
#include "report/listings/GrpSampleSetMth.h"
#include "report/listings/GrpSysInfo.h"
#include "report/listings/GrpVial.h"
#include "report/plots/chromatograms/GrpCalPlot.h"
#include "report/plots/chromatograms/GrpChrom.h"
#include "report/plots/chromatograms/GrpDissolutionPlot.h"
#include "report/plots/chromatograms/GrpGPCDistPlot.h"
#include "report/plots/chromatograms/GrpPatternPlot.h"
#include "report/plots/spectra/Grp3D.h"
#include "report/plots/spectra/GrpContour.h"
#include "report/plots/spectra/GrpExtractPlot.h"
#include "report/plots/spectra/GrpMatchPlot.h"
#include "report/plots/spectra/GrpPurity.h"
#include "report/plots/spectra/GrpSpecIndex.h"
#include "report/plots/spectra/GrpSpectraPlot.h"
#include "report/plots/spectra/GrpTriplePlot.h"
#include "report/plots/suitability/GrpSSOverallRSD.h"
#include "report/plots/suitability/GrpSSPeakPlot.h"
#include "report/plots/suitability/GrpSSRSDPlot.h"
#include "report/plots/suitability/GrpSSSumPlot.h"
#include "report/spectra/GrpExtractTable.h"
#include "report/spectra/GrpSpectraTable.h"
#include "report/tables/GrpCalPtTable.h"
#include "report/tables/GrpDissTable.h"
#include "report/tables/GrpGPCDistTable.h"
#include "report/tables/GrpLCCalAvgTable.h"
#include "report/tables/GrpPatBadTimeTable.h"
#include "report/tables/GrpPatternResult.h"
#include "report/tables/GrpTable.h"

#include <new>

namespace {

// Declared ahead because the calls form a circle: kGroups holds this function's address, its body
// calls AppendGroups, that calls PgFactory::BuildGrp, and BuildGrp reads kGroups.
RptGrp* BuildComposite(DrawDef* def);

// A constructor has no address to store, so each use in kGroups makes a plain function with the
// signature that GroupRow::make takes. G must derive from RptGrp and accept a DrawDef pointer. The
// group comes from new, so whoever receives the pointer has to keep it, and running out of memory
// shows as std::bad_alloc, which PgFactory::BuildGrp catches.
template <class G> RptGrp* Make(DrawDef* def) {
    return new G(def);
}

// Ties a definition class to the function that builds its group. BuildGrp finds the row by cls and
// calls make with the same definition it searched for, so make may count on that class.
struct GroupRow {
    const CRuntimeClass* cls;
    RptGrp* (*make)(DrawDef*);
};

// A definition class with no row gets a null from BuildGrp and is left out of the lists
// AppendGroups builds. The search goes by exact class, so a class derived from a listed one needs
// its own row even when the group is shared: DefGPCDistPlot, DefGPCGenDistPlot,
// DefGPCLSConformPlot and DefGPCLSRayPlot all lead to GrpGPCDistPlot. No class appears twice, so
// the order of the rows does not affect the result.
const GroupRow kGroups[] = {
    {RUNTIME_CLASS(DefLine), Make<GrpLine>},
    {RUNTIME_CLASS(DefRect), Make<GrpRect>},
    {RUNTIME_CLASS(DefBitmap), Make<GrpBitmap>},
    {RUNTIME_CLASS(DefText), Make<GrpText>},
    {RUNTIME_CLASS(DefField), Make<GrpField>},
    {RUNTIME_CLASS(DefInfo), Make<GrpInfo>},
    {RUNTIME_CLASS(DefChrom), Make<GrpChrom>},
    {RUNTIME_CLASS(DefTable), Make<GrpTable>},
    {RUNTIME_CLASS(DefLCCalPlot), Make<GrpLCCalPlot>},
    {RUNTIME_CLASS(DefLCCalPtTable), Make<GrpLCCalPtTable>},
    {RUNTIME_CLASS(DefLCCalAvgTable), Make<GrpLCCalAvgTable>},
    {RUNTIME_CLASS(DefPatternPlot), Make<GrpPatternPlot>},
    {RUNTIME_CLASS(DefPatBadTimeTable), Make<GrpPatBadTimeTable>},
    {RUNTIME_CLASS(DefPatternResult), Make<GrpPatternResult>},
    {RUNTIME_CLASS(DefComposite), BuildComposite},
    {RUNTIME_CLASS(DefPage), Make<GrpPage>},
    {RUNTIME_CLASS(DefInstMth), Make<GrpInstMth>},
    {RUNTIME_CLASS(DefProcMth), Make<GrpProcMth>},
    {RUNTIME_CLASS(DefRptMth), Make<GrpRptMth>},
    {RUNTIME_CLASS(DefExportMth), Make<GrpExportMth>},
    {RUNTIME_CLASS(DefSysInfo), Make<GrpSysInfo>},
    {RUNTIME_CLASS(DefVial), Make<GrpVial>},
    {RUNTIME_CLASS(DefSampleSet), Make<GrpSampleSet>},
    {RUNTIME_CLASS(DefSampleSetMth), Make<GrpSampleSetMth>},
    {RUNTIME_CLASS(DefErrorLog), Make<GrpErrorLog>},
    {RUNTIME_CLASS(DefMthSet), Make<GrpMthSet>},
    {RUNTIME_CLASS(DefPurity), Make<GrpPurity>},
    {RUNTIME_CLASS(DefSpecIndex), Make<GrpSpecIndex>},
    {RUNTIME_CLASS(Def3D), Make<Grp3D>},
    {RUNTIME_CLASS(DefContour), Make<GrpContour>},
    {RUNTIME_CLASS(DefSpectraPlot), Make<GrpSpectraPlot>},
    {RUNTIME_CLASS(DefSpectraTable), Make<GrpSpectraTable>},
    {RUNTIME_CLASS(DefMatchPlot), Make<GrpMatchPlot>},
    {RUNTIME_CLASS(DefTriplePlot), Make<GrpTriplePlot>},
    {RUNTIME_CLASS(DefExtractPlot), Make<GrpExtractPlot>},
    {RUNTIME_CLASS(DefExtractTable), Make<GrpExtractTable>},
    {RUNTIME_CLASS(DefCompStatus), Make<GrpCompStatus>},
    {RUNTIME_CLASS(DefGPCDistPlot), Make<GrpGPCDistPlot>},
    {RUNTIME_CLASS(DefGPCGenDistPlot), Make<GrpGPCDistPlot>},
    {RUNTIME_CLASS(DefGPCDistTable), Make<GrpGPCDistTable>},
    {RUNTIME_CLASS(DefGPCCalPlot), Make<GrpGPCCalPlot>},
    {RUNTIME_CLASS(DefGPCViscCalPlot), Make<GrpGPCCalPlot>},
    {RUNTIME_CLASS(DefGPCCalTable), Make<GrpGPCCalTable>},
    {RUNTIME_CLASS(DefGPCVLawPlot), Make<GrpGPCVLawPlot>},
    {RUNTIME_CLASS(DefGPCLSConformPlot), Make<GrpGPCDistPlot>},
    {RUNTIME_CLASS(DefGPCLSRayPlot), Make<GrpGPCDistPlot>},
    {RUNTIME_CLASS(DefSSOverallRSD), Make<GrpSSOverallRSD>},
    {RUNTIME_CLASS(DefSSRSDPlot), Make<GrpSSRSDPlot>},
    {RUNTIME_CLASS(DefSSSumPlot), Make<GrpSSSumPlot>},
    {RUNTIME_CLASS(DefSSPeakPlot), Make<GrpSSPeakPlot>},
    {RUNTIME_CLASS(DefDissolutionPlot), Make<GrpDissolutionPlot>},
    {RUNTIME_CLASS(DefDissTable), Make<GrpDissTable>},
};

// Appends the groups of `defs` to `grps`; with `positions`, each group takes the position
// stored for its own definition (one without a stored position keeps the group's own).
int AppendGroups(RptGrps& grps, DrawDefs& defs, const CArray<CPoint, CPoint>* positions) {
    // A yes or no answer, not a count: three groups built still give 1, and 0 means that defs was
    // empty or that none of its definitions got a group.
    int appended = 0;
    for (int i = 0; i < defs.GetSize(); ++i) {
        RptGrp* group = PgFactory::BuildGrp(defs.GetAt(i));
        // The definition is passed over and stays in defs. No null goes into grps, so there can be
        // fewer groups than definitions.
        if (!group)
            continue;
        // i counts definitions, not groups, so a skipped one does not shift the positions: if the
        // second of three definitions has no group, the third still takes positions[2], though its
        // group is only the second one added. The size test covers a list of positions shorter
        // than defs.
        if (positions && i < positions->GetSize())
            group->Origin(positions->GetAt(i));
        grps.SetAtGrow(grps.GetSize(), group);
        appended = 1;
    }
    return appended;
}

// Builds the composite's group and, inside it, the groups of its child definitions. The children
// go through PgFactory::BuildGrp again, so a composite within a composite comes out as a whole
// tree, with one level of recursion per level of nesting.
RptGrp* BuildComposite(DrawDef* def) {
    // The cast is unchecked and holds because this function is reached only through the
    // DefComposite row of kGroups.
    auto* composite = static_cast<DefComposite*>(def);
    auto* group = new GrpComposite(def);
    // The result is not looked at: a composite is returned even if none of its children got a
    // group. A child whose own BuildGrp call runs out of memory comes back null and is skipped
    // like one without a row.
    AppendGroups(group->Children(), composite->m_defs, &composite->m_positions);
    // The children without a group went with the composite definition: the group frees them.
    group->ShareChildDefs();
    return group;
}

} // namespace

// Null has two meanings, no row for the class or not enough memory, and a caller cannot tell them
// apart; AppendGroups leaves the definition out in both cases. A group is new on each call, so
// building twice from one definition gives two groups.
RptGrp* PgFactory::BuildGrp(DrawDef* def) {
    const GroupRow* row = zvr::FindExactClass<GroupRow>(kGroups, zvr::ExactClass(def));
    if (!row)
        return nullptr;
    try {
        return row->make(def);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int PgFactory::BuildGrpLst(RptGrps& grps, DrawDefs& defs) {
    // Null positions leave each group at the origin it was built with. The groups go after those
    // already in grps, which is not emptied first.
    return AppendGroups(grps, defs, nullptr);
}

namespace {

struct Sample {
    // Must be a class derived from DrawDef that CreateObject can make: LoadFakeDefs casts the new
    // object without a check and writes to it at once.
    const CRuntimeClass* cls;
    const char* name;
    int infoKind; // a DefInfo's kind of information
};

// The order here is the order in defs. A class may come back under several names, but LoadFakeDefs
// sets just the name and, for a DefInfo, the kind, so Black Line and Red Line are both DefLine
// objects as CreateObject makes them and differ only in name. Each class here also has a row in
// kGroups; a new sample needs one too if BuildGrp is to give it a group.
const Sample kSamples[] = {
    {RUNTIME_CLASS(DefLine), "Black Line", 0},
    {RUNTIME_CLASS(DefLine), "Red Line", 0},
    {RUNTIME_CLASS(DefRect), "My Rect", 0},
    {RUNTIME_CLASS(DefText), "My Text", 0},
    {RUNTIME_CLASS(DefField), "My Field", 0},
    {RUNTIME_CLASS(DefInfo), "Current Date", DefInfo::Date},
    {RUNTIME_CLASS(DefInfo), "Current Time", DefInfo::Time},
    {RUNTIME_CLASS(DefInfo), "User Name", DefInfo::UserName},
    {RUNTIME_CLASS(DefInfo), "User Type", DefInfo::UserType},
    {RUNTIME_CLASS(DefInfo), "Project Name", DefInfo::Project},
    {RUNTIME_CLASS(DefInfo), "Project Information", DefInfo::ProjectInfo},
    {RUNTIME_CLASS(DefInfo), "Custom Fields", DefInfo::CustomFields},
    {RUNTIME_CLASS(DefInfo), "Method Name", DefInfo::MethodName},
    {RUNTIME_CLASS(DefInfo), "Page Number", DefInfo::PageNumber},
    {RUNTIME_CLASS(DefInfo), "Rev Number", DefInfo::Version},
    {RUNTIME_CLASS(DefInfo), "Database Service", DefInfo::ExtraText},
    {RUNTIME_CLASS(DefChrom), "Chromatogram", 0},
    {RUNTIME_CLASS(DefChrom), "Auto-Scaled Chrom", 0},
    {RUNTIME_CLASS(DefChrom), "Overlay Chromatogram", 0},
    {RUNTIME_CLASS(DefTable), "Peak Table", 0},
    {RUNTIME_CLASS(DefTable), "Sample Table", 0},
    {RUNTIME_CLASS(DefTable), "Component Summary", 0},
    {RUNTIME_CLASS(DefLCCalPlot), "LC Cal Curve", 0},
    {RUNTIME_CLASS(DefLCCalPtTable), "LC Point Table", 0},
    {RUNTIME_CLASS(DefLCCalAvgTable), "LC Avg Points", 0},
    {RUNTIME_CLASS(DefComposite), "Chrom Table Composite", 0},
    {RUNTIME_CLASS(DefComposite), "Purity/Peak Plot Comp", 0},
    {RUNTIME_CLASS(DefPage), "Page Break", 0},
    {RUNTIME_CLASS(DefInstMth), "Instrument Method", 0},
    {RUNTIME_CLASS(DefInstMth), "Inst Mth - No Gradients", 0},
    {RUNTIME_CLASS(DefProcMth), "Processing Method", 0},
    {RUNTIME_CLASS(DefRptMth), "Report Method", 0},
    {RUNTIME_CLASS(DefExportMth), "Export Method", 0},
    {RUNTIME_CLASS(DefSysInfo), "System Information", 0},
    {RUNTIME_CLASS(DefVial), "Vial Info", 0},
    {RUNTIME_CLASS(DefSampleSet), "Sample Set Info", 0},
    {RUNTIME_CLASS(DefSampleSetMth), "Sample Set Mth Info", 0},
    {RUNTIME_CLASS(DefErrorLog), "Acquisition Log", 0},
    {RUNTIME_CLASS(DefMthSet), "Method Set", 0},
    {RUNTIME_CLASS(DefPurity), "1 Pass Purity", 0},
    {RUNTIME_CLASS(DefPurity), "4 Pass Purity - Color", 0},
    {RUNTIME_CLASS(DefSpecIndex), "Spectrum Index", 0},
    {RUNTIME_CLASS(DefContour), "Contour Plot", 0},
    {RUNTIME_CLASS(DefContour), "Color Contour Plot", 0},
    {RUNTIME_CLASS(DefContour), "Exp. Contour Plot", 0},
    {RUNTIME_CLASS(Def3D), "3D", 0},
    {RUNTIME_CLASS(Def3D), "3D Color", 0},
    {RUNTIME_CLASS(Def3D), "3D 10 Level", 0},
    {RUNTIME_CLASS(Def3D), "3D 2 Level Exp.", 0},
    {RUNTIME_CLASS(DefSpectraPlot), "Spectra Plot", 0},
    {RUNTIME_CLASS(DefSpectraTable), "Spectra Table", 0},
    {RUNTIME_CLASS(DefMatchPlot), "Match Plot", 0},
    {RUNTIME_CLASS(DefTriplePlot), "Triple Plot", 0},
    {RUNTIME_CLASS(DefExtractPlot), "Extract Plot - 1", 0},
    {RUNTIME_CLASS(DefExtractPlot), "Extract Plot - 2", 0},
    {RUNTIME_CLASS(DefExtractTable), "Extract Table - 1", 0},
    {RUNTIME_CLASS(DefExtractTable), "Extract Table - 2", 0},
    {RUNTIME_CLASS(DefCompStatus), "Status Information", 0},
    {RUNTIME_CLASS(DefGPCDistPlot), "My Distribution Plot", 0},
    {RUNTIME_CLASS(DefGPCGenDistPlot), "My General Dist. Plot", 0},
    {RUNTIME_CLASS(DefGPCDistTable), "GPC Distribution Table", 0},
    {RUNTIME_CLASS(DefGPCCalPlot), "Great GPC Cal Curve", 0},
    {RUNTIME_CLASS(DefGPCViscCalPlot), "Great GPC Visc Cal Curve", 0},
    {RUNTIME_CLASS(DefGPCVLawPlot), "Great GPCV Law", 0},
    {RUNTIME_CLASS(DefGPCLSConformPlot), "GPCLS Conformation", 0},
    {RUNTIME_CLASS(DefGPCLSRayPlot), "GPCLS Rayleigh", 0},
    {RUNTIME_CLASS(DefSSOverallRSD), "Overall RSD - Amount", 0},
    {RUNTIME_CLASS(DefSSRSDPlot), "RSD - RT, Amount", 0},
    {RUNTIME_CLASS(DefSSSumPlot), "Sum Plot", 0},
    {RUNTIME_CLASS(DefSSPeakPlot), "Peak Plot", 0},
    {RUNTIME_CLASS(DefPatternPlot), "Pattern Match Plot", 0},
    {RUNTIME_CLASS(DefPatBadTimeTable), "Pattern Match Bad Times", 0},
    {RUNTIME_CLASS(DefPatternResult), "Pattern Match Results", 0},
    {RUNTIME_CLASS(DefDissolutionPlot), "Dissolution Plot", 0},
    {RUNTIME_CLASS(DefDissTable), "Dissolution Table", 0},
};

} // namespace

// Adds one new definition per sample to the end of defs without emptying it, so a second call adds
// the whole set again.
void PgFactory::LoadFakeDefs(DrawDefs& defs) {
    for (const Sample& sample : kSamples) {
        auto* def = static_cast<DrawDef*>(sample.cls->CreateObject());
        def->m_name = sample.name;
        // The cast picks out the DefInfo samples: Current Date gets DefInfo::Date, while the 0
        // beside Black Line is not used.
        if (auto* info = dynamic_cast<DefInfo*>(def))
            info->m_kind = sample.infoKind;
        // From here on defs holds the only pointer to the definition.
        defs.Add(def);
    }
}
