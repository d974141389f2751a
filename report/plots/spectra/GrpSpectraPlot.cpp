/*
 * Plots library spectra, each alone or overlaid in one plot for UV and one for mass spectra.
 * GetNumObjs resolves the report's selection into ids and dates, LoadData fetches and processes
 * the spectra, and LoadSpectraInfo reads the database rows that supply the legend values. Draw
 * loads whatever is not there yet and hands over to DrawSpectra, which pairs curves and legend
 * lines by spectrum index. When spectra are plotted singly, Print passes the current one to Draw
 * through m_index. ResetData takes all of this back to the unloaded state.
 */
#include "report/plots/spectra/GrpSpectraPlot.h"
#include "platform/framework/types/Missing.h"

#include "graphics/spectra/GrPdaSpectrum.h"
#include "graphics/spectra/GrTmdSpectrum.h"
#include "graphics/spectra/SRDrawable.h"
#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/datamodel/storage/Viewer.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"
#include "report/plots/UnitPlots.h"

#include <climits>
#include <memory>
#include <vector>

IMPLEMENT_SERIAL(GrpSpectraPlot, RptGrp, 1)

namespace {

// Ids given to the two key fields added to the query, by which FindSpectraRow finds their columns
// whatever legend fields stand before them.
constexpr UINT kKeyId = 1, kKeyDated = 2;

bool IsMass(const Spectrum* s) {
    return s && s->IsKindOf(RUNTIME_CLASS(MSSpectrum));
}

// The plot's processing on a spectrum it fetched: a UV curve smoothed and differentiated, a mass
// spectrum's small lines left out.
void Process(Spectrum* spectrum, const DefSpectraPlot& def) {
    // Spectra handed over as objects do not come through here: LoadData returns before this step
    // for them, so the caller's data stays unchanged.
    if (auto* uv = dynamic_cast<UVSpectrum*>(spectrum))
        uv->SetProcessingPoints(def.m_smoothing, def.m_derivative);
    else if (auto* ms = dynamic_cast<MSSpectrum*>(spectrum))
        ms->SetThreshold(def.m_msThreshold);
    // Comes after the settings, so that the recomputed data reflects them.
    spectrum->Recompute();
}

// The y and x axis titles of a spectrum's kind.
void AxisTitles(const Spectrum* s, CString& left, CString& bottom) {
    // The left title also serves ShownByKind as the key of a kind, so the UV and mass titles must
    // stay different or the two kinds would land in one plot.
    left.LoadString(IsMass(s) ? 16032 : 16434);
    bottom.LoadString(IsMass(s) ? 16036 : 16851);
}

// The curve of a UV spectrum or the sticks of a mass spectrum, in pen `pen`.
GrCurve* NewSpectrumGrob(Spectrum* spectrum, int pen, const DefSpectraPlot& def) {
    // Both branches give a GrCurve, so pen and labels are set once below for either kind.
    GrCurve* grob;
    if (IsMass(spectrum)) {
        auto* sticks = new GrTmdSpectrum;
        sticks->SetSpectrum(spectrum, INT_MIN, INT_MIN);
        grob = sticks;
    } else {
        auto* curve = new GrPdaSpectrum;
        curve->SetSpectrum(spectrum, INT_MIN, kMissing);
        grob = curve;
    }
    grob->m_penNumber = pen;
    // On, font 4, labels at every maximum over 25 per cent, showing x.
    grob->SetLabels(def.m_labels, 4, 25.0, 1, GrCurve::LabelX, CString(), nullptr);
    return grob;
}

} // namespace

GrpSpectraPlot::GrpSpectraPlot(DrawDef* def) : RptGrpOf(def) {}

// Copies only the base part. The spectra, ids and rows start empty, so the copy loads its own and
// never shares pointers with the other group.
GrpSpectraPlot::GrpSpectraPlot(const GrpSpectraPlot& other) : RptGrpOf(other) {
    // The display list of a copy owns its fields, which makes CheckForRequiredCols clone them; in
    // a group built from a definition it shares the pointers of m_query.
    m_display.SetOwnsElements(1);
    ResetData();
}

GrpSpectraPlot::~GrpSpectraPlot() {
    ResetData();
}

// The cast is unchecked: i must be in range, and an array passed as explicit object must hold
// spectra only.
Spectrum* GrpSpectraPlot::GetSpectrum(int i) const {
    return static_cast<Spectrum*>(m_spectra.GetAt(i));
}

