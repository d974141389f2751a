/*
 * Draws the wells of a plate, tests points against them and searches their array. Bounds and
 * centre are kept in world units; drawing and picking both convert the bounds through DeviceRect
 * first and give up on a well outside the context's area. Draw borrows its pen, brush and text
 * colour from a WellLook, and the look-ups share one linear search.
 */
#include "views/plate/WellGrob.h"

#include "graphics/drawing/MDC.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/win32/gdi/SystemMetrics.h"

#include <cstring>

IMPLEMENT_DYNAMIC(WellGrob, CObject)

namespace {

// Text alignment of a well's label: centred on the reference point, standing on it.
constexpr UINT kLabelAlign = TA_CENTER | TA_BOTTOM;

// The brush, pen and text colour of a well by its state, selected for as long as it lives.
class WellLook {
public:
    // Missing data outranks selection: a selected well without data is still drawn hollow and
    // grey.
    WellLook(CDC& dc, const WellGrob& well, const DefPlate& def) : m_dc(dc) {
        const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
        if (!well.m_data) {
            m_brush = m_dc.SelectStockObject(HOLLOW_BRUSH);
            m_pen.CreatePen(PS_SOLID, 1, grey);
            m_text = grey;
        } else if (well.m_selected) {
            m_brush = m_dc.SelectStockObject(BLACK_BRUSH);
            m_pen.CreatePen(PS_SOLID, 1, grey);
            m_text = RGB(255, 255, 255);
        } else {
            m_ownBrush.CreateBrushIndirect(&def.m_wellBrush);
            m_brush = m_dc.SelectObject(&m_ownBrush);
            m_pen.CreatePenIndirect(&def.m_wellPen);
            m_text = def.m_labelColor;
        }
        m_oldPen = m_dc.SelectObject(&m_pen);
    }
    ~WellLook() {
        // The old pen and brush go back before the members are destroyed, since GDI does not
        // delete an object that is still selected.
        m_dc.SelectObject(m_oldPen);
        m_dc.SelectObject(m_brush);
    }
    WellLook(const WellLook&) = delete;
    WellLook& operator=(const WellLook&) = delete;

    COLORREF TextColor() const { return m_text; }

private:
    CDC& m_dc;
    CPen m_pen;
    CBrush m_ownBrush;
    // The brush that was selected before, kept for restoring; the well's own brush is m_ownBrush.
    CGdiObject* m_brush = nullptr;
    CPen* m_oldPen = nullptr;
    COLORREF m_text = 0;
};

} // namespace

WellGrob::WellGrob(const CString& label, const FRect& bounds, void* data) {
    // The centre stays at 0,0 and is not derived from `bounds`. HitTest measures from it, so it
    // has to be set separately.
    InitClass();
    m_label = label;
    m_bounds = bounds;
    m_data = data;
}

WellGrob& WellGrob::operator=(const WellGrob& other) {
    if (this != &other) {
        CopyClass(other);
    }
    return *this;
}

void WellGrob::InitClass() {
    m_x = m_y = 0.0;
    m_bounds = FRect();
    m_data = nullptr;
    m_selected = 0;
}

void WellGrob::CopyClass(const WellGrob& other) {
    m_label = other.m_label;
    m_x = other.m_x;
    m_y = other.m_y;
    m_bounds = other.m_bounds;
    // Only the pointer is copied: a clone refers to the same host object as its source.
    m_data = other.m_data;
    m_selected = other.m_selected;
    m_displayLabel = other.m_displayLabel;
    m_tipText = other.m_tipText;
}

bool WellGrob::DeviceRect(MDC* mdc, CRect& r) const {
    r = mdc->WPtoLP(m_bounds);
    // The conversion can swap edges, as world y grows upwards; the comparisons below need left <=
    // right and top <= bottom. Rectangles that merely touch count as overlapping.
    r.NormalizeRect();
    CRect area = mdc->GetBoundingLP();
    area.NormalizeRect();
    return r.left <= area.right && r.right >= area.left && r.top <= area.bottom && r.bottom >= area.top;
}

