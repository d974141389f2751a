/*
 * Works out a label, or an empty string, for each pen of a 2-D plot definition from the
 * definition's present switches. Names asks PensOf, which walks kKinds to the first class the
 * definition is of and calls that row's function; As turns the base reference into the class the
 * naming function takes. Each naming function starts from a table of empty strings and fills in
 * just the pens in use, so a pen it leaves alone stays empty. Nothing is kept between calls, so
 * after a switch changes Names has to be asked again.
 */
#include "sheets/PenRoles.h"

#include "graphics/chromatograms/ChromDrawable.h"
#include "graphics/chromatograms/GpcDistDrawable.h"
#include "graphics/chromatograms/GrCalCurve.h"
#include "graphics/chromatograms/GrChrom.h"
#include "graphics/chromatograms/GrDistCurve.h"
#include "graphics/chromatograms/PatMatchGrob.h"
#include "graphics/spectra/MatchDrawable.h"
#include "graphics/spectra/PurityDrawable.h"
#include "graphics/spectra/SIInfo.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/DefPatternChrom.h"
#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "report/plots/chromatograms/GrpCalPlot.h"
#include "report/plots/chromatograms/GrpChrom.h"
#include "report/plots/chromatograms/GrpDissolutionPlot.h"
#include "report/plots/spectra/GrpExtractPlot.h"
#include "report/plots/spectra/GrpSpectraPlot.h"
#include "report/plots/suitability/GrpSSPeakPlot.h"
#include "report/plots/suitability/SSDrawable.h"

#include <array>
#include <string>

