/*
 * Turns each GPC peak into a record of curves and draws the records back to front, the current
 * peak last. Peaks are added with a definition whose field names fix the curves' x and y fields;
 * setting the drawing definition later changes scales, titles and offsets but leaves the records
 * alone. Scaling is redone after the records or the definition change, except where a caller of
 * RemovePeak declines it. A curve with m_altPen set marks its whole record as the current peak,
 * which DrawObjects relies on to choose order and pens.
 */
#include "graphics/chromatograms/GpcDistDrawable.h"

#include "graphics/chromatograms/GrDistCurve.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/results/Peaks.h"
#include "platform/framework/fields/EnumDefs.h"

#include <cmath>

namespace {

constexpr UINT kXTitle = 31773; // the default x field's name
// Scale sides by rotation: the x scale, the y scale and the alternate axis.
constexpr long kXScale[4] = {0xC0, 0x30, 0x0C, 0x03};
constexpr long kYScale[4] = {0x03, 0xC0, 0x30, 0x0C};
constexpr long kAllScaleBits = 0x800003 | 0x200030 | 0x10000C0 | 0x40000C;
// Device shift of a curve behind the front one, by rotation.
constexpr int kZSign[4][2] = {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}};

// The x field a plot names: always the general plot's, the Rayleigh plot's once chosen; else null.
const CString* ChosenXField(const DrawDef2D* def) {
    if (!def)
        return nullptr;
    // The comparison is with the exact class, so a class derived from either plot would get null.
    // The pointer returned leads into the definition and lasts no longer than it does.
    if (def->GetRuntimeClass() == RUNTIME_CLASS(DefGPCGenDistPlot))
        return &static_cast<const DefGPCGenDistPlot*>(def)->m_xField;
    if (def->GetRuntimeClass() == RUNTIME_CLASS(DefGPCLSRayPlot)) {
        const CString& name = static_cast<const DefGPCLSRayPlot*>(def)->m_xField;
        return name.IsEmpty() ? nullptr : &name;
    }
    return nullptr;
}

} // namespace

bool GpcDistDrawable::PeakGrobs::AnyAltPen() const {
    for (GrDistCurve* c : curves)
        if (c && c->m_altPen)
            return true;
    return false;
}

GpcDistDrawable::GpcDistDrawable(DrawDef2D*) : PlotDrawable2D(nullptr) {}

GpcDistDrawable::~GpcDistDrawable() {
    ClearCurves();
}

void GpcDistDrawable::ClearCurves() {
    for (int i = 0; i < GetRecordCount(); ++i) {
        PeakGrobs* record = GetRecord(i);
        // CPtrArray holds bare pointers and frees nothing itself, so the curves and then the
        // record are deleted before the array is emptied. The peak belongs to others and is left.
        for (GrDistCurve* c : record->curves)
            delete c;
        delete record;
    }
    m_records.RemoveAll();
}

void GpcDistDrawable::AddPeakGPC(PeakGPC* peak, DefGPCDistPlot* def) {
    // A peak whose m_distListCalc is zero gets no record, so the record count can be lower than
    // the number of peaks passed in.
    if (!peak || !peak->m_distListCalc || !def)
        return;
    EnumDefs fields;
    Dist::GetRealFieldEnums(fields, true);
    auto* record = new PeakGrobs;
    record->peak = peak;
    int xId = static_cast<int>(kXTitle);
    if (const CString* x = ChosenXField(def))
        xId = fields.GetValue(*x);
    for (int k = 0; k < Slots; ++k) {
        // An empty name leaves its slot null instead of closing the gap, so slot k means the same
        // y field for every peak. With names in slots 0 and 2, slot 1 stays null, and loops over
        // the curves must allow for that.
        if (def->m_yFields[k].IsEmpty())
            continue;
        record->curves[k] = new GrDistCurve(xId, fields.GetValue(def->m_yFields[k]));
        record->curves[k]->SetPeakGPC(peak);
    }
    // The markers go on the first curve of the most telling field.
    for (GrDistCurve* c : record->curves)
        if (c)
            c->m_markers = 0;
    // The field order outranks the slot order: with height in slot 0 and dwdlogM in slot 1, slot 1
    // gets the markers. If none of the three fields is plotted, the first existing curve takes
    // them.
    GrDistCurve* markers = nullptr;
    for (UINT id : {GrDistCurve::DwdlogMField, GrDistCurve::HeightField, GrDistCurve::CumPctField})
        for (GrDistCurve* c : record->curves)
            if (!markers && c && c->YField().GetId() == id)
                markers = c;
    for (GrDistCurve* c : record->curves)
        if (!markers && c)
            markers = c;
    // Still null when every y field name is empty; the record is added all the same, without
    // curves.
    if (markers)
        markers->m_markers = 1;
    m_records.Add(record);
}

