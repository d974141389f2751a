/*
 * Plots one field's values per group of injections, with limits and a mean or fitted line.
 * LoadData fills m_query, fetches the rows, hands them over to m_groups and builds m_limits with
 * one entry per group, so one index reads both lists. The rows stay alive after loading because
 * the plot reads them through the definition's fields, whose offsets SynchOffsets copies from
 * m_query. Draw shows the group at m_currentSeries, and Print passes the groups and the peak
 * filter to SuitSeries::PrintShown. ResetData drops rows, columns and limits together and so
 * forces a new load.
 */
#include "report/plots/suitability/GrpSSSumPlot.h"
#include "platform/framework/types/Missing.h"

#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/datamodel/methods/ProcMethLC.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/datamodel/storage/Viewer.h"
#include "platform/framework/curves/CalCurve.h"
#include "platform/framework/ui/MsgBoard.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"
#include "report/plots/suitability/SSDrawable.h"
#include "report/plots/suitability/SuitRows.h"
#include "report/plots/suitability/SuitSeries.h"

#include <memory>

IMPLEMENT_SERIAL(GrpSSSumPlot, RptGrp, 1)

namespace {} // namespace

GrpSSSumPlot::GrpSSSumPlot(DrawDef* def) : RptGrpOf(def) {}

GrpSSSumPlot::GrpSSSumPlot(const GrpSSSumPlot& other) : RptGrpOf(other) {
    ResetData();
}

GrpSSSumPlot::~GrpSSSumPlot() {
    ResetData();
}

// The loaded data is dropped, since it was fetched before the assignment. The check for
// self-assignment keeps an object from throwing away its own rows for nothing.
GrpSSSumPlot& GrpSSSumPlot::operator=(const GrpSSSumPlot& other) {
    if (this != &other) {
        RptGrp::operator=(other);
        ResetData();
    }
    return *this;
}

bool GrpSSSumPlot::TakesClass(int dbClass) const {
    const auto* def = dynamic_cast<const DefSSSumPlot*>(m_def);
    FieldDefPtrs plotted(0);
    if (def && def->m_field)
        plotted.Add(def->m_field.get());
    return Viewer::Reaches(dbClass, plotted);
}

void GrpSSSumPlot::ResetData() {
    m_groups.DeleteAll();
    m_query.DeleteAll();
    m_limits.DeleteAll();
    m_currentSeries = m_chromLevel = m_peakLevel = m_preview = 0;
}

int GrpSSSumPlot::TotalProgressTicks() {
    return (m_def && m_def->m_changed) || m_groups.GetSize() == 0 ? 6 : 2;
}

// The first entry found anywhere in the table name wins, by a case-sensitive search, and both
// flags come from it: a name with "Peak" gives 1 and 1. A name that holds no entry leaves them at
// 0 and returns 0, which sends LoadData into preview.
int GrpSSSumPlot::DetermineDataType(DefSSSumPlot* def) {
    m_assist->PeekAndPump();
    static const struct {
        const char* table;
        int chromLevel, peakLevel;
    } kTables[] = {{"Vial", 0, 0},         {"Injection", 0, 0}, {"SampleSet", 0, 0},
                   {"Chromatogram", 1, 0}, {"Result", 1, 1},    {"Peak", 1, 1}};
    m_chromLevel = m_peakLevel = 0;
    for (const auto& t : kTables)
        if (def->m_tableName.Find(t.table) >= 0) {
            m_chromLevel = t.chromLevel;
            m_peakLevel = t.peakLevel;
            return 1;
        }
    return 0;
}

