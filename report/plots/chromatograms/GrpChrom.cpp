#include "report/plots/chromatograms/GrpChrom.h"

#include "graphics/chromatograms/ChromDrawable.h"
#include "graphics/chromatograms/GrChrom.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"
#include "report/plots/UnitPlots.h"

#include <algorithm>
#include <memory>
#include <vector>

IMPLEMENT_SERIAL(GrpChrom, RptGrp, 1)

namespace {

constexpr int kMinBand = 250;
// The points of each run's curve an overlay holds: far more than a page can show, each bin's
// extremes kept. An overlay of many runs holds fewer of each, so that what it holds grows no
// faster than its runs: a bound on them all, and the fewest one run's curve keeps, at which
// thousands of overlaid runs still show their peaks.
constexpr int kOverlayPoints = 8000;
constexpr int kFewestOverlayPoints = 250;
constexpr double kOverlayPointsInAll = 2e6;

int OverlayPoints(int runs) {
    return std::clamp(static_cast<int>(kOverlayPointsInAll / std::max(runs, 1)), kFewestOverlayPoints,
                      kOverlayPoints);
}

// A made-up chromatogram for the layout's preview.
class PreviewChrom : public Chrom2DFake {
public:
    explicit PreviewChrom(float scale) { ACFill(scale); }
};

// The plots of an overlay's units share its time axis, so that a time stands at one x in each; a
// time limit of the definition stays.
void ShareTimeAxis(const std::vector<std::unique_ptr<PlotDrawable2D>>& plots) {
    if (plots.size() < 2)
        return;
    double left = plots.front()->m_fullView.left, right = plots.front()->m_fullView.right;
    for (const auto& plot : plots) {
        left = std::min(left, plot->m_fullView.left);
        right = std::max(right, plot->m_fullView.right);
    }
    for (const auto& plot : plots) {
        FRect limits = plot->m_scalingRect;
        limits.left = limits.left == kMissing ? left : limits.left;
        limits.right = limits.right == kMissing ? right : limits.right;
        plot->SetScalingRect(limits);
    }
}

bool IsOverlay(const RptGrp* group) {
    const auto* def = group ? dynamic_cast<const DefChrom*>(group->Def()) : nullptr;
    return def && def->m_overlay && dynamic_cast<const GrpChrom*>(group);
}

// Whether a group of the method overlays runs.
bool HasOverlay(const RptMethod* method) {
    for (int list = 0; method && list < RptMethod::ListCount; ++list) {
        const RptGrps& groups = method->Groups(static_cast<RptMethod::List>(list));
        for (int i = 0; i < groups.GetSize(); ++i)
            if (IsOverlay(groups.GetAt(i)))
                return true;
    }
    return false;
}

} // namespace

GrpChrom::GrpChrom(DrawDef* def) : RptGrpOf(def) {
    m_span.SetRectEmpty();
}

GrpChrom::GrpChrom(const GrpChrom& other) : RptGrpOf(other) {
    m_span.SetRectEmpty();
    ResetData();
}

GrpChrom::~GrpChrom() {
    ResetData();
}

void GrpChrom::ResetData() {
    if (m_ownsResults) {
        // A partner follows its result and is deleted with it.
        for (int i = 0; i < m_results.GetSize(); ++i)
            if (auto* gpcv = dynamic_cast<ResultGPCV*>(m_results.GetAt(i));
                gpcv && i + 1 < m_results.GetSize() && m_results.GetAt(i + 1) == gpcv->GetPartner())
                m_results.RemoveAt(i + 1);
        for (int i = 0; i < m_results.GetSize(); ++i)
            delete m_results.GetAt(i);
    }
    if (m_ownsChroms) {
        for (int i = 0; i < m_chroms.GetSize(); ++i)
            delete m_chroms.GetAt(i);
    }
    m_results.RemoveAll();
    m_chroms.RemoveAll();
    m_legends.DeleteAll();
    m_index = 0;
    m_ownsResults = m_ownsChroms = m_preview = 0;
    m_span.SetRectEmpty();
}

int GrpChrom::TotalProgressTicks() {
    const bool overlay = dynamic_cast<DefChrom*>(m_def) && static_cast<DefChrom*>(m_def)->m_overlay;
    if (m_assist && m_assist->m_object) {
        const auto* objects = dynamic_cast<CObArray*>(m_assist->m_object);
        return overlay ? 2 : (objects ? objects->GetSize() : 1) + 1;
    }
    const int n = m_assist ? m_assist->m_ids.GetSize() : 0;
    if (n == 0)
        return 1;
    const int cls = m_assist->m_dbClass;
    if (cls != DbChromatogram && cls != DbResult)
        return n;
    return overlay ? n + 1 : 2 * n;
}

