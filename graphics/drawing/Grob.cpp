/*
 * Holds the base behaviour of drawable plot objects, the painters for their labels and the list
 * that keeps them. Positions come in as world values and are turned into device points by the MDC;
 * text size, tick and arrow ends are then worked out in device units for each rotation. LabelScope
 * selects the font and measures the text first, because the placement code needs its width and
 * half height. Copies go through CopyCommon, which gives the new object its own pen and curve
 * iterator.
 */
#include "graphics/drawing/Grob.h"

#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/framework/curves/Itr2D.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/drawing/GdiSelection.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNAMIC(Grob, CObject)

namespace {

// Device units between a tick's near end and its label.
constexpr int kTickGap = 25;

// Label text stands across the plot's x axis, reading upwards in the plot.
LONG LabelEscapement(RotationAngle rotation) {
    // Escapement counts tenths of a degree counterclockwise, so 900 turns the text a quarter turn
    // to read up the page.
    switch (rotation) {
    case Rotate90: return 1800;
    case Rotate180: return 2700;
    case Rotate270: return 0;
    default: return 900;
    }
}

// A label being written on the source context of `dc`: the label font and transparent
// background, restored when it goes, and the label's measures in device units.
class LabelScope {
public:
    LabelScope(MDC* dc, CDC* out, LOGFONTA& lf, FPoint at, const CString& text)
        : rotation(dc->GetRotation()), d(dc->GetBoundingLP()), p(dc->WPtoLP(at)), m_dc(dc), m_out(out),
          m_scope(out) {
        // This overwrites the escapement in the caller's LOGFONTA. It has to come before Select,
        // and Select before the measuring below, or the size would belong to another font.
        lf.lfEscapement = LabelEscapement(rotation);
        m_scope.Select(lf);
        m_scope.BkMode(TRANSPARENT);
        // The extent is measured as if the text were horizontal, so w is the length along the
        // reading direction and h the height across it, whatever the escapement.
        SIZE size{0, 0};
        ::GetTextExtentPoint32(out->m_hAttribDC, text, text.GetLength(), &size);
        w = size.cx;
        h = size.cy;
        h2 = size.cy / 2;
    }

    // Moves a text start so that the label stays 10 units inside the device rectangle, first
    // at its far end, then at its start.
    void KeepInside(int& x, int& y) const {
        switch (rotation) {
        case Rotate0:
            // Text starts at y and runs up to y - w. With d.top 0, w 200 and y 150 the end would
            // be at -50, so y becomes 210. The start is checked last and wins when the label is
            // too long for both: with d.bottom 205, y ends at 195.
            if (y - w < d.top + 10)
                y = d.top + 10 + w;
            if (y > d.bottom - 10)
                y = d.bottom - 10;
            break;
        case Rotate90:
            if (x - w < d.left + 10)
                x = d.left + 10 + w;
            if (x > d.right - 10)
                x = d.right - 10;
            break;
        case Rotate180:
            if (y + w > d.bottom - 10)
                y = d.bottom - 10 - w;
            if (y < d.top + 10)
                y = d.top + 10;
            break;
        case Rotate270:
            if (x + w > d.right - 10)
                x = d.right - 10 - w;
            if (x < d.left + 10)
                x = d.left + 10;
            break;
        default: break;
        }
    }
    // Whether the label, tickNear and a gap of 25 off the point, keeps 10 units inside the
    // device rectangle on the upper or the lower side.
    bool Fits(bool upper, int tickNear) const {
        // With w 200 and tickNear 50 the room is 275, so at Rotate0 and d.top 0 the upper side
        // fits only if p.y is above 285.
        const int room = w + tickNear + 25;
        switch (rotation) {
        case Rotate0: return upper ? p.y - room > d.top + 10 : p.y + room < d.bottom - 10;
        case Rotate90: return upper ? p.x - room > d.left + 10 : p.x + room < d.right - 10;
        case Rotate180: return upper ? p.y + room < d.bottom - 10 : p.y - room > d.top + 10;
        case Rotate270: return upper ? p.x + room < d.right - 10 : p.x - room > d.left + 10;
        default: return false;
        }
    }
    void Segment(int x0, int y0, int x1, int y1) const {
        m_out->MoveTo(x0, y0);
        m_out->LineTo(x1, y1);
    }
    void Write(int x, int y, const CString& text) const { m_out->TextOut(x, y, text); }
    void Put(int x, int y, const CString& text, const LabelMove& move) const {
        m_dc->PutLabel(CPoint(x, y), text, move);
    }

