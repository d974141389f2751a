// The layouts of the plate types (where each well lies and what it is called) and the
// drawing of their plate bodies.
#include "graphics/drawing/MDC.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "platform/datamodel/samples/PlateDef.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "views/plate/PlateDrawable.h"

#include <cmath>
#include <numbers>

namespace {

// Circular trays, world units: the square a tray is laid out on is 12 to 14 units wide.
constexpr double kMdlBCentre = 7.0;
// The carousel centres lie this far from the tray centre. Neighbouring centres are 2 * 4.155 * sin
// 36° = 4.88 apart, just over the 4.87 two drawn bodies need, so a larger body or a smaller
// distance makes them overlap.
constexpr double kMdlBCarouselDistance = 4.155;
constexpr double kMdlBCarouselRadius = 2.135; // where the positions of a carousel lie
constexpr double kMdlBCarouselBody = 2.435;   // the drawn carousel
constexpr int kMdlBCarousels = 5;
constexpr int kMdlBPositions = 24;
// Wells 15 degrees apart on a circle of 2.135 are 0.557 apart, which leaves a gap beside the
// diameter of 0.47.
constexpr double kMdlBWell = 0.235;
constexpr double kRingCentre = 6.0; // MdlN and MdlP
constexpr double kRingRadius = 5.09375;
constexpr double kHP100Centre = 6.5;
constexpr int kHP100Rings = 5;
constexpr int kHP100Positions = 20;
constexpr double kHP100InnerBody = 2.625;

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

CString Decimal(int n) {
    CString s;
    s.Format("%d", n);
    return s;
}

// The name of the well at rank i of the outer loop (rows) and j of the inner one (columns).
CString WellLabel(const PlateDef& d, int i, int j) {
    // i and j are ranks counted from the start corner, from 1, not places on the plate. With a
    // bottom start corner, rank 1 is therefore the lowest row.
    const int R = d.m_rows;
    const int C = d.m_columns;
    if (d.m_rowColNames) {
        const CString row = d.m_rowLetters ? PlateDef::MakeLabel(i) : Decimal(i);
        const CString col = d.m_colLetters ? PlateDef::MakeLabel(j) : Decimal(j);
        CString label;
        if (d.m_rowsFirst) {
            label.Format("%s,%s", static_cast<LPCTSTR>(col), static_cast<LPCTSTR>(row));
        } else {
            label.Format("%s,%s", static_cast<LPCTSTR>(row), static_cast<LPCTSTR>(col));
        }
        return label;
    }
    // Serpentine numbering turns back on each even row or column. With 12 columns and rows first,
    // i = 2, j = 1 gives 12 * 2 - 1 + 1 = 24, and j = 12 gives 13; without the turn they are 13
    // and 24.
    const bool turn = d.m_serpentine != 0;
    if (d.m_rowsFirst) {
        return Decimal(turn && i % 2 == 0 ? C * i - j + 1 : C * (i - 1) + j);
    }
    return Decimal(turn && j % 2 == 0 ? R * j - i + 1 : R * (j - 1) + i);
}

// Shift modes: 1 shifts the odd rows (columns), 2 the even ones.
bool Shifted(int number, int mode) {
    // The number is the place on the plate, not the rank, so the start corner does not change
    // which wells are shifted. Any other mode shifts nothing.
    return (number % 2 == 1 && mode == PlateDef::OddShifted) ||
           (number % 2 == 0 && mode == PlateDef::EvenShifted);
}

// One loop of the layout, from `first` toward `last`, inclusive.
struct WellRun {
    int first;
    int step;
};

WellRun Forward() {
    return {1, 1};
}

// For 8 rows this runs 8, 7 and so on to 1.
WellRun Backward(int count) {
    return {count, -1};
}

// The pens and brushes of a plate body, selected as a body function asks, restored at the end.
class BodyLook {
public:
    BodyLook(CDC& dc, const DefPlate& def) : m_dc(dc), m_transparent(def.m_transparent != 0) {
        m_plate.CreateSolidBrush(def.m_plateColor);
        m_window.CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        if (def.m_platePenShown) {
            m_pen.CreatePenIndirect(&def.m_platePen);
            m_oldPen = m_dc.SelectObject(&m_pen);
        } else {
            m_oldPen = m_dc.SelectStockObject(NULL_PEN);
        }
        // The brush is only remembered here; a body function must call PlateBrush or WindowBrush
        // before it fills a shape.
        m_oldBrush = m_dc.GetCurrentBrush();
    }
    // Runs before the pen and brush members are destroyed, so none of them is still selected when
    // it is deleted. The object must also end before the MDC it refers to.
    ~BodyLook() {
        m_dc.SelectObject(m_oldPen);
        m_dc.SelectObject(m_oldBrush);
    }
    BodyLook(const BodyLook&) = delete;
    BodyLook& operator=(const BodyLook&) = delete;

