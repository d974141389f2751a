/*
 * Prints library spectra as tables of points. GetNumObjs gathers the ids with their classes,
 * LoadData fetches each spectrum and turns it into points, and Draw shows the one at m_index.
 * Print loads them all first and then moves m_index along, calling Draw at each step; outside
 * Print m_index stays at 0. A changed definition makes both Draw and Print reset the data and load
 * it again.
 */
#include "report/GrpSpectraTable.h"

#include "platform/datamodel/DefSpectraTable.h"
#include "platform/datamodel/Library.h"
#include "platform/datamodel/SqlHelper.h"
#include "platform/datamodel/Spectrum.h"
#include "platform/datamodel/SpectrumPoints.h"
#include "platform/framework/ProjectBase.h"
#include "platform/mfc/CArchive.h"
#include "report/RgAssist.h"
#include "report/RptMethod.h"

#include <memory>
#include <set>
#include <tuple>

IMPLEMENT_SERIAL(GrpSpectraTable, RptGrp, 1)

namespace {

constexpr int kNextTableTop = 100; // the y of every table after the first one printed

} // namespace

GrpSpectraTable::~GrpSpectraTable() {
    ResetData();
}

GrpSpectraTable& GrpSpectraTable::operator=(const GrpSpectraTable& other) {
    // Loaded spectra are not copied but read again when next needed. The self test keeps an object
    // assigned to itself from dropping its own.
    if (this != &other) {
        RptGrp::operator=(other);
        ResetData();
    }
    return *this;
}

RptGrp& GrpSpectraTable::operator=(const RptGrp& other) {
    // Assignment through a base reference still reaches the overload above when both sides are of
    // this class.
    if (const auto* same = dynamic_cast<const GrpSpectraTable*>(&other))
        return *this = *same;
    return RptGrp::operator=(other);
}

void GrpSpectraTable::Serialize(CArchive& ar) {
    RptGrp::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpSpectraTable));
}

void GrpSpectraTable::ResetData() {
    m_spectra.DeleteAll();
    // m_ids and m_idClasses share an index, so they must be emptied together.
    m_ids.RemoveAll();
    m_idClasses.clear();
    m_index = 0;
}

int GrpSpectraTable::TotalProgressTicks() {
    return 2 * m_spectra.GetSize() + 1;
}

// A UV and a mass spectrum may share an id and date: each pair is kept once per class.
void GrpSpectraTable::TakeIds(int cls, const IdentDates& ids) {
    std::set<std::tuple<UINT, OraDate, int>> seen;
    // What earlier calls took counts too, since a run over libraries calls this once per library:
    // id 7 with the same date and class is not added again, but with the other class it is.
    for (int i = 0; i < m_ids.GetSize(); ++i)
        seen.emplace(m_ids[i].id, m_ids[i].date, m_idClasses[i]);
    for (int i = 0; i < ids.GetSize(); ++i)
        if (seen.emplace(ids[i].id, ids[i].date, cls).second) {
            m_ids.Add(ids[i]);
            m_idClasses.push_back(cls);
        }
}

int GrpSpectraTable::GetNumObjs() {
    if (!m_assist)
        return 0;
    m_assist->PeekAndPump();
    // An empty result is not cached: the ids are worked out again at the next call.
    if (m_ids.GetSize() > 0)
        return m_ids.GetSize();
    if (GetDataType() != IdList)
        return 0;
    const int cls = m_assist->m_dbClass;
    if (cls == DbLibrary) {
        Ids libraries;
        OrderIds(m_assist->m_ids, DbLibrary, libraries);
        for (int i = 0; i < libraries.GetSize(); ++i) {
            IdentDates spectra;
            Library::FetchAllSpectraIDs(libraries[i], spectra);
            TakeIds(Library::GetType(libraries[i]) == Library::TypeUV ? DbUVLibSpectrum : DbMSLibSpectrum, spectra);
        }
    } else if (cls == DbUVLibSpectrum || cls == DbMSLibSpectrum) {
        IdentDates ordered;
        OrderIds(m_assist->m_identDates, cls, ordered);
        TakeIds(cls, ordered);
    }
    return m_ids.GetSize();
}

