// From input read on the display to the changed picture presented, in zvr2-view on a virtual display
// (run under scripts/with-xvfb): typing into a peak table cell, rubber-band zooms and wheel scrolls of a
// 10,000,000-point chromatogram. xdotool drives the program from outside; the program times each event
// itself and writes the figures to its log, which become the benchmark's counters (milliseconds).
#include "tests/host/view/support/ViewPlaces.h"
#include "tests/host/view/support/ViewProcess.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace zvr::test;

namespace {

constexpr const char* kLongRun = "10000000";
constexpr int kZooms = 6, kScrolls = 40, kKeys = 40;

// The demo database, made once in a folder of the run's own.
const std::string& Database() {
    static const std::string path = [] {
        const auto folder =
            std::filesystem::temp_directory_path() / ("zvr2-latency-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::string db = (folder / "demo.db").string();
        Shell(std::string(ZVR2_REPORT) + " --db " + db + " --make-demo >/dev/null 2>&1");
        return db;
    }();
    return path;
}

// The figures of one kind of input from the log's summary line "<kind> to picture: N events, median M ms,
// 95% P ms, max X ms"; false when the log has none.
bool ReadFigures(const ViewProcess& view, const std::string& kind, benchmark::State& state) {
    for (const std::string& line : view.Log()) {
        unsigned events = 0;
        double median = 0, p95 = 0, most = 0;
        if (line.rfind(kind + " to picture:", 0) == 0 &&
            std::sscanf(line.c_str() + kind.size(),
                        " to picture: %u events, median %lf ms, 95%% %lf ms, max %lf ms", &events, &median,
                        &p95, &most) == 4) {
            state.counters[kind + "_events"] = events;
            state.counters[kind + "_median_ms"] = median;
            state.counters[kind + "_p95_ms"] = p95;
            state.counters[kind + "_max_ms"] = most;
            return true;
        }
    }
    return false;
}

// Runs `drive` on a fresh zvr2-view, closes it and reports the figures of `kind`.
template <typename Drive>
void Measure(benchmark::State& state, const std::vector<std::string>& extra, const std::string& kind,
             Drive drive) {
    if (!std::getenv("ZVR_TEST_DISPLAY")) {
        state.SkipWithError("no virtual display: run under scripts/with-xvfb");
        return;
    }
    setenv("DISPLAY", std::getenv("ZVR_TEST_DISPLAY"), 1);
    const auto folder =
        std::filesystem::temp_directory_path() / ("zvr2-latency-" + std::to_string(getpid()) + "-" + kind);
    std::filesystem::create_directories(folder);
    for (auto _ : state) {
        ViewProcess view(Database(), folder.string(), extra);
        if (!view.Started()) {
            state.SkipWithError(("zvr2-view did not start: " + view.Errors()).c_str());
            break;
        }
        drive(view);
        if (view.Close() != 0 || !ReadFigures(view, kind, state))
            state.SkipWithError(("no figures for " + kind).c_str());
    }
    std::filesystem::remove_all(folder);
}

std::string At(const ViewProcess& view, Place place) {
    return "mousemove --window " + std::to_string(view.Window()) + " " + std::to_string(place.x) + " " +
           std::to_string(place.y) + " ";
}

void TypingInACell(benchmark::State& state) {
    Measure(state, {}, "key", [](ViewProcess& view) {
        view.Xdo(At(view, kPeakNameCell) + "click 1");
        Pause(600);
        view.Xdo(At(view, kPeakNameCell) + "click 1");
        Pause(200);
        view.Xdo("type --delay 30 " + std::string(kKeys, 'x'));
        view.Xdo("key Return");
        view.WaitForLog("edited Name");
    });
}

void ZoomingALongRun(benchmark::State& state) {
    Measure(state, {"--points", kLongRun}, "release", [](ViewProcess& view) {
        view.Xdo(At(view, kChromatogramTab) + "click 1");
        view.WaitForLog("painted chromatogram");
        // Each band keeps the middle half of the view.
        for (int i = 0; i < kZooms; ++i) {
            const size_t before = view.Log().size();
            view.Xdo(At(view, kZoomBandFrom) + "mousedown 1 " + At(view, kZoomBandTo) + "mouseup 1");
            view.WaitForLog("chromatogram zoomed in", before);
        }
    });
}

void ScrollingALongRun(benchmark::State& state) {
    Measure(state, {"--points", kLongRun}, "wheel", [](ViewProcess& view) {
        view.Xdo(At(view, kChromatogramTab) + "click 1");
        view.WaitForLog("painted chromatogram");
        view.Xdo(At(view, kZoomBandFrom) + "mousedown 1 " + At(view, kZoomBandTo) + "mouseup 1");
        view.WaitForLog("chromatogram zoomed in");
        // Down and back up, so that every step moves the view.
        for (int i = 0; i < kScrolls; ++i) {
            const size_t before = view.Log().size();
            view.Xdo(At(view, kPlotMiddle) + "click " + (i % 10 < 5 ? "5" : "4"));
            view.WaitForLog("painted chromatogram", before);
        }
    });
}

} // namespace

BENCHMARK(TypingInACell)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ZoomingALongRun)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollingALongRun)->Iterations(1)->Unit(benchmark::kMillisecond);