void GrpSpectraPlot::ResetData() {
    // Borrowed spectra are only dropped from the list. The flag is read here before the end of the
    // method sets it back to owning.
    if (m_ownsSpectra)
        for (int i = 0; i < m_spectra.GetSize(); ++i)
            delete m_spectra.GetAt(i);
    m_spectra.RemoveAll();
    m_rows.DeleteAll();
    m_query.DeleteAll();
    // A display list that does not own its fields points at those just deleted with m_query, so
    // its pointers are removed without being deleted again.
    if (m_display.OwnsElements())
        m_display.DeleteAll();
    else
        m_display.RemoveAll();
    m_ids.Clear();
    m_count = -1;
    m_index = 0;
    m_dataClass = DbUVLibSpectrum;
    m_ownsSpectra = 1;
}

int GrpSpectraPlot::TotalProgressTicks() {
    const auto* def = dynamic_cast<DefSpectraPlot*>(m_def);
    const int n = GetNumObjs();
    // One tick for each spectrum still to fetch, two for the fixed steps, and one for each plot
    // unless overlaid. Five spectra not yet loaded make 5 + 2 + 5 = 12 as single plots and 7
    // overlaid; once loaded, an overlay needs 2.
    return (m_spectra.GetSize() == 0 ? n + 2 : 2) + (def && !def->m_overlay ? n : 0);
}

int GrpSpectraPlot::GetNumObjs() {
    if (!m_assist)
        return 0;
    m_assist->PeekAndPump();
    if (m_count != -1)
        return m_count;
    switch (GetDataType()) {
    // Spectra passed as objects have no ids to count; LoadData puts them straight into m_spectra.
    case ExplicitObject: return m_count = 0;
    case NoData: return m_count = 1;
    case IdList: break;
    }
    const int cls = m_assist->m_dbClass;
    m_ids.Clear();
    if (cls == DbLibrary) {
        Ids libraries;
        OrderIds(m_assist->m_ids, DbLibrary, libraries);
        // A result of 0 leaves the class as it was; any other value becomes the class whose table
        // LoadSpectraInfo reads.
        if (const int last = m_ids.TakeLibraries(libraries))
            m_dataClass = last;
    } else if (cls == DbUVLibSpectrum || cls == DbMSLibSpectrum) {
        IdentDates ordered;
        OrderIds(m_assist->m_identDates, cls, ordered);
        m_ids.Take(cls, ordered);
        m_dataClass = cls;
    }
    return m_count = m_ids.GetSize();
}

// A library spectrum is fetched from the table of its own class: a UV and a mass spectrum may
// share an id and date.
void GrpSpectraPlot::LoadData(int progress) {
    // Spectra already present are kept, so Draw and Print can both ask for the data without
    // fetching it twice.
    if (m_spectra.GetSize() > 0 || !m_assist)
        return;
    switch (GetDataType()) {
    case ExplicitObject: {
        if (auto* objects = dynamic_cast<CObArray*>(m_assist->m_object))
            for (int i = 0; i < objects->GetSize(); ++i)
                m_spectra.Add(objects->GetAt(i));
        else if (dynamic_cast<Spectrum*>(m_assist->m_object))
            m_spectra.Add(m_assist->m_object);
        // The objects belong to the caller, so ResetData must not delete them.
        m_ownsSpectra = 0;
        if (progress)
            m_assist->IncGrpBar(1);
        return;
    }
    case NoData:
        ResetData();
        m_count = 1;
        return;
    case IdList: break;
    }
    // Resolves the selection if nobody has asked for the count yet.
    if (m_ids.GetSize() == 0)
        GetNumObjs();
    m_ownsSpectra = 1;
    const auto* def = dynamic_cast<DefSpectraPlot*>(m_def);
    for (int i = 0; i < m_ids.GetSize() && m_assist->OkToContinue(); ++i) {
        if (Spectrum* spectrum = m_ids.Fetch(i)) {
            if (def)
                Process(spectrum, *def);
            m_spectra.Add(spectrum);
        } else {
            // A spectrum that cannot be fetched leaves no gap in m_spectra, so from here on an
            // index there need not match the same index in m_ids. This is why rows are looked up
            // by id and date and not by position.
            LogFetchFailure(16854, m_ids.Idents()[i].id);
        }
        if (progress)
            m_assist->IncGrpBar(1);
    }
    LoadSpectraInfo(m_dataClass, m_ids.Idents());
}

