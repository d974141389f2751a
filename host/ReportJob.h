// ReportJob: runs a stored report method on ids of the database and writes the report by
// the output's extension: PDF, one combined EMF, text, or one PNG per page. The generation's
// progress goes to a terminal (elsewhere when asked); Ctrl-C cancels it.
#pragma once

#include "host/CommandLine.h"

#include <memory>
#include <string>
#include <vector>

namespace zvr::host {

class LibraryMessages;

class ReportJob {
public:
    // dpi: the resolution of PNG pages; `messages`, when given, are held back while a reading of
    // the database may yet be thrown away; `progress`: the progress also goes where the standard
    // error is not a terminal.
    explicit ReportJob(int dpi = 150, LibraryMessages* messages = nullptr, bool progress = false)
        : m_dpi(dpi), m_messages(messages), m_progress(progress) {}

    // Exit statuses: the report is complete, could not be made, or is incomplete (cancelled,
    // or its error log is not empty).
    enum Status { Complete = 0, Failed = 1, Incomplete = 3 };

    // `dbClass`: 3 chromatograms, 4 results, 18 sample sets (reported by their chromatograms).
    Status Run(const std::string& methodName, int dbClass, const std::vector<unsigned>& ids,
               const std::string& output, OutputFormat format, std::string& error);

private:
    struct Reading;

    // Generates the report from the database, reading it as often as it takes for every page to
    // agree with every other; null when the database cannot be read.
    std::unique_ptr<Reading> Read(const std::string& methodName, int dbClass,
                                  const std::vector<unsigned>& ids, OutputFormat format, std::string& error);
    // Generates the report into `reading`; its status says when the report cannot be made.
    void Generate(Reading& reading, const std::string& methodName, int dbClass,
                  const std::vector<unsigned>& ids, OutputFormat format, std::string& error);
    // Writes the report read.
    Status Write(Reading& reading, const std::string& methodName, const std::string& output,
                 OutputFormat format, std::string& error);

    int m_dpi;
    LibraryMessages* m_messages;
    bool m_progress;
};

} // namespace zvr::host
