/*
 * Turns database rows into %RSD plots, one per group of injections. Draw and Print both go through
 * LoadData, which finds the levels the fields need, builds the query, fetches and filters the
 * rows, groups them and leaves one RSDPoints per group in m_series. A filled m_series makes later
 * loads return at once, so ResetData must run before new data can show. The level flags steer both
 * the grouping and the titles, so they are set before the columns are gathered.
 */
#include "report/plots/suitability/GrpSSRSDPlot.h"

#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/datamodel/storage/Viewer.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/fields/ContextFriend.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RgMath.h"
#include "report/plots/suitability/RSDDrawable.h"
#include "report/plots/suitability/SuitRows.h"
#include "report/plots/suitability/SuitSeries.h"

#include <algorithm>

IMPLEMENT_SERIAL(GrpSSRSDPlot, RptGrp, 1)

GrpSSRSDPlot::GrpSSRSDPlot(DrawDef* def) : RptGrpOf(def) {}

// Only the base part is copied: the new object starts with no series and loads its own rows when
// first drawn or printed.
GrpSSRSDPlot::GrpSSRSDPlot(const GrpSSRSDPlot& other) : RptGrpOf(other) {
    ResetData();
}

GrpSSRSDPlot::~GrpSSRSDPlot() {
    ResetData();
}

bool GrpSSRSDPlot::TakesClass(int dbClass) const {
    const auto* def = dynamic_cast<const DefSSRSDPlot*>(m_def);
    return !def || Viewer::Reaches(dbClass, def->m_fields);
}

// LoadData sets m_preview but never clears it, so a change from preview to real data has to pass
// through here.
void GrpSSRSDPlot::ResetData() {
    m_series.DeleteAll();
    m_currentSeries = m_chromLevel = m_peakLevel = m_preview = 0;
}

int GrpSSRSDPlot::TotalProgressTicks() {
    return (m_def && m_def->m_changed) || m_series.GetSize() == 0 ? 5 : 2;
}

// The flags add up over the fields, whatever their order: one field from a chromatogram table and
// one from a peak table give 1 and 1, vial fields alone give 0 and 0. Peak level always brings
// chromatogram level with it.
int GrpSSRSDPlot::DetermineDataType(DefSSRSDPlot* def) {
    if (m_assist)
        m_assist->PeekAndPump();
    m_chromLevel = m_peakLevel = 0;
    for (int i = 0; i < def->m_fields.GetSize(); ++i) {
        // Table names are compared without case, as the database does.
        CString table = def->m_fields.GetAt(i)->GetTable();
        table.MakeLower();
        if (table.Find("chromatogram") >= 0) {
            m_chromLevel = 1;
        } else if (table.Find("result") >= 0 || table.Find("peak") >= 0) {
            m_chromLevel = m_peakLevel = 1;
        }
    }
    return 1;
}

// The selected fields go in first and in their own order, so index j means the same field in
// def->m_fields and in query; MakePreviewRows and FindRSDs count on it. An owning list gets
// clones, because it would otherwise delete the definition's fields.
void GrpSSRSDPlot::CheckForRequiredCols(DefSSRSDPlot* def, FieldDefPtrs& query, FieldDefPtrs& added,
                                        FieldDefPtrs& order) {
    if (m_assist)
        m_assist->PeekAndPump();
    for (int i = 0; i < def->m_fields.GetSize(); ++i)
        query.Add(query.OwnsElements() ? def->m_fields.GetAt(i)->Clone() : def->m_fields.GetAt(i));
    SuitRows(m_assist, m_chromLevel, m_peakLevel).RequireGroupCols(Reject(def), query, order, &added);
}

PeakReject GrpSSRSDPlot::Reject(const DefSSRSDPlot* def) {
    PeakReject reject;
    std::copy(std::begin(def->m_acceptTypes), std::end(def->m_acceptTypes), reject.accept);
    reject.minimum1 = def->m_rejectMin1;
    reject.minimum2 = def->m_rejectMin2;
    return reject;
}

// FigureOffsets comes first, since the row size and the place of each value follow from it. The
// result is six rows: one left without preview values, then five filled with k from 1 to 5.
void GrpSSRSDPlot::MakePreviewRows(DefSSRSDPlot* def, FieldDefPtrs& query, RowArray& rows) {
    const int size = SqlHelper::FigureOffsets(query);
    rows.Add(RowArray::NewRow(size));
    for (int k = 1; k <= 5; ++k) {
        if (m_assist)
            m_assist->PeekAndPump();
        void* row = RowArray::NewRow(size);
        for (int j = 0; j < def->m_fields.GetSize(); ++j) {
            // The selected fields lead the query, laid out by it.
            SuitRows::SetPreviewValue(query.GetAt(j), row, k);
        }
        rows.Add(row);
    }
}

void GrpSSRSDPlot::LoadData(DefSSRSDPlot* def) {
    if (m_series.GetSize() > 0 || !m_assist)
        return;
    FieldDefPtrs query(0), added(1), order(0);
    RowArray rows;
    RowArrays groups;
    if (m_assist->m_ids.GetSize() > 0) {
        DetermineDataType(def);
        CheckForRequiredCols(def, query, added, order);
        Viewer::Apply(query, m_assist->m_dbClass, m_assist->m_ids, order, rows, 0);
        // Rejected rows have to go before the grouping, or they would count in the %RSD.
        RemoveBogusRows(Reject(def), query, rows, nullptr);
    } else {
        m_preview = 1;
        if (def->m_fields.GetSize() > 0) {
            CheckForRequiredCols(def, query, added, order);
            MakePreviewRows(def, query, rows);
        }
    }
    FindGroupByRows(def, query, rows, groups);
    FindRSDs(def, query, groups);
}

