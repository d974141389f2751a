/*
 * Loads 3-D runs one at a time into m_data and m_legend and draws them, leaving the picture itself
 * to the DrawPlot of the derived group. Print counts the ids, then loads, draws and drops each
 * object in turn; a screen Draw loads the first one if none is present. The used pairs outlive the
 * single objects during a print and are forgotten by a full reset. Grp3D's own DrawPlot chooses
 * the 3-D shape by the kind of run and sets aside a band for the level legend.
 */
#include "report/plots/spectra/Grp3D.h"

#include "graphics/drawing/PlotDrawable2D.h"
#include "graphics/drawing/PlotDrawable3D.h"
#include "graphics/maps/GrLegend.h"
#include "graphics/maps/MSChrom3D.h"
#include "graphics/maps/Wireframe.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"

IMPLEMENT_SERIAL(Grp3D, RptGrp, 1)

namespace {

constexpr int kLegendWidth = 1100;
constexpr int kLegendGap = 130;
constexpr UINT kResultNot3D = 16691, kNo3DData = 16663;

bool Is3D(int channelType) {
    return channelType == ChromDB::TypePDA || channelType == ChromDB::TypeMS;
}

} // namespace

Grp3DBase::~Grp3DBase() {
    ResetData(true);
}

bool Grp3DBase::OwnsData() {
    // Data is borrowed only when it is the very object the context holds; otherwise LoadData
    // fetched it and this group must delete it. A null m_data may count as owned, since deleting
    // null does nothing.
    return !m_assist || !m_assist->m_object || m_data != m_assist->m_object;
}

void Grp3DBase::ResetData(bool all) {
    // Ownership is decided by comparing m_data with the context's object, so this must come before
    // m_data is cleared.
    if (OwnsData())
        delete m_data;
    // Print passes false between plots to keep the pairs; clearing them there would print a run
    // again for its next result.
    if (all)
        m_used.DeleteAll();
    delete m_legend;
    m_data = nullptr;
    m_legend = nullptr;
    // Only the count is invalidated. m_ids stays, so Print's next LoadData can still index it.
    m_count = -1;
}

int Grp3DBase::GetNumObjs() {
    if (!m_assist)
        return 0;
    m_assist->PeekAndPump();
    if (m_count != -1)
        return m_count;
    switch (GetDataType()) {
    case ExplicitObject: return dynamic_cast<Chrom3D*>(m_assist->m_object) ? (m_count = 1) : -1;
    case NoData: return m_count = 1;
    case IdList: break;
    }
    m_ids.RemoveAll();
    Ids ordered;
    const int cls = m_assist->m_dbClass;
    OrderIds(m_assist->m_ids, cls, ordered);
    for (int i = 0; i < ordered.GetSize(); ++i) {
        const UINT id = ordered[i];
        if (m_ids.Find(id))
            continue;
        // A result is judged by the type of its chromatogram, but its own id is stored. Two
        // results of one run therefore both stay in the list, and LoadData drops the second.
        if ((cls == DbChromatogram && Is3D(ChromDB::TypeFromId(id))) ||
            (cls == DbResult && Is3D(ChromDB::TypeFromId(Result::GetChromId(id)))))
            m_ids.Add(id);
    }
    return m_count = m_ids.GetSize();
}

void Grp3DBase::LoadData(int i) {
    if (!m_assist)
        return;
    auto* def = dynamic_cast<DrawDef2D*>(m_def);
    switch (GetDataType()) {
    case ExplicitObject:
        if (auto* data = dynamic_cast<Chrom3D*>(m_assist->m_object)) {
            m_data = data;
            m_legend = m_assist->LoadLegendLine(0, 0, def);
        }
        return;
    case NoData:
        ResetData();
        // ResetData has cleared the count, so it is set again here.
        m_count = 1;
        return;
    case IdList: break;
    }
    if (i < 0 || i >= m_ids.GetSize())
        return;
    const UINT id = m_ids[i];
    UINT chrom = id;
    if (m_assist->m_dbClass == DbResult) {
        // This data model keeps no blank channels: a run's pair is (chromatogram, 0).
        chrom = Result::GetChromId(id);
        unsigned blank = 0;
        // m_data stays null for a run already used, and Print then draws nothing: if results 11
        // and 12 both belong to run 5, 11 is plotted and 12 is passed over. Chromatogram ids need
        // no such check, as m_ids holds no duplicates.
        if (chrom == 0 || m_used.Find(chrom, blank))
            return;
        // Noted before the fetch, so a run that cannot be loaded is reported once and not again
        // for its other results.
        m_used.Add(new UsedId(chrom, 0));
    } else if (m_assist->m_dbClass != DbChromatogram) {
        return;
    }
    // The pointer holds the object until the cast has succeeded, so a chromatogram of another kind
    // is deleted on the early return.
    std::unique_ptr<ChromDB> fetched(ChromDB::FetchPoly(chrom));
    m_data = dynamic_cast<Chrom3D*>(fetched.get());
    if (!m_data) {
        LogFetchFailure(kNo3DData, id);
        return;
    }
    // From here m_data owns the object, and ResetData deletes it.
    fetched.release();
    m_legend = m_assist->LoadLegendLine(chrom, DbChromatogram, def);
}

