#include "host/view/ViewData.h"

#include "platform/datamodel/methods/MethodStore.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/DbQuery.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zvr::host {

namespace {

constexpr double kLongRunMinutes = 30.0;
constexpr int kLongRunPeaks = 40;

// The first result with peaks, 0 when there is none.
UINT FirstResultWithPeaks() {
    DbQuery query("SELECT r.id FROM result r WHERE EXISTS (SELECT 1 FROM peak p WHERE p.result_id = r.id) "
                  "ORDER BY r.id LIMIT 1");
    UINT id = 0;
    query.Out(id);
    return query.Run() && query.Next() ? id : 0;
}

// Peaks of growing height on a drifting baseline, over half an hour.
class LongRun : public Chrom2D {
public:
    explicit LongRun(int points) {
        std::vector<double> y(static_cast<size_t>(points));
        const double rate = (points - 1) / kLongRunMinutes;
        for (int i = 0; i < points; ++i)
            y[i] = 1.0 + 0.05 * i / rate;
        for (int k = 0; k < kLongRunPeaks; ++k) {
            const double centre = kLongRunMinutes * (k + 0.5) / kLongRunPeaks, sigma = 0.05;
            const int lo = std::max(0, static_cast<int>((centre - 6 * sigma) * rate));
            const int hi = std::min(points, static_cast<int>((centre + 6 * sigma) * rate) + 1);
            for (int i = lo; i < hi; ++i) {
                const double d = (i / rate - centre) / sigma;
                y[i] += (10.0 + k) * std::exp(-0.5 * d * d);
            }
        }
        SetCurve(0.0, rate, std::move(y));
        m_name = "Long run";
        m_label = "mV";
        m_endTime = static_cast<float>(kLongRunMinutes);
    }
};

} // namespace

ViewData::ViewData() = default;
ViewData::~ViewData() = default;

bool ViewData::Load(unsigned id, std::string& error) {
    if (!id)
        id = FirstResultWithPeaks();
    if (!id || !result.Fetch(id)) {
        error = id ? "there is no result " + std::to_string(id) : "there is no result with peaks";
        return false;
    }
    std::unique_ptr<ChromDB> stored(ChromDB::FetchPoly(result.m_chromId));
    chrom.reset(dynamic_cast<Chrom2D*>(stored.get()));
    if (!chrom) {
        error = "result " + std::to_string(id) + " has no chromatogram";
        return false;
    }
    stored.release();
    unit = chrom->m_label;
    chromDef.m_xTitle = "Time (min)";
    chromDef.m_title = result.m_name;
    // Unnamed peaks are labelled too: by their retention time, as the named ones are beside their names.
    chromDef.m_unnamedTags = 1;
    LoadRun();
    LoadPlate();
    return true;
}

void ViewData::LoadRun() {
    UINT id = 0;
    DbQuery query("SELECT id FROM chromatogram WHERE type = :type "
                  "ORDER BY injection_id = :injection DESC, id LIMIT 1");
    query.In(":type", (int)ChromDB::TypePDA).In(":injection", chrom->m_injectionId).Out(id);
    if (!query.Run() || !query.Next())
        return;
    std::unique_ptr<ChromDB> stored(ChromDB::FetchPoly(id));
    auto* pda = dynamic_cast<Chrom3D*>(stored.get());
    if (!pda)
        return;
    stored.release();
    run.reset(pda);
    runDef.m_title = run->m_name;
    DbQuery owner("SELECT r.id FROM result r JOIN chromatogram c ON c.id = r.chrom_id "
                  "WHERE c.injection_id = :injection ORDER BY r.id LIMIT 1");
    owner.In(":injection", run->m_injectionId).Out(runResult);
    if (!owner.Run() || !owner.Next())
        runResult = 0;
}

bool ViewData::RunIsResults() const {
    return run && chrom && run->m_injectionId == chrom->m_injectionId;
}

CString ViewData::RunName() const {
    CString name;
    if (!run)
        return name;
    if (runResult)
        name.Format("%s, the run of result %u", (LPCTSTR)run->m_name, runResult);
    else
        name.Format("%s, run %u", (LPCTSTR)run->m_name, run->m_id);
    return name;
}

// A sample set's lines name their wells "<plate>:<well>".
void ViewData::LoadPlate() {
    std::vector<MethodStore::Entry> entries = MethodStore::List(Method::SampleSetMethod);
    // The oldest first: the listing goes by name.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    for (const MethodStore::Entry& entry : entries) {
        std::unique_ptr<CObject> stored(MethodStore::Fetch(entry.id, RUNTIME_CLASS(SampleSetMethod)));
        auto* method = static_cast<SampleSetMethod*>(stored.get());
        if (!method || method->m_lines.GetSize() == 0)
            continue;
        const CString& vial = method->m_lines.GetAt(0)->m_vial;
        const int colon = vial.Find(':');
        if (colon <= 0)
            continue;
        plate.reset(PlateDef::Fetch(vial.Left(colon)));
        if (plate) {
            stored.release();
            sampleSet.reset(method);
            plateName = vial.Left(colon);
            return;
        }
    }
}

void ViewData::UseLongChrom(int points) {
    chrom = std::make_unique<LongRun>(points);
}

} // namespace zvr::host
