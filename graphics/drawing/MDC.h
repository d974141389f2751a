// MDC: a drawing context that maps a world rectangle of doubles (y upwards) onto a device
// rectangle of the source context, under one of four rotations and with world x running from
// the left or from the right. It shares the source's device handle and draws in world units.
#pragma once

#include "graphics/labels/PlotLabels.h"
#include "platform/framework/types/FRect.h"
#include "platform/mfc/drawing/CDC.h"

class Itr2D;

// Quarter turns counter-clockwise: 0 x right and y up, 1 x up and y left, 2 x left and y down,
// 3 x down and y right. Any other value (stored definitions hold an int) maps as 0.
enum RotationAngle : int { Rotate0 = 0, Rotate90 = 1, Rotate180 = 2, Rotate270 = 3 };

// A mouse pick: the square of 25 device units around the mouse point and the point itself in
// world units, the point in logical units, and the key state of the mouse message (the caller
// fills the two flags).
struct PickRegion {
    FRect m_pickRect;
    FPoint m_pickPoint;
    CPoint m_devicePoint;
    int m_control = 0;
    int m_shift = 0;
};

class MDC : public CDC {
public:
    // 1: the world x origin lies at the right edge (x runs reversed); any other value: at the left.
    enum OriginPosition : int { OriginLeft = 0, OriginRight = 1 };
    // Where a title line stands, named by the unrotated plot.
    enum TitleLocation : int { TopLeft = 0, TopRight, TopCenter, BottomLeft, BottomRight, BottomCenter };

    // With a null source the context only converts coordinates. An empty or inverted world
    // rectangle, or a source whose handle cannot be shared, leaves the context unmapped.
    MDC(CDC* source, const CRect& device, const FRect& world, RotationAngle rotation, OriginPosition origin);
    ~MDC() override;
    MDC(const MDC&) = delete;
    MDC& operator=(const MDC&) = delete;

    CDC* GetDC() const { return m_pSource; }
    RotationAngle GetRotation() const { return m_rotation; }
    OriginPosition GetOriginPosition() const { return m_originPos; }
    BOOL IsMapped() const { return m_xScale != 0.0 && m_yScale != 0.0; }

    FRect GetBoundingWP() const { return m_rectWP; }
    // Ignored unless the new rectangle has a positive width and height; returns the previous one.
    FRect SetBoundingWP(const FRect& world);
    CRect GetBoundingLP() const { return m_rectLP; }
    // Returns the normalised rectangle now in force.
    CRect SetBoundingLP(const CRect& device);

    FPoint GetWPOrigin() const { return m_wpOrigin; }
    void SetWPOrigin(const FPoint& origin) { m_wpOrigin = origin; }
    CPoint GetLPOrigin() const { return m_lpOrigin; }
    void SetLPOrigin(const CPoint& origin) { m_lpOrigin = origin; }
    void SetWPExtent(const FPoint& extent) { m_wpExtent = extent; }
    void SetLPExtent(const CPoint& extent) { m_lpExtent = extent; }
    double GetXScale() const { return m_xScale; }
    double GetYScale() const { return m_yScale; }

    // World to device: truncation toward zero after scaling.
    CPoint WPtoLP(const FPoint& p) const;
    CRect WPtoLP(const FRect& r) const;
    // Along device x and device y, whatever the rotation.
    long WPXtoLPX(double x) const;
    long WPYtoLPY(double y) const;
    FPoint LPtoWP(const CPoint& q) const;
    FRect LPtoWP(const CRect& r) const;
    // The device clip box in world units; returns the region type.
    int GetClipBox(FRect& out) const;

    // World-unit drawing; MoveTo and LineTo do not clip, Line does.
    virtual void MoveTo(double x, double y);
    virtual BOOL LineTo(double x, double y);
    virtual BOOL Rectangle(const FRect& r);
    virtual BOOL Rectangle(double left, double top, double right, double bottom);
    void Line(FPoint a, FPoint b);
    BOOL Polyline(POINT* points, int count);
    // The whole curve in one GDI call when it fits the 16-bit range, else as clipped segments.
    void Polyline(const Itr2D* curve);
    // One line of a title; line 1 lies at the edge, each further line one text height inside.
    void WriteTitle(const CString& text, int line, TitleLocation where);

    // The labels of the plot this context draws in. While they are set, the lines, rectangles and
    // titles the context draws mark their room, and PutLabel leaves its label to them.
    void SetLabels(PlotLabels* labels) { m_labels = labels; }
    PlotLabels* Labels() const { return m_labels; }
    // A label written at `at` (device units) as TextOut would write it with the context's font,
    // colour and alignment; in a plot that places its labels, where nothing else is.
    void PutLabel(CPoint at, const CString& text, const LabelMove& move);
    // A figure that wants `box` (device units); in a plot that places its labels it is drawn after the
    // plot's data where none of them is, or left out, else drawn there at once.
    void PutFigure(const CRect& box, const LabelMove& move, PlotLabels::Figure draw);
    // `length` device units toward larger world y, whatever the rotation.
    CPoint UpStep(int length) const;
    // Marks in the plot's labels' room what was drawn on the source context in device units.
    void MarkDrawn(const CRect& box);
    void MarkDrawn(CPoint a, CPoint b);

    // Escapement of text that turns with the plot: 0, 900, 1800 or 2700 for rotations 0 to 3,
    // 0 for any other value.
    static LONG TextEscapement(RotationAngle rotation);

    // Cohen-Sutherland outcode: 1 above, 2 below, 4 right, 8 left; an edge point is inside.
    static int Outcode(FPoint p, FRect r);
    // 1 when part of the segment lies in r, with a and b moved onto it (they may be exchanged).
    static int Clipped(FPoint& a, FPoint& b, FRect r);

    // Device coordinates stay within this magnitude, so that NaN or huge world values never
    // overflow an int on their way to the device.
    static constexpr long kDeviceLimit = 1L << 30;
    // A length in device units read from a stored definition (a marker size), limited so that
    // points built from it around a device coordinate still fit an int.
    static int DeviceLength(int length) { return length < -32767 ? -32767 : length > 32767 ? 32767 : length; }

protected:
    void CalcExtents(RotationAngle rotation, OriginPosition origin);
    // Device offsets (exchanged under rotations 1 and 3) to a world point, and back.
    void CalcWP(FPoint& p) const;
    void CalcWPOffset(FPoint& p) const;

private:
    CDC* m_pSource = nullptr;
    CRect m_rectLP;
    FRect m_rectWP;
    FPoint m_wpOrigin;
    FPoint m_wpExtent;
    CPoint m_lpExtent;
    CPoint m_lpOrigin;
    double m_xScale = 0.0;
    double m_yScale = 0.0;
    RotationAngle m_rotation = Rotate0;
    OriginPosition m_originPos = OriginLeft;
    PlotLabels* m_labels = nullptr; // not owned
};
