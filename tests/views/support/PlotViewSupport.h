// Test helpers of the plot views: the host's resources, curves to plot, a top-level window to put a plot
// host in, and readers of what a plot leaves on the clipboard.
#pragma once

#include "graphics/drawing/PlotDrawable2D.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/mfc/windows/CWnd.h"

#include <string>
#include <vector>

class Grob;

namespace zvr::test {

// The host's resource file (menus, strings) on the resource chain, loaded once; its module.
HINSTANCE UseHostResources();

// A curve of n points from x0 to x1, a peak of height 100 in the middle on a baseline of 10.
Grob* MakePeakCurve(double x0, double x1, int n, const char* title = "");

// A chromatogram of n points over `minutes`, peaks on a drifting baseline with noise.
class TestChrom : public Chrom2D {
public:
    TestChrom(int n, double minutes, int peaks = 5);
};
// The plot object of a chromatogram, which must outlive it.
Grob* MakeChromGrob(Chrom2D* chrom, const char* title = "");

// A top-level popup window of the given client size at the screen's origin.
class TopWindow {
public:
    TopWindow(int width, int height);
    ~TopWindow();
    TopWindow(const TopWindow&) = delete;
    TopWindow& operator=(const TopWindow&) = delete;
    CWnd& operator*() { return m_wnd; }
    CWnd* operator->() { return &m_wnd; }

private:
    CWnd m_wnd;
};

// The description of an enhanced metafile, its embedded zeros kept.
std::string Description(HENHMETAFILE emf);
// The records of one type in an enhanced metafile.
int CountRecords(HENHMETAFILE emf, DWORD type);
// The largest point count of the polyline records.
int LongestPolyline(HENHMETAFILE emf);
// The file names of a CF_HDROP block; empty for a damaged one.
std::vector<std::string> DroppedFiles(HGLOBAL block);
// Plays the input script to its end and dispatches what it posts (paints included), as the
// application's message loop would.
void Pump();
// A logical rectangle of the plot's in client coordinates.
CRect ToClient(CWnd& wnd, const CRect& logical);

} // namespace zvr::test
