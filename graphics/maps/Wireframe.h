// Wireframe: photodiode-array data drawn as a wireframe with hidden lines removed: one
// intensity curve along x for each z slice of the binned data and ribs joining neighbouring
// slices, drawn from the back of the box to the front. Before each nearer slice, the strip of
// surface between it and the previous one is painted in the fill colour, which hides what lies
// behind it. Curves and ribs are drawn in the colours of the level bands they cross; those that
// the surface in front would paint over are left out.
#pragma once

#include "graphics/drawing/Grob3D.h"

#include <vector>

class Chrom3D;
class Def3D;

class Wireframe : public Grob3D {
public:
    Wireframe() = default;
    Wireframe(const Wireframe& other) = default;
    Wireframe& operator=(const Wireframe& other) = default;

    Grob3D* Clone() const override { return new Wireframe(*this); }
    // Keeps the data; with usable data the definition's level limits become its intensity range.
    void SetChrom(Chrom3D* chrom, DefContour* def);
    void Draw(MDC3D* dc, DrawDef2D* def) override;

    COLORREF FillColour() const { return fillColour; }

protected:
    // Paints the strip between the two rows of n points (points 0..n-1 and n..2n-1) in the fill
    // colour and draws the ribs between them but those marked hidden.
    void FillSpecial(MDC3D* dc, int n, const CPoint* points, const double* values, const char* hiddenRibs);

    COLORREF fillColour = 0; // hides what lies behind the surface

private:
    // The slices projected, from the back to the front: row s holds points s * nx to s * nx + nx - 1.
    struct Rows {
        size_t nx = 0;
        size_t count = 0;
        std::vector<CPoint> points;
        std::vector<double> values;
    };
    // Which lines the surface in front paints over: ribs[s * nx + i] joins point i of rows s - 1
    // and s, curves[s * nx + i] is the piece of row s from point i to point i + 1.
    struct Hidden {
        std::vector<char> ribs;
        std::vector<char> curves;
    };

    Rows Project(MDC3D* dc) const;
    Hidden FindHidden(MDC3D* dc, const Rows& rows) const;
    // How far inside the cover a line must lie to be hidden, in logical units; -1 when no line
    // may be left out.
    int CoverMargin(MDC3D* dc) const;
    // The curve of a row without its hidden pieces; nothing when a value leaves the data range.
    void DrawCurve(MDC3D* dc, int n, const CPoint* points, const double* values, const char* hidden);

    Chrom3D* chrom = nullptr; // not owned
};
