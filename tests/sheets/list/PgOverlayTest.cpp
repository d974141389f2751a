// The overlay page: its controls by the definition's kind, the z-plot controls only for overlaid traces
// with the z-plot on, the dissolution plot's series checks cleared with one trace, and a dissolution plot
// left in a several-trace mode with no way of grouping its series stored with one trace.
#include "tests/sheets/list/support/ListPageFixture.h"

#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/pages/plot/PgOverlay.h"

using namespace zvr::test;
using namespace zvr::user;

namespace {

// Opens the overlay page on plots of several kinds and reads its controls through the window
// state: enabled, visible or checked. Clicks change the controls at once, while the mode and the
// series settings are read from the definition after Apply(). The tests show m_multiCurve as 0 for
// one trace, 1 for stacked and 2 for overlaid traces.
enum : int {
    kOneTrace = 17063,
    kStacked = 17041,
    kOverlaid = 17064,
    kZPlot = 16049,
    kZAngle = 16191,
    kTickAll = 17045,
    kBaths = 19143,
    kVessels = 19144,
    kChannels = 19145,
};

class PgOverlayTest : public ListPageFixture {
protected:
    bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != 0; }
    bool Visible(int id) const { return ::IsWindowVisible(Item(id)) != 0; }
    bool Checked(int id) const {
        return ::IsDlgButtonChecked(m_sheet->GetActivePage()->m_hWnd, id) == BST_CHECKED;
    }
};

TEST_F(PgOverlayTest, ControlsFollowTheKindOfPlot) {
    DefChrom chrom;
    DefGPCDistPlot dist;
    DefDissolutionPlot diss;
    // One row for each kind: whether stacking is enabled, then whether the chromatogram options
    // and the series checks are visible. The GPC plot has none of the three.
    struct Case {
        DrawDef* def;
        bool stacked, chromOptions, series;
    } cases[] = {{&chrom, true, true, false}, {&dist, false, false, false}, {&diss, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.def->GetRuntimeClass()->m_lpszClassName);
        Open(*c.def, RUNTIME_CLASS(PgOverlay));
        EXPECT_EQ(Enabled(kStacked), c.stacked);
        EXPECT_EQ(Visible(kTickAll), c.chromOptions);
        EXPECT_EQ(Visible(kBaths), c.series);
        m_sheet.reset();
    }
}

TEST_F(PgOverlayTest, TheZPlotControlsNeedOverlaidTracesAndTheZPlotOn) {
    DefChrom def;
    def.m_multiCurve = 1;
    // Set although the traces are stacked, so that the check box and the state of the angle
    // control can be told apart.
    def.m_zOffsetOn = 1;
    Open(def, RUNTIME_CLASS(PgOverlay));
    EXPECT_TRUE(Checked(kZPlot));
    EXPECT_FALSE(Enabled(kZAngle)) << "stacked traces: no z-plot, whatever its check";
    Click(kOverlaid);
    EXPECT_TRUE(Enabled(kZAngle));
    Click(kZPlot);
    EXPECT_FALSE(Enabled(kZAngle));
    Apply();
    EXPECT_EQ(def.m_multiCurve, 2);
    EXPECT_EQ(def.m_zOffsetOn, 0);
}

TEST_F(PgOverlayTest, OneTraceClearsTheSeriesChecksAndNoGroupingMeansOneTrace) {
    DefDissolutionPlot def;
    def.m_multiCurve = 2;
    def.m_vesselsTogether = 1;
    Open(def, RUNTIME_CLASS(PgOverlay));
    EXPECT_TRUE(Checked(kVessels));
    Click(kOneTrace);
    EXPECT_FALSE(Checked(kVessels));
    EXPECT_FALSE(Enabled(kBaths));
    // Already marked by the click, before any Apply().
    EXPECT_EQ(def.m_changed, 1) << "the series drawn change";

    Click(kStacked);
    Apply();
    // One trace cleared the vessels check and stacking does not bring it back. With no grouping
    // checked, Apply() stores 0 instead of 1 and moves the page's own choice back to one trace.
    EXPECT_EQ(def.m_multiCurve, 0) << "several traces with no grouping of series";
    EXPECT_TRUE(Checked(kOneTrace));
    EXPECT_EQ(def.m_vesselsTogether, 0);
}

} // namespace
