/*
 * Builds the default look of a 2-D plot, archives it, hands out pen numbers and describes the
 * fields through which its numbers are edited. Serialize takes the schema once and passes it to
 * the legend part, which fills in what an older archive lacks from the limits already read. The
 * pen pool is working state that is not archived, although a plain copy of the object carries it
 * along.
 */
#include "platform/datamodel/definitions/DrawDef2D.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"
#include "platform/framework/types/Missing.h"

#include <utility>

IMPLEMENT_SERIAL(DrawDef2D, DrawDef, VERSIONABLE_SCHEMA | DrawDef2D::LegendSchema)

namespace {

// The first eight colours also give the marker pens and brushes their defaults, so a change to one
// of them shows in both.
constexpr COLORREF kPenColors[DrawDef2D::PenCount] = {
    RGB(0, 0, 192),   RGB(192, 0, 0),   RGB(0, 128, 0),  RGB(0, 0, 0),    RGB(128, 0, 128), RGB(255, 0, 0),
    RGB(0, 128, 128), RGB(255, 128, 0), RGB(0, 0, 128),  RGB(192, 0, 0),  RGB(0, 160, 255), RGB(160, 96, 0),
    RGB(96, 0, 160),  RGB(64, 64, 64),  RGB(0, 192, 96), RGB(192, 0, 128)};

// Pen 8 draws the chromatogram of every plot that shows one, and is solid and dark for it;
// pen 9 is dashed, so that a curve drawn over a chromatogram (purity, limits) stands apart.
constexpr UINT PenStyle(int pen) {
    return pen == 9 ? PS_DASH : PS_SOLID;
}

} // namespace

DrawDef2D::DrawDef2D() : DrawDef2D(nullptr) {}

DrawDef2D::DrawDef2D(LPCTSTR name) : DrawDef(name) {
    for (int i = 0; i < PenCount; ++i) {
        m_pens[i] = LOGPEN{PenStyle(i), {0, 0}, kPenColors[i]};
    }
    for (int i = 0; i < MarkerCount; ++i) {
        m_markerPens[i] = LOGPEN{PS_SOLID, {0, 0}, kPenColors[i]};
        m_markerBrushes[i] = LOGBRUSH{BS_SOLID, kPenColors[i], 0};
        m_markerSizes[i] = 7;
    }
}

// Bit i of m_pensOut marks pen i as out, so with pens 0 and 2 out the next call gives 1. Once all
// 16 are out, m_nextShared supplies 0, 1, 2 and so on up to 15, then 0 again, and no bit changes.
// Its place is kept between calls, so a later shortage carries on from there.
int DrawDef2D::GetPen() {
    for (int i = 0; i < PenCount; ++i) {
        if (!(m_pensOut & (1u << i))) {
            m_pensOut |= 1u << i;
            return i;
        }
    }
    const int pen = m_nextShared;
    m_nextShared = (m_nextShared + 1) % PenCount;
    return pen;
}

void DrawDef2D::ReturnPen(int pen) {
    // Numbers outside 0..15 are ignored, which also keeps the shift within the width of the mask.
    if (pen >= 0 && pen < PenCount) {
        m_pensOut &= ~(1u << pen);
    }
}

const FieldDefs& DrawDef2D::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        // This prototype lives only while the list is being built, so an entry can use these
        // addresses to find a member's place in the object but must not read through them later.
        const DrawDef2D s;
        for (const auto& [id, member] : {std::pair{ScalingPctField, &s.m_yScalingPct},
                                         {XMinField, &s.m_limits.left},
                                         {YMaxField, &s.m_limits.top},
                                         {XMaxField, &s.m_limits.right},
                                         {YMinField, &s.m_limits.bottom},
                                         {NormValueField, &s.m_normFactor}})
            list.AppendMember(id, FieldDef::Double, "DrawDef2D", "", "", &s, member);
        list.GetDef(ScalingPctField)->SetRange(0.1, 100.0);
        list.AppendMember(LegendTitleField, FieldDef::String, "DrawDef2D", "", "", &s, &s.m_legendTitle);
        return list;
    }();
    return fields;
}

void DrawDef2D::Serialize(CArchive& ar) {
    const UINT schema = zvr::archive::StoredSchema(ar, *this);
    DrawDef::Serialize(ar);
    zvr::archive::Io(ar, m_limits, m_xTitle, m_yTitle, m_title, m_framePen, m_scalePen, m_gridPen);
    zvr::archive::Io(ar, m_xIndividual, m_yIndividual, m_yNormalize, m_wholeRange, m_yScaling, m_xScale,
                     m_yScale, m_showXTitle, m_showYTitle, m_rotation, m_multiCurve, m_zOffsetOn, m_zGrid,
                     m_zAngle, m_zOffset);
    zvr::archive::Io(ar, m_noBackFill, m_noAreaFill, m_frame, m_grid, m_printNoFill, m_line, m_points);
    zvr::archive::Io(ar, m_backColor, m_areaColor, m_scaleTextColor, m_titleTextColor, m_labelTextColor);
    zvr::archive::Io(ar, m_normFactor, m_normX, m_yScalingPct);
    zvr::archive::Check(ar, m_rotation, 0, 3);
    zvr::archive::Check(ar, m_multiCurve, 0, 2);
    zvr::archive::SerializeTable(ar, m_pens);
    zvr::archive::SerializeTable(ar, m_markerPens);
    zvr::archive::SerializeTable(ar, m_markerBrushes);
    zvr::archive::SerializeTable(ar, m_markerSizes);
    zvr::archive::Io(ar, m_titleSide, m_titleAlign, m_transparentTitle, m_titleBackColor);
    zvr::archive::Check(ar, m_titleSide, 0, 3);
    zvr::archive::Io(ar, m_legendSide, m_transparentLegend, m_legendBackColor);
    zvr::archive::Check(ar, m_legendSide, 0, 3);
    m_legendFields.Serialize(ar);
    m_orderBy.Serialize(ar);
    // This must follow the limits: for an archive before schema 3 the automatic flags are worked
    // out from them.
    SerializeLegend(ar, schema);
}

void DrawDef2D::SerializeLegend(CArchive& ar, UINT schema) {
    if (schema < LegendSchema) {
        // One given limit is enough to make an axis not automatic: with left 0 and right missing,
        // m_xAuto becomes 0 and both limits stay as read.
        m_xAuto = m_limits.left == kMissing && m_limits.right == kMissing;
        m_yAuto = m_limits.bottom == kMissing && m_limits.top == kMissing;
        // The title and choice are reset as well, so an object that is read into again does not
        // keep its earlier ones.
        m_legendTitle.Empty();
        m_legendChoice = 0;
        return;
    }
    zvr::archive::Io(ar, m_xAuto, m_yAuto, m_legendTitle, m_legendChoice);
    zvr::archive::Check(ar, m_xAuto, 0, 1);
    zvr::archive::Check(ar, m_yAuto, 0, 1);
    zvr::archive::Check(ar, m_legendChoice, 0, 2);
}
