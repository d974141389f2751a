/*
 * Queries the dissolution samplings of the reported runs, drops the incomplete ones, cuts the rest
 * into groups and draws each group as one plot with a series per bath and vessel. Print loads the
 * rows once and steps m_current through the groups; the title, legend and series helpers work on
 * the group that m_current selects. Draw loads for itself when nothing is loaded yet, and shows
 * made-up samplings when no run is given. A row is raw memory that can only be read through the
 * fields of m_query, so the query and the groups are filled and emptied together.
 */
#include "report/plots/chromatograms/GrpDissolutionPlot.h"
#include "platform/framework/types/Missing.h"

#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/samples/VialDB.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/datamodel/storage/Viewer.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"
#include "report/plots/chromatograms/DissDrawable.h"
#include "report/plots/chromatograms/DissGrob.h"

#include <memory>

IMPLEMENT_SERIAL(GrpDissolutionPlot, RptGrp, 1)

namespace {

constexpr int kResultClass = 4, kChromClass = 3;
constexpr UINT kPlotNoSamplings = 16665, kPlotChromNoSamplings = 16671;
constexpr int kDesignPoints = 5;
constexpr double kDesignTimeStep = 5.0; // minutes between the design data's samplings

// Gives -1 for an id that is not in the list, so callers test for at >= 0 before they index.
int Find(const FieldDefPtrs& list, UINT id) {
    int at = -1;
    return list.FindById(id, at) ? at : -1;
}

// Compares pointers, not texts: the question is whether the list already holds this very object,
// which decides who deletes it.
bool Holds(const LegendLines& lines, const LegendLine* line) {
    for (int i = 0; i < lines.GetSize(); ++i)
        if (lines.GetAt(i) == line)
            return true;
    return false;
}

} // namespace

GrpDissolutionPlot::GrpDissolutionPlot(DrawDef* def) : RptGrpOf(def) {}

GrpDissolutionPlot::GrpDissolutionPlot(const GrpDissolutionPlot& other)
    : RptGrpOf(other), m_current(other.m_current), m_preview(other.m_preview) {
    for (int i = 0; i < other.m_query.GetSize(); ++i)
        m_query.Add(other.m_query.GetAt(i)->Clone());
    ResetData();
}

GrpDissolutionPlot::~GrpDissolutionPlot() {
    ResetData();
}

// Rows and legend lines are not taken from the other group. This one is emptied and queries again
// at its next Draw or Print.
GrpDissolutionPlot& GrpDissolutionPlot::operator=(const GrpDissolutionPlot& other) {
    if (this != &other) {
        RptGrp::operator=(other);
        m_preview = other.m_preview;
        ResetData();
    }
    return *this;
}

// Emptying m_groups is what makes the next Draw or Print query again, since both load only when
// there is no group. m_claimedLine is just cleared here, because a line that was shown belongs to
// m_legends and is deleted with it.
void GrpDissolutionPlot::ResetData() {
    m_groups.DeleteAll();
    m_query.DeleteAll();
    m_legends.DeleteAll();
    m_claimedLine = nullptr;
    m_current = 0;
    m_preview = 0;
    m_sampled.RemoveAll();
}

// Counts runs, as the number of groups is not known before loading. Three runs give 4 ticks for an
// overlay and 6 otherwise; no run gives 1.
int GrpDissolutionPlot::TotalProgressTicks() {
    const int n = m_assist ? m_assist->m_ids.GetSize() : 0;
    const auto* def = dynamic_cast<const DefDissolutionPlot*>(m_def);
    if (n == 0)
        return 1;
    return def && def->m_overlay ? n + 1 : 2 * n;
}

// Null when the query lacks the column. The field stays the property of m_query, so it must not be
// kept beyond ResetData.
const FieldDef* GrpDissolutionPlot::Field(UINT id) const {
    const int at = Find(m_query, id);
    return at >= 0 ? m_query.GetAt(at) : nullptr;
}

// A column that is absent reads as an empty text for each row. Comparing two rows by it then finds
// them equal, so a missing column never splits a group.
CString GrpDissolutionPlot::TextOf(UINT id, const void* row) const {
    CString text;
    if (const FieldDef* field = Field(id); field && row)
        field->Get(row, text);
    return text;
}

