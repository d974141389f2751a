// Test helpers of the plot groups: a group drawn once on a screen-like metafile, and the texts
// of a generated report; the report tests' project with it.
#pragma once

#include "tests/report/support/TestProject.h"

#include <string>
#include <vector>

class RgRepGen;
class RptGrp;

namespace zvr::test {

// Draws the group once on a metafile DC that is not printing, with `gen` as its context;
// the texts drawn.
std::vector<std::string> DrawTexts(RptGrp& group, RgRepGen& gen);
// How often `text` stands on the pages of the last report.
int CountInReport(RgRepGen& gen, const std::string& text);

} // namespace zvr::test