    const RotationAngle rotation;
    const CRect d;  // the device rectangle
    const CPoint p; // the labelled point
    int w = 0;      // text width
    int h = 0;      // text height
    int h2 = 0;     // half of it

private:
    MDC* m_dc;
    CDC* m_out;
    DCScope m_scope;
};

bool WithinX(const FRect& world, double x) {
    return x >= world.left && x <= world.right;
}

bool WithinY(const FRect& world, double y) {
    return y >= world.bottom && y <= world.top;
}

// Widens a collapsed range [lo, hi] by one unit, toward the side the limits leave free.
void Widen(double& lo, double& hi, double limitLo, double limitHi) {
    // Ranges with a missing end or a real width stay as they are. A range of 5 to 5 becomes 7 to 8
    // with only an upper limit of 8, 2 to 3 with only a lower limit of 2, and 4 to 5 with both
    // limits or none.
    if (lo == kMissing || hi == kMissing || lo < hi)
        return;
    if (limitLo == kMissing && limitHi != kMissing) {
        lo = limitHi - 1.0;
        hi = limitHi;
    } else if (limitLo != kMissing && limitHi == kMissing) {
        lo = limitLo;
        hi = limitLo + 1.0;
    } else {
        lo = hi - 1.0;
    }
}

} // namespace

Grob::Grob() = default;

// CObject cannot be copied, so its default constructor is called. CopyCommon frees the pen and an
// owned curve first, so those members must already hold their empty initial values.
Grob::Grob(const Grob& other) : CObject() {
    CopyCommon(other);
}

Grob& Grob::operator=(const Grob& other) {
    // Without this test a self-assignment would free the pen and an owned curve before reading
    // them.
    if (this != &other)
        CopyCommon(other);
    return *this;
}

Grob::~Grob() {
    // The pen is owned in every case, the curve only when CopyCommon made it; otherwise it is
    // borrowed and left alone.
    delete m_pen;
    if (m_ownsCurveCopy)
        delete m_curve;
}

void Grob::CopyCommon(const Grob& other) {
    m_extent = other.m_extent;
    m_view = other.m_view;
    m_altPen = other.m_altPen;
    m_penNumber = other.m_penNumber;
    m_altPenNumber = other.m_altPenNumber;
    m_title = other.m_title;
    m_titleFont = other.m_titleFont;
    m_titleLine = other.m_titleLine;
    m_titleLocation = other.m_titleLocation;

    // The pen is rebuilt from its LOGPEN, so that each object deletes a GDI handle of its own.
    delete m_pen;
    m_pen = nullptr;
    if (other.m_pen) {
        LOGPEN lp{};
        other.m_pen->GetLogPen(&lp);
        m_pen = new CPen;
        m_pen->CreatePenIndirect(&lp);
    }
    if (m_ownsCurveCopy)
        delete m_curve;
    // The copy is a plain Itr2D even when the source's iterator is of a derived class.
    m_curve = other.m_curve ? new Itr2D(*other.m_curve) : nullptr;
    m_ownsCurveCopy = m_curve != nullptr;
}

Grob* Grob::Clone() {
    return new Grob(*this);
}

void Grob::Draw(MDC* dc, DrawDef2D* def, int) {
    DrawTitle(dc, def);
}

int Grob::Picked(MDC*, DrawDef2D*, PickRegion) {
    return 0;
}

FRect Grob::GetMinMax(DrawDef2D*, FRect limits) {
    // The widening is stored in m_extent, so later calls see the widened range. The limits only
    // choose the side; they do not clip the result.
    Widen(m_extent.left, m_extent.right, limits.left, limits.right);
    Widen(m_extent.bottom, m_extent.top, limits.bottom, limits.top);
    return m_extent;
}

PickRegion Grob::CalcPickRegion(MDC* dc, CPoint point) {
    PickRegion region;
    region.m_pickPoint = dc->LPtoWP(point);
    // The pick square is 50 device units wide, so its size in world units changes with the
    // scaling.
    region.m_pickRect = dc->LPtoWP(CRect(point.x - 25, point.y - 25, point.x + 25, point.y + 25));
    region.m_devicePoint = point;
    return region;
}

void Grob::SetTitle(const CString& title, int font, int line, MDC::TitleLocation where) {
    m_title = title;
    m_titleFont = font;
    m_titleLine = line;
    m_titleLocation = where;
}

void Grob::DrawTitle(MDC* dc, DrawDef2D* def) {
    if (m_title.IsEmpty() || !dc || !def)
        return;
    CFont font;
    def->CreateFont(dc, font, m_titleFont);
    // The scope is declared after the font, so it goes first and deselects the font before CFont
    // deletes it.
    DCScope scope(dc);
    scope.Select(&font);
    scope.TextColor(def->Pen(m_altPen ? m_altPenNumber : m_penNumber).lopnColor);
    scope.BkMode(TRANSPARENT);
    dc->WriteTitle(m_title, m_titleLine, m_titleLocation);
}

