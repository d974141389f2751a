// PlotKinds: the names of the plots that zvr2-report draws by kind and object id, with what the id
// names and what is drawn; what the options and --help need of them, without the plots themselves.
#pragma once

#include <cstdio>
#include <span>
#include <string>

namespace zvr::host {

struct PlotKind {
    const char* name;
    const char* object; // what the id names
    const char* about;
};

// Every kind, in the order --help lists them.
std::span<const PlotKind> AllPlotKinds();
// Null for an unknown kind.
const PlotKind* FindPlotKind(const std::string& name);
// One line per kind, for --help.
void PrintPlotKinds(std::FILE* out);

} // namespace zvr::host
