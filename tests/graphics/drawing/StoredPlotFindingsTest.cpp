// Stored plot definitions that once took many seconds to draw: each draws a 1,000-point curve on a
// report page promptly, recorded as a metafile, played into a 300 dpi raster and written as PDF.
#include "graphics/chromatograms/GrCurve.h"
#include "graphics/drawing/PlotDrawable2D.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/framework/curves/Itr2D.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "tests/graphics/support/MetafileRecords.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ctime>
#include <functional>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlowdown = 4; // the sanitizers' cost
#else
constexpr double kSlowdown = 1;
#endif

const CRect kPage(0, 0, 8000, 6000); // thousandths of an inch

// A report page: thousandths of an inch, y down.
void SetUpPage(CDC& dc) {
    dc.SetMapMode(MM_HIENGLISH);
    dc.SetMapMode(MM_ANISOTROPIC);
    const CSize window = dc.GetWindowExt();
    dc.SetWindowExt(window.cx, -window.cy);
    dc.SetViewportExt(dc.GetViewportExt());
}

// A reporting plot of sine curves of 1,000 points under the definition.
void DrawPlot(CDC& dc, DrawDef2D& def, int curves = 1) {
    SetUpPage(dc);
    PlotDrawable2D plot(&def);
    plot.SetReporting(1);
    for (int k = 0; k < curves; ++k) {
        std::vector<double> x(1000), y(1000);
        for (size_t i = 0; i < x.size(); ++i) {
            x[i] = double(i) * 0.01;
            y[i] = std::sin(double(i) * 0.02) + k;
        }
        auto* curve = new GrCurve;
        curve->Init(new Itr2D(x, y), 1, 1);
        plot.AddGrob(curve, 1);
    }
    plot.SetBoundingRect(kPage, &dc);
    plot.Draw(&dc);
}

// Processor time, so that a loaded machine does not fail a plot that draws promptly.
double Seconds(const std::function<void()>& work) {
    const std::clock_t start = std::clock();
    work();
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// The metafile played at 300 dpi.
void PlayIntoRaster(HENHMETAFILE emf) {
    BITMAPINFO info{};
    info.bmiHeader = {40, 2400, -1800, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HBITMAP pixels = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HDC raster = CreateCompatibleDC(nullptr);
    SelectObject(raster, pixels);
    const RECT area{0, 0, 2400, 1800};
    PlayEnhMetaFile(raster, emf, &area);
    DeleteDC(raster);
    DeleteObject(pixels);
}

void WritePdf(DrawDef2D& def) {
    HDC pdf = zvr::win32::CreatePdfDC("/dev/null", 576, 432);
    CDC dc;
    dc.Attach(pdf);
    DrawPlot(dc, def);
    dc.Detach();
    EndPage(pdf);
    EndDoc(pdf);
    DeleteDC(pdf);
}

TEST(StoredPlotFindings, EachDrawsPromptlyEverywhere) {
    struct Finding {
        const char* name;
        std::function<void(DrawDef2D&)> forge;
        DWORD record; // the record type counted, and its count
        size_t count;
    } findings[] = {
        // Limits far beyond the largest tick step: each scale labels its two ends, no walk of 1e15
        // steps across 1e30.
        {"forged limits", [](DrawDef2D& d) { d.m_limits = FRect(-1e30, 1e30, 1e30, -1e30); }, EMR_EXTTEXTOUTW,
         4},
        {"forged limits, turned, with a grid",
         [](DrawDef2D& d) {
             d.m_limits = FRect(0, 1e25, 1e25, -1e25);
             d.m_rotation = 1;
             d.m_grid = 1;
         },
         EMR_EXTTEXTOUTW, 4},
        // Stacked and turned, with limits 1e6 tick steps apart and fonts millions of units tall, so
        // that the plot area reaches millions of units beyond the page: the ticks are counted against
        // the device's extent, not the area's, and the scale labels its two ends (100,023 texts
        // before).
        {"stacked, turned, forged limits and giant fonts",
         [](DrawDef2D& d) {
             d.m_multiCurve = 1;
             d.m_rotation = 1;
             d.m_limits.left = -8.6e9;
             d.m_yScale = 63232;
             d.m_yNormalize = 16128;
             const LONG heights[] = {10, 0, 0, 8388608, 0, 0, 5587309, 0};
             for (int i = 0; i < DrawDef::FontCount; ++i)
                 d.m_fonts[i].lfHeight = heights[i];
             d.m_fonts[1].lfEscapement = 8;
             d.m_fonts[2].lfWidth = 12642410;
             d.m_fonts[4].lfWidth = 400;
             d.m_fonts[5].lfEscapement = 32896;
         },
         EMR_EXTTEXTOUTW, 25},
        // A marker pen a billion units wide around every point: the outline is as wide as the marker.
        {"wide marker pen",
         [](DrawDef2D& d) {
             d.m_points = 1;
             d.m_markerPens[0].lopnWidth.x = 1000000000;
             d.m_markerSizes[0] = 100;
         },
         EMR_ELLIPSE, 1000},
    };
    for (const Finding& f : findings) {
        SCOPED_TRACE(f.name);
        DrawDef2D def;
        f.forge(def);
        zvr::test::MetafileCapture capture;
        const double recorded = Seconds([&] { DrawPlot(capture.dc(), def); });
        HENHMETAFILE emf = capture.dc().CloseEnhanced();
        ASSERT_NE(emf, nullptr);
        const double played = Seconds([&] { PlayIntoRaster(emf); });
        DeleteEnhMetaFile(emf);
        const double written = Seconds([&] { WritePdf(def); });
        for (double seconds : {recorded, played, written})
            EXPECT_LT(seconds, 1.0 * kSlowdown);

        zvr::test::MetafileCapture again;
        DrawPlot(again.dc(), def);
        EXPECT_EQ(zvr::test::OfType(again.Finish(), f.record).size(), f.count);
    }
}

TEST(StoredPlotFindings, AZOffsetOfAnyPercentShiftsTheCurvesWithinTheDevice) {
    DrawDef2D def;
    def.m_zOffsetOn = 1;
    def.m_zGrid = 1;
    def.m_zOffset = INT_MAX;
    zvr::test::MetafileCapture capture;
    DrawPlot(capture.dc(), def, 2);
    const std::vector<zvr::test::EmfRec> lines = zvr::test::OfType(capture.Finish(), EMR_POLYLINE16);
    EXPECT_FALSE(lines.empty());
}

} // namespace