int GrpDissolutionPlot::IntOf(UINT id, const void* row) const {
    int v = 0;
    if (const FieldDef* field = Field(id); field && row)
        field->Get(row, v);
    return v;
}

// ---- Loading

namespace {

// A null field counts as missing. Without an amount column LoadData therefore drops all rows,
// while it tests the time field for null first, so that a missing time column drops none.
bool MissingIn(const FieldDef* field, const void* row) {
    double v = kMissing;
    if (field && !field->IsNull(row))
        field->Get(row, v);
    return v == kMissing;
}

} // namespace

// Fills the query with the definition's own fields first and then adds what the plot needs but the
// definition does not name. The sort list it builds is what makes the grouping and the series
// work, because both only compare neighbouring rows or a group's first row.
void GrpDissolutionPlot::CheckForRequiredCols(DefDissolutionPlot* def, FieldDefPtrs& query,
                                              FieldDefPtrs& sort) {
    if (m_assist)
        m_assist->PeekAndPump();
    for (int i = 0; i < def->m_fields.GetSize(); ++i)
        query.Add(def->m_fields.GetAt(i)->Clone());
    const bool baths = def->m_bathsTogether != 0, vessels = def->m_vesselsTogether != 0;
    struct Required {
        ContextFriend& list;
        UINT id;
        bool sorted;
    };
    // The order of this table is the sort order. Bath stands in it twice because its place depends
    // on the grouping: with separate baths the order is name, bath, channel, vessel, time; with
    // baths together but separate vessels and channels it is name, channel, vessel, bath, time, so
    // that both baths of a vessel end up side by side.
    const Required required[] = {
        {Peak::m_fields, NameField, true},
        {VialDB::m_fields, BathField, !(baths && !vessels)},
        {ChromDB::m_fields, ChannelField, def->m_channelsTogether == 0},
        {VialDB::m_fields, VesselField, true},
        {VialDB::m_fields, BathField, baths},
        {VialDB::m_fields, TimeField, true},
        {Peak::m_fields, AmountField, false},
        {Peak::m_fields, PctField, false},
        {Result::m_fields, ResultIdField, false},
    };
    // A column found neither in the query nor in its table's current fields is passed over without
    // an error; the readers above cope with its absence. A sort list that owns its elements gets a
    // clone, as the query would otherwise delete the same field again.
    for (const Required& r : required) {
        FieldDef* field = nullptr;
        if (const int at = Find(query, r.id); at >= 0) {
            field = query.GetAt(at);
        } else if (FieldDefs* fields = r.list.GetCurrent(1); fields && fields->GetDef(r.id)) {
            field = new FieldCol(fields->GetDef(r.id));
            query.Add(field);
        }
        if (field && r.sorted)
            sort.Add(sort.OwnsElements() ? field->Clone() : field);
    }
    // The definition's own sort fields come last, so they only order rows that the required
    // columns leave equal and cannot tear a series apart.
    for (int i = 0; i < def->m_sortFields.GetSize(); ++i)
        sort.Add(sort.OwnsElements() ? def->m_sortFields.GetAt(i)->Clone() : def->m_sortFields.GetAt(i));
}

// Makes five samplings for a plot without data: times 5, 10, 15, 20 and 25 minutes with the values
// 1 to 5, put in the percent or the amount column as the y mode asks.
void GrpDissolutionPlot::MakeDesignRows(DefDissolutionPlot* def, RowArray& rows) {
    // Has to come before the first NewRow, which needs the size worked out here.
    const int size = SqlHelper::FigureOffsets(m_query);
    CString channel, name;
    channel.LoadString(16753);
    name.LoadString(16755);
    const FieldDef* y = Field(def->m_yMode ? PctField : AmountField);
    for (int k = 1; k <= kDesignPoints; ++k) {
        m_assist->PeekAndPump();
        void* row = RowArray::NewRow(size);
        if (const FieldDef* f = Field(ChannelField))
            f->Set(row, channel, 0);
        if (const FieldDef* f = Field(NameField))
            f->Set(row, name, 0);
        if (y)
            y->Set(row, static_cast<double>(k));
        if (const FieldDef* f = Field(TimeField))
            f->Set(row, kDesignTimeStep * k);
        rows.Add(row);
    }
}

