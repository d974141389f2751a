// A 50,000-row, 8-column peak results table as a PDF report: a heading row repeated on
// every page, a page header, "Page N of M" in the footer. The rows are made in an in-memory
// database (5,000 results of 10 peaks), queried by the table group, laid out and drawn into
// page metafiles, then exported. Each stage is timed; run as a whole process, filtered to the
// report, it is the job timed beside the reference script. The host's resources are loaded as the host loads
// them, so the footer reads "Page N of M".
#include "host/HostResources.h"
#include "platform/datamodel/definitions/DefInfo.h"
#include "platform/datamodel/definitions/DefText.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/datamodel/storage/Viewer.h"
#include "platform/datamodel/storage/schema/SchemaInstaller.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/fields/FieldCol.h"
#include "report/engine/RptMethod.h"
#include "report/items/GrpInfo.h"
#include "report/items/GrpText.h"
#include "report/output/RgRepGen.h"
#include "report/tables/GrpTable.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kResults = 5000, kPeaksPerResult = 10;

// 5,000 results named "Sample N" with 10 peaks each; retention times, areas, heights and
// amounts vary by a fixed hash of the row number.
const char* kFill = R"(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)
INSERT INTO result (id, chrom_id, type, name, processed) SELECT i, i, 1, 'Sample ' || i, '' FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 49999)
INSERT INTO peak (id, result_id, peak_no, name, ret_time, apex_time, area, pct_area, height, amount)
SELECT i + 1, i / 10 + 1, i % 10 + 1,
       CASE i % 10 WHEN 0 THEN 'Uracil' WHEN 1 THEN 'Biphenyl' WHEN 2 THEN 'Anthracene'
                   WHEN 3 THEN 'Propiophenone' WHEN 4 THEN 'Butyrophenone' WHEN 5 THEN 'Benzophenone'
                   WHEN 6 THEN 'Valerophenone' WHEN 7 THEN 'Hexanophenone' WHEN 8 THEN 'Pyrene'
                   ELSE 'Unknown' END,
       1 + (i % 10) * 2.3 + ((i * 7919) % 100) / 10000.0, 1 + (i % 10) * 2.3,
       (i * 2654435761) % 1000000, ((i * 40503) % 10000) / 100.0, (i * 97) % 100000,
       ((i * 69069) % 1000000) / 10000.0
FROM n;
)";

template <class D> D* Def(const char* name, CSize size, int points) {
    auto* def = new D(name);
    def->m_size = size;
    for (LOGFONT& lf : def->m_fonts) {
        lf = LOGFONT{};
        lf.lfHeight = -points;
        lf.lfWeight = FW_NORMAL;
        std::strcpy(lf.lfFaceName, "Arial");
    }
    return def;
}

DefTable* PeakTable() {
    auto* def = Def<DefTable>("Peak results", CSize(6500, 1000), 8);
    def->m_fonts[DefTable::FontHeadings].lfWeight = FW_BOLD;
    FieldDefs* peak = Peak::m_fields.GetCurrent();
    FieldDefs* result = Result::m_fields.GetCurrent();
    for (UINT id : {30567u, 30641u, 30623u, 30624u, 30631u, 30637u, 30818u, 30632u}) {
        const FieldDef* field = peak->GetDef(id) ? peak->GetDef(id) : result->GetDef(id);
        FieldCol col(field);
        def->GetColDefs().Add(new ColDef(&col, 1, 0, 0, -1));
    }
    def->m_keepBlankCols = 1;
    return def;
}

std::unique_ptr<RptMethod> Method() {
    auto method = std::make_unique<RptMethod>("Peak results report");
    auto* title = Def<DefText>("Title", CSize(6500, 250), 11);
    title->m_fonts[0].lfWeight = FW_BOLD;
    title->m_text = "Results - project Demo - printed 2026-12-12";
    auto* heading = new GrpText(title);
    heading->Origin(CPoint(1000, 750));
    method->Groups(RptMethod::Header).Add(heading);
    auto* page = Def<DefInfo>("Page", CSize(6500, 200), 8);
    page->m_kind = DefInfo::PageNumber;
    page->m_label = "Page";
    page->m_align = 2;
    auto* footer = new GrpInfo(page);
    footer->Origin(CPoint(1000, 10200));
    method->Groups(RptMethod::Footer).Add(footer);
    auto* table = new GrpTable(PeakTable());
    table->Origin(CPoint(1000, 100));
    method->Groups(RptMethod::Body).Add(table);
    return method;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The rows, in an in-memory database made the current one; the seconds it took.
double Fill(SqlConnection& db) {
    const auto start = std::chrono::steady_clock::now();
    db.Open(":memory:");
    zvr::schema::Install(db);
    SqlConnection::SetCurrent(&db);
    db.ExecuteScript(kFill);
    db.Commit();
    return Seconds(start);
}

Ids AllResults() {
    Ids ids;
    for (int i = 1; i <= kResults; ++i)
        ids.Add(static_cast<DWORD>(i));
    return ids;
}

// The table group's query alone, as the group runs it: a benchmark of its own, so that the
// report's process does only what the report needs.
void BM_PeakTableQuery50000Rows(benchmark::State& state) {
    for (auto _ : state) {
        SqlConnection db;
        state.counters["fill_s"] = Fill(db);
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<DefTable> def(PeakTable());
        FieldDefPtrs query(0), order(1);
        for (int c = 0; c < def->NumCols(); ++c)
            query.Add(const_cast<FieldDef*>(def->GetColDefs().GetAt(c)->GetFieldDef()));
        RowArray rows(1);
        Viewer::Apply(query, DbResult, AllResults(), order, rows, 0);
        state.counters["query_s"] = Seconds(start);
        state.counters["rows"] = rows.GetSize();
        SqlConnection::SetCurrent(nullptr);
    }
}
BENCHMARK(BM_PeakTableQuery50000Rows)->Iterations(1)->Unit(benchmark::kSecond);

void BM_PeakTableReport50000Rows(benchmark::State& state) {
    zvr::host::HostResources resources;
    std::string error;
    if (!resources.Load(nullptr, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        SqlConnection db;
        const double fill = Fill(db);
        std::unique_ptr<RptMethod> method = Method();
        RgRepGen gen;
        gen.m_dbClass = DbResult;
        gen.m_ids.Append(AllResults());
        auto start = std::chrono::steady_clock::now();
        // As the report job exports a PDF: each page is played while the next are generated.
        gen.StartPdf();
        gen.GenerateReport(method.get());
        const double generate = Seconds(start);

        start = std::chrono::steady_clock::now();
        const char* out =
            std::getenv("ZVR_BENCH_PDF") ? std::getenv("ZVR_BENCH_PDF") : "/tmp/zvr-table-report.pdf";
        const int pdf = gen.SendToFile(out, RgRepGen::Pdf);
        const double pdfTime = Seconds(start);
        SqlConnection::SetCurrent(nullptr);

        state.counters["pages"] = gen.NumPages();
        state.counters["pdf_ok"] = pdf == 0;
        state.counters["fill_s"] = fill;
        state.counters["generate_s"] = generate; // the query, the layout and the page metafiles
        state.counters["pdf_s"] = pdfTime;
    }
}
BENCHMARK(BM_PeakTableReport50000Rows)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
