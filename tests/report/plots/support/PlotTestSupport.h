// Test helpers of the plot groups: a project with chosen options, a group drawn once on a
// screen-like metafile, and the texts of a generated report.
#pragma once

#include "platform/framework/ProjectBase.h"

#include <initializer_list>
#include <string>
#include <vector>

class RgRepGen;
class RptGrp;

namespace zvr::test {

class TestProject : public ProjectBase {
public:
    explicit TestProject(std::initializer_list<int> options) {
        m_name = "P";
        m_options.insert(options);
    }
};

// Draws the group once on a metafile DC that is not printing, with `gen` as its context;
// the texts drawn.
std::vector<std::string> DrawTexts(RptGrp& group, RgRepGen& gen);
// How often `text` stands on the pages of the last report.
int CountInReport(RgRepGen& gen, const std::string& text);

} // namespace zvr::test