// Does nothing while groups are present, so that Print and Draw can both call it and the query
// runs once. Both must call ResetData, or ResetIfChanged, to have the rows read afresh.
void GrpDissolutionPlot::LoadData(DefDissolutionPlot* def) {
    if (m_groups.GetSize() > 0 || !m_assist)
        return;
    m_query.DeleteAll();
    FieldDefPtrs sort(0);
    RowArray rows(1);
    if (m_assist->m_ids.GetSize() == 0) {
        m_preview = 1;
        CheckForRequiredCols(def, m_query, sort);
        MakeDesignRows(def, rows);
        const int at = Find(m_query, NameField);
        GroupRows(at >= 0 ? m_query.GetAt(at) : nullptr, rows, m_groups);
    } else if (m_assist->m_dbClass == kResultClass || m_assist->m_dbClass == kChromClass) {
        // A sample set's chromatograms report through their results.
        CheckForRequiredCols(def, m_query, sort);
        Viewer::Apply(m_query, m_assist->m_dbClass, m_assist->m_ids, sort, rows, 0);
        // Without a dissolved amount, in either y mode, or a sampling time a row is no sampling.
        const FieldDef* amount = Field(AmountField);
        const FieldDef* time = Field(TimeField);
        // Runs from the end, so that deleting a row does not shift those still to be checked.
        for (int i = rows.GetSize() - 1; i >= 0; --i)
            if (MissingIn(amount, rows.GetAt(i)) || (time && MissingIn(time, rows.GetAt(i))))
                rows.DeleteAt(i);
        // Taken after the incomplete rows are gone: a run that lost all its rows is not among the
        // sampled ones when Print logs.
        m_sampled = RunIdsOfRows(m_query, rows);
        // GroupDissRows appends its last group even when it is empty, so it must not be called
        // without rows.
        if (rows.GetSize() > 0)
            GroupDissRows(def, rows, m_groups);
    } else {
        return;
    }
    // The groups take the rows over.
    for (int g = 0; g < m_groups.GetSize(); ++g)
        m_groups.GetAt(g)->SetOwnsElements(1);
    // This list owns its rows too. It has to let go of them here, or they would be deleted on
    // return while the groups still point to them.
    rows.RemoveAll();
}

// Compares each row with the first row of the open group and starts a new group when a column that
// is kept apart differs. With baths together and vessels apart, the rows vessel 1 bath A, vessel 1
// bath B, vessel 2 bath A of one component and channel give two groups, of two rows and one. Rows
// must come in sorted, or a group would fall into pieces.
void GrpDissolutionPlot::GroupDissRows(DefDissolutionPlot* def, RowArray& rows, RowArrays& groups) {
    auto* group = new RowArray(0);
    const void* start = nullptr;
    for (int i = 0; i < rows.GetSize(); ++i) {
        void* row = rows.GetAt(i);
        const bool split =
            start &&
            (TextOf(NameField, row) != TextOf(NameField, start) ||
             (!def->m_bathsTogether && TextOf(BathField, row) != TextOf(BathField, start)) ||
             (!def->m_channelsTogether && TextOf(ChannelField, row) != TextOf(ChannelField, start)) ||
             (!def->m_vesselsTogether && IntOf(VesselField, row) != IntOf(VesselField, start)));
        if (split) {
            groups.Append(group);
            group = new RowArray(0);
        }
        if (!start || split)
            start = row;
        group->Add(row);
    }
    groups.Append(group);
}

// ---- Drawing

int GrpDissolutionPlot::IsPeakOk() {
    if (m_assist)
        m_assist->PeekAndPump();
    const RowArray* group = Current();
    if (!group || group->GetSize() == 0)
        return 0;
    // The first row speaks for the whole group, since groups never mix component names.
    return m_assist ? m_assist->IsPeakOk(TextOf(NameField, group->GetAt(0))) : 1;
}

