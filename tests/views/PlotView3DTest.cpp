// The 3-D plot view: turning the plot by its hot spot, its menu without zoom entries, the owner messages of
// its properties sheet, a host that runs the menu itself, a lost capture, printing, and the faults of the
// menu and of other definitions.
#include "views/plot/PlotView3D.h"

#include "graphics/drawing/PlotDrawable3D.h"
#include "graphics/maps/Wireframe.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/transfer/COleDataObject.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/UserHooks.h"
#include "tests/graphics/support/Grid3D.h"
#include "tests/views/support/PlotViewSupport.h"
#include "views/plot/PlotInteractor2D.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zvr::test;
using namespace zvr::user;
using I = PlotInteractor2D;

namespace {

// Drives a 3-D plot view with scripted mouse input and direct messages, then checks the
// definition, the drawable and the mouse capture. The view subclass builds its own drawable over
// the fixture's definition and signal and writes the hooks it hears into a log that tests compare.
// Input given to Script waits until Pump plays it, while SendMessage acts at once. Definition and
// signal belong to the fixture and have to outlive the window, which goes in TearDown.
class TestView3D : public PlotView3D {
public:
    TestView3D(Def3D* def, Chrom3D* chrom) {
        m_drawable = new PlotDrawable3D;
        m_drawable->SetDrawDef(def, 0);
        auto* wireframe = new Wireframe;
        wireframe->SetChrom(chrom, def);
        m_drawable->SetGrob(wireframe, 1);
        m_drawable->xTitle = "Time";
        m_drawable->yTitle = "Absorbance";
    }
    void PropertiesUpdate() override { log.push_back("properties"); }
    int ExecutePopupMenu(CPoint, CMenu& menu) override {
        log.push_back("menu of " + std::to_string(menu.GetMenuItemCount()));
        return answer;
    }
    int answer = -1; // -1: the view tracks the menu
    // WM_VSCROLL comes here through the message map below, ahead of the base class's handler. The
    // code is logged and not passed on, so the plot itself does not scroll.
    void OnVScroll(UINT code, UINT, CScrollBar*) { log.push_back("vscroll " + std::to_string(code)); }
    std::vector<std::string> log;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestView3D, PlotView3D)
ON_WM_VSCROLL()
END_MESSAGE_MAP()

class PlotView3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostResources();
        def.m_viewAngle = 45.0;
        def.m_depthPct = 50.0;
        view = new TestView3D(&def, &chrom);
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &*top, 1));
        Pump();
    }
    void TearDown() override {
        top->DestroyWindow();
        ResetForTest();
    }
    PlotDrawable3D& plot() { return *view->GetDrawable(); }
    // ToClient converts rectangles, so the point travels as an empty rectangle with both corners
    // on it and is read back from the top left.
    CPoint Client(CPoint logical) { return ToClient(*view, CRect(logical, logical)).TopLeft(); }
    CPoint HotSpot() { return Client(plot().hotSpot); }

    GridChrom<Chrom3DPDA> chrom{Grid(40, 30, [](int i, int j) { return (i - 20) * (i - 20) + j; })};
    Def3D def;
    TopWindow top{800, 600};
    TestView3D* view = nullptr;
};

} // namespace

TEST_F(PlotView3DTest, DraggingTheHotSpotTurnsThePlotAndTheDefinitionKeepsTheAngle) {
    const CPoint hot = HotSpot();
    const double angle = def.m_viewAngle;
    Script().Press(view->m_hWnd, hot).MouseMove(view->m_hWnd, hot + CPoint(-60, 40));
    Pump();
    EXPECT_TRUE(view->IsDragging());
    EXPECT_EQ(CWnd::GetCapture(), view);
    Script().Release(view->m_hWnd, hot + CPoint(-60, 40));
    Pump();
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_NE(def.m_viewAngle, angle);
    EXPECT_GT(def.m_viewAngle, angle) << "the front face narrower: a steeper angle";
    // The stored depth is what frontFy leaves of the whole: 0.4 gives 60 percent.
    EXPECT_NEAR(def.m_depthPct, 100.0 - 100.0 * plot().frontFy, 1e-9);
}

TEST_F(PlotView3DTest, OnlyAPressNearTheHotSpotStartsADragAndTheSpotStaysInItsRange) {
    // The limit counts for x and y apart and includes its end: 40 on both axes is near, though the
    // straight distance is about 57, and 41 on one axis is not.
    EXPECT_TRUE(PlotView3D::Proximate({100, 100}, {140, 60}, 40));
    EXPECT_FALSE(PlotView3D::Proximate({100, 100}, {141, 100}, 40));
    EXPECT_FALSE(PlotView3D::Proximate({100, 100}, {100, 59}, 40));
    EXPECT_EQ(PlotView3D::ForcePointInRect({-5, 900}, CRect(0, 0, 100, 800)), CPoint(0, 800));

    Script().Click(view->m_hWnd, HotSpot() + CPoint(8, 0)); // 8 pixels are more than 40 logical units
    Pump();
    EXPECT_FALSE(view->IsDragging());

    Script()
        .Press(view->m_hWnd, HotSpot())
        .MouseMove(view->m_hWnd, {-300, 1}); // both negative would mean the centre
    Pump();
    EXPECT_DOUBLE_EQ(plot().frontFx, 0.0) << "held at the range's left edge";
    EXPECT_DOUBLE_EQ(plot().frontFy, 1.0) << "and at its top";
    Script().Release(view->m_hWnd, {-300, 1});
    Pump();
}

