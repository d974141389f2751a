/*
 * Keeps one constant table of plot kinds and serves both the lookup by name and the help text from
 * it, so a new row reaches both at once.
 */
#include "host/PlotKinds.h"

namespace zvr::host {

namespace {

const PlotKind kKinds[] = {
    {"spectra", "result", "UV or mass spectra at the apex of every peak of a 3-D result"},
    {"calibration", "calibration curve", "an LC or GPC calibration curve with its points and levels"},
    {"viscosity-law", "calibration curve", "the viscosity-law view of a GPC calibration curve"},
    {"distribution", "result", "the molecular-weight distribution of a GPC result's peaks with its markers"},
    {"library-match", "result", "the spectrum of a 3-D result's first peak with its library hits' spectra"},
    {"spectrum-index", "result",
     "the spectra of every peak of a 3-D result at its apex, edges, ends and hit"},
    {"spectrum-marks", "result",
     "a 3-D result's chromatogram marked where the spectrum index takes its spectra"},
    {"purity", "result",
     "the purity curves of the first peak of a photodiode-array result with purity results"},
    {"pattern", "pattern match", "its chromatograms with markers, RSD, normalised sample and offset"},
};

} // namespace

std::span<const PlotKind> AllPlotKinds() {
    // The span refers to the static table itself, so it and pointers to its rows stay valid after
    // the call.
    return kKinds;
}

const PlotKind* FindPlotKind(const std::string& name) {
    // The match is exact and case-sensitive: "purity" finds its row, "Purity" or an empty name
    // gives null.
    for (const PlotKind& kind : AllPlotKinds())
        if (name == kind.name)
            return &kind;
    return nullptr;
}

void PrintPlotKinds(std::FILE* out) {
    std::fputs("\nPlot kinds (--plot KIND --id ID):\n", out);
    // Names are padded to 18 characters; a longer one would push its description out of line. The
    // object text follows "a", so it must read well after it.
    for (const PlotKind& kind : AllPlotKinds())
        std::fprintf(out, "  %-18s ID of a %s: %s\n", kind.name, kind.object, kind.about);
}

} // namespace zvr::host
