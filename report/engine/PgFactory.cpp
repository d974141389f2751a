#include "report/engine/PgFactory.h"

#include "platform/datamodel/definitions/DrawDef.h"

#include <cstring>

namespace {

struct TypeName {
    const char* cls;
    UINT id;
};

// By class name, so that a kind of definition is named the same wherever it is built.
constexpr TypeName kTypeNames[] = {
    {"DefText", 16775},          {"DefLine", 16777},           {"DefRect", 16779},
    {"DefBitmap", 16781},        {"DefField", 16782},          {"DefInfo", 16783},
    {"DefChrom", 16784},         {"DefTable", 16785},          {"DefComposite", 16786},
    {"DefPage", 16787},          {"DefInstMth", 16788},        {"DefProcMth", 16789},
    {"DefRptMth", 16791},        {"DefExportMth", 16876},      {"DefSampleSetMth", 16792},
    {"DefMthSet", 16793},        {"DefVial", 16794},           {"DefSampleSet", 16795},
    {"DefSysInfo", 16796},       {"DefErrorLog", 16797},       {"DefLCCalPlot", 16798},
    {"DefLCCalPtTable", 16799},  {"DefLCCalAvgTable", 16830},  {"DefPatternPlot", 16790},
    {"DefPatBadTimeTable", 16837}, {"DefPatternResult", 16840}, {"DefPurity", 16800},
    {"DefSpecIndex", 16801},     {"DefSpectraPlot", 16803},    {"DefSpectraTable", 16812},
    {"Def3D", 16804},            {"DefContour", 16805},        {"DefMatchPlot", 16806},
    {"DefTriplePlot", 16807},    {"DefExtractPlot", 16808},    {"DefExtractTable", 16811},
    {"DefCompStatus", 16810},    {"DefManTune", 16897},        {"DefGPCDistPlot", 16817},
    {"DefGPCGenDistPlot", 16833}, {"DefGPCDistTable", 16818},  {"DefGPCCalPlot", 16819},
    {"DefGPCViscCalPlot", 16842}, {"DefGPCCalTable", 16820},   {"DefGPCVLawPlot", 16855},
    {"DefGPCLSConformPlot", 17121}, {"DefGPCLSRayPlot", 17122}, {"DefGPCLSDebeyePlot", 16890},
    {"DefSSOverallRSD", 16821},  {"DefSSRSDPlot", 16822},      {"DefSSSumPlot", 16823},
    {"DefSSPeakPlot", 16824},    {"DefDissolutionPlot", 16762}, {"DefDissTable", 16764},
};

} // namespace

void PgFactory::GetDefTypeName(const DrawDef* def, CString& name) {
    name.Empty();
    if (!def)
        return;
    const char* cls = def->GetRuntimeClass()->m_lpszClassName;
    for (const TypeName& entry : kTypeNames)
        if (std::strcmp(entry.cls, cls) == 0) {
            name.LoadString(entry.id);
            return;
        }
}