// Appends to the title in the definition itself. Draw saves that title beforehand and restores it
// at the end; otherwise each plot would add one more line to it.
void GrpDissolutionPlot::DeterminePlotTitle(DefDissolutionPlot* def) {
    const RowArray* group = Current();
    if (!group || group->GetSize() == 0)
        return;
    if (!def->m_title.IsEmpty())
        def->m_title += "\r\n";
    CString text;
    text.LoadString(16137);
    def->m_title += text;
    if (Field(NameField))
        def->m_title += ":  " + TextOf(NameField, group->GetAt(0));
}

// m_legends owns the new line, while shown only borrows it for drawing. Design data has no result
// behind it and so gets no line.
void GrpDissolutionPlot::LoadLegend(DefDissolutionPlot* def, int row, int pen, LegendLines& shown) {
    const RowArray* group = Current();
    if (m_preview || !group || row >= group->GetSize())
        return;
    const auto id = static_cast<unsigned>(IntOf(ResultIdField, group->GetAt(row)));
    LegendLine* line = m_assist->LoadLegendLine(id, kResultClass, def);
    if (!line)
        return;
    line->m_pen = pen;
    m_legends.Add(line);
    shown.Add(line);
}

// The line made here has no owner until AddClaimedLine puts it in m_legends; Draw deletes it if
// that never happens.
void GrpDissolutionPlot::LoadClaimedLegend(DefDissolutionPlot* def) {
    RowArray* group = Current();
    if (m_preview || !def->m_claimedLegend || !group || group->GetSize() == 0)
        return;
    DissGrob baths(group, m_assist, m_query);
    baths.LoadBathInfo();
    m_claimedLine = new LegendLine("", -1);
    auto append = [&](int bath, UINT id) {
        if (baths.m_claimed[bath] == kMissing)
            return;
        CString text;
        text.Format(id, baths.m_claimed[bath]);
        // The second bath's claim is set off from the first's, so that the two do not read as one.
        m_claimedLine->m_text += (m_claimedLine->m_text.IsEmpty() ? " " : "; ") + text;
    };
    // Only an overlay with the baths together can name both claims. Otherwise the bath of the
    // group's first row decides, and a bath that is neither A nor B adds no text.
    if (def->m_bathsTogether && def->m_overlay) {
        if (baths.m_bathFound[DissGrob::BathA])
            append(DissGrob::BathA, 16139);
        if (baths.m_bathFound[DissGrob::BathB])
            append(DissGrob::BathB, 16142);
        return;
    }
    const CString bath = TextOf(BathField, group->GetAt(0));
    if (bath == "A")
        append(DissGrob::BathA, 16139);
    else if (bath == "B")
        append(DissGrob::BathB, 16142);
}

// Hands the line over to m_legends. It may be called once per series: after the first time the
// line is found there and not added again.
void GrpDissolutionPlot::AddClaimedLine(LegendLines& shown) {
    if (!m_claimedLine || Holds(m_legends, m_claimedLine))
        return;
    m_claimedLine->m_pen = -1;
    m_legends.Add(m_claimedLine);
    shown.Add(m_claimedLine);
}

// Starts a series at each change of bath or vessel from the row before, so the rows A/1, A/1, A/2,
// B/2 give three. Each DissGrob receives the whole group and is told by its bath and vessel which
// series it stands for.
void GrpDissolutionPlot::AddSeries(DefDissolutionPlot* def, DissDrawable& plot, LegendLines& shown) {
    RowArray* group = Current();
    if (!group)
        return;
    // Overlaid series take the next pen each, wrapping after the last series pen; one colour
    // serves all series otherwise.
    int pen = def->m_overlay ? FirstSeriesPen - 1 : FirstSeriesPen;
    CString startBath;
    int startVessel = 0;
    for (int r = 0; r < group->GetSize(); ++r) {
        const void* row = group->GetAt(r);
        const CString bath = TextOf(BathField, row);
        const int vessel = IntOf(VesselField, row);
        // The first row must always open a series, even when its bath is empty and its vessel 0,
        // which equal the starting values.
        if (r > 0 && bath == startBath && vessel == startVessel)
            continue;
        startBath = bath;
        startVessel = vessel;
        m_assist->IncGrpBar(1);
        auto* grob = new DissGrob(group, m_assist, m_query);
        grob->LoadBathInfo();
        if (def->m_overlay)
            ++pen;
        const int seriesPen = pen;
        grob->m_penNumber = seriesPen;
        grob->m_vessel = vessel;
        grob->m_bath = bath;
        plot.AddGrob(grob, 1);
        if (pen > WrapAbovePen)
            pen = FirstSeriesPen;
        // The legend line shows the pen its series is drawn with, not the wrapped count.
        if (def->m_legend)
            LoadLegend(def, r, seriesPen, shown);
        // Without an overlay the claim follows the first series' line; for an overlay Draw adds it
        // after all of them.
        if (!def->m_overlay)
            AddClaimedLine(shown);
    }
}