void WellGrob::Draw(MDC* mdc, DefPlate* def, int hideLabels) {
    CRect r;
    if (!def || !DeviceRect(mdc, r)) {
        return;
    }
    CDC& dc = *mdc;
    COLORREF textColor;
    {
        // The inner block puts the old pen and brush back before any text is drawn; only the
        // colour is carried out.
        const WellLook look(dc, *this, *def);
        dc.Ellipse(&r);
        textColor = look.TextColor();
    }
    const CString& text = ShownLabel();
    if (text.IsEmpty() || !def->m_labelsShown || hideLabels || !WellLabelTextFits(mdc)) {
        return;
    }
    DCScope scope(&dc);
    scope.TextColor(textColor);
    scope.TextAlign(kLabelAlign);
    const CSize extent = dc.GetTextExtent(text);
    // With TA_BOTTOM the text stands on the given y, so half its height is added to the middle.
    // Where logical y grows downwards, a well from 100 to 140 and text 16 high give 128: the text
    // spans 112 to 128, centred on 120.
    dc.TextOut(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2 + extent.cy / 2, text);
}

int WellGrob::WellLabelTextFits(MDC* mdc) {
    const CRect r = mdc->WPtoLP(m_bounds);
    const CSize extent = mdc->GetTextExtent(ShownLabel());
    // The rectangle is not normalized here, so its width or height may be negative. An exact fit
    // counts.
    return extent.cx <= std::abs(r.Width()) && extent.cy <= std::abs(r.Height());
}

int WellGrob::Picked(MDC* mdc, const CPoint& p) {
    CRect r;
    if (!DeviceRect(mdc, r)) {
        return 0;
    }
    return HitTest(mdc->LPtoWP(p));
}

int WellGrob::HitTest(const FPoint& p) {
    // Half the width of the bounds is the radius, and squares are compared to avoid a root. With
    // bounds 8 wide the limit is 16: a point 3 and 2 away gives 13, a hit; 3 and 3 gives 18, a
    // miss although inside the square. The rim counts as inside.
    const double r = (m_bounds.right - m_bounds.left) / 2;
    return Square(m_x - p.x) + Square(m_y - p.y) <= Square(r);
}

template <class Match> int WellGrobs::IndexOf(Match match) const {
    for (int i = 0; i < GetSize(); ++i) {
        // Each element is dereferenced, so the array must hold no null wells.
        if (match(*GetAt(i))) {
            return i;
        }
    }
    return -1;
}

namespace {

template <class Result> Result Answer(int found, int* index, Result hit, Result miss) {
    // Written on a miss too, where the caller receives -1.
    if (index) {
        *index = found;
    }
    return found >= 0 ? hit : miss;
}

} // namespace

BOOL WellGrobs::Find(const CString& label, int* index) const {
    // Compares m_label exactly, case included; the display label is not searched.
    const int i = IndexOf([&](const WellGrob& w) { return std::strcmp(w.m_label, label) == 0; });
    return Answer<BOOL>(i, index, TRUE, FALSE);
}

BOOL WellGrobs::Find(const WellGrob* well, int* index) const {
    // Identity, not content: a clone of a well is not found.
    const int i = IndexOf([&](const WellGrob& w) { return &w == well; });
    return Answer<BOOL>(i, index, TRUE, FALSE);
}

const WellGrob* WellGrobs::FindData(const void* data, int* index) const {
    const int i = IndexOf([&](const WellGrob& w) { return w.m_data == data; });
    // Both arguments are evaluated before the call, hence the test that keeps GetAt from being
    // asked for -1. Null data finds the first well without data.
    return Answer<const WellGrob*>(i, index, i >= 0 ? GetAt(i) : nullptr, nullptr);
}

WellGrob* WellGrobs::FindData(const void* data, int* index) {
    // The cast to const selects the other overload; without it this function would call itself.
    return const_cast<WellGrob*>(static_cast<const WellGrobs*>(this)->FindData(data, index));
}