CDC* Grp3DBase::Print(CDC* dc, DrawDef* def) {
    auto* contourDef = dynamic_cast<DefContour*>(m_def);
    if (!m_assist || !contourDef || !m_assist->OkToContinue() || GetDataType() == NoData)
        return dc;
    ResetIfChanged();
    const CPoint saved = m_origin;
    const int n = GetNumObjs();
    // Has to follow GetNumObjs, which builds the list compared here.
    LogNotOfKind(m_ids, kResultNot3D, kNo3DData);
    CString text;
    for (int i = 0; i < n && dc && m_assist->OkToContinue(); ++i) {
        text.Format(LoadingString(), i + 1, n);
        m_assist->SetGrpAction(text);
        LoadData(i);
        m_assist->IncGrpBar(1);
        if (m_data) {
            text.Format(DrawingString(), i + 1, n);
            m_assist->SetGrpAction(text);
            CPoint start = saved;
            dc = DrawAndMove(dc, def, start);
        }
        m_assist->IncGrpBar(1);
        // Frees this object before the next is loaded, so no more than one run is held at a time.
        ResetData(false);
    }
    ResetData();
    m_origin = saved;
    return dc;
}

CDC* Grp3DBase::Draw(CDC* dc, DrawDef* def) {
    CDC* out = dc;
    if (!BeginPlot(dc, def, ProjectBase::PhotodiodeArray, ProjectBase::MassSpectra, &out))
        return out;
    auto* contourDef = dynamic_cast<DefContour*>(m_def);
    if (!contourDef)
        return RptGrp::Draw(dc, def);
    // Fills m_ids, without which LoadData(0) would find nothing to load.
    GetNumObjs();
    if (!m_data)
        LoadData(0);
    CRect whole = GetBoundingRect();
    dc = DrawPlot(dc, contourDef, whole);
    return EndDraw(dc, whole.bottom);
}

CDC* Grp3DBase::DrawHeading(CDC* dc, DefContour* def, CRect& rect) {
    // The list only borrows m_legend, which ResetData deletes.
    LegendLines legends(0);
    if (m_legend)
        legends.Add(m_legend);
    dc = m_assist->DrawTitle(dc, rect, def);
    return m_assist->DrawLegend(dc, rect, def, legends);
}

CDC* Grp3DBase::DrawLevelLegend(CDC* dc, DefContour* def, const CRect& rect, long removed,
                                long withoutScale) {
    PlotDrawable2D plot(def);
    plot.SetDrawDef(def, 0);
    plot.SubtractFeature(removed);
    plot.AddFeature(PlotDrawable2D::HideXTitles);
    plot.SetBoundingRect(rect, dc);
    if (!def->m_levelScale) {
        plot.SubtractFeature(withoutScale);
        plot.AddFeature(PlotDrawable2D::HideYTitles);
    }
    if (m_data)
        plot.m_leftTitle = m_data->m_label;
    auto* legend = new GrLegend;
    legend->SetDrawDef(def);
    legend->SetTextStartLine(0);
    legend->SetNumTextLines(def->m_levelCount + 1);
    plot.AddGrob(legend, 1);
    return plot.Draw(dc);
}

// ---- Grp3D

CDC* Grp3D::DrawPlot(CDC* dc, DefContour* def, CRect& whole) {
    CRect rect = whole;
    PlotDrawable3D plot;
    plot.SetDrawDef(def, 0);
    // The heading comes before the split, so that the legend band starts below the title and
    // legend line.
    dc = DrawHeading(dc, def, rect);
    CRect legendRect;
    if (def->m_levelLegend) {
        // With left 0 and right 5000 the split is 3900 - 130 = 3770: the view ends there, and the
        // legend's rectangle runs from 3770 to 5000, gap included.
        const int split =
            std::max(static_cast<int>(whole.left), static_cast<int>(whole.right) - kLegendWidth) - kLegendGap;
        legendRect = CRect(split, rect.top, whole.right, rect.bottom);
        rect.right = split;
    }
    // Without data the plot is still drawn, but with no shape and no titles from here.
    if (m_data) {
        Grob3D* grob = nullptr;
        auto* def3D = dynamic_cast<Def3D*>(def);
        if (m_data->Type() == ChromDB::TypePDA) {
            auto* wireframe = new Wireframe;
            wireframe->SetChrom(m_data, def);
            grob = wireframe;
        } else if (auto* ms = dynamic_cast<Chrom3DMS*>(m_data); ms && def3D && def3D->m_msLinePlot) {
            auto* lines = new MSChrom3D;
            lines->SetChrom(ms, def);
            grob = lines;
        } else if (ms) {
            // Also taken when the definition is not a Def3D, as only that class has the line-plot
            // switch.
            auto* sticks = new MSStick3D;
            sticks->SetChrom(ms, def);
            grob = sticks;
        }
        if (grob)
            plot.SetGrob(grob, 0);
        plot.yTitle = m_data->m_label;
        plot.xTitle.LoadString(5048);
    }
    plot.SetBoundingRect(rect, dc);
    dc = plot.Draw(dc);
    if (def->m_levelLegend)
        dc = DrawLevelLegend(dc, def, legendRect, 0x112C0, 0x3);
    return dc;
}