void GpcDistDrawable::SetPeak(Peak* peak, DefGPCDistPlot* def) {
    // The old records go even when the new peak is null or not a GPC peak, which leaves an empty
    // plot.
    ClearCurves();
    if (peak && peak->IsKindOf(RUNTIME_CLASS(PeakGPC)))
        AddPeakGPC(static_cast<PeakGPC*>(peak), def);
    Rescale();
}

void GpcDistDrawable::SetPeaks(Peaks* peaks, DefGPCDistPlot* def) {
    ClearCurves();
    for (int i = 0; peaks && i < peaks->GetSize(); ++i) {
        Peak* peak = peaks->GetAt(i);
        if (peak && peak->IsKindOf(RUNTIME_CLASS(PeakGPC)))
            AddPeakGPC(static_cast<PeakGPC*>(peak), def);
    }
    // Scaling waits until every peak is in, as the ranges are shared between them.
    Rescale();
}

void GpcDistDrawable::AddPeak(Peak* peak, DefGPCDistPlot* def) {
    if (!peak || !peak->IsKindOf(RUNTIME_CLASS(PeakGPC)))
        return;
    // There is no test for duplicates: a peak added twice has two records, and RemovePeak takes
    // out both.
    AddPeakGPC(static_cast<PeakGPC*>(peak), def);
    Rescale();
}

void GpcDistDrawable::RemovePeak(Peak* peak, bool rescale) {
    if (!peak || !peak->IsKindOf(RUNTIME_CLASS(PeakGPC)))
        return;
    // The index moves on only past a record that stays. RemoveAt shifts the rest down, so after
    // record 1 is removed the old record 2 is at index 1 and is looked at next.
    for (int i = 0; i < GetRecordCount();) {
        PeakGrobs* record = GetRecord(i);
        if (record->peak != peak) {
            ++i;
            continue;
        }
        for (GrDistCurve* c : record->curves)
            delete c;
        delete record;
        m_records.RemoveAt(i);
    }
    // Without a rescale the ranges stay as they were, which lets a caller remove several peaks and
    // rescale once.
    if (rescale)
        Rescale();
}

void GpcDistDrawable::SetDrawDef(DrawDef2D* def, int deleteOld) {
    PlotDrawable::SetDrawDef(def, deleteOld);
    DeleteZoomStack();
    SetViewsFromLimits();
    m_xScaling = m_def->m_xIndividual ? ScaleIndividual : ScaleCommon;
    m_yScaling = m_def->m_yIndividual ? ScaleIndividual : ScaleCommon;
    if (m_def->m_showXTitle)
        SubtractFeature(HideXTitles);
    else
        AddFeature(HideXTitles);
    if (m_def->m_showYTitle)
        SubtractFeature(HideYTitles);
    else
        AddFeature(HideYTitles);
    m_zOffsetOn = m_def->m_zOffsetOn;
    m_zGrid = m_def->m_zGrid;
    m_zAngle = m_def->m_zAngle;
    m_zOffset = m_def->m_zOffset;
    // The rotation indexes the four-entry tables of scale sides and z shifts, so a value outside 0
    // to 3 falls back to Rotate0.
    m_rotation = m_def->m_rotation >= 0 && m_def->m_rotation <= 3
                     ? static_cast<RotationAngle>(m_def->m_rotation)
                     : Rotate0;
    // Every side is cleared before the new ones are added, as the sides depend on the rotation and
    // the previous one may have differed.
    SubtractFeature(kAllScaleBits);
    if (m_def->IsKindOf(RUNTIME_CLASS(DefGPCDistPlot))) {
        const auto* d = static_cast<const DefGPCDistPlot*>(m_def);
        m_originPosition = d->m_xReversed ? MDC::OriginRight : MDC::OriginLeft;
        // A scale is shown only with common scaling; individually scaled curves have no single
        // range that it could label.
        if (d->m_xScale && !d->m_xIndividual)
            AddFeature(kXScale[m_rotation]);
        if (d->m_distYScale && !d->m_yIndividual)
            AddFeature(kYScale[m_rotation]);
        if (d->m_altAxis && !d->m_yIndividual)
            AddFeature(AltAxisSide[m_rotation]);
        if (const CString* x = ChosenXField(d))
            m_bottomTitle = *x;
        else
            m_bottomTitle.LoadString(kXTitle);
        m_leftTitle = d->m_yFields[0];
        m_rightTitle = d->m_yFields[1];
    }
    // Must come last, since it passes on the scaling modes set above.
    Rescale();
}

// ---- Drawing

