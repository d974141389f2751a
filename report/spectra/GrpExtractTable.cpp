/*
 * Makes a table of points for each chromatogram and extraction entry that yields a spectrum, and
 * prints the tables. Print drops outdated data, loads through GetNumObjs, logs the runs without
 * suitable data and leaves the drawing to PrintTables. Loading passes from LoadPoints through
 * LoadData to LoadFromIds, which calls Extract for each chromatogram; the tables gather in the
 * base's m_spectra.
 */
#include "report/spectra/GrpExtractTable.h"

#include "platform/datamodel/definitions/tables/DefExtractTable.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/datamodel/signals/SpectrumPoints.h"

#include <memory>

IMPLEMENT_SERIAL(GrpExtractTable, RptGrp, 1)

namespace {

constexpr UINT kTableTitle = 16038;      // extracted at (time, chromatogram id)
constexpr UINT kTableActionLoad = 16847; // loading the extracted spectra
constexpr UINT kTableActionDraw = 16849; // drawing table (k, n)

} // namespace

GrpExtractTable& GrpExtractTable::operator=(const GrpExtractTable& other) {
    // The base assignment calls the virtual ResetData, so the loaded flag is cleared too and this
    // group loads tables of its own.
    GrpPointsTable::operator=(other);
    return *this;
}

void GrpExtractTable::ResetData() {
    GrpPointsTable::ResetData();
    // With the flag still set, LoadFromIds would return at once and the group would stay empty
    // after a reset.
    ForgetLoaded();
}

int GrpExtractTable::GetNumObjs() {
    if (m_assist)
        m_assist->PeekAndPump();
    // No tables can also mean that loading ran and made none; the flag in LoadFromIds then
    // prevents a second pass.
    if (m_spectra.GetSize() == 0)
        LoadPoints();
    return m_spectra.GetSize();
}

void GrpExtractTable::LoadPoints() {
    if (auto* def = dynamic_cast<DefExtractTable*>(m_def))
        LoadData(def);
}

void GrpExtractTable::LoadData(DefExtractTable* def) {
    if (def)
        LoadFromIds([&](Chrom3D& chrom, Result* result) { Extract(*def, chrom, result); });
}

void GrpExtractTable::Extract(const DefExtractTable& def, Chrom3D& chrom, Result* result) {
    for (int e = 0; e < def.m_extracts.GetSize() && m_assist->OkToContinue(); ++e) {
        SpectExtract* entry = def.m_extracts.GetAt(e);
        double time = 0.0;
        // The spectrum lives for this pass only, while the points made from it are handed to
        // m_spectra, which owns them.
        std::unique_ptr<Spectrum> spectrum(MakeSpectrum(chrom, result, *entry, time));
        if (!spectrum)
            continue;
        auto* points = new SpectrumPoints(*spectrum, def.m_from, def.m_to, entry->m_param);
        points->m_title.Format(kTableTitle, time, chrom.m_id);
        m_spectra.Add(points);
    }
}

CDC* GrpExtractTable::Print(CDC* dc, DrawDef* def) {
    if (!m_assist || !m_assist->OkToContinue() || GetDataType() == NoData)
        return dc;
    ResetIfChanged();
    CString text;
    text.LoadString(kTableActionLoad);
    m_assist->SetGrpAction(text);
    GetNumObjs();
    m_assist->IncGrpBar(1);
    // Checked again because messages are pumped during loading and the user may have cancelled
    // meanwhile.
    if (GetDataType() == NoData || !m_assist->OkToContinue())
        return dc;
    if (const auto* tableDef = dynamic_cast<const DefExtractTable*>(m_def))
        LogNotExtracted(zvr::extract::TakesSpectraOf(tableDef->m_extracts, ChromDB::TypePDA),
                        zvr::extract::TakesSpectraOf(tableDef->m_extracts, ChromDB::TypeMS));
    return PrintTables(dc, def, kTableActionDraw);
}
