// Every class the method table stores (definitions, methods and report methods with their groups), for
// the archive fuzz target and its seed writer.
#pragma once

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
#include "platform/datamodel/definitions/DrawDef2D.h"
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
#include "platform/datamodel/definitions/tables/ColDef.h"
#include "platform/datamodel/definitions/tables/DefDissTable.h"
#include "platform/datamodel/definitions/tables/DefExtractTable.h"
#include "platform/datamodel/definitions/tables/DefLCCalPtTable.h"
#include "platform/datamodel/definitions/tables/DefPatBadTimeTable.h"
#include "platform/datamodel/definitions/tables/DefPatternResult.h"
#include "platform/datamodel/definitions/tables/DefSpectraTable.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/definitions/tables/DefVial.h"
#include "platform/datamodel/methods/InstConfig.h"
#include "platform/datamodel/methods/MethSet.h"
#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/methods/MethodRecord.h"
#include "platform/datamodel/methods/ProcMethLC.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "platform/datamodel/samples/PlateDef.h"
#include "platform/datamodel/signals/SpectExtract.h"
#include "platform/framework/curves/CalCurve.h"
#include "platform/framework/fields/EnumDefs.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldDef.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/fields/SumDef.h"
#include "platform/framework/types/MObArray.h"
#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/collections/CObList.h"

#include "platform/datamodel/definitions/plots/DefManTune.h"
#include "platform/datamodel/definitions/plots/DefPatternChrom.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "platform/datamodel/samples/PlateDef.h"
#include "report/engine/RptGrp.h"
#include "report/engine/RptMethod.h"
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
#include "table/drawing/CellDef.h"
#include "table/drawing/RowDef.h"

#include <array>