// A library spectrum is read from the table of its own class.
Spectrum* GrpSpectraTable::Fetch(int i) {
    IdentDate ident = m_ids[i];
    if (m_idClasses[i] == DbMSLibSpectrum) {
        unsigned library = 0;
        return MSSpectrum::MakeAndFetch(ident, library);
    }
    auto uv = std::make_unique<UVSpectrum>();
    // Fetch gives 0 on success, and release then hands the spectrum to the caller; on failure the
    // unique_ptr frees it.
    return uv->Fetch(ident) == 0 ? uv.release() : nullptr;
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
    // Stopping early keeps the spectra read so far, and later calls return at once if there is at
    // least one.
    for (int i = 0; i < m_ids.GetSize() && m_assist->OkToContinue(); ++i) {
        std::unique_ptr<Spectrum> spectrum(Fetch(i));
        if (spectrum) {
            auto* points = new SpectrumPoints(*spectrum, def->m_from, def->m_to, def->m_interval);
            points->m_title.Format(16039, (LPCTSTR)spectrum->m_name, spectrum->m_id);
            m_spectra.Add(points);
        } else {
            // A failed id is logged and gets no entry, so m_spectra can be shorter than m_ids: if
            // the second of three fails, m_spectra[1] belongs to m_ids[2]. The progress bar still
            // moves on.
            m_assist->General(MsgBoard::Error, 16854, m_ids[i].id);
            m_assist->General(MsgBoard::Error, 16112, (LPCTSTR)def->m_name,
                              m_assist->Method() ? (LPCTSTR)m_assist->Method()->m_name : "");
        }
        if (progress)
            m_assist->IncGrpBar(1);
    }
}

CDC* GrpSpectraTable::Draw(CDC* dc, DrawDef* def) {
    const ProjectBase* project = m_assist ? m_assist->m_project : nullptr;
    // A missing m_assist gives a null project and ends here too, so the code below uses m_assist
    // without a test.
    if (!project || (!project->HasOption(1) && !project->HasOption(5)))
        return FailedOption(dc, def, 1);
    auto* stored = dynamic_cast<DefSpectraTable*>(m_def);
    if (WantsPlaceholder(dc) || !stored)
        return RptGrp::Draw(dc, def);
    if (stored->m_changed) {
        ResetData();
        stored->m_changed = 0;
    }
    if (m_spectra.GetSize() == 0)
        LoadData(stored, 0);

    const CRect bounds = GetBoundingRect();
    CPoint pen = bounds.TopLeft(), corner = bounds.BottomRight();
    if (m_index >= 0 && m_index < m_spectra.GetSize()) {
        auto* points = static_cast<SpectrumPoints*>(m_spectra.GetAt(m_index));
        // The spectrum's line goes under the title of a copy, so the stored definition keeps its own.
        DefSpectraTable work(*stored);
        if (!work.m_title.IsEmpty())
            work.m_title += "\r\n";
        work.m_title += points->m_title;
        dc = m_assist->DrawTable(dc, &SpectrumPoints::GetDefsForData(), points->m_points, pen, corner, work);
    }
    if (!dc)
        return dc;
    dc->SelectClipRgn(nullptr);
    if (dc->IsPrinting()) {
        m_assist->m_pen.y = pen.y;
    } else {
        LPtoDP(dc);
        m_tracker.Draw(dc);
        m_assist->m_pen.y = bounds.bottom;
    }
    return dc;
}

CDC* GrpSpectraTable::Print(CDC* dc, DrawDef* def) {
    auto* stored = dynamic_cast<DefSpectraTable*>(m_def);
    if (!m_assist || !stored || !m_assist->OkToContinue() || GetDataType() == NoData)
        return dc;
    CString text;
    text.LoadString(16623);
    m_assist->SetGrpAction(text);
    // One step here, one per id in LoadData and one per table below: three spectra that all load
    // take 7.
    m_assist->IncGrpBar(1);
    if (stored->m_changed) {
        // Done before loading, so that the first Draw finds m_changed clear and does not throw
        // away the points just loaded.
        ResetData();
        stored->m_changed = 0;
    }
    LoadData(stored, 1);
    const CPoint origin = m_origin;
    const int n = m_spectra.GetSize();
    for (m_index = 0; m_index < n && dc && m_assist->OkToContinue(); ++m_index) {
        text.Format(16669, m_index + 1, n);
        m_assist->SetGrpAction(text);
        dc = Draw(dc, def);
        m_assist->IncGrpBar(1);
        m_origin.y = kNextTableTop;
    }
    m_origin = origin;
    // Back to the first spectrum, which a later Draw on screen shows.
    m_index = 0;
    return dc;
}