// m_query owns its elements, so the definition's fields enter it as clones. Sort keys follow the
// order of the calls: the grouping columns, then the definition's own sort fields, then the
// horizontal field. Grouping has to lead, or the sort fields would scatter the rows of a group.
void GrpSSSumPlot::CheckForRequiredCols(DefSSSumPlot* def, FieldDefPtrs& query, FieldDefPtrs& order) {
    m_assist->PeekAndPump();
    if (def->m_field)
        query.Add(def->m_field->Clone());
    if (def->m_labels)
        for (int i = 0; i < def->m_labelFields.GetSize(); ++i)
            query.Add(def->m_labelFields.GetAt(i)->Clone());
    const SuitRows columns(m_assist, m_chromLevel, m_peakLevel);
    columns.RequireGroupCols(PeakReject{}, query, order);
    for (int i = 0; i < def->m_orderBy.GetSize(); ++i)
        order.Add(order.OwnsElements() ? def->m_orderBy.GetAt(i)->Clone() : def->m_orderBy.GetAt(i));
    if (!def->m_indexAxis && def->m_xField) {
        // One clone serves as column and as sort key. The query deletes it, so an order list that
        // owned its elements would delete it twice.
        FieldDef* x = def->m_xField->Clone();
        query.Add(x);
        order.Add(x);
    }
    // The rejection columns go to the query only; the grouping columns are in already.
    FieldDefPtrs none(0);
    columns.RequireGroupCols(def->m_reject, query, none);
    AddChannelUnits(query, nullptr);
}

// The definition's fields read the rows directly, but the rows were laid out for the clones in the
// query. The offset is therefore copied across, matched by field id; a field not in the query is
// left as it is. Label fields take over the column's type as well.
void GrpSSSumPlot::SynchOffsets(DefSSSumPlot* def, FieldDefPtrs& query) {
    auto synch = [&](FieldDef* field, bool type) {
        const int at = field ? SuitRows::FieldIndex(query, field->GetId()) : -1;
        if (at < 0)
            return;
        field->SetOffset(query.GetAt(at)->GetOffset());
        if (type)
            field->SetType(query.GetAt(at)->Type());
    };
    synch(def->m_field.get(), false);
    if (!def->m_indexAxis)
        synch(def->m_xField.get(), false);
    for (int i = 0; i < def->m_labelFields.GetSize(); ++i)
        synch(def->m_labelFields.GetAt(i), true);
}

// FigureOffsets has to run before SynchOffsets, which copies its results, and both before
// SetPreviewValue writes through def->m_field. One row without preview values comes first, then
// five with k from 1 to 5.
void GrpSSSumPlot::MakePreviewRows(DefSSSumPlot* def, RowArray& rows) {
    const int size = SqlHelper::FigureOffsets(m_query);
    SynchOffsets(def, m_query);
    rows.Add(RowArray::NewRow(size));
    for (int k = 1; k <= 5; ++k) {
        m_assist->PeekAndPump();
        void* row = RowArray::NewRow(size);
        if (def->m_field)
            SuitRows::SetPreviewValue(def->m_field.get(), row, k);
        rows.Add(row);
    }
}

void GrpSSSumPlot::LoadData(DefSSSumPlot* def) {
    if (m_groups.GetSize() > 0 || !m_assist)
        return;
    RowArray rows(1);
    FieldDefPtrs order(0);
    // Ids alone are not enough: with a table name that DetermineDataType does not know, the plot
    // falls back to preview.
    if (m_assist->m_ids.GetSize() > 0 && DetermineDataType(def)) {
        CheckForRequiredCols(def, m_query, order);
        Viewer::Apply(m_query, m_assist->m_dbClass, m_assist->m_ids, order, rows, 0);
        SynchOffsets(def, m_query);
        RemoveBogusRows(def->m_reject, m_query, rows, nullptr);
    } else {
        m_preview = 1;
        if (!def->m_tableName.IsEmpty()) {
            CheckForRequiredCols(def, m_query, order);
            MakePreviewRows(def, rows);
        }
    }
    FindGroupByRows(def, m_query, rows);
    // The groups keep the rows.
    for (int g = 0; g < m_groups.GetSize(); ++g)
        m_groups.GetAt(g)->SetOwnsElements(1);
    // RemoveAll lets go of the rows without deleting them, now that the groups own them. Otherwise
    // rows, an owning list itself, would free them on return and leave the groups with dead
    // pointers.
    rows.RemoveAll();
    FindLimits(def, m_query, rows);
}