void GrpSSRSDPlot::FindGroupByRows(DefSSRSDPlot* def, FieldDefPtrs& query, RowArray& rows,
                                   RowArrays& groups) {
    SuitRows(m_assist, m_chromLevel, m_peakLevel).FindGroupByRows(query, rows, groups, def);
}

// Needs a non-null m_assist, which LoadData has checked. Each field gets a point, even one of a
// type without a %RSD, so point j stays in step with field j and with label j + 1 on the category
// axis.
void GrpSSRSDPlot::FindRSDs(DefSSRSDPlot* def, FieldDefPtrs& query, RowArrays& groups) {
    m_assist->Step(16763);
    m_series.DeleteAll();
    for (int g = 0; g < groups.GetSize(); ++g) {
        m_assist->PeekAndPump();
        RowArray* group = groups.GetAt(g);
        auto* series = new RSDPoints(1);
        series->title = def->m_title;
        FindPlotTitle(series, query, group);
        for (int j = 0; j < def->m_fields.GetSize(); ++j) {
            // The query's own copy of the field carries the row layout.
            FieldDef* field = query.GetSize() > j ? query.GetAt(j) : def->m_fields.GetAt(j);
            auto* point = new RSDPoint;
            switch (field->Type()) {
            case FieldDef::Short:
            case FieldDef::Long:
            case FieldDef::Float:
            case FieldDef::Double:
            case FieldDef::Boolean:
                point->value = RgMath::CalcPctRSD(field, group, group->GetSize());
                point->faulted = IsFaulted(field, group);
                break;
            default: point->faulted = 1; break;
            }
            series->Add(point);
        }
        m_series.Add(series);
    }
}

// Channel and peak name are read from the first row, which stands for the whole group. The name is
// also kept apart in peakName, because IsPeakOk filters on it.
void GrpSSRSDPlot::FindPlotTitle(RSDPoints* series, FieldDefPtrs& query, RowArray* group) {
    if ((!m_chromLevel && !m_peakLevel) || group->GetSize() == 0)
        return;
    if (!series->title.IsEmpty())
        series->title += "\r\n";
    CString text;
    text.LoadString(16765);
    series->title += text;
    const void* row = group->GetAt(0);
    if (const int at = SuitRows::FieldIndex(query, SuitRows::ChannelField); m_chromLevel && at >= 0) {
        CString channel;
        query.GetAt(at)->Get(row, channel);
        text.LoadString(16735);
        series->title += text + channel;
    }
    if (const int at = SuitRows::FieldIndex(query, SuitRows::PeakNameField); m_peakLevel && at >= 0) {
        CString name;
        query.GetAt(at)->Get(row, name);
        if (m_chromLevel)
            series->title += ", ";
        text.LoadString(16736);
        series->title += text + name;
        series->peakName = name;
    }
}

int GrpSSRSDPlot::IsFaulted(FieldDef* field, RowArray* group) {
    for (int i = 0; i < group->GetSize(); ++i)
        if (field->IsNull(group->GetAt(i)))
            return 1;
    return 0;
}

// An index out of range is refused, the overall marker passes without asking the filter, and
// without m_assist every peak passes.
int GrpSSRSDPlot::IsPeakOk(int series) {
    if (series < 0 || series >= m_series.GetSize())
        return 0;
    const CString& name = m_series.GetAt(series)->peakName;
    if (name == RSDPoints::OverallRSDMarker)
        return 1;
    return m_assist ? m_assist->IsPeakOk(name) : 1;
}

void GrpSSRSDPlot::FindFirstPeak() {
    m_currentSeries = SuitSeries::FirstShown(m_series.GetSize(), [this](int i) { return IsPeakOk(i); });
}

CDC* GrpSSRSDPlot::Draw(CDC* dc, DrawDef* def) {
    CDC* out = dc;
    if (!BeginPlot(dc, def, ProjectBase::Suitability, 0, &out))
        return out;
    auto* rsdDef = dynamic_cast<DefSSRSDPlot*>(m_def);
    if (!rsdDef)
        return RptGrp::Draw(dc, def);
    // The first peak is looked up only after a load, so a current series already chosen stays.
    if (m_series.GetSize() == 0) {
        LoadData(rsdDef);
        FindFirstPeak();
    }
    RSDPoints* series = m_currentSeries < m_series.GetSize() ? m_series.GetAt(m_currentSeries) : nullptr;
    CRect rect = GetBoundingRect();
    // The series title stands in for the definition's only until DrawTitle is done. Left in place,
    // it would become the base title at the next load and grow each time.
    const CString title = rsdDef->m_title;
    if (series)
        rsdDef->m_title = series->title;
    RSDDrawable plot(rsdDef, series);
    plot.SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
    plot.SetDrawDef(rsdDef, 0);
    plot.AddGrob(new RSDGrob(series, m_assist), 1);
    dc = m_assist->DrawTitle(dc, rect, rsdDef);
    rsdDef->m_title = title;
    plot.SetBoundingRect(rect, dc);
    dc = plot.Draw(dc);
    return EndDraw(dc, GetBoundingRect().bottom);
}

// ResetIfChanged must come before LoadData, which keeps a filled m_series. A preview is never
// printed.
CDC* GrpSSRSDPlot::Print(CDC* dc, DrawDef* def) {
    auto* rsdDef = dynamic_cast<DefSSRSDPlot*>(m_def);
    if (!m_assist || !rsdDef || !m_assist->OkToContinue())
        return dc;
    m_assist->Step(16623);
    ResetIfChanged();
    LoadData(rsdDef);
    if (m_preview)
        return dc;
    return SuitSeries::PrintShown(*this, dc, def, m_currentSeries, m_series.GetSize(),
                                  [this](int i) { return IsPeakOk(i); });
}
