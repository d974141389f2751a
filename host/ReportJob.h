// ReportJob: runs a stored report method on ids of the database and writes the report by
// the output's extension: PDF, one combined EMF, text, or one PNG per page. The generation's
// progress goes to the terminal; Ctrl-C cancels it.
#pragma once

#include "host/CommandLine.h"

#include <string>
#include <vector>

namespace zvr::host {

class ReportJob {
public:
    // dpi: the resolution of PNG pages.
    explicit ReportJob(int dpi = 150) : m_dpi(dpi) {}

    // Exit statuses: the report is complete, could not be made, or is incomplete (cancelled,
    // or its error log is not empty).
    enum Status { Complete = 0, Failed = 1, Incomplete = 3 };

    // `dbClass`: 3 chromatograms, 4 results, 18 sample sets (reported by their chromatograms).
    Status Run(const std::string& methodName, int dbClass, const std::vector<unsigned>& ids,
               const std::string& output, OutputFormat format, std::string& error);

private:
    int m_dpi;
};

} // namespace zvr::host
