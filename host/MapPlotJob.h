// MapPlotJob: the 3-D data of one run (photodiode-array spectra or LC/MS scans) drawn as a
// report page holds it: as a 3-D plot (a wireframe of photodiode-array data, filled slices or
// sticks of mass spectra) or as a contour map (traced iso-lines of photodiode-array data, the
// raster map of mass spectra, or of either kind of data when asked), with the legend of its level
// bands beside it.
#pragma once

#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/mfc/objects/CString.h"

#include <memory>
#include <string>

class CDC;
class CRect;
class Chrom3D;
class Chrom3DMS;

namespace zvr::host {

class MapPlotJob {
public:
    enum class Kind { Plot3D, Sticks, Contour, RasterContour };

    explicit MapPlotJob(Kind kind);
    ~MapPlotJob();
    MapPlotJob(const MapPlotJob&) = delete;
    MapPlotJob& operator=(const MapPlotJob&) = delete;

    // Reads the 3-D data of a result's chromatogram or of a chromatogram; false with the reason
    // in `error`.
    bool LoadResult(unsigned id, std::string& error);
    bool LoadChrom(unsigned id, std::string& error);

    CString Describe() const;
    // Lays the plot and its legend out in `bounds` (logical units of `dc`) and draws them.
    void Draw(CDC* dc, const CRect& bounds);

private:
    bool IsMS() const;
    // The title of the axis of wavelengths or masses.
    const char* DepthTitle() const;
    // The data the raster map reads: mass spectra as they are, photodiode-array data seen as such.
    Chrom3DMS* RasterData();
    void Draw3D(CDC* dc, const CRect& bounds);
    void DrawContour(CDC* dc, const CRect& bounds);
    // The legend of `def`'s level bands as colour bars along the intensity axis.
    void DrawLegend(CDC* dc, const CRect& bounds, const DefContour& def);

    Kind m_kind;
    std::unique_ptr<Chrom3D> m_chrom;
    std::unique_ptr<Chrom3DMS> m_rasterGrid; // photodiode-array data as the raster map reads them
    Def3D m_def3D;
    DefContour m_defContour;
};

} // namespace zvr::host
