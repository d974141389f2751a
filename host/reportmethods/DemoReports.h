// The report methods of the demo database: a chromatogram report with page headers and
// footers, a first page of its own, texts, lines, a rectangle, a picture, information fields
// and chromatogram plots of each result and overlaid; and the templates new report methods start from.
#pragma once

namespace zvr::host {

// Stores them in the current database, in project `projectId`; false when storing failed.
bool AddDemoReportMethods(int projectId);

} // namespace zvr::host