TEST_F(PlotView3DTest, AMirroredReleaseStoresANegativeAngle) {
    Script().Press(view->m_hWnd, HotSpot());
    Pump();
    ASSERT_TRUE(view->IsDragging());
    // The geometry is set by hand and the release sent without a move, so the result does not hang
    // on pixels: 90 * (1 - 0.25) = 67.5, and depthLeft makes it negative.
    plot().frontFx = 0.25;
    plot().depthLeft = 1;
    view->SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_DOUBLE_EQ(def.m_viewAngle, -67.5);
}

TEST_F(PlotView3DTest, ALostCaptureEndsTheDragAndLeavesTheAngleAlone) {
    const double angle = def.m_viewAngle;
    const double fx = plot().frontFx;
    // Both HotSpot calls are made while the script is being built, before the press has run, so
    // they give the same point.
    Script().Press(view->m_hWnd, HotSpot()).MouseMove(view->m_hWnd, HotSpot() + CPoint(-50, 30));
    Pump();
    ASSERT_TRUE(view->IsDragging());
    // Windows tells the loser of the capture at once, within this call, so no Pump is needed
    // before the checks.
    top->SetCapture();
    EXPECT_FALSE(view->IsDragging());
    EXPECT_DOUBLE_EQ(plot().frontFx, fx) << "the plot turns back";
    view->SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(def.m_viewAngle, angle);
    ReleaseCapture();
}

TEST_F(PlotView3DTest, TheMenuHasNoZoomEntriesAndCopiesThePlot) {
    for (UINT gone : {I::IdZoomOut, I::IdScrollBars}) {
        ScriptMenuCommand(gone);
        Script().RightClick(view->m_hWnd, {100, 100});
        Pump();
    }
    // MenusShown keeps counting through the test: two here, three after the copy, and still three
    // after the last two clicks.
    EXPECT_EQ(MenusShown().size(), 2u);
    EXPECT_EQ(def.m_viewAngle, 45.0);
    ScriptMenuCommand(I::IdCopy);
    Script().RightClick(view->m_hWnd, {100, 100});
    Pump();
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_TRUE(data.IsDataAvailable(CF_ENHMETAFILE));
    EXPECT_TRUE(data.IsDataAvailable(CF_METAFILEPICT));

    // Without the host's menu nothing is shown, and nothing breaks.
    ResourceRemoveFromChain(UseHostResources());
    Script().RightClick(view->m_hWnd, {100, 100});
    Pump();
    // With the module back in the chain the menu can be loaded again, so the last case shows no
    // menu because of the host's answer and not for want of a resource.
    ResourceAddToChain(UseHostResources());
    EXPECT_EQ(MenusShown().size(), 3u);

    // A host that runs the menu itself gets it without the zoom entries, and no menu is shown.
    view->answer = 0;
    view->log.clear();
    Script().RightClick(view->m_hWnd, {100, 100});
    Pump();
    EXPECT_EQ(MenusShown().size(), 3u);
    EXPECT_EQ(view->log, std::vector<std::string>{"menu of 6"});
}

TEST_F(PlotView3DTest, OwnerMessagesApplyOnlyDefinitionsOfThePlotsOwnKind) {
    Def3D edited = def;
    edited.m_viewAngle = -30.0;
    EXPECT_EQ(view->SendMessage(WM_USER + 1, 0, (LPARAM)&edited), 0);
    EXPECT_EQ(def.m_viewAngle, -30.0);
    EXPECT_EQ(plot().depthLeft, 1);
    EXPECT_EQ(view->log, std::vector<std::string>{"properties"});

    // The reply is 0 for a foreign definition too, so the refusal shows in the colour, which both
    // kinds have, and in the log that stays at one entry.
    DrawDef2D other;
    other.m_backColor = RGB(9, 9, 9);
    EXPECT_EQ(view->SendMessage(WM_USER + 1, 0, (LPARAM)&other), 0);
    EXPECT_NE(def.m_backColor, RGB(9, 9, 9));
    EXPECT_EQ(view->log.size(), 1u);

    // This message works the other way: the plot writes its box into the definition it is handed,
    // and leaves the limits of a 2-D definition as they were.
    Def3D limits;
    EXPECT_EQ(view->SendMessage(WM_USER + 4, 0, (LPARAM)&limits), 0);
    EXPECT_EQ(limits.m_limits3D, plot().box);
    const FRect before = other.m_limits;
    EXPECT_EQ(view->SendMessage(WM_USER + 4, 0, (LPARAM)&other), 0);
    EXPECT_EQ(other.m_limits, before);
}

TEST_F(PlotView3DTest, TheWheelScrollsAndPrintingLeavesTheDefinition) {
    // The delta travels in the high word, so -120 is cast to WORD. Down arrives as SB_LINEDOWN,
    // which is 1, and up as SB_LINEUP, which is 0.
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-120), 0);
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(view->log, (std::vector<std::string>{"vscroll 1", "vscroll 0"}));

    const std::filesystem::path pdf =
        std::filesystem::temp_directory_path() / ("zvr-3d-print-" + std::to_string(::getpid()) + ".pdf");
    // The two fill flags start with different values, so that neither a print that leaves both at
    // 1 nor one that resets both to 0 would pass.
    def.m_printNoFill = 1;
    def.m_noBackFill = 0;
    def.m_noAreaFill = 1;
    ASSERT_TRUE(view->PrintToFile(pdf.c_str()));
    EXPECT_GT(std::filesystem::file_size(pdf), 100u);
    EXPECT_EQ(def.m_noBackFill, 0);
    EXPECT_EQ(def.m_noAreaFill, 1);
    std::filesystem::remove(pdf);
}