void GrpChrom::Failed(UINT id, unsigned object) {
    if (!m_assist)
        return;
    if (id == 16636)
        m_assist->General(MsgBoard::Error, id);
    else
        m_assist->General(MsgBoard::Error, id, object);
    LogWhere();
}

void GrpChrom::LoadData(int progress) {
    if (m_chroms.GetSize() > 0 || !m_assist)
        return;
    auto* def = dynamic_cast<DrawDef2D*>(m_def);
    if (auto* objects = dynamic_cast<CObArray*>(m_assist->m_object); objects && objects->GetSize() > 0) {
        for (int i = 0; i < objects->GetSize(); ++i) {
            CObject* object = objects->GetAt(i);
            if (auto* chrom = dynamic_cast<Chrom2D*>(object)) {
                m_chroms.Add(chrom);
                m_legends.Add(m_assist->LoadLegendLine(0, 0, def));
            } else if (auto* result = dynamic_cast<Result*>(object)) {
                // An explicit result brings its chromatogram in the run's object list after it.
                Chrom2D* chrom =
                    i + 1 < objects->GetSize() ? dynamic_cast<Chrom2D*>(objects->GetAt(i + 1)) : nullptr;
                if (!chrom) {
                    Failed(16628, result->m_id);
                    continue;
                }
                m_legends.Add(m_assist->LoadLegendLine(0, 0, def));
                m_results.Add(result);
                m_chroms.Add(chrom);
                ++i;
            }
        }
        if (progress)
            m_assist->IncGrpBar(1);
        return;
    }
    if (m_assist->m_ids.GetSize() == 0) {
        for (float scale : {1.0f, 1.25f, 1.5f}) {
            m_chroms.Add(new PreviewChrom(scale));
            m_legends.Add(m_assist->LoadLegendLine(0, 0, def));
        }
        m_ownsResults = m_ownsChroms = m_preview = 1;
        return;
    }
    LoadIds(progress);
}

void GrpChrom::LoadIds(int progress) {
    auto* def = dynamic_cast<DrawDef2D*>(m_def);
    Ids ordered;
    OrderIds(m_assist->m_ids, m_assist->m_dbClass, ordered);
    const int cls = m_assist->m_dbClass;
    if (cls != DbChromatogram && cls != DbResult)
        return;
    m_ownsResults = m_ownsChroms = 1;
    // Memory stays what a page needs: a printed run's curve is read when its page is drawn (see
    // Print), and an overlay holds reduced curves. An overlay takes the curves and results of the
    // printed runs rather than reading the runs again.
    const bool overlay = IsOverlay(this);
    const auto keep = [&](ChromDB* chrom) {
        // A run of 3-D data comes with its grid, held otherwise until the group ends: the group
        // draws the run's channel alone.
        if (auto* grid = dynamic_cast<Chrom3D*>(chrom))
            grid->FreeGrid();
        if (!overlay)
            return chrom;
        auto* run = static_cast<Chrom2D*>(chrom);
        run->ReadCurve();
        run->ReduceCurve(OverlayPoints(ordered.GetSize()));
        return chrom;
    };
    const auto fetch = [&](UINT chromId) -> ChromDB* {
        Chrom2D* taken = overlay ? m_assist->Curves().Take(chromId) : nullptr;
        return taken ? taken : ChromDB::FetchPoly(chromId, overlay || !progress);
    };
    m_assist->ReadLegendRows(ordered, cls, def); // the runs' legends in one query
    for (int i = 0; i < ordered.GetSize() && m_assist->OkToContinue(); ++i) {
        const UINT id = ordered[i];
        if (progress)
            m_assist->IncGrpBar(1);
        if (cls == DbChromatogram) {
            ChromDB* fetched = fetch(id);
            if (!fetched) {
                Failed(16634, id);
            } else if (!fetched->IsKindOf(RUNTIME_CLASS(Chrom2D))) {
                Failed(16636, id);
                delete fetched;
            } else {
                m_legends.Add(m_assist->LoadLegendLine(id, DbChromatogram, def));
                m_chroms.Add(keep(fetched));
            }
            continue;
        }
        Result* result = overlay ? m_assist->Results().Take(id) : nullptr;
        result = result ? result : Result::FetchPoly(id);
        std::unique_ptr<ChromDB> chrom(result ? fetch(result->m_chromId) : nullptr);
        if (!result) {
            Failed(16630, id);
        } else if (!chrom || !chrom->IsKindOf(RUNTIME_CLASS(Chrom2D))) {
            Failed(16632, id);
            delete result;
        } else {
            m_legends.Add(m_assist->LoadLegendLine(id, DbResult, def));
            m_chroms.Add(keep(chrom.release()));
            m_results.Add(result);
            if (auto* gpcv = dynamic_cast<ResultGPCV*>(result))
                AddPartner(*gpcv, def);
        }
    }
    m_assist->ForgetLegendRows();
}

