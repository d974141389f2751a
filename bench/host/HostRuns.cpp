/*
 * Starts a program with posix_spawn, collects its exit status and resource usage together through
 * wait4, and passes the wall time around both to a benchmark as manual time, stopping at the first
 * failed run.
 */
#include "bench/host/HostRuns.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zvr::bench {

bool RunHost(const std::vector<std::string>& args, long& peak, bool messages) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // posix_spawn needs the closing null; the other pointers borrow from args, which outlives the
    // call.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!messages)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // After a failed spawn there is no child, so wait4 is skipped.
    if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid)
        return false;
    // Linux counts ru_maxrss in units of 1,024 bytes, so 2,000 becomes 2,048,000.
    peak = usage.ru_maxrss * 1024L;
    // A child ended by a signal counts as failed too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long TimeHostRuns(benchmark::State& state, const std::vector<std::string>& args, bool messages) {
    long peak = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        long used = 0;
        if (!RunHost(args, used, messages)) {
            state.SkipWithError("zvr2-report failed");
            return 0;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peak = std::max(peak, used);
    }
    return peak;
}

} // namespace zvr::bench
