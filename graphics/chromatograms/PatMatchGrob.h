// The curve objects of a pattern match: each draws one part of a SweepTool's outcome in its own
// sub-plot of the pattern plot. PatMatchChromGrob draws the reference and the sample
// chromatograms with their markers, PatMatchRSDGrob the two relative-standard-deviation
// curves, PatMatchNormGrob the normalised sample as points between its limit lines and
// PatMatchOffsetGrob the sample's offset from the pattern, clamped to the offset limit.
// They borrow the sweep and never change it; they carry GrCurve's run-time class.
#pragma once

#include "graphics/chromatograms/GrCurve.h"
#include "platform/framework/curves/Itr2DBunching.h"

#include <memory>

class DefPatternPlot;
class SweepTool;

// What the four objects share: the borrowed sweep and the markers drawn and picked on it.
class PatMatchGrob : public GrCurve {
public:
    // The pens of the definition's table the objects draw with besides its zero and limit pens: the
    // offsets within the limits, the reference and sample chromatograms, the two RSD curves.
    static constexpr int InRangePen = 0, ReferencePen = 4, SamplePen = 5, FirstRsdPen = 6, SecondRsdPen = 7;

    PatMatchGrob() = default;
    PatMatchGrob(const PatMatchGrob& other) = default;
    PatMatchGrob& operator=(const PatMatchGrob& other) = default;

    // Keeps the sweep and takes this object's own curve from it (none without a result).
    virtual void SetSweep(SweepTool* sweep);
    SweepTool* GetSweep() const { return m_sweep; }

    // The pattern settings of a definition: the definition itself when it is a pattern
    // definition, else a default one, so that another class is never read as one.
    static const DefPatternPlot& Settings(const DrawDef2D* def);

protected:
    // The curve switches an object draws with, set for one call and put back afterwards, so
    // that the definition the host holds is left as it was.
    class CurveStyle {
    public:
        CurveStyle(DrawDef2D* def, int line, int points);
        ~CurveStyle();
        CurveStyle(const CurveStyle&) = delete;
        CurveStyle& operator=(const CurveStyle&) = delete;

    private:
        DrawDef2D* m_def;
        int m_line, m_points;
    };

    // The sweep has a result to show.
    bool HasResult() const;
    // This object's curve in the sweep; null without a result.
    virtual Itr2D* OwnCurve() const = 0;

    // The y of `curve` at x when x lies on the curve and in the drawing's world x range.
    static bool OnCurve(const MDC* dc, const Itr2D* curve, double x, double& y);
    // A circle of half size `half` about a world point.
    static void DrawCircle(MDC* dc, const LOGPEN& outline, const LOGBRUSH& fill, FPoint at, int half);
    // The circle of point style `style`: its pen, its brush and half its size.
    static void DrawCircle(MDC* dc, const DefPatternPlot& settings, int style, FPoint at);
    static int Half(const DefPatternPlot& settings, int style);
    // A limit triangle at a world point in the solid version of pen 9: pointing down for
    // the lower limit, up for the upper one.
    static void DrawTriangle(MDC* dc, const DrawDef2D* def, FPoint at, int half, bool lower);
    // The device pick point lies strictly inside the square of half size `half` about `at`.
    static bool HitsMarker(const MDC* dc, const PickRegion& region, FPoint at, int half);
    // A line across the object's current view at height y in pen `pen` of the definition.
    void DrawLevel(MDC* dc, const DrawDef2D* def, int pen, double y) const;
    // Rebuilds `slot` as the reduction of `curve` to the drawing's x range and makes it the
    // object's iterator.
    void UseReduced(MDC* dc, std::unique_ptr<Itr2DBunching>& slot, const Itr2D* curve);
    // GetMinMax of another of the sweep's curves: the object's iterator is left on it.
    FRect CurveMinMax(DrawDef2D* def, FRect limits, Itr2D* curve);
    // The y range widened by 0.05 of its height above and below.
    static void AddMargins(FRect& r);
    // With no curve of its own to give an x range, the sample's.
    void SampleXRange(FRect& r) const;

    SweepTool* m_sweep = nullptr; // borrowed
};

class PatMatchChromGrob : public PatMatchGrob {
public:
    PatMatchChromGrob();
    // Copies start without drawing iterators; the next Draw builds them.
    PatMatchChromGrob(const PatMatchChromGrob& other);
    PatMatchChromGrob& operator=(const PatMatchChromGrob& other);
    ~PatMatchChromGrob() override;

    void Draw(MDC* dc, DrawDef2D* def, int index) override;
    int Picked(MDC* dc, DrawDef2D* def, PickRegion region) override;
    FRect GetMinMax(DrawDef2D* def, FRect limits) override;

protected:
    Itr2D* OwnCurve() const override;

private:
    Itr2D* Reference(const DrawDef2D* def) const;
    void DrawLimitMarks(MDC* dc, const DrawDef2D* def, const Itr2D* sample, bool lower);

    std::unique_ptr<Itr2DBunching> m_first;  // the reference as drawn
    std::unique_ptr<Itr2DBunching> m_second; // the sample as drawn
};

class PatMatchRSDGrob : public PatMatchGrob {
public:
    PatMatchRSDGrob() = default;
    PatMatchRSDGrob(const PatMatchRSDGrob& other);
    PatMatchRSDGrob& operator=(const PatMatchRSDGrob& other);
    ~PatMatchRSDGrob() override;

    void Draw(MDC* dc, DrawDef2D* def, int index) override;
    int Picked(MDC* dc, DrawDef2D* def, PickRegion region) override;
    FRect GetMinMax(DrawDef2D* def, FRect limits) override;

protected:
    Itr2D* OwnCurve() const override;

private:
    // The first and the second curve of the RSD mode.
    Itr2D* FirstCurve(bool mode1) const;
    Itr2D* SecondCurve(bool mode1) const;
    // List A's y at entry i by RSD mode.
    double MarkY(int i, bool mode1) const;

    std::unique_ptr<Itr2DBunching> m_first;
    std::unique_ptr<Itr2DBunching> m_second;
};

class PatMatchNormGrob : public PatMatchGrob {
public:
    PatMatchNormGrob();

    void Draw(MDC* dc, DrawDef2D* def, int index) override;
    FRect GetMinMax(DrawDef2D* def, FRect limits) override;

protected:
    Itr2D* OwnCurve() const override;

private:
    void DrawLimit(MDC* dc, const DrawDef2D* def, double limit, const std::vector<double>& positions,
                   bool lower);
};

class PatMatchOffsetGrob : public PatMatchGrob {
public:
    PatMatchOffsetGrob();

    void Draw(MDC* dc, DrawDef2D* def, int index) override;
    int Picked(MDC* dc, DrawDef2D* def, PickRegion region) override;
    FRect GetMinMax(DrawDef2D* def, FRect limits) override;

    // y held within plus and minus the offset limit.
    double Clamp(double y) const;

protected:
    Itr2D* OwnCurve() const override;
};
