#include "sheets/PenRoles.h"

#include "graphics/chromatograms/ChromDrawable.h"
#include "graphics/chromatograms/GrCalCurve.h"
#include "graphics/chromatograms/GrChrom.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefPatternChrom.h"
#include "report/plots/chromatograms/GrpCalPlot.h"
#include "report/plots/chromatograms/GrpChrom.h"

#include <array>
#include <string>

namespace {

using PenTable = std::array<std::string, DrawDef2D::PenCount>;

std::string Numbered(const char* stem, int number) {
    return std::string(stem) + " " + std::to_string(number);
}

// A pen that draws two things names both.
void AddRole(std::string& name, const std::string& role) {
    name += name.empty() ? role : ", " + role;
}

PenTable ChromPens(const DefChrom& def) {
    PenTable pens;
    if (def.m_fractions)
        pens[GrChrom::FractionPen] = "Fraction marks";
    pens[GrChrom::PeakPen] = "Baselines and peak marks";
    const int traces = def.m_overlay ? GrpChrom::LastTracePen - GrpChrom::FirstTracePen + 1 : 1;
    for (int i = 0; i < traces; ++i)
        pens[GrpChrom::FirstTracePen + i] = traces == 1 ? "Chromatogram" : Numbered("Run", i + 1);
    const char* const gradients[ChromDrawable::GradientCount] = {"Gradient A", "Gradient B", "Gradient C",
                                                                 "Gradient D", "Flow"};
    for (int g = 0; g < ChromDrawable::GradientCount; ++g)
        if (ChromDrawable::ShowsGradient(def, g))
            AddRole(pens[ChromDrawable::FirstGradientPen + g], gradients[g]);
    return pens;
}

// In the curves' own pens every mark of a curve takes its curve's pen; otherwise each mark has a pen of
// its own, whatever the curve.
PenTable CalPens(const DefCalPlot& def, bool levels, int ownPen) {
    PenTable pens;
    if (def.m_multiCurve != CalMarks::Overlay) {
        pens[CalMarks::LinePen] = "Curves";
        pens[CalMarks::PointsPen] = "Points";
        if (levels) {
            pens[CalMarks::LevelsPen] = "Averages";
            pens[CalMarks::ErrorBarsPen] = "Error bars";
        }
    } else if (def.m_overlay == 2) {
        for (int pen = GrpCalPlot::FirstPen; pen <= GrpCalPlot::LastPen; ++pen)
            pens[pen] = Numbered("Curve", pen - GrpCalPlot::FirstPen + 1);
    } else {
        pens[def.m_overlay ? GrpCalPlot::FirstPen : ownPen] = "Curves";
    }
    return pens;
}

PenTable Numbered(const char* stem) {
    PenTable pens;
    for (int i = 0; i < DrawDef2D::PenCount; ++i)
        pens[i] = Numbered(stem, i + 1);
    return pens;
}

PenTable PensOf(const DrawDef2D& def) {
    if (def.IsKindOf(RUNTIME_CLASS(DefChrom)) && !def.IsKindOf(RUNTIME_CLASS(DefPatternChrom)))
        return ChromPens(static_cast<const DefChrom&>(def));
    if (def.IsKindOf(RUNTIME_CLASS(DefLCCalPlot)))
        return CalPens(static_cast<const DefCalPlot&>(def), true, GrpLCCalPlot::OwnPen);
    if (def.IsKindOf(RUNTIME_CLASS(DefGPCCalPlot)))
        return CalPens(static_cast<const DefCalPlot&>(def), false, GrpGPCCalPlot::OwnPen);
    return Numbered("Pen");
}

} // namespace

EnumDefs PenRoles::Names(const DrawDef2D& def) {
    EnumDefs names;
    const PenTable pens = PensOf(def);
    for (int i = 0; i < DrawDef2D::PenCount; ++i)
        names.Add(i, pens[i].c_str());
    return names;
}
