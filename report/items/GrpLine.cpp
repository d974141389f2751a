/*
 * Draws lines and rectangles through one shared routine, DrawShape, which takes a null brush for a
 * line and the definition's brush for a rectangle. DrawShape clips on screen, lets PaintShape do
 * the GDI work, draws the tracker and moves the assist's pen to the bottom of the shape. Without a
 * shape definition, or when a placeholder is wanted, the base class draws instead.
 */
#include "report/items/GrpLine.h"

#include "platform/datamodel/definitions/DefShape.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"
#include "report/items/GrpText.h"

IMPLEMENT_SERIAL(GrpLine, RptGrp, 1)
IMPLEMENT_SERIAL(GrpRect, GrpLine, 1)

void GrpLine::Serialize(CArchive& ar) {
    RptGrp::Serialize(ar);
    // Asks for the runtime class because GrpRect serializes through here too; a fixed GrpLine
    // class would be wrong for it.
    ar.SerializeClass(GetRuntimeClass());
}

void GrpRect::Serialize(CArchive& ar) {
    GrpLine::Serialize(ar);
}

CDC* GrpLine::Print(CDC* dc, DrawDef* def) {
    return GrpText::StandardPrint(*this, dc, def);
}

CDC* GrpLine::Draw(CDC* dc, DrawDef* def) {
    return DrawShape(dc, def, nullptr);
}

CDC* GrpRect::Draw(CDC* dc, DrawDef* def) {
    const auto* rect = dynamic_cast<DefRect*>(m_def);
    return rect ? DrawShape(dc, def, &rect->m_brush) : RptGrp::Draw(dc, def);
}

namespace {

// The line, or the rectangle filled, in the shape's pen and background. The mode and the pen go
// back first, then the brush, then the background colour.
void PaintShape(CDC* dc, const DefShape& shape, const LOGBRUSH* fill, const CRect& r) {
    CPen pen;
    pen.CreatePenIndirect(&shape.m_pen);
    CBrush brush;
    if (fill)
        brush.CreateBrushIndirect(fill);
    // Destruction runs backwards through these three, which gives the order of restoring stated
    // above. The pen and brush are declared earlier and so are deleted after they are deselected.
    DCScope back(dc), brushScope(dc), penAndMode(dc);
    penAndMode.Select(&pen);
    if (fill)
        brushScope.Select(&brush);
    penAndMode.BkMode(TRANSPARENT);
    back.BkColor(shape.m_backColor);
    // A fill ignores m_transparent: any style but BS_HOLLOW makes the mode opaque, so the gaps of
    // a hatch take the background colour. For a line, m_transparent of 0 does the same for the
    // gaps of a dashed pen.
    if (fill ? fill->lbStyle != BS_HOLLOW : shape.m_transparent == 0)
        dc->SetBkMode(OPAQUE);
    if (fill) {
        dc->Rectangle(r.left, r.top, r.right, r.bottom);
    } else if (const auto* line = dynamic_cast<const DefLine*>(&shape)) {
        // Adding half the signed extent also works when y grows upwards: top -100 and bottom -300
        // give -100 + -100 = -200.
        const int midY = r.top + (r.bottom - r.top) / 2, midX = r.left + (r.right - r.left) / 2;
        switch (line->m_direction) {
        case DefLine::Horizontal: dc->MoveTo(r.left, midY), dc->LineTo(r.right, midY); break;
        case DefLine::Vertical: dc->MoveTo(midX, r.top), dc->LineTo(midX, r.bottom); break;
        case DefLine::Falling: dc->MoveTo(r.left, r.top), dc->LineTo(r.right, r.bottom); break;
        case DefLine::Rising: dc->MoveTo(r.left, r.bottom), dc->LineTo(r.right, r.top); break;
        default: break;
        }
    }
}

} // namespace

CDC* GrpLine::DrawShape(CDC* dc, DrawDef* def, const LOGBRUSH* fill) {
    auto* shape = dynamic_cast<DefShape*>(m_def);
    if (WantsPlaceholder(dc) || !shape)
        return RptGrp::Draw(dc, def);
    DCScope state(dc);
    state.Save();
    const CRect r = GetBoundingRect();
    CRgn clip;
    if (!dc->IsPrinting()) {
        // Clip regions are in device units, so the rectangle is converted first. The mapping may
        // flip an axis, hence the normalizing before the region is made.
        CRect device = r;
        ::LPtoDP(dc->m_hAttribDC, reinterpret_cast<POINT*>(&device), 2);
        device.NormalizeRect();
        clip.CreateRectRgnIndirect(&device);
        dc->SelectClipRgn(&clip);
    }
    PaintShape(dc, *shape, fill, r);
    dc->SelectClipRgn(nullptr);
    if (!dc->IsPrinting()) {
        LPtoDP(dc);
        m_tracker.Draw(dc);
    }
    if (m_assist)
        m_assist->m_pen.y = r.bottom;
    return dc;
}