    void PlateBrush() { Select(m_plate); }
    void WindowBrush() { Select(m_window); }

private:
    void Select(CBrush& brush) {
        // A transparent plate keeps its outlines and lets the background show through the hollow
        // brush.
        if (m_transparent) {
            m_dc.SelectStockObject(HOLLOW_BRUSH);
        } else {
            m_dc.SelectObject(&brush);
        }
    }

    CDC& m_dc;
    bool m_transparent;
    CBrush m_plate;
    CBrush m_window;
    CPen m_pen;
    CGdiObject* m_oldPen = nullptr;
    CBrush* m_oldBrush = nullptr;
};

void Circle(MDC& mdc, double cx, double cy, double r) {
    // World y runs upwards, so the top of the rectangle is cy + r.
    mdc.Ellipse(mdc.WPtoLP(FRect(cx - r, cy + r, cx + r, cy - r)));
}

// The first carousel is at the top and the others follow clockwise: k = 0 gives (7, 11.155), k = 1
// at 18 degrees gives about (10.95, 8.28).
FPoint MdlBCarousel(int k) {
    const double a = Radians(90.0 - 72.0 * k);
    return {kMdlBCentre + kMdlBCarouselDistance * std::cos(a),
            kMdlBCentre + kMdlBCarouselDistance * std::sin(a)};
}

// The radii go from 3.125 for k = 0 to 5.5 for k = 4 in steps of 0.59375, wider than a well's
// diameter of 0.4375.
double HP100Ring(int k) {
    return (1.1875 * k + 6.25) * 0.5;
}

} // namespace

void PlateDrawable::AddWell(const CString& label, double x, double y, double radius) {
    auto* well = new WellGrob(label, FRect(x - radius, y + radius, x + radius, y - radius), nullptr);
    well->m_x = x;
    well->m_y = y;
    // The order of adding counts: PlateInteractor::HitTest searches from the end, so the later
    // well wins where two overlap.
    m_wells.Add(well);
}

void PlateDrawable::AddRing(double cx, double cy, double radius, double startAngle, double step, int count,
                            int firstLabel, int labelStep, double wellRadius) {
    // A negative step runs clockwise, as y points upwards. Labels grow by labelStep, so
    // interleaved rings can share one numbering.
    for (int p = 0; p < count; ++p) {
        const double b = Radians(startAngle + step * p);
        AddWell(Decimal(firstLabel + labelStep * p), cx + radius * std::cos(b), cy + radius * std::sin(b),
                wellRadius);
    }
}

void PlateDrawable::CalcWellGrobsXY() {
    m_wells.DeleteAll();
    const PlateDef& d = *m_plateDef;
    const int R = d.m_rows;
    const int C = d.m_columns;
    WellRun rows;
    WellRun cols;
    switch (d.m_startCorner) {
    case PlateDef::TopLeft: rows = Forward(), cols = Forward(); break;
    case PlateDef::BottomLeft: rows = Backward(R), cols = Forward(); break;
    case PlateDef::TopRight: rows = Forward(), cols = Backward(C); break;
    case PlateDef::BottomRight: rows = Backward(R), cols = Backward(C); break;
    default: // no such corner: no wells
        return;
    }
    const double radius = d.m_wellDiameter / 2.0;
    // i and j count in naming order, while row and col are places from the top left. With 8 rows
    // and a bottom start, i = 1 lands on row 8 but is named as the first.
    for (int i = 1; i <= R; ++i) {
        const int row = rows.first + rows.step * (i - 1);
        for (int j = 1; j <= C; ++j) {
            const int col = cols.first + cols.step * (j - 1);
            double x = (col - 1) * static_cast<double>(d.m_colPitch) + d.m_leftOffset;
            // The offset is measured from the plate's top edge to the centre of row 1, then turned
            // to y upwards. With height 80, offset 10 and pitch 9, row 1 is at 70 and row 2 at 61.
            double y = d.m_height - ((row - 1) * static_cast<double>(d.m_rowPitch) + d.m_topOffset);
            // A column shift moves its wells down, a row shift moves them to the right; a well can
            // get both.
            if (Shifted(col, d.m_colShiftMode)) {
                y -= d.m_colShift;
            }
            if (Shifted(row, d.m_rowShiftMode)) {
                x += d.m_rowShift;
            }
            AddWell(WellLabel(d, i, j), x, y, radius);
        }
    }
}

void PlateDrawable::CalcWellGrobsMdlB() {
    m_wells.DeleteAll();
    for (int k = 0; k < kMdlBCarousels; ++k) {
        const FPoint c = MdlBCarousel(k);
        // Numbering continues from carousel to carousel: k = 1 holds 25 to 48, and the last one
        // ends at 120.
        AddRing(c.x, c.y, kMdlBCarouselRadius, 90.0, -15.0, kMdlBPositions, kMdlBPositions * k + 1, 1,
                kMdlBWell);
    }
}