CDC* GrpDissolutionPlot::Draw(CDC* dc, DrawDef* def) {
    CDC* out = dc;
    if (!BeginPlot(dc, def, ProjectBase::DissolutionData, 0, &out))
        return out;
    auto* dissDef = dynamic_cast<DefDissolutionPlot*>(m_def);
    if (!dissDef)
        return RptGrp::Draw(dc, def);
    if (m_groups.GetSize() == 0)
        LoadData(dissDef);
    // The full bounds are kept apart, because rect goes through the title and the legend before it
    // bounds the plot, and EndDraw needs the bottom of the whole area.
    const CRect kept = GetBoundingRect();
    CRect rect = kept;
    const CString title = dissDef->m_title;
    DissDrawable plot(dissDef);
    plot.SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
    plot.SetDrawDef(dissDef, 0);
    m_legends.DeleteAll();
    LegendLines shown(0);
    m_claimedLine = nullptr;
    // Must precede AddSeries, which may already place the claimed line. With no group the plot is
    // still drawn, but without title and legend.
    LoadClaimedLegend(dissDef);
    if (m_groups.GetSize() > 0) {
        AddSeries(dissDef, plot, shown);
        if (dissDef->m_overlay)
            AddClaimedLine(shown);
        DeterminePlotTitle(dissDef);
        dc = m_assist->DrawTitle(dc, rect, dissDef);
        dc = m_assist->DrawLegend(dc, rect, dissDef, shown);
    }
    // A claimed-amount line that no series took is not kept.
    if (m_claimedLine && !Holds(m_legends, m_claimedLine))
        delete m_claimedLine;
    m_claimedLine = nullptr;
    plot.SetBoundingRect(rect, dc);
    dc = plot.Draw(dc);
    dissDef->m_title = title;
    return EndDraw(dc, kept.bottom);
}

CDC* GrpDissolutionPlot::Print(CDC* dc, DrawDef* def) {
    auto* dissDef = dynamic_cast<DefDissolutionPlot*>(m_def);
    if (!m_assist || !dissDef || !m_assist->OkToContinue())
        return dc;
    m_assist->Step(16623);
    ResetIfChanged();
    if (m_groups.GetSize() == 0)
        LoadData(dissDef);
    // Logs before the return below, so that runs without samplings are reported even when nothing
    // is left to plot. Design data is never printed.
    LogNotOfKind(m_sampled, kPlotNoSamplings, kPlotChromNoSamplings);
    if (m_preview || m_groups.GetSize() == 0)
        return dc;
    const CPoint origin = m_origin;
    // Each accepted group starts from a fresh copy of the same origin. The loop ends early when a
    // draw returns no device context or the report is stopped.
    for (m_current = 0; m_current < m_groups.GetSize() && dc && m_assist->OkToContinue(); ++m_current) {
        m_assist->IncGrpBar(1);
        m_legends.DeleteAll();
        CString text;
        text.Format(16108, m_current + 1, m_groups.GetSize());
        m_assist->SetGrpAction(text);
        if (IsPeakOk()) {
            CPoint start = origin;
            dc = DrawAndMove(dc, def, start);
            m_assist->IncGrpBar(1);
        }
    }
    // Back to the first group, which is the one a later Draw shows.
    m_current = 0;
    m_assist->IncGrpBar(1);
    m_origin = origin;
    return dc;
}