void GrpSSSumPlot::FindGroupByRows(DefSSSumPlot* def, FieldDefPtrs& query, RowArray& rows) {
    m_groups.DeleteAll();
    SuitRows(m_assist, m_chromLevel, m_peakLevel).FindGroupByRows(query, rows, m_groups, def);
}

CString GrpSSSumPlot::FirstText(int g, UINT id) const {
    CString text;
    const int at = SuitRows::FieldIndex(m_query, id);
    if (at >= 0 && g >= 0 && g < m_groups.GetSize() && m_groups.GetAt(g)->GetSize() > 0)
        m_query.GetAt(at)->Get(m_groups.GetAt(g)->GetAt(0), text);
    return text;
}

// A limit is added for each group, an empty one too, to keep m_limits in step with m_groups. The
// method is fetched anew per group and freed at the end of each pass.
void GrpSSSumPlot::FindLimits(DefSSSumPlot* def, FieldDefPtrs& query, RowArray&) {
    m_assist->Step(16750);
    m_limits.DeleteAll();
    const bool named = SuitRows::FieldIndex(query, SuitRows::PeakNameField) >= 0;
    for (int g = 0; g < m_groups.GetSize(); ++g) {
        m_assist->PeekAndPump();
        auto* limit = new PlotLimit;
        m_limits.Add(limit);
        RowArray* group = m_groups.GetAt(g);
        FindFit(def, query, group, limit);
        std::unique_ptr<ProcMeth> method(FetchProcMth(def, query, *group));
        if (m_peakLevel && named && group->GetSize() > 0)
            CopyLimits(def, FirstText(g, SuitRows::PeakNameField), method.get(), limit);
    }
}

// Finds the component by peak name, then its limits by the id of the plotted field; if either is
// not found, the limits stay at kMissing.
void GrpSSSumPlot::CopyLimits(DefSSSumPlot* def, const CString& peakName, const ProcMeth* method,
                              PlotLimit* limit) {
    // GPC methods are LC methods here, with components of the same kind.
    const auto* lc = dynamic_cast<const ProcMethLC*>(method);
    int component = 0, at = 0;
    if (!lc || !def->m_field || !lc->m_components.Find(peakName, component, 0))
        return;
    const SuitLimits& limits = lc->m_components.GetAt(component).m_limits;
    if (!limits.Find(def->m_field->GetId(), at, 0))
        return;
    // The values are stored as lower, upper, fifth, fourth, third, so v[2] goes to fifthLimit and
    // v[4] to thirdLimit.
    const double* v = limits.GetAt(at).m_values;
    limit->lowerLimit = v[0];
    limit->upperLimit = v[1];
    limit->fifthLimit = v[2];
    limit->fourthLimit = v[3];
    limit->thirdLimit = v[4];
}

