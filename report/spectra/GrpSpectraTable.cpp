/*
 * Prints library spectra as tables of points, from whole libraries or from single spectra.
 * GetNumObjs first turns the report's ids into m_ids; LoadData then fetches each spectrum, applies
 * the definition's processing and adds its points to m_spectra. Print runs this with progress,
 * while Draw reaches it through LoadPoints without. Whatever either stage has gathered is reused
 * until ResetData clears it.
 */
#include "report/spectra/GrpSpectraTable.h"

#include "platform/datamodel/definitions/tables/DefSpectraTable.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/datamodel/signals/SpectrumPoints.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"

#include <memory>

IMPLEMENT_SERIAL(GrpSpectraTable, RptGrp, 1)

GrpSpectraTable& GrpSpectraTable::operator=(const GrpSpectraTable& other) {
    GrpPointsTable::operator=(other);
    return *this;
}

void GrpSpectraTable::ResetData() {
    GrpPointsTable::ResetData();
    // The ids must go with the tables, or the next LoadData would fetch the spectra of the former
    // list.
    m_ids.Clear();
}

int GrpSpectraTable::TotalProgressTicks() {
    return 2 * m_spectra.GetSize() + 1;
}

int GrpSpectraTable::GetNumObjs() {
    if (!m_assist)
        return 0;
    m_assist->PeekAndPump();
    if (m_ids.GetSize() > 0)
        return m_ids.GetSize();
    if (GetDataType() != IdList)
        return 0;
    const int cls = m_assist->m_dbClass;
    // A library stands for its spectra and is given to TakeLibraries, while single spectra come
    // from m_identDates together with their class. Another class leaves m_ids empty, and the count
    // is 0.
    if (cls == DbLibrary) {
        Ids libraries;
        OrderIds(m_assist->m_ids, DbLibrary, libraries);
        m_ids.TakeLibraries(libraries);
    } else if (cls == DbUVLibSpectrum || cls == DbMSLibSpectrum) {
        IdentDates ordered;
        OrderIds(m_assist->m_identDates, cls, ordered);
        m_ids.Take(cls, ordered);
    }
    return m_ids.GetSize();
}

void GrpSpectraTable::LoadData(DefSpectraTable* def, int progress) {
    if (!m_assist || !def || m_spectra.GetSize() > 0)
        return;
    switch (GetDataType()) {
    case ExplicitObject: return;
    case NoData: ResetData(); return;
    case IdList: break;
    }
    if (m_ids.GetSize() == 0)
        GetNumObjs();
    for (int i = 0; i < m_ids.GetSize() && m_assist->OkToContinue(); ++i) {
        std::unique_ptr<Spectrum> spectrum(m_ids.Fetch(i));
        if (spectrum) {
            if (auto* uv = dynamic_cast<UVSpectrum*>(spectrum.get()))
                uv->SetProcessing(def->m_smoothing, def->m_derivative);
            else if (auto* ms = dynamic_cast<MSSpectrum*>(spectrum.get()))
                ms->SetThreshold(def->m_threshold);
            // The settings have to be in place before Recompute, and the points are taken after
            // it, so that the table reflects them.
            spectrum->Recompute();
            auto* points = new SpectrumPoints(*spectrum, def->m_from, def->m_to, def->m_interval);
            points->m_title.Format(16039, (LPCTSTR)spectrum->m_name, spectrum->m_id);
            m_spectra.Add(points);
        } else {
            // A spectrum that can't be fetched is logged by its id, then with the definition's and
            // method's names, and the loop goes on to the next.
            m_assist->General(MsgBoard::Error, 16854, m_ids.Idents()[i].id);
            m_assist->General(MsgBoard::Error, 16112, (LPCTSTR)def->m_name,
                              m_assist->Method() ? (LPCTSTR)m_assist->Method()->m_name : "");
        }
        // A failed fetch advances the bar as well, so it keeps step with the ids and not with the
        // tables made.
        if (progress)
            m_assist->IncGrpBar(1);
    }
}

void GrpSpectraTable::LoadPoints() {
    if (auto* def = dynamic_cast<DefSpectraTable*>(m_def))
        LoadData(def, 0);
}

CDC* GrpSpectraTable::Print(CDC* dc, DrawDef* def) {
    auto* stored = dynamic_cast<DefSpectraTable*>(m_def);
    if (!m_assist || !stored || !m_assist->OkToContinue() || GetDataType() == NoData)
        return dc;
    m_assist->Step(16623);
    // This must precede LoadData, which does nothing while tables are present and would keep
    // outdated ones.
    ResetIfChanged();
    LoadData(stored, 1);
    LogNotLibraries();
    return PrintTables(dc, def, 16669);
}