void PlateDrawable::CalcWellGrobsMdlN() {
    m_wells.DeleteAll();
    AddRing(kRingCentre, kRingCentre, kRingRadius, 90.0, -7.5, 48, 1, 1, 0.28125);
}

void PlateDrawable::CalcWellGrobsMdlP() {
    m_wells.DeleteAll();
    AddRing(kRingCentre, kRingCentre, kRingRadius, 90.0, -3.75, 96, 1, 1, 0.15625);
}

void PlateDrawable::CalcWellGrobsHP100() {
    m_wells.DeleteAll();
    // Labels run across the rings: 1 to 5 are the first position of each ring, inside out.
    for (int k = 0; k < kHP100Rings; ++k) {
        // Starting at -81 degrees in steps of 18 puts wells at 9 degrees on either side of each
        // spoke, never on it. The innermost ring is labelled 1, 6, 11 up to 96.
        AddRing(kHP100Centre, kHP100Centre, HP100Ring(k), -81.0, 18.0, kHP100Positions, k + 1, kHP100Rings,
                0.21875);
    }
}

void PlateDrawable::DrawXYPlate(CDC* dc) {
    {
        // The inner block ends look and then mdc before the wells are drawn, so DrawWellGrobs gets
        // dc with the body's pen and brush no longer selected.
        MDC mdc(dc, m_viewport, m_fittedView, Rotate0, MDC::OriginLeft);
        BodyLook look(mdc, *m_def);
        look.PlateBrush();
        mdc.Rectangle(m_fullView);
    }
    DrawWellGrobs(dc);
}

void PlateDrawable::DrawMdlBPlate(CDC* dc) {
    {
        MDC mdc(dc, m_viewport, m_fittedView, Rotate0, MDC::OriginLeft);
        BodyLook look(mdc, *m_def);
        // The tray goes first, because the carousels are painted over it.
        look.WindowBrush();
        mdc.Ellipse(mdc.WPtoLP(FRect(1.005, 12.995, 12.995, 1.005)));
        look.PlateBrush();
        for (int k = 0; k < kMdlBCarousels; ++k) {
            const FPoint c = MdlBCarousel(k);
            Circle(mdc, c.x, c.y, kMdlBCarouselBody);
        }
    }
    DrawWellGrobs(dc);
}

void PlateDrawable::DrawMdlNPlate(CDC* dc) {
    {
        MDC mdc(dc, m_viewport, m_fittedView, Rotate0, MDC::OriginLeft);
        BodyLook look(mdc, *m_def);
        look.PlateBrush();
        mdc.Ellipse(mdc.WPtoLP(FRect(0.40625, 11.59375, 11.59375, 0.40625)));
    }
    DrawWellGrobs(dc);
}

void PlateDrawable::DrawMdlPPlate(CDC* dc) {
    // Both trays have the same centre and ring radius, so one body serves both; only the wells
    // differ.
    DrawMdlNPlate(dc);
}

void PlateDrawable::DrawHP100Plate(CDC* dc) {
    {
        MDC mdc(dc, m_viewport, m_fittedView, Rotate0, MDC::OriginLeft);
        BodyLook look(mdc, *m_def);
        look.PlateBrush();
        mdc.Ellipse(mdc.WPtoLP(FRect(0.5, 12.5, 12.5, 0.5)));
        // Painted after the outer disc, so that the window colour covers its middle.
        look.WindowBrush();
        Circle(mdc, kHP100Centre, kHP100Centre, kHP100InnerBody);
        // Four spokes through the centre, from the inner circle to the outer one.
        const double outer = kHP100Centre - 0.5;
        const FPoint spokes[][2] = {
            {{kHP100Centre, kHP100Centre - kHP100InnerBody}, {kHP100Centre, kHP100Centre - outer}},
            {{kHP100Centre, kHP100Centre + kHP100InnerBody}, {kHP100Centre, kHP100Centre + outer}},
            {{kHP100Centre - kHP100InnerBody, kHP100Centre}, {kHP100Centre - outer, kHP100Centre}},
            {{kHP100Centre + kHP100InnerBody, kHP100Centre}, {kHP100Centre + outer, kHP100Centre}}};
        for (const auto& spoke : spokes) {
            const CPoint a = mdc.WPtoLP(spoke[0]);
            const CPoint b = mdc.WPtoLP(spoke[1]);
            // The points are already in logical units, so the CDC versions are named outright to
            // take them unconverted.
            mdc.CDC::MoveTo(a.x, a.y);
            mdc.CDC::LineTo(b.x, b.y);
        }
    }
    DrawWellGrobs(dc);
}