// The caller owns the result, which may be null. The first row's method id decides for the group,
// and a later row with another id only brings one set of warnings. With ids 7, 7, 9 the messages
// name 7 and 9, and method 7 is fetched.
ProcMeth* GrpSSSumPlot::FetchProcMth(DefSSSumPlot*, FieldDefPtrs& query, RowArray& group) {
    m_assist->Step(16738);
    const int at = SuitRows::FieldIndex(query, SuitRows::ProcMethodField);
    if (at < 0 || group.GetSize() == 0)
        return nullptr;
    const FieldDef* column = query.GetAt(at);
    int first = 0;
    column->Get(group.GetAt(0), first);
    m_assist->PeekAndPump();
    for (int i = 1; i < group.GetSize(); ++i) {
        int id = 0;
        column->Get(group.GetAt(i), id);
        if (id != first) {
            m_assist->General(MsgBoard::Warning, 16740);
            const CString def = m_def ? m_def->m_name : CString();
            const CString method = m_assist->Method() ? m_assist->Method()->m_name : CString();
            m_assist->General(MsgBoard::Warning, 16743, (LPCTSTR)def, (LPCTSTR)method);
            m_assist->General(MsgBoard::Warning, 16744, first, id, first);
            m_assist->General(MsgBoard::Warning, 16745);
            break;
        }
    }
    Method* fetched = first > 0 ? Method::FetchPoly(static_cast<UINT>(first), 0) : nullptr;
    if (auto* proc = dynamic_cast<ProcMeth*>(fetched))
        return proc;
    delete fetched;
    m_assist->General(MsgBoard::Error, 16746, first);
    const CString def = m_def ? m_def->m_name : CString();
    const CString method = m_assist->Method() ? m_assist->Method()->m_name : CString();
    m_assist->General(MsgBoard::Error, 16747, (LPCTSTR)def, (LPCTSTR)method);
    return nullptr;
}

// A row counts only when both its values are present, so a y without an x is left out of the mean
// too. For y values 2, 4 and 6 the mean line gets the intercept 4, and its slope stays at
// kMissing.
void GrpSSSumPlot::FindFit(DefSSSumPlot* def, FieldDefPtrs&, RowArray* group, PlotLimit* limit) {
    m_assist->PeekAndPump();
    if (group->GetSize() == 0 || !def->m_fit || !BarGrob::IsOkDataType(def))
        return;
    // The points stand where the plot shows them: at the injection number, or at the
    // horizontal field's value.
    CalCurve curve(CalCurve::Linear);
    double sum = 0.0;
    int present = 0;
    for (int i = 0; i < group->GetSize(); ++i) {
        const void* row = group->GetAt(i);
        const double y = BarGrob::Value(def, row);
        const double x = BarGrob::Position(def, row, i);
        if (y == kMissing || x == kMissing)
            continue;
        curve.AddPoint(x, y, 1.0);
        sum += y;
        ++present;
    }
    // A series without a value has no mean and no line to show.
    if (present == 0)
        return;
    // Set before the fit is tried, so the mean is kept even when the fit fails.
    limit->mean = sum / present;
    if (def->m_fitKind == DefSSSumPlot::MeanLine) {
        limit->fitText.Format(16066, limit->mean);
        limit->intercept = limit->mean;
        // A curve that was never fitted has no goodness of fit to show.
        limit->statistic = curve.IsFitted() ? curve.Statistic() : kMissing;
    } else if (def->m_fitKind == DefSSSumPlot::FitLine) {
        // A fit that fails leaves the line unset rather than drawing y = 0.
        if (curve.DoFit() != 0)
            return;
        limit->fitText = curve.BuildEquation(false, true);
        limit->intercept = curve.Coefficient(0);
        limit->slope = curve.Coefficient(1);
        limit->statistic = curve.Statistic();
    }
}

// Changes the definition's title in place, so the caller has to save and restore it, as Draw does.
void GrpSSSumPlot::DeterminePlotTitle(DefSSSumPlot* def) {
    if ((!m_chromLevel && !m_peakLevel) || m_currentSeries < 0 || m_currentSeries >= m_groups.GetSize() ||
        m_groups.GetAt(m_currentSeries)->GetSize() == 0)
        return;
    if (!def->m_title.IsEmpty())
        def->m_title += "\r\n";
    CString text;
    text.LoadString(16734);
    def->m_title += text;
    if (m_chromLevel && SuitRows::FieldIndex(m_query, SuitRows::ChannelField) >= 0) {
        text.LoadString(16735);
        def->m_title += text + FirstText(m_currentSeries, SuitRows::ChannelField);
    }
    if (m_peakLevel && SuitRows::FieldIndex(m_query, SuitRows::PeakNameField) >= 0) {
        if (m_chromLevel)
            def->m_title += ", ";
        text.LoadString(16736);
        def->m_title += text + FirstText(m_currentSeries, SuitRows::PeakNameField);
    }
}