void Grob::DrawLabelWithTick(MDC* dc, LOGFONTA& lf, FPoint at, const CString& text, int placement,
                             int tickNear, int tickFar) {
    CDC* out = dc->GetDC();
    const FRect world = dc->GetBoundingWP();
    if (!out || !WithinX(world, at.x))
        return;
    const LabelScope label(dc, out, lf, at, text);
    const int w = label.w, h2 = label.h2, px = label.p.x, py = label.p.y;

    // Placement 1 forces the upper side and any other non-zero value the lower. With 0, a point in
    // the lower half of the world range, its middle included, gets the upper side.
    bool upper;
    if (placement == 1) {
        upper = true;
    } else if (placement != 0) {
        upper = false;
    } else if (at.y <= world.bottom + (world.top - world.bottom) * 0.5) {
        upper = true;
    } else {
        // A point in the upper half still gets its label above if there is room, and below if not.
        upper = label.Fits(true, tickNear);
    }

    // Toward the label along its tick, by rotation.
    const int s = upper ? 1 : -1;
    // Device y grows downwards, so the upper side at Rotate0 is (0, -1).
    CPoint toward(0, -s);
    switch (label.rotation) {
    case Rotate90: toward = CPoint(-s, 0); break;
    case Rotate180: toward = CPoint(0, s); break;
    case Rotate270: toward = CPoint(s, 0); break;
    default: break;
    }
    const CPoint tip(px + toward.x * tickNear, py + toward.y * tickNear);
    // A point outside the y range gets no tick, but its label is still placed. With py 500,
    // tickNear 50 and tickFar 20 on the upper side at Rotate0, the tick runs from 520 to 450 and
    // is marked as drawn from 520 to 475.
    if (WithinY(world, at.y)) {
        // The tick runs from the far length behind the point to the near length toward the label.
        const CPoint far(px - toward.x * tickFar, py - toward.y * tickFar);
        label.Segment(far.x, far.y, tip.x, tip.y);
        // Other labels keep off the tick; its own stands the gap beyond its tip.
        if (tickNear + tickFar > kTickGap)
            dc->MarkDrawn(far, CPoint(tip.x - toward.x * kTickGap, tip.y - toward.y * kTickGap));
    }

    const int g = tickNear + kTickGap;
    int x = px, y = py;
    switch (label.rotation) {
    case Rotate0:
        x = px - h2;
        // Text always runs up from its start here, so below the point the start moves down by w as
        // well, leaving the text's far end g away from the point.
        y = upper ? py - g : py + g + w;
        break;
    case Rotate90:
        x = upper ? px - g : px + g + w;
        y = py + h2;
        break;
    case Rotate180:
        x = px + h2;
        y = upper ? py + g : py - g - w;
        break;
    case Rotate270:
        x = upper ? px + g : px - g - w;
        y = py - h2;
        break;
    default: break;
    }
    if (placement == 0)
        label.KeepInside(x, y);
    // Crowded, the label moves on along its tick, which then reaches it.
    const int step = std::max(1, label.h2);
    // The step is at least 1, which keeps the division below from failing for text without height.
    // A half height of 20 and a longer side of 2000 allow 100 steps, enough to cross the
    // rectangle.
    const int room = std::max(label.d.Width(), label.d.Height());
    label.Put(x, y, text, LabelMove{CPoint(toward.x * step, toward.y * step), room / step, tip});
}

Grob::TickLabel Grob::MeasureTickLabel(MDC* dc, LOGFONTA& lf, FPoint at, const CString& text, int tickNear) {
    CDC* out = dc->GetDC();
    if (!out)
        return {};
    const LabelScope label(dc, out, lf, at, text);
    // The fit is tested for the lower side only. Nothing is drawn, but lf keeps the escapement set
    // for measuring.
    return {label.p, label.h, label.Fits(false, tickNear)};
}