void GpcDistDrawable::DrawObjects(CDC* dc) {
    if (!m_def)
        return;
    const int mode = m_def->m_multiCurve;
    const int count = GetRecordCount();
    if (mode != 0) {
        // Becomes the z index of the rearmost record, one less than the number of records with a
        // visible curve. Three such records, none of them current, are drawn at 2, 1 and 0, the
        // front one last.
        int j = -1;
        if (m_zOffsetOn && mode == 2) {
            for (int i = 0; i < count; ++i) {
                for (GrDistCurve* c : GetRecord(i)->curves) {
                    if (c && c->m_visible) {
                        // The object list is borrowed: DrawZGrid needs one visible curve per
                        // record in it, and it is emptied again afterwards without deleting
                        // anything.
                        m_grobs.Add(c);
                        ++j;
                        break;
                    }
                }
            }
            if (m_zGrid)
                DrawZGrid(dc);
            m_grobs.RemoveAll();
        }
        // Each record's pen is remembered until all are drawn, so that every GetPen is matched by
        // a ReturnPen.
        std::vector<int> pens(static_cast<size_t>(count));
        for (int i = count - 1; i >= 0; --i) {
            PeakGrobs* record = GetRecord(i);
            pens[static_cast<size_t>(i)] = m_def->GetPen();
            for (GrDistCurve* c : record->curves)
                if (c)
                    c->m_penNumber = pens[static_cast<size_t>(i)];
            // The current peak is held back here and drawn after the loop, so the others cannot
            // cover it.
            if (!record->AnyAltPen()) {
                DrawPeakGrobs(dc, record, j);
                --j;
            }
        }
        for (int i = count - 1; i >= 0; --i)
            m_def->ReturnPen(pens[static_cast<size_t>(i)]);
    }
    PeakGrobs* current = nullptr;
    for (int i = 0; i < count && !current; ++i)
        if (GetRecord(i)->AnyAltPen())
            current = GetRecord(i);
    if (current) {
        for (int k = 0; k < Slots; ++k) {
            if (GrDistCurve* c = current->curves[k]) {
                // One flagged curve is enough to make the record current, so the flag is spread to
                // all its curves. Overlaid, they share pen 3; otherwise slot 2, for example, draws
                // in pen 4 + 2 = 6.
                c->m_altPen = 1;
                c->m_altPenNumber = mode != 0 ? CurrentPeakPen : FirstSlotPen + k;
            }
        }
        DrawPeakGrobs(dc, current, 0);
    } else if (!m_forcedScales && count > 0 && mode == 0) {
        // With no current peak, a single-peak plot shows its first record in the slot pens by
        // setting the flag for the time of the drawing.
        PeakGrobs* first = GetRecord(0);
        for (int k = 0; k < Slots; ++k) {
            if (GrDistCurve* c = first->curves[k]) {
                c->m_altPen = 1;
                c->m_altPenNumber = FirstSlotPen + k;
            }
        }
        DrawPeakGrobs(dc, first, 0);
        // The flag is taken back, or the next draw would treat this record as the current peak.
        for (GrDistCurve* c : first->curves)
            if (c)
                c->m_altPen = 0;
    }
    dc->SelectClipRgn(nullptr);
}

void GpcDistDrawable::DrawPeakGrobs(CDC* dc, PeakGrobs* record, int zIndex) {
    // Empty slots are passed on as null and dropped by DrawGrobCurrentView.
    for (GrDistCurve* c : record->curves)
        DrawGrobCurrentView(dc, c, zIndex);
}

void GpcDistDrawable::DrawGrobCurrentView(CDC* dc, Grob* grob, int zIndex) {
    if (!grob)
        return;
    // Each curve is mapped through its own view, which lets slots with different y ranges share
    // one plot area.
    MDC mdc(dc, m_plotArea, grob->m_view, m_rotation, m_originPosition);
    if (!mdc.IsMapped())
        return;
    mdc.SetLabels(m_labels);
    // Curves in the alternate pen stay at the front, unshifted.
    if (m_zOffsetOn && !grob->m_altPen) {
        FSize offset;
        CalculateZAxisOffsets(offset);
        // The step is cut to a whole number before it is multiplied, so the gaps between
        // neighbouring curves are equal: a step of 4.7 at index 2 gives 4 * 2 = 8, not 9.
        const double dx = std::trunc(offset.cx) * zIndex, dy = std::trunc(offset.cy) * zIndex;
        const CPoint o = mdc.GetLPOrigin();
        mdc.SetLPOrigin(CPoint(o.x + kZSign[m_rotation][0] * DeviceUnits(dx),
                               o.y + kZSign[m_rotation][1] * DeviceUnits(dy)));
    }
    if (grob->m_visible)
        grob->Draw(&mdc, m_def, 0);
}
