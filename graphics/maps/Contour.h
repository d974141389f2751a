// Contour: the contour map of photodiode-array data inside a 2-D plot: x is the first data axis,
// the plot's y the second, and iso-lines of intensity are traced at the definition's level
// cut-offs, each level in its own pen. Built for large data drawn at device resolution: the
// data are decimated to about one grid column and row per device pixel, processed in vertical
// strips of bounded working memory, and every level line is followed from cell to cell
// (marching squares with a saddle rule) and sent to GDI in polylines of up to 512 points.
#pragma once

#include "graphics/drawing/Grob.h"
#include "platform/framework/curves/Itr3D.h"
#include "platform/mfc/drawing/GdiSelection.h"

#include <algorithm>
#include <memory>
#include <vector>

class Chrom3D;
class DefContour;

// One strip of a contour's grid, column by column.
struct ContourStrip {
    int start = 0; // the strip's first column
    int width = 0; // its columns
    std::vector<float> values;
    std::vector<unsigned char> bands; // the band of every grid point
    std::vector<int> crossings;       // the edges along a column whose ends lie in different bands
};

class Contour : public Grob {
public:
    static constexpr int StripBytes = 40000;   // working memory of one strip
    static constexpr int BytesPerPoint = 7;    // a float, two edge marks and a band
    static constexpr int PolylinePoints = 512; // points sent to GDI at once
    static constexpr UINT NoDataString = 5036; // the host's title for data that cannot be read

    Contour();
    // A copy owns its own data; its work buffers are rebuilt by its next drawing.
    Contour(const Contour& other);
    Contour& operator=(const Contour& other);
    ~Contour() override;

    // Keeps the data; with usable data the definition's level limits become its intensity range.
    void SetChrom(Chrom3D* chrom, DefContour* def);
    FRect GetMinMax(DrawDef2D* def, FRect limits) override;
    void Draw(MDC* dc, DrawDef2D* def, int index) override;

    // The data's intensity range, freshly measured, and the definition's level limits set to it;
    // nothing without usable data.
    static void MeasureRange(const Itr3D* grid, DefContour* def, Itr3D::MinMaxInfo& range);
    // Writes the host's title for data that cannot be read, as the object's title.
    static void DrawNoData(Grob& object, MDC* dc, DrawDef2D* def, int index);
    // The extent of a map of `grid` (x along x, z along y), repaired like any object's, and the
    // object's current view set to it; without usable data x 0 to 1 and y 190 to 800.
    static FRect GridMinMax(Grob& object, const Itr3D* grid, DrawDef2D* def, FRect limits);

    // The grid of the last drawing.
    int Cols() const { return cols; }
    int Rows() const { return rows; }
    int StripWidth() const { return stripWidth; }
    // The strips' first columns in the last drawing.
    const std::vector<int>& StripStarts() const { return stripStarts; }
    const std::vector<unsigned char>& EdgeMarks() const { return edgeMarks; }
    const std::vector<unsigned char>& Bands() const { return strip.bands; }

protected:
    // Follows the line of `level` from the edge a -> b into the cell on the edge's left, and on
    // until it leaves the strip, closes or meets a piece traced before.
    void FollowContour(MDC* dc, int level, int from, int to, DefContour* def);
    // The number of the edge between two neighbouring grid points.
    int Edge(int a, int b) const {
        return a - b == 1 || b - a == 1 ? 2 * std::min(a, b) : 2 * std::min(a, b) + 1;
    }

private:
    struct Window; // the decimated index window of one drawing
    // The grid parameters, range and data of `other`; the work buffers start empty.
    void CopyGrid(const Contour& other);
    bool Layout(MDC* dc, const DefContour& def, Window& w);
    // The strip's width and values from its start; then its bands.
    void FillStrip(ContourStrip& s, const Window& w) const;
    // The band of every grid point of the strip and the edges along a column that cross a band.
    void ComputeBands(ContourStrip& s) const;
    void TraceLevel(MDC* dc, int level, DefContour* def);
    // The crossing of the level line on the edge a -> b, in world units.
    FPoint Crossing(int level, int a, int b, double& t) const;
    void Flush(MDC* dc, int& count);

    int reserved = 0;
    int cols = 0;
    int rows = 0;
    int stripWidth = 0;
    double cellWidth = 0.0;
    double cellHeight = 0.0;
    double stripX = 0.0;
    double firstY = 0.0;
    ContourStrip strip; // the strip being traced
    std::vector<float> levels;
    // The band walk's limits: band b spans bounds[b] to bounds[b + 1], the cut-offs with the
    // lowest band open below and the highest open above.
    std::vector<float> bounds;
    std::vector<unsigned char> edgeMarks;
    std::vector<POINT> points;
    std::vector<int> stripStarts;
    Itr3D::MinMaxInfo intensityRange;
    Chrom3D* chrom = nullptr; // not owned
    std::unique_ptr<Itr3D> data;
    PenCache pens; // the levels' pens
};
