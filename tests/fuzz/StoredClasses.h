// Every class the method table stores (definitions, methods and report methods with their groups), for
// the archive fuzz target and its seed writer.
#pragma once

#include "platform/datamodel/ColDef.h"
#include "platform/datamodel/Def3D.h"
#include "platform/datamodel/DefBitmap.h"
#include "platform/datamodel/DefCalPlot.h"
#include "platform/datamodel/DefChrom.h"
#include "platform/datamodel/DefCompStatus.h"
#include "platform/datamodel/DefComposite.h"
#include "platform/datamodel/DefContour.h"
#include "platform/datamodel/DefDissTable.h"
#include "platform/datamodel/DefDissolutionPlot.h"
#include "platform/datamodel/DefExtractTable.h"
#include "platform/datamodel/DefField.h"
#include "platform/datamodel/DefGPCDistPlot.h"
#include "platform/datamodel/DefInfo.h"
#include "platform/datamodel/DefLCCalPtTable.h"
#include "platform/datamodel/DefListings.h"
#include "platform/datamodel/DefMatchPlot.h"
#include "platform/datamodel/DefPage.h"
#include "platform/datamodel/DefPatBadTimeTable.h"
#include "platform/datamodel/DefPatternPlot.h"
#include "platform/datamodel/DefPatternResult.h"
#include "platform/datamodel/DefPlate.h"
#include "platform/datamodel/DefSSRSDPlot.h"
#include "platform/datamodel/DefSSSumPlot.h"
#include "platform/datamodel/DefShape.h"
#include "platform/datamodel/DefSpecIndex.h"
#include "platform/datamodel/DefSpectraPlot.h"
#include "platform/datamodel/DefSpectraTable.h"
#include "platform/datamodel/DefTable.h"
#include "platform/datamodel/DefText.h"
#include "platform/datamodel/DefVial.h"
#include "platform/datamodel/DrawDef.h"
#include "platform/datamodel/DrawDef2D.h"
#include "platform/datamodel/InstConfig.h"
#include "platform/datamodel/MethSet.h"
#include "platform/datamodel/Method.h"
#include "platform/datamodel/MethodRecord.h"
#include "platform/datamodel/PlateDef.h"
#include "platform/datamodel/ProcMethLC.h"
#include "platform/datamodel/SpectExtract.h"
#include "platform/framework/CalCurve.h"
#include "platform/framework/EnumDefs.h"
#include "platform/framework/FieldCol.h"
#include "platform/framework/FieldDef.h"
#include "platform/framework/FieldSum.h"
#include "platform/framework/MObArray.h"
#include "platform/framework/SumDef.h"
#include "platform/mfc/CObArray.h"
#include "platform/mfc/CObList.h"

#include "report/GrpCalPtTable.h"
#include "report/GrpCompStatus.h"
#include "report/GrpComposite.h"
#include "report/GrpDissTable.h"
#include "report/GrpErrorLog.h"
#include "report/GrpExportMth.h"
#include "report/GrpExtractTable.h"
#include "report/GrpField.h"
#include "report/GrpGPCDistTable.h"
#include "report/GrpInfo.h"
#include "report/GrpInstMth.h"
#include "report/GrpLCCalAvgTable.h"
#include "report/GrpLine.h"
#include "report/GrpMthSet.h"
#include "report/GrpPatBadTimeTable.h"
#include "report/GrpPatternResult.h"
#include "report/GrpProcMth.h"
#include "report/GrpRptMth.h"
#include "report/GrpSampleSet.h"
#include "report/GrpSampleSetMth.h"
#include "report/GrpSpectraTable.h"
#include "report/GrpSysInfo.h"
#include "report/GrpTable.h"
#include "report/GrpText.h"
#include "report/GrpVial.h"
#include "report/RptGrp.h"
#include "report/RptMethod.h"
#include "report/plots/Grp3D.h"
#include "report/plots/GrpCalPlot.h"
#include "report/plots/GrpChrom.h"
#include "report/plots/GrpContour.h"
#include "report/plots/GrpDissolutionPlot.h"
#include "report/plots/GrpExtractPlot.h"
#include "report/plots/GrpGPCDistPlot.h"
#include "report/plots/GrpMatchPlot.h"
#include "report/plots/GrpPatternPlot.h"
#include "report/plots/GrpPurity.h"
#include "report/plots/GrpSSOverallRSD.h"
#include "report/plots/GrpSSPeakPlot.h"
#include "report/plots/GrpSSRSDPlot.h"
#include "report/plots/GrpSSSumPlot.h"
#include "report/plots/GrpSpecIndex.h"
#include "report/plots/GrpSpectraPlot.h"
#include "report/plots/GrpTriplePlot.h"
#include "table/CellDef.h"
#include "table/RowDef.h"

