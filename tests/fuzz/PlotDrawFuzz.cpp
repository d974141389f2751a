// Loads any bytes as a stored 2-D plot definition and draws a plot of two labelled curves with it on
// a report page, into a small raster and into a metafile. Whatever the definition holds (limits, pens,
// marker sizes, fonts, rotation, stacking), the plot draws promptly and without a sanitizer report.
#include "graphics/chromatograms/GrCurve.h"
#include "graphics/drawing/PlotDrawable2D.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/framework/curves/Itr2D.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A curve of 50 points over x0..x1 with two maxima.
GrCurve* MakeCurve(double x0, double x1, int pen) {
    std::vector<double> x(50), y(50);
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = x0 + (x1 - x0) * double(i) / 49.0;
        y[i] = std::sin(double(i) * 0.25) * (1.0 + double(pen));
    }
    auto* curve = new GrCurve;
    curve->Init(new Itr2D(x, y), 1, 1);
    curve->m_penNumber = pen;
    curve->m_marker = pen;
    curve->SetLabels(1, 4, 0.5, 1, GrCurve::LabelY, CString(), nullptr);
    return curve;
}

// A report page of thousandths of an inch, y down, over the DC.
void DrawOnPage(CDC& dc, DrawDef2D& def) {
    dc.SetMapMode(MM_HIENGLISH);
    dc.SetMapMode(MM_ANISOTROPIC);
    const CSize window = dc.GetWindowExt();
    dc.SetWindowExt(window.cx, -window.cy);
    dc.SetViewportExt(dc.GetViewportExt());
    PlotDrawable2D plot(&def);
    plot.SetReporting(1);
    plot.AddGrob(MakeCurve(0.0, 10.0, 0), 1);
    plot.AddGrob(MakeCurve(2.0, 14.0, 1), 1);
    plot.m_grobs[1]->m_altPen = 1;
    plot.SetBoundingRect(CRect(0, 0, 4000, 3000), &dc);
    plot.Draw(&dc);
}

// A 32 by 24 raster surface, made once.
CDC& Raster() {
    static CDC dc;
    if (!dc.GetSafeHdc()) {
        dc.Attach(CreateCompatibleDC(nullptr));
        BITMAPINFO info{};
        info.bmiHeader = {40, 32, -24, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        SelectObject(dc.GetSafeHdc(), CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0));
    }
    return dc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CString error;
    std::unique_ptr<CObject> object(
        MethodStore::FromArchive(std::vector<BYTE>(data, data + size), RUNTIME_CLASS(DrawDef2D), error));
    if (!object)
        return 0;
    auto& def = static_cast<DrawDef2D&>(*object);

    CDC& raster = Raster();
    const int saved = raster.SaveDC();
    DrawOnPage(raster, def);
    raster.RestoreDC(saved);

    CMetaFileDC recorder;
    Check(recorder.CreateEnhanced(nullptr, nullptr, nullptr, nullptr));
    DrawOnPage(recorder, def);
    DeleteEnhMetaFile(recorder.CloseEnhanced());
    return 0;
}
