// Wireframe: photodiode-array data drawn as a wireframe with hidden lines removed: one
// intensity curve along x for each z slice of the binned data and ribs joining neighbouring
// slices, drawn from the back of the box to the front. Before each nearer slice, the strip of
// surface between it and the previous one is painted in the fill colour, which hides what lies
// behind it. Curves and ribs are drawn in the colours of the level bands they cross.
#pragma once

#include "graphics/drawing/Grob3D.h"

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
    // colour and draws the ribs between them.
    void FillSpecial(MDC3D* dc, int n, const CPoint* points, const double* values);

private:
    Chrom3D* chrom = nullptr; // not owned
    COLORREF fillColour = 0;
};
