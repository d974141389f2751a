// ReportRun: the job of zvr2-report (opening the database, drawing, writing), in a library of its
// own that the command loads only once its arguments are known to be good: help and usage errors
// then start without the reporting library, its fonts and its drawing libraries.
#pragma once

namespace zvr::sql {
struct PgConnectionAhead;
}

namespace zvr::host {

// The library, beside the command, and the job it exports by name.
constexpr const char* kReportRunLibrary = "libzvr2-report-job.so";
constexpr const char* kReportRunEntry = "zvr2_report_run";
using ReportRunEntry = int (*)(int argc, char** argv, zvr::sql::PgConnectionAhead* server);

} // namespace zvr::host

// Runs the job the arguments (as main has them) ask for, taking over the connection to the server
// that the command began (null when none); returns the command's exit status.
extern "C" int zvr2_report_run(int argc, char** argv, zvr::sql::PgConnectionAhead* server);
