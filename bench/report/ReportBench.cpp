// A 1,000-page report: on every page a header with the method's name, a chromatogram plot of
// 100,000 points and a "Page N of M" footer, generated into page metafiles and exported as
// PDF and as text. Each stage is timed per page; the plot drawn alone into a metafile is the
// content's own cost, so the engine's cost is what generation takes beyond it.
#include "graphics/chromatograms/ChromDrawable.h"
#include "graphics/chromatograms/GrChrom.h"
#include "platform/datamodel/definitions/DefInfo.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "report/engine/RptMethod.h"
#include "report/items/GrpInfo.h"
#include "report/output/RgRepGen.h"
#include "report/plots/chromatograms/GrpChrom.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

// One pass first draws the plot alone, once per page, to learn the cost of the content, then
// builds the report method and has RgRepGen generate its pages from the same chromatogram. The
// pages held by the generator are then measured and exported, first as text and then as PDF, so
// generation must come before both. Each stage restarts one shared clock, and work between stages,
// such as building the method or adding up page sizes, falls outside the timings. The counters
// turn the totals into figures per page.
constexpr int kPages = 1000;
constexpr int kPoints = 100'000;

class BenchChrom : public Chrom2D {
public:
    BenchChrom() {
        std::vector<double> y(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            // t runs from 0 to 999.99, so ten peaks appear, at 50, 150 and on to 950. Each adds 80
            // to a baseline that climbs from 1 to about 11, with a ripple of 0.1 on top.
            const double t = i / 100.0;
            const double d = std::fmod(t, 100.0) - 50.0;
            y[i] = 1.0 + 0.01 * t + 80.0 * std::exp(-0.5 * d * d) + 0.1 * std::sin(i * 0.7);
        }
        SetCurve(0.0, 100.0 * 60.0, std::move(y));
        m_name = "Bench";
        m_label = "mAU";
    }
};

// Makes a definition of any type that has m_size and m_fonts, and gives all its fonts the same
// face and height. Each LOGFONT is cleared first, so no field keeps a value from the constructor.
// The caller gets a raw pointer and hands it to a group.
template <class D> D* Def(const char* name, CSize size) {
    auto* def = new D(name);
    def->m_size = size;
    for (LOGFONT& lf : def->m_fonts) {
        lf = LOGFONT{};
        lf.lfHeight = -10;
        std::strcpy(lf.lfFaceName, "Arial");
    }
    return def;
}

// The kind decides what the group prints beside its label: the method's name in the header, the
// page number in the footer.
RptGrp* Info(int kind, const char* label, CPoint at) {
    auto* def = Def<DefInfo>("info", CSize(7500, 200));
    def->m_kind = kind;
    def->m_label = label;
    auto* group = new GrpInfo(def);
    group->Origin(at);
    return group;
}

// Every page holds one full plot: 1,000 plot groups on the same chromatogram.
std::unique_ptr<RptMethod> Method() {
    auto method = std::make_unique<RptMethod>("Benchmark report");
    method->Groups(RptMethod::Header).Add(Info(DefInfo::MethodName, "Method", CPoint(500, 500)));
    method->Groups(RptMethod::Footer).Add(Info(DefInfo::PageNumber, "Page", CPoint(500, 10200)));
    for (int i = 0; i < kPages; ++i) {
        auto* def = Def<DefChrom>("Chromatogram", CSize(7500, 9000));
        def->m_overlay = 1;
        def->m_title = "Chromatogram";
        auto* group = new GrpChrom(def);
        group->Origin(CPoint(500, 100));
        method->Groups(RptMethod::Body).Add(group);
    }
    return method;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The second field of statm is the resident size in memory pages. With 4,096-byte pages the factor
// is 4, so 25,000 pages give 100,000 kB. If the file cannot be read, the result is 0.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_Report1000Pages(benchmark::State& state) {
    BenchChrom chrom;
    CObArray objects;
    // The array stores only the pointer, so chrom has to outlive each report made from it.
    objects.Add(&chrom);
    for (auto _ : state) {
        // The content alone: the same plot drawn into a metafile page, once per page.
        auto start = std::chrono::steady_clock::now();
        DefChrom def;
        for (int i = 0; i < kPages; ++i) {
            CMetaFileDC dc;
            dc.CreateEnhanced(nullptr, nullptr, nullptr, "bench\0plot\0");
            ChromDrawable plot(&def);
            auto* grob = new GrChrom;
            grob->SetChrom(&chrom);
            plot.AddGrob(grob);
            plot.SetBoundingRect(CRect(500, 800, 8000, 9600), &dc);
            plot.Draw(&dc);
            // Each metafile is deleted as soon as it is closed, so this pass does not pile up a
            // thousand of them before memory is measured.
            DeleteEnhMetaFile(dc.CloseEnhanced());
        }
        const double content = Seconds(start);

        // Built before the memory reading and the clock, so the thousand definitions and groups
        // count towards neither.
        std::unique_ptr<RptMethod> method = Method();
        RgRepGen gen;
        gen.m_object = &objects;
        const long before = ResidentKb();
        start = std::chrono::steady_clock::now();
        gen.GenerateReport(method.get());
        const double generate = Seconds(start);
        const long grown = ResidentKb() - before;
        size_t pageBytes = 0;
        // With no buffer the call returns just the size of each page's metafile.
        for (int i = 0; i < gen.NumPages(); ++i)
            pageBytes += GetEnhMetaFileBits(gen.Page(i), 0, nullptr);

        start = std::chrono::steady_clock::now();
        gen.SendToFile("/tmp/zvr-bench-report.txt", RgRepGen::Text);
        const double text = Seconds(start);
        start = std::chrono::steady_clock::now();
        const int pdf = gen.SendToFile("/tmp/zvr-bench-report.pdf", RgRepGen::Pdf);
        const double pdfTime = Seconds(start);
        std::remove("/tmp/zvr-bench-report.txt");
        std::remove("/tmp/zvr-bench-report.pdf");

        // Held as a double so that the divisions below keep their fractions.
        const double pages = gen.NumPages();
        state.counters["pages"] = pages;
        state.counters["content_ms_per_page"] = content * 1000 / kPages;
        state.counters["generate_ms_per_page"] = generate * 1000 / pages;
        // What generation takes beyond the bare drawing: 5 s against 3 s over 1,000 pages gives 2
        // ms. Timing noise can make it negative if the engine adds very little.
        state.counters["engine_ms_per_page"] = (generate - content) * 1000 / pages;
        state.counters["text_ms_per_page"] = text * 1000 / pages;
        state.counters["pdf_ms_per_page"] = pdfTime * 1000 / pages;
        // SendToFile returns 0 on success, so the counter reads 1 for a written PDF and 0 for a
        // failure.
        state.counters["pdf_ok"] = pdf == 0;
        state.counters["page_kb"] = static_cast<double>(pageBytes) / 1024 / pages;
        state.counters["rss_growth_kb_per_page"] = static_cast<double>(grown) / pages;
    }
}
// One iteration is already a thousand pages, and the counters are overwritten on each pass, so
// more would report only the last.
BENCHMARK(BM_Report1000Pages)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
