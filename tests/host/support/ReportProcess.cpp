/*
 * Spawns a child with its output and errors redirected to two files, then reaps it and reads those
 * files back as one outcome. The process id is the state the methods share: above 0 it marks a
 * child not yet reaped, and -1 means there is none to wait for or signal.
 */
#include "tests/host/support/ReportProcess.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zvr::test {

ReportProcess::ReportProcess(const std::vector<std::string>& command, const std::string& logs)
    : m_logs(logs) {
    // The copy supplies the writable strings that argv points into, so it must outlive the spawn
    // call.
    std::vector<std::string> all = command;
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (logs + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, (logs + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ReportProcess::~ReportProcess() {
    // Blocks until the child ends, so one that nobody waited for leaves no zombie.
    if (m_pid > 0)
        Wait();
}

ReportOutcome ReportProcess::Wait() {
    ReportOutcome outcome;
    int status = 0;
    if (m_pid > 0 && waitpid(m_pid, &status, 0) == m_pid && WIFEXITED(status))
        outcome.status = WEXITSTATUS(status);
    // Once reaped, the id may pass to another process, so Signal and the destructor must not use
    // it again.
    m_pid = -1;
    outcome.out = FileText(m_logs + ".out");
    outcome.err = FileText(m_logs + ".err");
    return outcome;
}

void ReportProcess::Signal(int signal) const {
    if (m_pid > 0)
        ::kill(m_pid, signal);
}

ReportOutcome RunReport(const std::vector<std::string>& command, const std::string& logs) {
    return ReportProcess(command, logs).Wait();
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace zvr::test