#include <array>

namespace zvr::fuzz {

inline const std::array<const CRuntimeClass*, 149>& StoredClasses() {
    static const std::array<const CRuntimeClass*, 149> classes = {
        RUNTIME_CLASS(Method),          RUNTIME_CLASS(DrawDef),           RUNTIME_CLASS(DrawDef2D),
        RUNTIME_CLASS(DefChrom),        RUNTIME_CLASS(DefTable),          RUNTIME_CLASS(Def3D),
        RUNTIME_CLASS(DefContour),      RUNTIME_CLASS(DefSpecIndex),      RUNTIME_CLASS(DefGPCDistPlot),
        RUNTIME_CLASS(DefGPCGenDistPlot), RUNTIME_CLASS(DefCalPlot),      RUNTIME_CLASS(DefLCCalPlot),
        RUNTIME_CLASS(DefGPCCalPlot),   RUNTIME_CLASS(DefGPCViscCalPlot), RUNTIME_CLASS(DefMatchPlot),
        RUNTIME_CLASS(DefTriplePlot),   RUNTIME_CLASS(DefPurity),         RUNTIME_CLASS(DefPatternPlot),
        RUNTIME_CLASS(DefSpectraPlot),  RUNTIME_CLASS(DefExtractPlot),    RUNTIME_CLASS(ColDef),
        RUNTIME_CLASS(ColDefs),         RUNTIME_CLASS(MObArray),          RUNTIME_CLASS(CurvePoint),
        RUNTIME_CLASS(CalCurve),        RUNTIME_CLASS(EnumDefs),          RUNTIME_CLASS(FieldCol),
        RUNTIME_CLASS(FieldSum),        RUNTIME_CLASS(FieldOrder),        RUNTIME_CLASS(FieldDef),
        RUNTIME_CLASS(FieldInt),        RUNTIME_CLASS(FieldBool),         RUNTIME_CLASS(FieldEnum),
        RUNTIME_CLASS(SumDef),
        // Added later, at the end, so that the seeds above keep their class bytes.
        RUNTIME_CLASS(DefBitmap),       RUNTIME_CLASS(DefCompStatus),     RUNTIME_CLASS(DefComposite),
        RUNTIME_CLASS(DefDissTable),    RUNTIME_CLASS(DefDissolutionPlot), RUNTIME_CLASS(DefExtractTable),
        RUNTIME_CLASS(DefField),        RUNTIME_CLASS(DefGPCLSConformPlot), RUNTIME_CLASS(DefGPCLSRayPlot),
        RUNTIME_CLASS(DefGPCVLawPlot),  RUNTIME_CLASS(DefInfo),           RUNTIME_CLASS(DefGPCCalTable),
        RUNTIME_CLASS(DefGPCDistTable), RUNTIME_CLASS(DefLCCalAvgTable),  RUNTIME_CLASS(DefLCCalPtTable),
        RUNTIME_CLASS(DefExportMth),    RUNTIME_CLASS(DefInstMth),        RUNTIME_CLASS(DefMthSet),
        RUNTIME_CLASS(DefProcMth),      RUNTIME_CLASS(DefRptMth),         RUNTIME_CLASS(DefPage),
        RUNTIME_CLASS(DefPatBadTimeTable), RUNTIME_CLASS(DefPatternResult), RUNTIME_CLASS(DefSSOverallRSD),
        RUNTIME_CLASS(DefSSRSDPlot),    RUNTIME_CLASS(DefSSPeakPlot),     RUNTIME_CLASS(DefSSSumPlot),
        RUNTIME_CLASS(DefShape),        RUNTIME_CLASS(DefLine),           RUNTIME_CLASS(DefRect),
        RUNTIME_CLASS(DefSpectraTable), RUNTIME_CLASS(DefText),           RUNTIME_CLASS(DefVial),
        RUNTIME_CLASS(Inst),            RUNTIME_CLASS(Chan2DDerived),     RUNTIME_CLASS(GpcChannelSet),
        RUNTIME_CLASS(MethSet),         RUNTIME_CLASS(MethSetLine),       RUNTIME_CLASS(ExportMeth),
        RUNTIME_CLASS(InstMeth),        RUNTIME_CLASS(InstMethAscii),     RUNTIME_CLASS(ProcMeth),
        RUNTIME_CLASS(SampleSetMethod), RUNTIME_CLASS(MethodRecord),      RUNTIME_CLASS(NameGroup),
        RUNTIME_CLASS(ProcMethLC),      RUNTIME_CLASS(ProcMethGPC),       RUNTIME_CLASS(ProcMethMS),
        RUNTIME_CLASS(ProcMethPDA),     RUNTIME_CLASS(SpectExtract),      RUNTIME_CLASS(ChromExtract),
        RUNTIME_CLASS(RptMethod),       RUNTIME_CLASS(RptGrps),           RUNTIME_CLASS(RptGrp),
        RUNTIME_CLASS(GrpText),         RUNTIME_CLASS(GrpBitmap),         RUNTIME_CLASS(GrpPage),
        RUNTIME_CLASS(GrpLine),         RUNTIME_CLASS(GrpRect),           RUNTIME_CLASS(GrpField),
        RUNTIME_CLASS(GrpInfo),         RUNTIME_CLASS(GrpSysInfo),        RUNTIME_CLASS(GrpErrorLog),
        RUNTIME_CLASS(GrpTable),        RUNTIME_CLASS(GrpVial),           RUNTIME_CLASS(GrpSampleSet),
        RUNTIME_CLASS(GrpComposite),    RUNTIME_CLASS(GrpCompStatus),     RUNTIME_CLASS(GrpDissTable),
        RUNTIME_CLASS(GrpExtractTable), RUNTIME_CLASS(GrpSpectraTable),   RUNTIME_CLASS(GrpGPCDistTable),
        RUNTIME_CLASS(GrpLCCalPtTable), RUNTIME_CLASS(GrpGPCCalTable),    RUNTIME_CLASS(GrpLCCalAvgTable),
        RUNTIME_CLASS(GrpPatBadTimeTable), RUNTIME_CLASS(GrpPatternResult), RUNTIME_CLASS(GrpInstMth),
        RUNTIME_CLASS(GrpProcMth),      RUNTIME_CLASS(GrpExportMth),      RUNTIME_CLASS(GrpRptMth),
        RUNTIME_CLASS(GrpMthSet),       RUNTIME_CLASS(GrpChrom),          RUNTIME_CLASS(Grp3D),
        RUNTIME_CLASS(GrpContour),      RUNTIME_CLASS(GrpSpecIndex),      RUNTIME_CLASS(GrpSpectraPlot),
        RUNTIME_CLASS(GrpExtractPlot),  RUNTIME_CLASS(GrpMatchPlot),      RUNTIME_CLASS(GrpTriplePlot),
        RUNTIME_CLASS(GrpPurity),       RUNTIME_CLASS(GrpPatternPlot),    RUNTIME_CLASS(GrpLCCalPlot),
        RUNTIME_CLASS(GrpGPCCalPlot),   RUNTIME_CLASS(GrpGPCDistPlot),    RUNTIME_CLASS(GrpGPCVLawPlot),
        RUNTIME_CLASS(GrpDissolutionPlot), RUNTIME_CLASS(GrpSSSumPlot),   RUNTIME_CLASS(GrpSSPeakPlot),
        RUNTIME_CLASS(GrpSSRSDPlot),    RUNTIME_CLASS(GrpSSOverallRSD),   RUNTIME_CLASS(RowDef),
        RUNTIME_CLASS(CellDef),         RUNTIME_CLASS(SampleSetLine),     RUNTIME_CLASS(DefSampleSetMth),
        RUNTIME_CLASS(GrpSampleSetMth), RUNTIME_CLASS(CObArray),          RUNTIME_CLASS(CObList),
        RUNTIME_CLASS(CStringArray),    RUNTIME_CLASS(CStringList),       RUNTIME_CLASS(CDWordArray),
        RUNTIME_CLASS(CWordArray),      RUNTIME_CLASS(CByteArray),        RUNTIME_CLASS(PlateDef),
        RUNTIME_CLASS(DefPlate),
    };
    return classes;
}

} // namespace zvr::fuzz
