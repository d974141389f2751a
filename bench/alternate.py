#!/usr/bin/python3
"""Times whole processes side by side: every round runs each command once, in turn, so that the
machine's load falls on all of them alike. Prints each command's median wall time, median processor
time (user and system) and largest peak memory, and the ratio of each median wall time to the first's.

    bench/alternate.py [--rounds N] NAME=COMMAND ...

A COMMAND is split as a shell would split it; its output is discarded and a failure ends the run.
"""
import argparse
import os
import shlex
import statistics
import subprocess
import sys
import time


def run_once(argv):
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed (%d): %s" % (os.waitstatus_to_exitcode(status), shlex.join(argv)))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=11)
    parser.add_argument("jobs", nargs="+", metavar="NAME=COMMAND")
    options = parser.parse_args()
    jobs = []
    for job in options.jobs:
        name, _, command = job.partition("=")
        jobs.append((name, shlex.split(command)))
    times = {name: [] for name, _ in jobs}
    for _ in range(options.rounds):
        for name, argv in jobs:
            times[name].append(run_once(argv))
    first = None
    print("%-28s %10s %10s %10s %8s" % ("job", "wall ms", "cpu ms", "peak MB", "ratio"))
    for name, _ in jobs:
        wall = statistics.median(t[0] for t in times[name]) * 1000
        cpu = statistics.median(t[1] for t in times[name]) * 1000
        peak = max(t[2] for t in times[name])
        first = first or wall
        print("%-28s %10.1f %10.1f %10.1f %8.2f" % (name, wall, cpu, peak, wall / first))


if __name__ == "__main__":
    main()
