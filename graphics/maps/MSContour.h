// MSContour: the contour map of mass-spectrometer data drawn as a raster: for every device row
// of the plot area and every pair of neighbouring data columns, a horizontal run of pixels in
// the colour of the intensity level, changing colour where the intensity interpolated between
// the two columns crosses a cut-off. z points that fall on one device row are merged by keeping
// the largest intensity.
#pragma once

#include "graphics/drawing/Grob.h"
#include "platform/framework/curves/Itr3D.h"
#include "platform/mfc/collections/CArray.h"
#include "platform/mfc/drawing/CGdiObject.h"

#include <memory>

class Chrom3DMS;
class DefContour;

class MSContour : public Grob {
public:
    MSContour();
    // A copy owns its own data and its own copy of the definition last drawn.
    MSContour(const MSContour& other);
    MSContour& operator=(const MSContour& other);
    ~MSContour() override;

    // Keeps the data; with usable data the definition's level limits become its intensity range.
    void SetChrom(Chrom3DMS* chrom, DefContour* def);
    FRect GetMinMax(DrawDef2D* def, FRect limits) override;
    void Draw(MDC* dc, DrawDef2D* def, int index) override;

    // The level of an intensity: the last of the cut-offs 1 to N that it reaches in turn.
    int IntensityToLevel(double v) const;
    // The colour of the definition's pen of level `level`; black without a definition.
    COLORREF GetPenColor(int level) const;

protected:
    // Plot rows count upwards from the bottom device row of the plot area.
    int ZPlotIndexToDP(int row) const { return pixelRect.bottom - row; }
    int DPToZPlotIndex(int y) const { return pixelRect.bottom - y; }
    int ZPlotSize() const { return pixelRect.bottom - pixelRect.top + 1; }

    // Maps data column `column` of `itr` onto the plot rows, keeping each row's largest
    // intensity at or above the threshold.
    void FillPlotSpectrumWithIntensities(int column, double* plotSpectrum, double* buffer, const Itr3D* itr,
                                         const CArray<int, int>& rowOfZ, double threshold);
    void SetPixel(int x, int y, int level);
    // A run from x1 to x2 inclusive.
    void DrawLine(int x1, int y1, int x2, int y2, int level);
    // A run whose colour changes where the intensity, linear from startValue to endValue,
    // crosses a cut-off.
    void DrawMultiColoredLine(int x1, int y1, double startValue, int level1, int x2, int y2, double endValue,
                              int level2);

private:
    void CopyCommon(const MSContour& other);
    void SelectLevelPen(int level);
    void ReleaseLevelPens();

    int levelCount = 0;
    Itr3D::MinMaxInfo intensityRange;
    Chrom3DMS* chrom = nullptr; // not owned
    std::unique_ptr<Itr3D> data;
    MDC* dc = nullptr;                         // the context of the current drawing
    DefContour* definition = nullptr;          // the definition of the current drawing
    std::unique_ptr<DefContour> ownDefinition; // a copy's own definition
    double threshold = 0.0;
    FRect world;
    CRect deviceRect;
    CRect pixelRect;
    // The level pens of the current drawing, made when first used; the one selected.
    std::unique_ptr<CPen> levelPens[8];
    int selectedLevel = -1;
    CPen* previousPen = nullptr;
};
