// Runs a program (zvr2-report, or another found on the PATH) as a process of its own, as a user
// runs it, and collects what it says.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace zvr::test {

struct ReportOutcome {
    int status = -1; // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// A run of `command` (the program, then its arguments); its output and errors go to the files
// `logs`.out and `logs`.err.
class ReportProcess {
public:
    ReportProcess(const std::vector<std::string>& command, const std::string& logs);
    ~ReportProcess();
    ReportProcess(const ReportProcess&) = delete;
    ReportProcess& operator=(const ReportProcess&) = delete;

    // Waits for the process to end.
    ReportOutcome Wait();
    // Sends the process `signal`.
    void Signal(int signal) const;
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    std::string m_logs;
};

// Runs `command` to its end.
ReportOutcome RunReport(const std::vector<std::string>& command, const std::string& logs);

// The whole of a file; empty when it cannot be read.
std::string FileText(const std::string& path);

} // namespace zvr::test