// Below peak level there is no name to filter on, so every index passes. At peak level a group
// without rows, or a query without the name column, is refused.
int GrpSSSumPlot::IsPeakOk(int g) {
    if (!m_peakLevel)
        return 1;
    if (g < 0 || g >= m_groups.GetSize() || m_groups.GetAt(g)->GetSize() == 0 ||
        SuitRows::FieldIndex(m_query, SuitRows::PeakNameField) < 0)
        return 0;
    return m_assist ? m_assist->IsPeakOk(FirstText(g, SuitRows::PeakNameField)) : 1;
}

void GrpSSSumPlot::FindFirstPeak() {
    m_currentSeries = SuitSeries::FirstShown(m_groups.GetSize(), [this](int g) { return IsPeakOk(g); });
}

CDC* GrpSSSumPlot::Draw(CDC* dc, DrawDef* def) {
    CDC* out = dc;
    if (!BeginPlot(dc, def, ProjectBase::Suitability, 0, &out))
        return out;
    auto* sumDef = dynamic_cast<DefSSSumPlot*>(m_def);
    if (!sumDef)
        return RptGrp::Draw(dc, def);
    if (m_groups.GetSize() == 0) {
        LoadData(sumDef);
        FindFirstPeak();
    } else {
        // The rows are still there, but the definition's fields may carry other offsets by now, so
        // they are matched to the query again before anything reads through them.
        SynchOffsets(sumDef, m_query);
    }
    const bool shown = m_currentSeries >= 0 && m_currentSeries < m_groups.GetSize();
    CRect rect = GetBoundingRect();
    const int bottom = rect.bottom;
    const CString title = sumDef->m_title;
    DeterminePlotTitle(sumDef);
    FieldDef* field = sumDef->m_field.get();
    const CString unit = field ? field->GetUnit() : CString();
    // For a field in signal units the unit shown depends on the channel units of the current
    // group, so it is set for each drawing.
    if (shown && field && Peak::InSignalUnit(field->GetId())) {
        const int at = SuitRows::FieldIndex(m_query, FieldIds::ChannelUnits);
        if (at >= 0)
            field->SetUnit(ShownSignalUnit(
                unit, SharedChannelUnit(m_query.GetAt(at), *m_groups.GetAt(m_currentSeries))));
    }
    SSDrawable plot(sumDef);
    plot.SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
    plot.SetDrawDef(sumDef, 0);
    plot.AddGrob(new BarGrob(shown ? m_groups.GetAt(m_currentSeries) : nullptr,
                             shown ? m_limits.GetAt(m_currentSeries) : nullptr, m_assist),
                 1);
    dc = m_assist->DrawTitle(dc, rect, sumDef);
    plot.SetBoundingRect(rect, dc);
    dc = plot.Draw(dc);
    // Title and unit are lent to the definition for this drawing only. A title left behind would
    // grow with each call, and a changed unit would pass for the field's own next time.
    sumDef->m_title = title;
    if (field)
        field->SetUnit(unit);
    return EndDraw(dc, bottom);
}

// A changed definition has to clear the groups first, since LoadData keeps what it finds. Preview
// rows are never printed.
CDC* GrpSSSumPlot::Print(CDC* dc, DrawDef* def) {
    auto* sumDef = dynamic_cast<DefSSSumPlot*>(m_def);
    if (!m_assist || !sumDef || !m_assist->OkToContinue())
        return dc;
    m_assist->Step(16623);
    ResetIfChanged();
    LoadData(sumDef);
    if (m_preview)
        return dc;
    return SuitSeries::PrintShown(*this, dc, def, m_currentSeries, m_groups.GetSize(),
                                  [this](int g) { return IsPeakOk(g); });
}
