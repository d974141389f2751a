/*
 * Builds repeatable input for plot tests and reads back what the plots produce. Curves and
 * chromatograms are computed from Gaussian peaks, with noise from a fixed seed. The metafile
 * readers share one enumeration callback that fills a tally, while the drop-list reader walks raw
 * memory within the block's size. Windows and resources report failure as a failed expectation, so
 * the test goes on.
 */
#include "tests/views/support/PlotViewSupport.h"

#include "graphics/chromatograms/GrChrom.h"
#include "graphics/chromatograms/GrCurve.h"
#include "platform/framework/curves/Itr2D.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/transfer/AfxOle.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zvr::test {

// The static's initializer runs on the first call; later calls return the same module, even a null
// one, without repeating the failed expectation.
HINSTANCE UseHostResources() {
    static HINSTANCE module = [] {
        const char* shared = std::getenv("ZVR_SHARED");
        const std::string path = std::string(shared ? shared : ".") + "/host/zvr2-report-resources.txt";
        std::string error;
        HINSTANCE loaded = ResourceLoadModule(path.c_str(), &error);
        EXPECT_NE(loaded, nullptr) << error;
        return loaded;
    }();
    return module;
}

void Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// Needs n of at least 2, as the spacing divides by n - 1. For 0 to 10 with 101 points the width is
// 0.5, and point 50 lies at x = 5 with y = 110.
Grob* MakePeakCurve(double x0, double x1, int n, const char* title) {
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    const double mid = (x0 + x1) / 2, width = (x1 - x0) / 20;
    for (int i = 0; i < n; ++i) {
        x[i] = x0 + (x1 - x0) * i / (n - 1);
        const double d = (x[i] - mid) / width;
        y[i] = 10.0 + 100.0 * std::exp(-0.5 * d * d);
    }
    auto* curve = new GrCurve;
    curve->Init(new Itr2D(std::move(x), std::move(y)), 1, 1);
    curve->m_title = title;
    curve->m_name = title;
    return curve;
}

TestChrom::TestChrom(int n, double minutes, int peaks) {
    std::vector<double> y(static_cast<size_t>(n));
    uint64_t state = 12345;
    // Points per minute, chosen so that the last point falls on the end time: 601 points over 10
    // minutes give 60, and 600 / 60 = 10.
    const double rate = (n - 1) / minutes;
    for (int i = 0; i < n; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the top 24 bits, so the quotient lies in [0, 1) and the noise in [-0.5,
        // 0.5).
        const double noise = static_cast<double>(state >> 40) / static_cast<double>(1 << 24) - 0.5;
        const double t = i / rate;
        // Each peak has an equal slot of the time span. The last point would fall in slot `peaks`,
        // hence the clamp. With 10 minutes and 5 peaks, t = 3 gives k = 1, whose centre is 1.5 * 2
        // = 3.
        const int k = std::min(peaks - 1, static_cast<int>(t / minutes * peaks));
        const double d = (t - (k + 0.5) * minutes / peaks) / (0.01 * minutes);
        y[i] = 2.0 + 0.1 * t + (100.0 + 20.0 * (k % 7)) * std::exp(-0.5 * d * d) + 0.2 * noise;
    }
    SetCurve(0.0, rate, std::move(y));
    m_name = "Test";
    m_endTime = static_cast<float>(minutes);
}

Grob* MakeChromGrob(Chrom2D* chrom, const char* title) {
    auto* object = new GrChrom;
    object->SetChrom(chrom);
    object->m_title = title;
    object->m_name = title;
    return object;
}

TopWindow::TopWindow(int width, int height) {
    EXPECT_TRUE(m_wnd.CreateEx(0, AfxDefaultWindowClass(), "Top", WS_POPUP | WS_VISIBLE,
                               CRect(0, 0, width, height), nullptr, 0));
}

TopWindow::~TopWindow() {
    // The handle is null when creation failed or the test has already destroyed the window.
    if (m_wnd.GetSafeHwnd())
        m_wnd.DestroyWindow();
}

std::string Description(HENHMETAFILE emf) {
    const UINT length = GetEnhMetaFileDescription(emf, 0, nullptr);
    std::string text(length, '\0');
    GetEnhMetaFileDescription(emf, length, text.data());
    return text;
}

namespace {

struct Tally {
    DWORD type;
    int count = 0;
    int longest = 0;
};

int CountOne(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto* tally = reinterpret_cast<Tally*>(data);
    if (record->iType == tally->type)
        ++tally->count;
    if (record->iType == EMR_POLYLINE || record->iType == EMR_POLYLINE16) {
        DWORD points = 0;
        // The point count follows the 8-byte record header and the 16-byte bounds, at the same
        // offset in the 32-bit and 16-bit records.
        std::memcpy(&points, reinterpret_cast<const BYTE*>(record) + 24, sizeof points);
        tally->longest = std::max(tally->longest, static_cast<int>(points));
    }
    return 1;
}

} // namespace

int CountRecords(HENHMETAFILE emf, DWORD type) {
    Tally tally{type};
    EnumEnhMetaFile(nullptr, emf, CountOne, &tally, nullptr);
    return tally.count;
}

int LongestPolyline(HENHMETAFILE emf) {
    // No record has type 0, so just the longest polyline is gathered.
    Tally tally{0};
    EnumEnhMetaFile(nullptr, emf, CountOne, &tally, nullptr);
    return tally.longest;
}

std::vector<std::string> DroppedFiles(HGLOBAL block) {
    std::vector<std::string> files;
    const SIZE_T size = block ? GlobalSize(block) : 0;
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (!bytes || size < sizeof(DROPFILES)) {
        if (bytes)
            GlobalUnlock(block);
        return files;
    }
    DROPFILES header;
    std::memcpy(&header, bytes, sizeof header);
    // Names are zero-terminated and an empty one closes the list. With names at 20, "a.txt" moves
    // the position to 26.
    for (size_t at = header.pFiles; at < size && bytes[at];) {
        const size_t length = strnlen(bytes + at, size - at);
        if (at + length >= size) {
            files.clear(); // no closing zero
            break;
        }
        files.emplace_back(bytes + at, length);
        at += length + 1;
    }
    GlobalUnlock(block);
    return files;
}

CRect ToClient(CWnd& wnd, const CRect& logical) {
    CClientDC dc(&wnd);
    MDrawable::OnPrepareDC(&dc);
    CRect r = logical;
    dc.LPtoDP(&r);
    // A mapping whose y axis points up leaves top and bottom swapped after the conversion.
    r.NormalizeRect();
    return r;
}

} // namespace zvr::test