void GrpChrom::AddPartner(ResultGPCV& result, DrawDef2D* def) {
    Result* partner = result.GetPartner();
    std::unique_ptr<ChromDB> chrom(partner ? ChromDB::FetchPoly(partner->m_chromId) : nullptr);
    if (!partner || !chrom || !chrom->IsKindOf(RUNTIME_CLASS(Chrom2D))) {
        m_assist->General(MsgBoard::Error, partner ? 16105u : 16109u, result.m_id);
        m_assist->General(MsgBoard::Error, partner ? 16107u : 16111u, m_def ? (LPCTSTR)m_def->m_name : "",
                          m_assist->Method() ? (LPCTSTR)m_assist->Method()->m_name : "");
        return;
    }
    m_legends.Add(m_assist->LoadLegendLine(partner->m_id, DbResult, def));
    m_chroms.Add(chrom.release());
    m_results.Add(partner);
}

void GrpChrom::HandResultsToOverlay() {
    for (int i = 0; i < m_results.GetSize(); ++i) {
        auto* result = static_cast<Result*>(m_results.GetAt(i));
        if (result && result->GetRuntimeClass() == RUNTIME_CLASS(Result)) {
            m_assist->Results().Keep(std::unique_ptr<Result>(result));
            m_results.SetAt(i, nullptr);
        }
    }
    ResetData();
}

int GrpChrom::PenOf(const DefChrom& def, int run) {
    return def.m_overlay ? FirstTracePen + run % (LastTracePen - FirstTracePen + 1) : FirstTracePen;
}

std::unique_ptr<PlotDrawable2D> GrpChrom::UnitPlot(DefChrom& def, const std::vector<int>& runs) {
    auto plot = std::make_unique<ChromDrawable>(&def);
    plot->SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
    plot->SetDrawDef(&def, 0);
    plot->m_clipRect = m_span;
    const bool haveResults = m_results.GetSize() == m_chroms.GetSize() && m_results.GetSize() > 0;
    for (int i : runs) {
        auto* chrom = static_cast<Chrom2D*>(m_chroms.GetAt(i));
        chrom->ReadCurve();
        auto* grob = new GrChrom;
        grob->m_penNumber = PenOf(def, i);
        grob->m_forceTickMarks = !def.m_overlay || i == 0 || !def.m_firstOnlyTicks;
        grob->SetChrom(chrom);
        if (haveResults)
            grob->SetPeaks(&static_cast<Result*>(m_results.GetAt(i))->m_peaks);
        // The plot is scaled to its curves once, when the last is added: scaling at each would
        // read every curve before it again, an overlay of many runs in time that grows with their
        // square.
        if (i == runs.back())
            plot->AddGrob(grob);
        else
            plot->AddGrob(grob, 0);
        if (i == runs.front()) {
            plot->SetChrom2D(chrom);
            plot->m_leftTitle = chrom->m_label;
        }
        // A report has no user to pick a chromatogram: where only the highlighted one of an
        // overlay is annotated, the first run stands for it, so that its peaks alone are labelled.
        if (i == 0 && def.m_overlay && def.m_annotateHighlightedOnly) {
            grob->m_altPen = 1;
            grob->m_altPenNumber = grob->m_penNumber;
        }
    }
    return plot;
}

std::vector<RptGrp::UnitMembers> GrpChrom::ShownByUnit(const DefChrom& def) const {
    std::vector<CString> units;
    if (def.m_overlay)
        for (int i = 0; i < m_chroms.GetSize(); ++i)
            units.push_back(static_cast<Chrom2D*>(m_chroms.GetAt(i))->m_label);
    std::vector<UnitMembers> shown = ByUnit(units);
    if (!def.m_overlay && m_index < m_chroms.GetSize())
        shown.push_back({static_cast<Chrom2D*>(m_chroms.GetAt(m_index))->m_label, {m_index}});
    return shown;
}