void Grob::DrawLabelWithArrow(MDC* dc, LOGFONTA& lf, FPoint at, FPoint target, const CString& text,
                              int withArrow) {
    CDC* out = dc->GetDC();
    const FRect world = dc->GetBoundingWP();
    if (!out || !WithinX(world, at.x) || !WithinX(world, target.x))
        return;
    const LabelScope label(dc, out, lf, at, text);
    const int w = label.w, h2 = label.h2, px = label.p.x, py = label.p.y;
    // The label stands on the side away from the target: 75 units off when the target is to the
    // right, 50 otherwise. At Rotate0 with px 400 and h2 20, x is 305 or 430.
    const int s = at.x < target.x ? 75 : -50;

    // Text start, kept inside the device rectangle, and where the arrow's shaft starts.
    int x = px, y = py, sx = px, sy = py;
    switch (label.rotation) {
    case Rotate0:
        x = px - h2 - s;
        y = py - 25;
        label.KeepInside(x, y);
        sx = px - s;
        // This uses y after KeepInside, so the shaft starts 10 units beyond the end of the text
        // where it is really written.
        sy = y - w - 10;
        break;
    case Rotate90:
        x = px - 25;
        y = py + h2 + s;
        label.KeepInside(x, y);
        sx = x - w - 5;
        sy = py + s;
        break;
    case Rotate180:
        x = px + h2 + s;
        y = py + 25;
        label.KeepInside(x, y);
        sx = px + s;
        sy = y + w + 5;
        break;
    case Rotate270:
        x = px + 25;
        y = py - h2 - s;
        label.KeepInside(x, y);
        sx = x + w + 5;
        sy = py - s;
        break;
    default: break;
    }
    label.Write(x, y, text);

    // The text stays even when the arrow is left out because the target's y is outside the world
    // range.
    if (!withArrow || !WithinY(world, target.y))
        return;
    const CPoint t = dc->WPtoLP(target);
    const int tx = t.x, ty = t.y;
    // The sign of a points the arrow at the target. At Rotate0 a target at (500, 300) to the right
    // gives a tip at (480, 300) and head ends at (440, 260) and (440, 340).
    const int a = at.x < target.x ? 20 : -20;
    CPoint tip, head1, head2, end;
    bool continues;
    switch (label.rotation) {
    case Rotate0:
        tip = CPoint(tx - a, ty);
        head1 = CPoint(tx - 3 * a, ty - 2 * a);
        head2 = CPoint(tx - 3 * a, ty + 2 * a);
        // A target above the shaft's start gets a shaft with a corner: level from the tip to sx,
        // then down to sy. Otherwise it is a level stub that stops 2 * a short of sx, at 365 for
        // sx 325 and a 20.
        continues = ty < sy;
        end = continues ? CPoint(sx, ty) : CPoint(sx + 2 * a, ty);
        break;
    case Rotate90:
        tip = CPoint(tx, ty + a);
        head1 = CPoint(tx - 2 * a, ty + 3 * a);
        head2 = CPoint(tx + 2 * a, ty + 3 * a);
        continues = tx < sx;
        end = continues ? CPoint(tx, sy) : CPoint(tx, sy + 2 * a);
        break;
    case Rotate180:
        tip = CPoint(tx + a, ty);
        head1 = CPoint(tx + 3 * a, ty + 2 * a);
        head2 = CPoint(tx + 3 * a, ty - 2 * a);
        continues = ty > sy;
        end = continues ? CPoint(sx, ty) : CPoint(sx - a, ty);
        break;
    case Rotate270:
        tip = CPoint(tx, ty - a);
        head1 = CPoint(tx - 2 * a, ty - 3 * a);
        head2 = CPoint(tx + 2 * a, ty - 3 * a);
        continues = tx > sx;
        end = continues ? CPoint(tx, sy) : CPoint(tx, sy - 2 * a);
        break;
    default: return;
    }
    label.Segment(tip.x, tip.y, head1.x, head1.y);
    label.Segment(tip.x, tip.y, head2.x, head2.y);
    label.Segment(tip.x, tip.y, end.x, end.y);
    if (continues)
        label.Segment(end.x, end.y, sx, sy);
}

// ---- Grobs

Grobs::Grobs(const Grobs& other) : MObArray(1) {
    // Every element is cloned, even when the source list only borrows its own.
    for (int i = 0; i < other.GetSize(); ++i)
        Add(other.GetAt(i)->Clone());
}

Grobs& Grobs::operator=(const Grobs& other) {
    if (this == &other)
        return *this;
    // The target's own ownership decides: an owning list deletes its objects and takes clones, a
    // borrowing one just drops its pointers and shares the source's.
    if (OwnsElements())
        DeleteAll();
    else
        SetSize(0);
    for (int i = 0; i < other.GetSize(); ++i)
        Add(OwnsElements() ? other.GetAt(i)->Clone() : other.GetAt(i));
    return *this;
}

int Grobs::Find(const Grob* object, int& index, int start) const {
    // Objects are compared by address, and a negative start counts as 0. When nothing is found,
    // index keeps its old value.
    for (int i = start < 0 ? 0 : start; i < GetSize(); ++i) {
        if (GetAt(i) == object) {
            index = i;
            return TRUE;
        }
    }
    return FALSE;
}
