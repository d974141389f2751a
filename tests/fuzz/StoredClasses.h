// Every class the method table stores, for the archive fuzz target and its seed writer.
#pragma once

#include "platform/datamodel/ColDef.h"
#include "platform/datamodel/Def3D.h"
#include "platform/datamodel/DefCalPlot.h"
#include "platform/datamodel/DefChrom.h"
#include "platform/datamodel/DefContour.h"
#include "platform/datamodel/DefGPCDistPlot.h"
#include "platform/datamodel/DefMatchPlot.h"
#include "platform/datamodel/DefPatternPlot.h"
#include "platform/datamodel/DefSpecIndex.h"
#include "platform/datamodel/DefSpectraPlot.h"
#include "platform/datamodel/DefTable.h"
#include "platform/datamodel/DrawDef.h"
#include "platform/datamodel/DrawDef2D.h"
#include "platform/datamodel/Method.h"
#include "platform/framework/CalCurve.h"
#include "platform/framework/EnumDefs.h"
#include "platform/framework/FieldCol.h"
#include "platform/framework/FieldDef.h"
#include "platform/framework/FieldSum.h"
#include "platform/framework/MObArray.h"
#include "platform/framework/SumDef.h"

#include <array>

namespace zvr::fuzz {

inline const std::array<const CRuntimeClass*, 34>& StoredClasses() {
    static const std::array<const CRuntimeClass*, 34> classes = {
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
    };
    return classes;
}

} // namespace zvr::fuzz