CDC* GrpChrom::Draw(CDC* dc, DrawDef* def) {
    if (WantsPlaceholder(dc))
        return RptGrp::Draw(dc, def);
    auto* chromDef = dynamic_cast<DefChrom*>(m_def);
    if (!chromDef || !m_assist)
        return RptGrp::Draw(dc, def);
    ResetIfChanged();
    if (m_chroms.GetSize() == 0)
        LoadData(0);
    CRect rect = GetBoundingRect();
    const int bottom = rect.bottom;
    // A plot for each unit the shown runs carry (one, empty, when none is shown).
    std::vector<UnitMembers> units = ShownByUnit(*chromDef);
    if (units.empty())
        units.emplace_back();
    // Plots stacked on one whose time axis runs across the page under (or, upside down, over)
    // them leave its numbers and title to that plot, on definitions of their own.
    const int count = static_cast<int>(units.size());
    const int numbered = chromDef->m_rotation == Rotate0     ? count - 1
                         : chromDef->m_rotation == Rotate180 ? 0
                                                             : -1;
    std::vector<std::unique_ptr<DefChrom>> untimed;
    std::vector<std::unique_ptr<PlotDrawable2D>> plots;
    for (int k = 0; k < count; ++k) {
        DefChrom* plotDef = chromDef;
        if (count > 1 && numbered >= 0 && k != numbered) {
            plotDef = untimed.emplace_back(std::make_unique<DefChrom>(*chromDef)).get();
            plotDef->m_xScale = 0;
            plotDef->m_showXTitle = 0;
        }
        plots.push_back(UnitPlot(*plotDef, units[k].members));
    }
    LegendLines legends(0);
    for (int i = 0; i < m_chroms.GetSize() && i < m_legends.GetSize(); ++i)
        if (LegendLine* line = m_legends[i]; line && (chromDef->m_overlay || i == m_index)) {
            line->m_pen = PenOf(*chromDef, i);
            legends.Add(line);
        }
    ShareTimeAxis(plots);
    dc = m_assist->DrawTitle(dc, rect, chromDef);
    dc = m_assist->DrawLegend(dc, rect, chromDef, legends);
    dc = DrawUnitPlots(dc, rect, plots);
    return EndDraw(dc, bottom);
}

CDC* GrpChrom::Print(CDC* dc, DrawDef* def) {
    if (!m_assist || !m_assist->OkToContinue())
        return dc;
    auto* chromDef = dynamic_cast<DefChrom*>(m_def);
    if (!chromDef)
        return dc;
    CString text;
    m_assist->Step(16623);
    ResetIfChanged();
    LoadData(1);
    if (m_preview || !m_assist->OkToContinue())
        return dc;
    const CPoint saved = m_origin;
    if (!chromDef->m_overlay) {
        // Each run's curve, read for its page, is let go after it, leaving a reduced copy to an
        // overlay of the method.
        const bool keepForOverlay = m_ownsChroms && HasOverlay(m_assist->Method());
        for (m_index = 0; m_index < m_chroms.GetSize() && dc && m_assist->OkToContinue(); ++m_index) {
            text.Format(16627, m_index + 1, m_chroms.GetSize());
            m_assist->SetGrpAction(text);
            dc = SpanAndDraw(dc, chromDef, m_origin);
            auto* chrom = static_cast<Chrom2D*>(m_chroms.GetAt(m_index));
            if (keepForOverlay)
                m_assist->Curves().Keep(*chrom, OverlayPoints(m_chroms.GetSize()));
            if (m_ownsChroms)
                chrom->FreeCurve();
            m_assist->IncGrpBar(1);
        }
        m_index = 0;
        if (keepForOverlay && m_ownsResults)
            HandResultsToOverlay();
    } else {
        LogMixedUnits(ShownByUnit(*chromDef));
        m_assist->SetGrpAction(16625);
        dc = SpanAndDraw(dc, chromDef, m_origin);
        m_assist->IncGrpBar(1);
    }
    m_origin = saved;
    return dc;
}

CDC* GrpChrom::SpanAndDraw(CDC* dc, DefChrom* def, CPoint& origin) {
    CRect r = GetBoundingRect();
    if (r.bottom <= m_assist->GetMaxY() || r.Height() <= m_assist->UsableHeight() - kMinBand) {
        CPoint start = origin;
        return DrawAndMove(dc, def, start);
    }
    m_span = r;
    while (dc && m_span.top < r.bottom) {
        m_span.bottom = std::max(std::min(m_assist->GetMaxY(), static_cast<int>(r.bottom)),
                                 static_cast<int>(m_span.top) + kMinBand);
        dc->SelectClipRgn(nullptr);
        dc->IntersectClipRect(&m_span);
        dc = Draw(dc, def);
        const int band = m_span.Height();
        if (m_assist->AllowPageBreak() && r.bottom > m_assist->GetMaxY()) {
            dc = m_assist->StartNewPage(dc->GetSafeHdc());
            m_origin.y -= band;
            r = GetBoundingRect();
            m_span.top = m_assist->m_pen.y;
        } else {
            m_origin.y -= band;
            r = GetBoundingRect();
        }
    }
    if (dc)
        dc->SelectClipRgn(nullptr);
    m_span.SetRectEmpty();
    return dc;
}