void GrpSpectraPlot::LoadSpectraInfo(int cls, const IdentDates& ids) {
    auto* def = dynamic_cast<DefSpectraPlot*>(m_def);
    // Without legend fields no query is run, and the legend shows the names alone.
    if (ids.GetSize() == 0 || !def || def->m_legendFields.GetSize() == 0)
        return;
    CheckForRequiredCols(def, m_query, m_display, cls);
    FieldDefPtrs order(0);
    Viewer::Apply(m_query, cls, ids, order, m_rows, 0);
}

void GrpSpectraPlot::CheckForRequiredCols(DefSpectraPlot* def, FieldDefPtrs& query, FieldDefPtrs& display,
                                          int cls) {
    m_assist->PeekAndPump();
    auto copy = [](const FieldDefPtrs& from, FieldDefPtrs& to) {
        for (int i = 0; i < from.GetSize(); ++i)
            to.Add(to.OwnsElements() ? from.GetAt(i)->Clone() : from.GetAt(i));
    };
    copy(def->m_legendFields, query);
    // Copied before the key fields are added, so id and date are queried but never appear in the
    // legend.
    copy(query, display);
    const char* table = cls == DbUVLibSpectrum ? "Zelvar.UVLibSpectrum" : "Zelvar.MSULibSpectrum";
    auto* id = new FieldDef(0, FieldDef::Long, 10, table, "id");
    id->SetRange(0, 2147483647.0);
    id->SetId(kKeyId);
    auto* dated = new FieldDef(0, FieldDef::DateTime, 10, table, "dated");
    dated->SetRange(0, 2147483647.0);
    dated->SetId(kKeyDated);
    query.Add(id);
    query.Add(dated);
}

// Returns the row of the spectrum with this id and date, or null when there are no rows, the key
// columns are absent or nothing matches. Both keys are compared because one id may occur with
// several dates.
void* GrpSpectraPlot::FindSpectraRow(const IdentDate& ident) {
    int idCol = 0, datedCol = 0;
    if (m_rows.GetSize() == 0 || !m_query.FindById(kKeyId, idCol) || !m_query.FindById(kKeyDated, datedCol))
        return nullptr;
    const COleDateTime wanted = ident.date.ToOleDateTime();
    for (int i = 0; i < m_rows.GetSize(); ++i) {
        void* row = m_rows.GetAt(i);
        int id = 0;
        COleDateTime dated;
        m_query.GetAt(idCol)->Get(row, id);
        m_query.GetAt(datedCol)->Get(row, dated);
        // The status is compared along with the value, so a null or invalid date does not pass for
        // a real one. The id is read as int and cast to match the unsigned id.
        if (static_cast<UINT>(id) == ident.id && dated.GetStatus() == wanted.GetStatus() && dated == wanted)
            return row;
    }
    return nullptr;
}

// Builds the name followed by caption, unit and value of each display field: name "Caffeine" with
// a field Purity in % of value 99 gives "Caffeine Purity % 99 ". With no row found, the line is
// the name alone. The caller takes over the line.
LegendLine* GrpSpectraPlot::MakeLegendLine(DefSpectraPlot*, Spectrum* spectrum, int pen) {
    auto* line = new LegendLine(spectrum->m_name, pen);
    if (!line->m_text.IsEmpty())
        line->m_text += " ";
    const void* row = FindSpectraRow(IdentDate(spectrum->m_id, spectrum->m_dated));
    if (!row)
        return line;
    for (int i = 0; i < m_display.GetSize(); ++i) {
        const FieldDef* field = m_display.GetAt(i);
        CString value, caption;
        field->Get(row, value);
        value += " ";
        field->GetName(caption, 1);
        line->m_text += caption;
        line->m_text += field->GetUnit().IsEmpty() ? CString(" ") : " " + field->GetUnit() + " ";
        line->m_text += value;
    }
    return line;
}

CDC* GrpSpectraPlot::Draw(CDC* dc, DrawDef* def) {
    CDC* out = dc;
    if (!BeginPlot(dc, def, ProjectBase::PhotodiodeArray, ProjectBase::MassSpectra, &out))
        return out;
    auto* spectraDef = dynamic_cast<DefSpectraPlot*>(m_def);
    if (!spectraDef)
        return RptGrp::Draw(dc, def);
    // Before the test for loaded spectra, so that data of an earlier selection is dropped and
    // fetched again.
    ResetIfChanged();
    if (m_spectra.GetSize() == 0)
        LoadData(0);
    return DrawSpectra(dc, spectraDef);
}

