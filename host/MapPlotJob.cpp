/*
 * Draws the 3-D data of one chromatogram as a plot or a map with its level legend to the right.
 * One of the two load methods has to succeed first, because Describe and Draw read the loaded
 * chromatogram without testing for null. Draw splits the page and picks the 3-D or the contour
 * path by the job's kind, and within each path the type of the data helps to choose the graphics
 * object. The plot and its legend are given the same definition, so both work from the same level
 * settings.
 */
#include "host/MapPlotJob.h"

#include "graphics/drawing/PlotDrawable2D.h"
#include "graphics/drawing/PlotDrawable3D.h"
#include "graphics/maps/Contour.h"
#include "graphics/maps/GrLegend.h"
#include "graphics/maps/MSChrom3D.h"
#include "graphics/maps/MSContour.h"
#include "graphics/maps/Wireframe.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/mfc/drawing/CDC.h"

namespace zvr::host {

namespace {

constexpr int kLevels = 10;
constexpr int kLegendWidth = 1300; // thousandths of an inch beside the plot

// The grid of photodiode-array data typed as mass spectra, which the raster map draws.
class GridAsMassSpectra : public Chrom3DMS {
public:
    explicit GridAsMassSpectra(const Chrom3D& chrom) {
        // The reader belongs to this constructor and is freed when it ends.
        const std::unique_ptr<Itr3D> grid(chrom.Read());
        m_grid = *grid;
    }
};

} // namespace

MapPlotJob::MapPlotJob(Kind kind) : m_kind(kind) {
    m_def3D.SetLevelCount(kLevels);
    m_defContour.SetLevelCount(kLevels);
}

MapPlotJob::~MapPlotJob() = default;

// Resolves the result to its chromatogram and leaves the rest to LoadChrom, whose reason it
// prefixes: "result 12: chromatogram 34 has no 3-D data".
bool MapPlotJob::LoadResult(unsigned id, std::string& error) {
    Result result;
    if (!result.Fetch(id)) {
        error = "there is no result " + std::to_string(id);
        return false;
    }
    if (!LoadChrom(result.m_chromId, error)) {
        error = "result " + std::to_string(id) + ": " + error;
        return false;
    }
    return true;
}

bool MapPlotJob::LoadChrom(unsigned id, std::string& error) {
    std::unique_ptr<ChromDB> chrom(ChromDB::FetchPoly(id));
    // The class test has to come before the static_cast below, which checks nothing itself. On
    // failure the data loaded earlier stay in place.
    if (!chrom || !chrom->IsKindOf(RUNTIME_CLASS(Chrom3D))) {
        error = "chromatogram " + std::to_string(id) + " has no 3-D data";
        return false;
    }
    m_chrom.reset(static_cast<Chrom3D*>(chrom.release()));
    // The raster grid is built from the previous chromatogram, so it is dropped here and
    // RasterData makes a new one when next asked.
    m_rasterGrid.reset();
    return true;
}

const char* MapPlotJob::DepthTitle() const {
    return IsMS() ? "m/z" : "Wavelength (nm)";
}

bool MapPlotJob::IsMS() const {
    return m_chrom->IsKindOf(RUNTIME_CLASS(Chrom3DMS));
}

// The pointer stays owned by the job and is good until the next successful load. Photodiode-array
// data are converted on the first call only, and later calls reuse that grid.
Chrom3DMS* MapPlotJob::RasterData() {
    if (IsMS())
        return static_cast<Chrom3DMS*>(m_chrom.get());
    if (!m_rasterGrid)
        m_rasterGrid = std::make_unique<GridAsMassSpectra>(*m_chrom);
    return m_rasterGrid.get();
}

CString MapPlotJob::Describe() const {
    // Indexed by the value of Kind, so the order must follow the enum: Plot3D is 0 and
    // RasterContour is 3.
    static const char* const kinds[] = {"3-D plot", "3-D stick plot", "contour map", "raster contour map"};
    CString text;
    text.Format("%s of chromatogram %u \"%s\" (%s)", kinds[static_cast<int>(m_kind)], m_chrom->m_id,
                (LPCTSTR)m_chrom->m_name, IsMS() ? "mass spectra" : "photodiode array");
    return text;
}

void MapPlotJob::Draw(CDC* dc, const CRect& bounds) {
    CRect plot = bounds;
    // With bounds from 0 to 8000 the plot takes 0 to 6700 and the legend 6700 to 8000. The bounds
    // must be wider than the legend for the plot to have any width.
    plot.right -= kLegendWidth;
    const CRect legend(plot.right, bounds.top, bounds.right, bounds.bottom);
    if (m_kind == Kind::Contour || m_kind == Kind::RasterContour) {
        DrawContour(dc, plot);
        DrawLegend(dc, legend, m_defContour);
    } else {
        Draw3D(dc, plot);
        DrawLegend(dc, legend, m_def3D);
    }
}

void MapPlotJob::Draw3D(CDC* dc, const CRect& bounds) {
    PlotDrawable3D plot;
    plot.SetDrawDef(&m_def3D, 0);
    Grob3D* object = nullptr;
    // The data type is tested before the kind: photodiode-array data become a wireframe even when
    // sticks were asked for.
    if (!IsMS()) {
        auto* wireframe = new Wireframe;
        wireframe->SetChrom(m_chrom.get(), &m_def3D);
        object = wireframe;
    } else if (m_kind == Kind::Sticks) {
        auto* sticks = new MSStick3D;
        sticks->SetChrom(static_cast<Chrom3DMS*>(m_chrom.get()), &m_def3D);
        object = sticks;
    } else {
        auto* slices = new MSChrom3D;
        slices->SetChrom(static_cast<Chrom3DMS*>(m_chrom.get()), &m_def3D);
        object = slices;
    }
    plot.SetGrob(object, 1);
    plot.xTitle = "Time (min)";
    // The response in the channel's own unit.
    plot.yTitle = m_chrom->m_label.IsEmpty() ? "Intensity" : m_chrom->m_label;
    plot.zTitle = DepthTitle();
    plot.SetBoundingRect(bounds, dc);
    plot.Draw(dc);
}

void MapPlotJob::DrawContour(CDC* dc, const CRect& bounds) {
    m_defContour.m_xTitle = "Time (min)";
    m_defContour.m_yTitle = DepthTitle();
    PlotDrawable2D plot;
    plot.SetDrawDef(&m_defContour, 0);
    plot.SetReporting(1);
    // Mass spectra take the raster map under either contour kind; only photodiode-array data with
    // Kind::Contour get traced lines.
    if (IsMS() || m_kind == Kind::RasterContour) {
        auto* raster = new MSContour;
        raster->SetChrom(RasterData(), &m_defContour);
        plot.AddGrob(raster, 1);
    } else {
        auto* contour = new Contour;
        contour->SetChrom(m_chrom.get(), &m_defContour);
        plot.AddGrob(contour, 1);
    }
    plot.SetBoundingRect(bounds, dc);
    plot.Draw(dc);
}

void MapPlotJob::DrawLegend(CDC* dc, const CRect& bounds, const DefContour& def) {
    // The legend's own plot: the levels' value axis only, in the map's colours.
    DefContour legendDef(def);
    // These changes are made to the local copy, so the definition the plot was drawn with keeps
    // its own titles and scales.
    legendDef.m_legendStyle = 1;
    legendDef.m_xScale = 0;
    legendDef.m_showXTitle = 0;
    legendDef.m_xTitle = "";
    legendDef.m_yTitle = "Levels";
    PlotDrawable2D plot;
    plot.SetDrawDef(&legendDef, 0);
    plot.SetReporting(1);
    auto* legend = new GrLegend;
    legend->SetDrawDef(&legendDef);
    plot.AddGrob(legend, 1);
    plot.SetBoundingRect(bounds, dc);
    plot.Draw(dc);
}

} // namespace zvr::host