namespace {

using PenTable = std::array<std::string, DrawDef2D::PenCount>;

// Callers pass a zero-based index plus one, so the first curve reads "Run 1", not "Run 0".
std::string Numbered(const char* stem, int number) {
    return std::string(stem) + " " + std::to_string(number);
}

// A pen that draws two things names both.
void AddRole(std::string& name, const std::string& role) {
    // The conditional is evaluated first and its result appended: "Pass marks" added to
    // "Threshold" gives "Threshold, Pass marks", added to an empty name just "Pass marks".
    name += name.empty() ? role : ", " + role;
}

// The pens from `first` on of `count` curves: one alone is `one`, several are numbered.
void NameCurves(PenTable& pens, int first, int count, const char* one, const char* stem) {
    // The array index is not checked, so first + count must stay within PenCount. With first 3,
    // count 2 and stem "Run", pens 3 and 4 become "Run 1" and "Run 2". Names already there are
    // overwritten.
    for (int i = 0; i < count; ++i)
        pens[first + i] = count == 1 ? one : Numbered(stem, i + 1);
}

PenTable ChromPens(const DefChrom& def) {
    PenTable pens;
    if (def.m_fractions)
        pens[GrChrom::FractionPen] = "Fraction marks";
    pens[GrChrom::PeakPen] = "Baselines and peak marks";
    // The first and last trace pens both count, hence the + 1. Without overlay only the first
    // trace pen gets a name.
    const int traces = def.m_overlay ? GrpChrom::LastTracePen - GrpChrom::FirstTracePen + 1 : 1;
    NameCurves(pens, GrpChrom::FirstTracePen, traces, "Chromatogram", "Run");
    // Listed by gradient index: entry g must match what ShowsGradient means by g and the pen at
    // FirstGradientPen + g.
    const char* const gradients[ChromDrawable::GradientCount] = {"Gradient A", "Gradient B", "Gradient C",
                                                                 "Gradient D", "Flow"};
    // This has to follow NameCurves, which assigns: AddRole then keeps both names should a
    // gradient's pen also be a trace pen.
    for (int g = 0; g < ChromDrawable::GradientCount; ++g)
        if (ChromDrawable::ShowsGradient(def, g))
            AddRole(pens[ChromDrawable::FirstGradientPen + g], gradients[g]);
    return pens;
}

// In the curves' own pens every mark of a curve takes its curve's pen; otherwise each mark has a pen of
// its own, whatever the curve.
PenTable CalPens(const DefCalPlot& def, bool levels, int ownPen) {
    // levels matters only when each mark has its own pen; ownPen only when the curves are drawn in
    // their own pens without overlay.
    PenTable pens;
    if (def.m_multiCurve != CalMarks::Overlay) {
        pens[CalMarks::LinePen] = "Curves";
        pens[CalMarks::PointsPen] = "Points";
        if (levels) {
            pens[CalMarks::LevelsPen] = "Averages";
            pens[CalMarks::ErrorBarsPen] = "Error bars";
        }
    } else if (def.m_overlay == 2) {
        // Overlay value 2 numbers the whole range of curve pens; another non-zero value puts all
        // curves in the first of them, and 0 in the plot's own pen.
        NameCurves(pens, GrpCalPlot::FirstPen, GrpCalPlot::LastPen - GrpCalPlot::FirstPen + 1, "Curves",
                   "Curve");
    } else {
        pens[def.m_overlay ? GrpCalPlot::FirstPen : ownPen] = "Curves";
    }
    return pens;
}

PenTable SpectraPens(const DefSpectraPlot& def) {
    PenTable pens;
    // The two equal texts serve different cases: a single pen reads "Spectrum", overlaid ones
    // "Spectrum 1", "Spectrum 2" and on.
    NameCurves(pens, GrpSpectraPlot::FirstPen, def.m_overlay ? GrpSpectraPlot::PenCount : 1, "Spectrum",
               "Spectrum");
    return pens;
}

PenTable ExtractPens(const DefExtractPlot& def) {
    PenTable pens;
    const int count = def.m_overlay ? GrpExtractPlot::LastPen - GrpExtractPlot::FirstPen + 1 : 1;
    NameCurves(pens, GrpExtractPlot::FirstPen, count, "Curve", "Curve");
    return pens;
}

PenTable PurityPens(const DefPurity& def) {
    PenTable pens;
    pens[GrChrom::PeakPen] = "Baselines and peak marks";
    pens[PurityDrawable::ChromPen] = "Peak trace";
    pens[PurityDrawable::PurityPen] = "Purity";
    pens[PurityDrawable::ThresholdPen] = "Threshold";
    // The marks come after the plain assignments, so that they add to a name instead of being
    // overwritten: the threshold pen then reads "Threshold, Pass marks".
    if (def.m_marks) {
        AddRole(pens[PurityDrawable::ApexPen], "Apex line");
        AddRole(pens[PurityDrawable::ThresholdPen], "Pass marks");
    }
    return pens;
}

// The peak's spectrum and the hits shown.
PenTable HitPens(const int (&shown)[MatchDrawable::HitCount]) {
    // The parameter is a reference to an array of exactly HitCount switches, so an array of
    // another length does not compile.
    PenTable pens;
    pens[MatchDrawable::PeakPen] = "Peak";
    // A hit keeps its number when an earlier one is hidden: switches 1, 0, 1 name "Hit 1" and "Hit
    // 3" and leave the pen between them empty.
    for (int k = 0; k < MatchDrawable::HitCount; ++k)
        if (shown[k])
            pens[MatchDrawable::FirstHitPen + k] = Numbered("Hit", k + 1);
    return pens;
}

PenTable MatchPens(const DefMatchPlot&) {
    // Every hit needs its own 1 here, because elements missing from the list are zero and would
    // leave their pens unnamed.
    const int all[MatchDrawable::HitCount] = {1, 1, 1};
    return HitPens(all);
}

PenTable TriplePens(const DefTriplePlot& def) {
    return HitPens(def.m_hitSwitches);
}

// Each kind of spectrum the index makes takes the pen of its kind, in the cells and as its marks on the
// chromatogram, which has pens of its own.
PenTable SpecIndexPens(const DefSpecIndex& def) {
    PenTable pens;
    // SlotKind turns a slot into its pen. The name is assigned, not added, so if two slots share a
    // pen the later name stands.
    auto kind = [&pens](int slot, const std::string& name) { pens[SIPeak::SlotKind[slot]] = name; };
    if (def.m_apex)
        kind(SIPeak::ApexSlot, "Apex");
    if (def.m_inflection)
        kind(SIPeak::InflectionSlot, "Inflections");
    if (def.m_boundary)
        kind(SIPeak::EndSlot, "Peak ends");
    if (def.m_offset)
        kind(SIPeak::OffsetSlot, "Offsets");
    // The four times lie in consecutive slots: k = 2 names the pen of slot PdaTimeSlot + 2 "PDA
    // time 3".
    for (int k = 0; k < 4; ++k)
        if (def.m_pdaTimes[k])
            kind(SIPeak::PdaTimeSlot + k, Numbered("PDA time", k + 1));
    if (def.m_libraryHit)
        kind(SIPeak::LibraryHitSlot, "Library hit");
    return pens;
}

PenTable PatternPens(const DefPatternPlot& def) {
    PenTable pens;
    pens[PatMatchGrob::ReferencePen] = "Reference";
    pens[PatMatchGrob::SamplePen] = "Sample";
    if (def.m_showRSD) {
        pens[PatMatchGrob::FirstRsdPen] = "RSD 1";
        pens[PatMatchGrob::SecondRsdPen] = "RSD 2";
    }
    // Either plot needs the level lines and limits; the pen for offsets within limits is named for
    // the offset plot alone.
    if (def.m_showNormalized || def.m_showOffset) {
        pens[DefPatternPlot::ZeroPen] = "Level lines"; // zero, and unity in the normalised plot
        pens[DefPatternPlot::LimitPen] = "Limits";
    }
    if (def.m_showOffset)
        pens[PatMatchGrob::InRangePen] = "Offsets within limits";
    return pens;
}

// Overlaid series take the series pens in turn; otherwise all share the first.
PenTable DissolutionPens(const DefDissolutionPlot& def) {
    PenTable pens;
    // The last pen named is first + count - 1, which comes to WrapAbovePen + 1 whatever the first
    // series pen is.
    const int first = GrpDissolutionPlot::FirstSeriesPen;
    NameCurves(pens, first, def.m_overlay ? GrpDissolutionPlot::WrapAbovePen + 2 - first : 1, "Series",
               "Series");
    return pens;
}

// Peaks in one plot take the pens the definition hands out, from the first; a plot of one peak in the
// curves' own pens draws each field's curve in a pen of its own, with its molecular-weight markers.
PenTable DistributionPens(const DefGPCDistPlot& def) {
    PenTable pens;
    // This case returns early, so no marker pen is named in it. With overlay all the pens of the
    // table are numbered as peaks; without, pen 0 alone stands for the curves.
    if (def.m_multiCurve != 0) {
        NameCurves(pens, 0, def.m_overlay ? DrawDef2D::PenCount : 1, "Curves", "Peak");
        return pens;
    }
    // A slot is labelled with the text of its y field, and a slot without a field leaves its pen
    // empty. Assigning LPCTSTR to a std::string needs a build in which TCHAR is char.
    for (int k = 0; k < GpcDistDrawable::Slots; ++k)
        if (!def.m_yFields[k].IsEmpty())
            pens[GpcDistDrawable::FirstSlotPen + k] = static_cast<LPCTSTR>(def.m_yFields[k]);
    if (def.m_showMarkerTicks || def.m_showMarkerLines)
        pens[GrDistCurve::MarkerPen] = "Markers";
    return pens;
}

PenTable SuitabilityPens(const DefSSSumPlot& def) {
    PenTable pens;
    if (def.m_lines)
        pens[BarGrob::JoinPen] = "Joining lines";
    // Lower and upper limit share one pen, as do the third and fourth, so either switch of a pair
    // is enough to name the pen, and the name mentions both.
    const int* limits = def.m_limitLines;
    if (limits[DefSSSumPlot::LowerLine] || limits[DefSSSumPlot::UpperLine])
        pens[BarGrob::OuterLimitsPen] = "Lower and upper limits";
    if (limits[DefSSSumPlot::ThirdLine] || limits[DefSSSumPlot::FourthLine])
        pens[BarGrob::MiddleLimitsPen] = "Third and fourth limits";
    if (limits[DefSSSumPlot::FifthLine])
        pens[BarGrob::FifthLimitPen] = "Fifth limit";
    if (def.m_fit)
        pens[BarGrob::FitPen] = def.m_fitKind == DefSSSumPlot::MeanLine ? "Mean line" : "Fitted line";
    return pens;
}

PenTable SuitabilityPeakPens(const DefSSPeakPlot&) {
    PenTable pens;
    pens[GrChrom::PeakPen] = "Baselines and peak marks";
    pens[GrpSSPeakPlot::ChromPen] = "Chromatogram";
    return pens;
}

PenTable NumberedPens(const DrawDef2D&) {
    PenTable pens;
    for (int i = 0; i < DrawDef2D::PenCount; ++i)
        pens[i] = Numbered("Pen", i + 1);
    return pens;
}

// The empty braces give a table of empty strings, so that no pen is offered.
PenTable NoPens(const DrawDef2D&) {
    return {};
}

// Gives every naming function the one signature that PenKind holds. The static_cast is unchecked:
// the class in a row must be Def or derived from it, as DefLCCalPlot must be from DefCalPlot, and
// PensOf calls a row only after IsKindOf has said yes.
template <class Def, PenTable (*Name)(const Def&)> PenTable As(const DrawDef2D& def) {
    return Name(static_cast<const Def&>(def));
}

// Fixes the extra arguments of CalPens, since As accepts only functions of the definition alone.
PenTable LCCalPens(const DefCalPlot& def) {
    return CalPens(def, true, GrpLCCalPlot::OwnPen);
}

PenTable GPCCalPens(const DefCalPlot& def) {
    return CalPens(def, false, GrpGPCCalPlot::OwnPen);
}

struct PenKind {
    CRuntimeClass* defClass;
    PenTable (*pens)(const DrawDef2D&);
};

// The first kind the definition is of names its pens: a derived class comes before its base. The kinds
// of distribution plot derived from the plain one draw otherwise and keep numbered pens.
const PenKind kKinds[] = {
    {RUNTIME_CLASS(DefPatternChrom), &NumberedPens},
    {RUNTIME_CLASS(DefChrom), &As<DefChrom, ChromPens>},
    {RUNTIME_CLASS(DefLCCalPlot), &As<DefCalPlot, LCCalPens>},
    {RUNTIME_CLASS(DefGPCCalPlot), &As<DefCalPlot, GPCCalPens>},
    {RUNTIME_CLASS(DefExtractPlot), &As<DefExtractPlot, ExtractPens>},
    {RUNTIME_CLASS(DefSpectraPlot), &As<DefSpectraPlot, SpectraPens>},
    {RUNTIME_CLASS(DefPurity), &As<DefPurity, PurityPens>},
    {RUNTIME_CLASS(DefMatchPlot), &As<DefMatchPlot, MatchPens>},
    {RUNTIME_CLASS(DefTriplePlot), &As<DefTriplePlot, TriplePens>},
    {RUNTIME_CLASS(DefSpecIndex), &As<DefSpecIndex, SpecIndexPens>},
    {RUNTIME_CLASS(DefPatternPlot), &As<DefPatternPlot, PatternPens>},
    {RUNTIME_CLASS(DefDissolutionPlot), &As<DefDissolutionPlot, DissolutionPens>},
    {RUNTIME_CLASS(DefGPCGenDistPlot), &NumberedPens},
    {RUNTIME_CLASS(DefGPCLSConformPlot), &NumberedPens},
    {RUNTIME_CLASS(DefGPCLSRayPlot), &NumberedPens},
    {RUNTIME_CLASS(DefGPCLSDebeyePlot), &NumberedPens},
    {RUNTIME_CLASS(DefGPCVLawPlot), &NumberedPens},
    {RUNTIME_CLASS(DefGPCDistPlot), &As<DefGPCDistPlot, DistributionPens>},
    {RUNTIME_CLASS(DefSSSumPlot), &As<DefSSSumPlot, SuitabilityPens>},
    {RUNTIME_CLASS(DefSSPeakPlot), &As<DefSSPeakPlot, SuitabilityPeakPens>},
    {RUNTIME_CLASS(DefSSRSDPlot), &NoPens},
    {RUNTIME_CLASS(DefContour), &NoPens},
};

// IsKindOf also accepts derived classes, which is why row order decides. A class that no row
// covers falls back to "Pen 1", "Pen 2" and on.
PenTable PensOf(const DrawDef2D& def) {
    for (const PenKind& kind : kKinds)
        if (def.IsKindOf(kind.defClass))
            return kind.pens(def);
    return NumberedPens(def);
}

} // namespace

EnumDefs PenRoles::Names(const DrawDef2D& def) {
    EnumDefs names;
    const PenTable pens = PensOf(def);
    // Empty names are added as well, so that there is one entry for each pen, under the pen's own
    // index.
    for (int i = 0; i < DrawDef2D::PenCount; ++i)
        names.Add(i, pens[i].c_str());
    return names;
}