std::vector<RptGrp::UnitMembers> GrpSpectraPlot::ShownByKind(const DefSpectraPlot& def) const {
    std::vector<CString> kinds;
    CString left, bottom;
    for (int i = 0; def.m_overlay && i < m_spectra.GetSize(); ++i) {
        AxisTitles(GetSpectrum(i), left, bottom);
        kinds.push_back(left);
    }
    // The titles stand in the order of m_spectra, so the members of a group are spectrum indexes.
    // An overlay of UV, mass, UV gives the groups 0, 2 and 1.
    std::vector<UnitMembers> shown = ByUnit(kinds);
    if (!def.m_overlay && m_index < m_spectra.GetSize()) {
        AxisTitles(GetSpectrum(m_index), left, bottom);
        shown.push_back({left, {m_index}});
    }
    return shown;
}

CDC* GrpSpectraPlot::DrawSpectra(CDC* dc, DefSpectraPlot* def) {
    CRect rect = GetBoundingRect();
    const int bottom = rect.bottom;
    // A plot for each kind of spectrum shown (one, empty, when none is).
    std::vector<UnitMembers> kinds = ShownByKind(*def);
    if (kinds.empty())
        kinds.emplace_back();
    std::vector<std::unique_ptr<PlotDrawable2D>> plots;
    LegendLines legends(1);
    // Spectrum i of an overlay takes the pens in turn.
    auto penOf = [&](int i) { return def->m_overlay ? FirstPen + i % PenCount : FirstPen; };
    for (const UnitMembers& kind : kinds) {
        auto owned = std::make_unique<SRDrawable>(def);
        SRDrawable& plot = *owned;
        plot.SetDrawDef(def, 0);
        plot.SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
        if (!kind.members.empty())
            AxisTitles(GetSpectrum(kind.members.front()), plot.m_leftTitle, plot.m_bottomTitle);
        for (int i : kind.members)
            plot.AddGrob(NewSpectrumGrob(GetSpectrum(i), penOf(i), *def));
        // Needs the plot's spectra all added, since it arranges their structures among one
        // another.
        GrTmdSpectrum::SpreadStructures(plot.m_grobs);
        plots.push_back(std::move(owned));
    }
    // The legend runs over the spectra in load order, once for all plots, using the same choice as
    // ShownByKind.
    for (int i = 0; i < m_spectra.GetSize(); ++i)
        if (def->m_overlay || i == m_index)
            if (LegendLine* line = MakeLegendLine(def, GetSpectrum(i), penOf(i)))
                legends.Add(line);
    dc = m_assist->DrawTitle(dc, rect, def);
    dc = m_assist->DrawLegend(dc, rect, def, legends);
    dc = DrawUnitPlots(dc, rect, plots);
    return EndDraw(dc, bottom);
}

CDC* GrpSpectraPlot::Print(CDC* dc, DrawDef* def) {
    auto* spectraDef = dynamic_cast<DefSpectraPlot*>(m_def);
    if (!m_assist || !spectraDef || !m_assist->OkToContinue())
        return dc;
    CString text;
    m_assist->Step(16623);
    ResetIfChanged();
    LoadData(1);
    if (GetDataType() == NoData || !m_assist->OkToContinue())
        return dc;
    LogNotLibraries();
    const CPoint saved = m_origin;
    if (!spectraDef->m_overlay) {
        // The loop counts with the member itself because ShownByKind reads m_index to pick the
        // spectrum to draw.
        for (m_index = 0; m_index < m_spectra.GetSize() && dc && m_assist->OkToContinue(); ++m_index) {
            text.Format(16669, m_index + 1, m_spectra.GetSize());
            m_assist->SetGrpAction(text);
            CPoint start = saved;
            dc = DrawAndMove(dc, def, start);
            m_assist->IncGrpBar(1);
        }
        // The loop leaves m_index past the last spectrum it drew; back at 0, a later Draw shows
        // the first one.
        m_index = 0;
    } else {
        // Without a spectrum there is no plot to print.
        if (m_spectra.GetSize() > 0) {
            LogMixedUnits(ShownByKind(*spectraDef));
            m_assist->SetGrpAction(16625);
            dc = FitGrpOnPage(dc);
            dc = Draw(dc, def);
        }
        // Counted even if nothing was drawn, as the total foresees this tick for an empty overlay
        // too.
        m_assist->IncGrpBar(1);
    }
    m_origin = saved;
    return dc;
}
