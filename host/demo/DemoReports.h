// The report methods of the demo database: a chromatogram report with page headers and
// footers, a first page of its own, texts, lines, a rectangle, a picture, information fields
// and chromatogram plots of each result and overlaid.
#pragma once

#include "host/demo/DemoWriter.h"

#include <cstdint>
#include <string>

namespace zvr::demo {

void AddDemoReportMethods(DemoWriter& writer, int64_t project, const std::string& dated);

} // namespace zvr::demo