namespace zvr::fuzz {

// Gives the fuzz targets and the seed writer one shared, ordered table that turns a class byte
// into a runtime class. The seed writer puts a class's position in front of its archive, and the
// page target takes its first byte modulo the table's size, so both must see the same order.
// Positions run from 0 to 155 and pass through the remainder unchanged, while larger bytes wrap
// round: 156 gives Method again and 200 gives position 44, DefInfo. The page target then passes
// over the classes that do not derive from DrawDef. Being inline, the function has one table for
// the whole program.
inline const std::array<const CRuntimeClass*, 156>& StoredClasses() {
    // Filled once, on the first call. An entry's position is its class byte in stored seeds, so
    // inserting, removing or reordering entries makes existing seeds name another class; a new one
    // goes at the end, with its header included above. The size appears here and in the return
    // type and must equal the number of entries: too many will not compile, but too few leave null
    // pointers at the end, which the users of this table would dereference. Growing it keeps the
    // positions of existing entries but changes which class the wrapped bytes pick. Past 256
    // entries, one byte could no longer reach them all.
    static const std::array<const CRuntimeClass*, 156> classes = {
        RUNTIME_CLASS(Method),
        RUNTIME_CLASS(DrawDef),
        RUNTIME_CLASS(DrawDef2D),
        RUNTIME_CLASS(DefChrom),
        RUNTIME_CLASS(DefTable),
        RUNTIME_CLASS(Def3D),
        RUNTIME_CLASS(DefContour),
        RUNTIME_CLASS(DefSpecIndex),
        RUNTIME_CLASS(DefGPCDistPlot),
        RUNTIME_CLASS(DefGPCGenDistPlot),
        RUNTIME_CLASS(DefCalPlot),
        RUNTIME_CLASS(DefLCCalPlot),
        RUNTIME_CLASS(DefGPCCalPlot),
        RUNTIME_CLASS(DefGPCViscCalPlot),
        RUNTIME_CLASS(DefMatchPlot),
        RUNTIME_CLASS(DefTriplePlot),
        RUNTIME_CLASS(DefPurity),
        RUNTIME_CLASS(DefPatternPlot),
        RUNTIME_CLASS(DefSpectraPlot),
        RUNTIME_CLASS(DefExtractPlot),
        RUNTIME_CLASS(ColDef),
        RUNTIME_CLASS(ColDefs),
        RUNTIME_CLASS(MObArray),
        RUNTIME_CLASS(CurvePoint),
        RUNTIME_CLASS(CalCurve),
        RUNTIME_CLASS(EnumDefs),
        RUNTIME_CLASS(FieldCol),
        RUNTIME_CLASS(FieldSum),
        RUNTIME_CLASS(FieldOrder),
        RUNTIME_CLASS(FieldDef),
        RUNTIME_CLASS(FieldInt),
        RUNTIME_CLASS(FieldBool),
        RUNTIME_CLASS(FieldEnum),
        RUNTIME_CLASS(SumDef),
        // Added later, at the end, so that the seeds above keep their class bytes.
        RUNTIME_CLASS(DefBitmap),
        RUNTIME_CLASS(DefCompStatus),
        RUNTIME_CLASS(DefComposite),
        RUNTIME_CLASS(DefDissTable),
        RUNTIME_CLASS(DefDissolutionPlot),
        RUNTIME_CLASS(DefExtractTable),
        RUNTIME_CLASS(DefField),
        RUNTIME_CLASS(DefGPCLSConformPlot),
        RUNTIME_CLASS(DefGPCLSRayPlot),
        RUNTIME_CLASS(DefGPCVLawPlot),
        RUNTIME_CLASS(DefInfo),
        RUNTIME_CLASS(DefGPCCalTable),
        RUNTIME_CLASS(DefGPCDistTable),
        RUNTIME_CLASS(DefLCCalAvgTable),
        RUNTIME_CLASS(DefLCCalPtTable),
        RUNTIME_CLASS(DefExportMth),
        RUNTIME_CLASS(DefInstMth),
        RUNTIME_CLASS(DefMthSet),
        RUNTIME_CLASS(DefProcMth),
        RUNTIME_CLASS(DefRptMth),
        RUNTIME_CLASS(DefPage),
        RUNTIME_CLASS(DefPatBadTimeTable),
        RUNTIME_CLASS(DefPatternResult),
        RUNTIME_CLASS(DefSSOverallRSD),
        RUNTIME_CLASS(DefSSRSDPlot),
        RUNTIME_CLASS(DefSSPeakPlot),
        RUNTIME_CLASS(DefSSSumPlot),
        RUNTIME_CLASS(DefShape),
        RUNTIME_CLASS(DefLine),
        RUNTIME_CLASS(DefRect),
        RUNTIME_CLASS(DefSpectraTable),
        RUNTIME_CLASS(DefText),
        RUNTIME_CLASS(DefVial),
        RUNTIME_CLASS(Inst),
        RUNTIME_CLASS(Chan2DDerived),
        RUNTIME_CLASS(GpcChannelSet),
        RUNTIME_CLASS(MethSet),
        RUNTIME_CLASS(MethSetLine),
        RUNTIME_CLASS(ExportMeth),
        RUNTIME_CLASS(InstMeth),
        RUNTIME_CLASS(InstMethAscii),
        RUNTIME_CLASS(ProcMeth),
        RUNTIME_CLASS(SampleSetMethod),
        RUNTIME_CLASS(MethodRecord),
        RUNTIME_CLASS(NameGroup),
        RUNTIME_CLASS(ProcMethLC),
        RUNTIME_CLASS(ProcMethGPC),
        RUNTIME_CLASS(ProcMethMS),
        RUNTIME_CLASS(ProcMethPDA),
        RUNTIME_CLASS(SpectExtract),
        RUNTIME_CLASS(ChromExtract),
        RUNTIME_CLASS(RptMethod),
        RUNTIME_CLASS(RptGrps),
        RUNTIME_CLASS(RptGrp),
        RUNTIME_CLASS(GrpText),
        RUNTIME_CLASS(GrpBitmap),
        RUNTIME_CLASS(GrpPage),
        RUNTIME_CLASS(GrpLine),
        RUNTIME_CLASS(GrpRect),
        RUNTIME_CLASS(GrpField),
        RUNTIME_CLASS(GrpInfo),
        RUNTIME_CLASS(GrpSysInfo),
        RUNTIME_CLASS(GrpErrorLog),
        RUNTIME_CLASS(GrpTable),
        RUNTIME_CLASS(GrpVial),
        RUNTIME_CLASS(GrpSampleSet),
        RUNTIME_CLASS(GrpComposite),
        RUNTIME_CLASS(GrpCompStatus),
        RUNTIME_CLASS(GrpDissTable),
        RUNTIME_CLASS(GrpExtractTable),
        RUNTIME_CLASS(GrpSpectraTable),
        RUNTIME_CLASS(GrpGPCDistTable),
        RUNTIME_CLASS(GrpLCCalPtTable),
        RUNTIME_CLASS(GrpGPCCalTable),
        RUNTIME_CLASS(GrpLCCalAvgTable),
        RUNTIME_CLASS(GrpPatBadTimeTable),
        RUNTIME_CLASS(GrpPatternResult),
        RUNTIME_CLASS(GrpInstMth),
        RUNTIME_CLASS(GrpProcMth),
        RUNTIME_CLASS(GrpExportMth),
        RUNTIME_CLASS(GrpRptMth),
        RUNTIME_CLASS(GrpMthSet),
        RUNTIME_CLASS(GrpChrom),
        RUNTIME_CLASS(Grp3D),
        RUNTIME_CLASS(GrpContour),
        RUNTIME_CLASS(GrpSpecIndex),
        RUNTIME_CLASS(GrpSpectraPlot),
        RUNTIME_CLASS(GrpExtractPlot),
        RUNTIME_CLASS(GrpMatchPlot),
        RUNTIME_CLASS(GrpTriplePlot),
        RUNTIME_CLASS(GrpPurity),
        RUNTIME_CLASS(GrpPatternPlot),
        RUNTIME_CLASS(GrpLCCalPlot),
        RUNTIME_CLASS(GrpGPCCalPlot),
        RUNTIME_CLASS(GrpGPCDistPlot),
        RUNTIME_CLASS(GrpGPCVLawPlot),
        RUNTIME_CLASS(GrpDissolutionPlot),
        RUNTIME_CLASS(GrpSSSumPlot),
        RUNTIME_CLASS(GrpSSPeakPlot),
        RUNTIME_CLASS(GrpSSRSDPlot),
        RUNTIME_CLASS(GrpSSOverallRSD),
        RUNTIME_CLASS(RowDef),
        RUNTIME_CLASS(CellDef),
        RUNTIME_CLASS(SampleSetLine),
        RUNTIME_CLASS(DefSampleSetMth),
        RUNTIME_CLASS(GrpSampleSetMth),
        RUNTIME_CLASS(CObArray),
        RUNTIME_CLASS(CObList),
        RUNTIME_CLASS(CStringArray),
        RUNTIME_CLASS(CStringList),
        RUNTIME_CLASS(CDWordArray),
        RUNTIME_CLASS(CWordArray),
        RUNTIME_CLASS(CByteArray),
        RUNTIME_CLASS(DefPatternChrom),
        RUNTIME_CLASS(DefPdaCalPlot),
        RUNTIME_CLASS(DefManTune),
        RUNTIME_CLASS(DefSysInfo),
        RUNTIME_CLASS(DefSampleSet),
        RUNTIME_CLASS(DefErrorLog),
        RUNTIME_CLASS(DefGPCLSDebeyePlot),
        RUNTIME_CLASS(PlateDef),
        RUNTIME_CLASS(DefPlate),
    };
    // The table is static, so the reference stays valid until the program ends and callers can
    // keep it without copying. The entries are addresses of the classes' own runtime records,
    // which is why ClassIndex can find a class by comparing pointers.
    return classes;
}

} // namespace zvr::fuzz
