// The plate on screen as a user drives it: a "MPlateControl" dialog item and a plate view,
// clicks with and without Shift and Ctrl, rubber bands in every direction, zoom and scroll,
// tooltips on the clock, the context menu, and the control's WM_NOTIFY records with the
// parent's answers; pictures of plates of 96, 384 and 1,536 wells.
#include "views/plate/PlateControl.h"
#include "graphics/drawing/MDC.h"
#include "host/reportmethods/DemoPlates.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/dialogs/CToolTipCtrl.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/drawing/CPrintInfo.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/UserHooks.h"
#include "tests/graphics/support/RasterTarget.h"
#include "views/plate/PlateDrawable.h"
#include "views/plate/PlateHostLink.h"
#include "views/plate/PlateInteractor.h"
#include "views/plate/PlateView.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace zvr::user;

namespace {

constexpr UINT kItemId = 1001;

void Pump() {
    for (;;) {
        MSG msg;
        if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        } else if (!Script().RunNext()) {
            return;
        }
    }
}

// The scripted input first, then the time passes.
void Wait(DWORD ms) {
    Pump();
    AdvanceClock(ms);
    Pump();
}

// What a parent window hears from its plate control, and what it answers.
struct Heard {
    UINT code;
    UINT_PTR id;
    int x = 0;
    int y = 0;
    int reason = 0;
    WellGrob* well = nullptr;
    bool propertiesGrayed = false;
};

class Parent : public CWnd {
public:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code == TTN_NEEDTEXTA) {
            return CWnd::OnNotify(0, lParam, result);
        }
        Heard h{hdr->code, hdr->idFrom};
        const auto answer = answers.find(hdr->code);
        switch (hdr->code) {
        case PlateNotifyRButtonUp:
        case NM_DBLCLK: {
            auto* r = reinterpret_cast<PlateNotifyPoint*>(hdr);
            h.x = r->x, h.y = r->y;
            if (answer != answers.end()) {
                r->result = answer->second;
            }
            break;
        }
        case PlateNotifyPopupMenu: {
            auto* r = reinterpret_cast<PlateNotifyMenu*>(hdr);
            h.x = r->x, h.y = r->y;
            h.propertiesGrayed = r->menu->GetMenuState(PlateResource::Properties, MF_BYCOMMAND) & MF_GRAYED;
            if (answer != answers.end()) {
                r->result = answer->second;
            }
            break;
        }
        case PlateNotifyViewUpdate: h.reason = reinterpret_cast<PlateNotifyReason*>(hdr)->reason; break;
        case PlateNotifyWellSelect: h.well = reinterpret_cast<PlateNotifyWell*>(hdr)->well; break;
        default: break;
        }
        heard.push_back(h);
        return TRUE;
    }
    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const Heard& h : heard) {
            codes.push_back(h.code);
        }
        return codes;
    }

    std::vector<Heard> heard;
    std::map<UINT, int> answers;
};

// The context menu of the host's resources.
class PlateMenu {
public:
    PlateMenu() : m_module(ResourceCreateModule("plate-popup")) {
        ResMenu menu;
        menu.id = PlateResource::Menu;
        ResMenuItem popup;
        popup.flags = MF_POPUP;
        for (UINT id : {PlateResource::FullView, PlateResource::UnZoom, PlateResource::ZoomIn,
                        PlateResource::ZoomOut, PlateResource::Print, PlateResource::Properties}) {
            ResMenuItem item;
            item.id = id;
            item.text = "item";
            item.flags = id == PlateResource::Properties ? MF_GRAYED : 0;
            popup.popup.push_back(item);
        }
        menu.items.push_back(popup);
        ResourceGetModule(m_module)->AddMenu(menu);
        ResourceAddToChain(m_module);
    }
    ~PlateMenu() { ResourceFreeModule(m_module); }
    PlateMenu(const PlateMenu&) = delete;
    PlateMenu& operator=(const PlateMenu&) = delete;

private:
    HINSTANCE m_module;
};

// Where a point of the plate's world lies in a window's client area.
CPoint ClientPoint(CWnd& wnd, const PlateDrawable& plate, FPoint world) {
    const MDC mdc(nullptr, plate.GetViewport(), plate.GetFittedView(), Rotate0, MDC::OriginLeft);
    CPoint p = mdc.WPtoLP(world);
    CClientDC dc(&wnd);
    MDrawable::OnPrepareDC(&dc);
    dc.LPtoDP(&p);
    return p;
}

class PlateControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlateControl::Register());
        ASSERT_TRUE(parent.CreateEx(0, AfxDefaultWindowClass(), "Host", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, 620, 460), nullptr, 0));
        item = ::CreateWindowEx(0, PlateControl::ClassName, "", WS_CHILD | WS_VISIBLE, 10, 10, 600, 440,
                                parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kItemId)),
                                nullptr, nullptr);
        ASSERT_NE(item, nullptr);
        control = dynamic_cast<PlateControl*>(CWnd::FromHandlePermanent(item));
        ASSERT_NE(control, nullptr);
        Show(96);
    }
    void TearDown() override {
        parent.DestroyWindow();
        ResetForTest();
    }
    // A micro-plate with samples in the first two rows, but not in well A,2.
    void Show(int wells) {
        def = zvr::host::MicroPlate(wells);
        control->SetPlateDef(&def);
        for (int col = 1; col <= def.m_columns; ++col) {
            for (const char* row : {"A", "B"}) {
                CString label;
                label.Format("%s,%d", row, col);
                if (label != "A,2") {
                    control->SetWellData(label, &samples);
                }
            }
        }
        parent.heard.clear();
    }
    PlateDrawable& Plate() { return *control->Drawable(); }
    CPoint At(const char* label) {
        const WellGrob* w = control->GetWellGrob(CString(label));
        return ClientPoint(*control, Plate(), FPoint(w->m_x, w->m_y));
    }
    std::vector<std::string> Selected() {
        std::vector<std::string> labels;
        for (int i = 0; i < Plate().Wells().GetSize(); ++i) {
            if (Plate().Wells()[i]->m_selected) {
                labels.push_back(std::string(Plate().Wells()[i]->m_label));
            }
        }
        return labels;
    }
    std::vector<int> Reasons() {
        std::vector<int> reasons;
        for (const Heard& h : parent.heard) {
            if (h.code == PlateNotifyViewUpdate) {
                reasons.push_back(h.reason);
            }
        }
        return reasons;
    }
    CToolTipCtrl& Tip() { return *control->Interactor()->ToolTip(); }
    std::string TipShown() {
        if (!Tip().IsWindowVisible()) {
            return "";
        }
        CString text;
        Tip().GetWindowText(text);
        return std::string(text);
    }

    PlateMenu menu;
    Parent parent;
    HWND item = nullptr;
    PlateControl* control = nullptr;
    PlateDef def;
    int samples = 0;
};

TEST_F(PlateControlTest, ClicksSelectWellsWithSamplesAsTheKeysSay) {
    Script().Click(item, At("A,1"));
    Pump();
    EXPECT_EQ(Selected(), std::vector<std::string>{"A,1"});
    ASSERT_EQ(parent.heard.size(), 1u);
    EXPECT_EQ(parent.heard[0].code, static_cast<UINT>(PlateNotifyWellSelect));
    EXPECT_EQ(parent.heard[0].id, kItemId);
    EXPECT_EQ(parent.heard[0].well, control->GetWellGrob(CString("A,1")));

    // Ctrl-click adds and takes away; a plain click selects one well alone again.
    Script()
        .KeyDown(VK_CONTROL)
        .Click(item, At("B,5"))
        .Click(item, At("B,7"))
        .Click(item, At("A,1"))
        .KeyUp(VK_CONTROL);
    Pump();
    EXPECT_EQ(Selected(), (std::vector<std::string>{"B,5", "B,7"}));
    parent.heard.clear();
    Script().Click(item, At("A,3"));
    Pump();
    EXPECT_EQ(Selected(), std::vector<std::string>{"A,3"});
    EXPECT_EQ(parent.heard.size(), 3u); // one for each well that changed

    // Shift-click, a click on an empty well and on a well already alone in the selection: nothing.
    parent.heard.clear();
    Script()
        .KeyDown(VK_SHIFT)
        .Click(item, At("B,1"))
        .KeyUp(VK_SHIFT)
        .Click(item, At("A,2"))
        .Click(item, At("C,1"));
    Script().Click(item, At("A,3"));
    Pump();
    EXPECT_EQ(Selected(), std::vector<std::string>{"A,3"});
    EXPECT_TRUE(parent.heard.empty());

    // A right click with the left button up changes no selection.
    parent.answers[PlateNotifyRButtonUp] = 1; // a command that does nothing, so no menu
    Script().RightClick(item, At("B,2"));
    Pump();
    EXPECT_EQ(Selected(), std::vector<std::string>{"A,3"});
}

TEST_F(PlateControlTest, ABandDraggedAnyWaySelectsTheSameWells) {
    const CPoint a = At("A,2");
    const CPoint b = At("C,5");
    std::vector<FRect> views;
    for (auto [from, to] :
         {std::pair{a, b}, std::pair{b, a}, std::pair{CPoint(a.x, b.y), CPoint(b.x, a.y)}}) {
        control->Interactor()->FullView();
        parent.heard.clear();
        Script()
            .Press(item, from)
            .MouseMove(item, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2))
            .Release(item, to);
        Pump();
        views.push_back(Plate().GetView());
        EXPECT_EQ(Reasons(), std::vector<int>{PlateInteractor::ZoomIn});
        EXPECT_EQ(Plate().GetZoomStackSize(), 1);
    }
    EXPECT_EQ(views[1], views[0]);
    EXPECT_EQ(views[2], views[0]);
    // The zoomed view holds the wells between the corners.
    const WellGrob* b4 = control->GetWellGrob(CString("B,4"));
    EXPECT_LT(views[0].left, b4->m_x);
    EXPECT_GT(views[0].right, b4->m_x);
    EXPECT_GT(views[0].top, b4->m_y);
    EXPECT_LT(views[0].bottom, b4->m_y);
    EXPECT_TRUE(Selected().empty());

    // A band of a pixel is too small: refused, and the click picks the well instead.
    control->Interactor()->FullView();
    parent.heard.clear();
    const CPoint c = At("B,6");
    Script().Press(item, c).MouseMove(item, c + CPoint(1, 0)).Release(item, c + CPoint(1, 0));
    Pump();
    EXPECT_EQ(Plate().GetZoomStackSize(), 0);
    EXPECT_EQ(Plate().GetView(), Plate().GetFullView());
    EXPECT_EQ(Selected(), std::vector<std::string>{"B,6"});
}

TEST_F(PlateControlTest, TheContextMenuAsksTheParentFirst) {
    const CPoint p = At("D,4");
    CPoint screen = p;
    control->ClientToScreen(&screen);

    // Nothing answered: the control shows its menu, with the property command enabled.
    ScriptMenuCommand(PlateResource::ZoomIn);
    Script().RightClick(item, p);
    Pump();
    ASSERT_EQ(parent.Codes(),
              (std::vector<UINT>{PlateNotifyRButtonUp, PlateNotifyPopupMenu, PlateNotifyViewUpdate}));
    EXPECT_EQ(parent.heard[0].x, screen.x);
    EXPECT_EQ(parent.heard[0].y, screen.y);
    EXPECT_EQ(parent.heard[1].x, screen.x);
    EXPECT_FALSE(parent.heard[1].propertiesGrayed); // greyed in the resource, enabled by the plate
    EXPECT_EQ(MenusShown().size(), 1u);
    EXPECT_NEAR(Plate().GetView().Width(), 0.9 * Plate().GetFullView().Width(), 1e-9);

    // The parent runs the menu itself and answers zoom out; then back through the stack, then 0: nothing.
    for (auto [answer, width] :
         {std::pair{static_cast<int>(PlateResource::ZoomOut), 0.99},
          std::pair{static_cast<int>(PlateResource::UnZoom), 0.9}, std::pair{0, 0.9}}) {
        parent.answers[PlateNotifyPopupMenu] = answer;
        Script().RightClick(item, p);
        Pump();
        EXPECT_NEAR(Plate().GetView().Width(), width * Plate().GetFullView().Width(), 1e-9) << answer;
    }
    EXPECT_EQ(MenusShown().size(), 1u);

    // The parent answers the released button with the property command: no menu at all.
    parent.heard.clear();
    parent.answers[PlateNotifyRButtonUp] = PlateResource::Properties;
    Script().RightClick(item, p);
    Pump();
    EXPECT_EQ(parent.Codes(), std::vector<UINT>{PlateNotifyRButtonUp});
    // ... or with full view.
    parent.answers[PlateNotifyRButtonUp] = PlateResource::FullView;
    Script().RightClick(item, p);
    Pump();
    EXPECT_EQ(Plate().GetView(), Plate().GetFullView());
    EXPECT_EQ(Reasons(), std::vector<int>{PlateInteractor::Full});
}

TEST_F(PlateControlTest, ADoubleClickTellsTheParentItsClientPoint) {
    const CPoint p = At("C,3");
    Script().DoubleClick(item, p);
    Pump();
    ASSERT_FALSE(parent.heard.empty());
    EXPECT_EQ(parent.heard.back().code, static_cast<UINT>(NM_DBLCLK));
    EXPECT_EQ(parent.heard.back().x, p.x);
    EXPECT_EQ(parent.heard.back().y, p.y);
}

TEST_F(PlateControlTest, ScrollBarsAndTheWheelMoveAZoomedView) {
    control->SetFocus();
    ASSERT_TRUE(control->Interactor()->ZoomPct(50.0, 1));
    SCROLLINFO v{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(control->GetScrollInfo(SB_VERT, &v));
    ASSERT_GT(v.nPage, 0u);
    const FRect start = Plate().GetFittedView();
    EXPECT_EQ(v.nMax, static_cast<int>(Plate().GetFullView().top * 100));
    EXPECT_EQ(v.nPos, v.nMin + static_cast<int>((Plate().GetFullView().top - start.top) * 100));
    parent.heard.clear();

    // One wheel notch down moves a hundredth of the range, up moves it back; a delta of 0 goes down.
    const double line = (v.nMax - v.nMin) / 100.0 / 100.0;
    Script().Wheel(item, -120);
    Pump();
    // (The bars count hundredths: a view moves by whole steps of the bar.)
    EXPECT_NEAR(Plate().GetFittedView().top, start.top - line, 0.01);
    Script().Wheel(item, 120);
    Pump();
    EXPECT_NEAR(Plate().GetFittedView().top, start.top, 0.01);
    Script().Wheel(item, 0);
    Pump();
    EXPECT_NEAR(Plate().GetFittedView().top, start.top - line, 0.01);
    EXPECT_EQ(Reasons(), (std::vector<int>{5, 5, 5}));

    // Dragging the thumb moves the picture but tells the parent only when it is released.
    parent.heard.clear();
    control->SetScrollPos(SB_VERT, v.nMin);
    control->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0));
    EXPECT_NEAR(Plate().GetFittedView().top, Plate().GetFullView().top, 0.01);
    EXPECT_TRUE(parent.heard.empty());
    control->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0));
    EXPECT_EQ(Reasons(), std::vector<int>{PlateInteractor::VScrolled});

    // Horizontally: to the right end and back to the left.
    SCROLLINFO h{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(control->GetScrollInfo(SB_HORZ, &h));
    control->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0));
    EXPECT_NEAR(Plate().GetFittedView().right, h.nMax / 100.0, 1e-9);
    EXPECT_EQ(control->GetScrollPos(SB_HORZ), static_cast<int>(Plate().GetFittedView().left * 100));
    control->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0));
    EXPECT_NEAR(Plate().GetFittedView().left, 0.0, 1e-9);
    EXPECT_EQ(Reasons().back(), PlateInteractor::HScrolled);

    // Back to the full plate: no bars.
    control->Interactor()->FullView();
    ASSERT_TRUE(control->GetScrollInfo(SB_VERT, &v));
    EXPECT_EQ(v.nPage, 0u);
}

TEST_F(PlateControlTest, TooltipsShowTheWellUnderTheMouseOnTheClock) {
    ASSERT_EQ(Tip().GetToolCount(), 1);
    EXPECT_EQ(Tip().GetDelayTime(TTDT_INITIAL), 250);
    Script().MouseMove(item, At("A,1"));
    Wait(249);
    EXPECT_EQ(TipShown(), "");
    Wait(1);
    EXPECT_EQ(TipShown(), "A,1");
    EXPECT_EQ(control->Interactor()->TipWell(), control->GetWellGrob(CString("A,1")));

    // On to the next well: the tip goes and comes back, sooner, with the new text.
    control->GetWellGrob(CString("A,2"))->m_tipText = "Blank";
    Script().MouseMove(item, At("A,2"));
    Pump();
    EXPECT_EQ(TipShown(), "");
    Wait(50);
    EXPECT_EQ(TipShown(), "Blank");

    // A hundred characters show their first 79.
    const std::string longText(100, 'x');
    control->GetWellGrob(CString("B,1"))->m_tipText = longText.c_str();
    Script().MouseMove(item, At("B,1"));
    Wait(50);
    EXPECT_EQ(TipShown(), longText.substr(0, 79));

    // Off the wells: no tip; a button pressed hides it too.
    Script().MouseMove(item, CPoint(2, 2));
    Wait(1000);
    EXPECT_EQ(TipShown(), "");
    Script().MouseMove(item, At("B,3"));
    Wait(300);
    EXPECT_EQ(TipShown(), "B,3");
    Wait(2500); // the tip goes by itself after ten times the delay
    EXPECT_EQ(TipShown(), "");
}

TEST_F(PlateControlTest, AHostSideControlTakesOverTheItemWithItsPlate) {
    PlateControl hostSide;
    ASSERT_TRUE(hostSide.ReclassPlate(CWnd::FromHandle(item)));
    control = &hostSide;
    EXPECT_EQ(CWnd::FromHandlePermanent(item), &hostSide);
    ASSERT_NE(hostSide.Drawable(), nullptr);
    EXPECT_EQ(hostSide.Drawable()->Wells().GetSize(), 96);
    Script().Click(item, At("B,2"));
    Pump();
    EXPECT_EQ(Selected(), std::vector<std::string>{"B,2"});
    EXPECT_EQ(parent.Codes(), std::vector<UINT>{PlateNotifyWellSelect});
    EXPECT_EQ(hostSide.ReclassPlate(nullptr), 0);
    parent.DestroyWindow();
    EXPECT_EQ(hostSide.m_hWnd, nullptr);
}

TEST_F(PlateControlTest, PicturesOfPlatesWithSelectionsAndATip) {
    parent.MoveWindow(0, 0, 1020, 700);
    control->MoveWindow(10, 10, 1000, 680);
    for (int wells : {96, 384, 1536}) {
        Show(wells);
        Script().Click(item, At("A,1")).KeyDown(VK_CONTROL).Click(item, At("B,3")).Click(item, At("A,5"));
        Script().KeyUp(VK_CONTROL).MouseMove(item, At("B,4"));
        Wait(300);
        ASSERT_EQ(TipShown(), "B,4");
        EXPECT_EQ(Selected().size(), 3u);
        const std::string path = "plate-" + std::to_string(wells) + ".png";
        EXPECT_TRUE(SaveWindowPng(parent.m_hWnd, path, {Tip().m_hWnd})) << path;
    }
}

// ---- The view

class HostView : public PlateView {
public:
    HostView() = default;
    void ViewUpdate(PlateInteractor::UpdateReason reason) override {
        log.push_back("view " + std::to_string(reason));
    }
    void WellSelectChanged(WellGrob* well) override { log.push_back("well " + std::string(well->m_label)); }
    int RButtonUpNotify(CPoint) override {
        log.push_back("right");
        return rightAnswer;
    }
    int ExecutePopupMenu(CPoint, CMenu&) override {
        log.push_back("menu");
        return -1;
    }
    std::vector<std::string> log;
    int rightAnswer = 0;
};

// A host's plate view of a tray, the pane of a frame.
class PlateViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(frame.CreateEx(0, AfxDefaultWindowClass(), "Frame", WS_POPUP | WS_VISIBLE,
                                   CRect(0, 0, 500, 400), nullptr, 0));
        view = new HostView; // deletes itself with its window
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 400), &frame,
                                 AFX_IDW_PANE_FIRST));
        view->SetPlateDef(&def);
    }
    void TearDown() override {
        frame.DestroyWindow();
        ResetForTest();
    }

    Parent frame;
    HostView* view = nullptr;
    PlateDef def = zvr::host::Tray(PlateDef::HP100);
};

TEST_F(PlateViewTest, TheViewHearsThroughItsHooksAndSendsNoRecords) {
    PlateMenu menu;
    int sample = 0;
    view->SetWellData("1", &sample);
    const WellGrob* one = view->GetWellGrob(CString("1"));
    const CPoint p = ClientPoint(*view, *view->Drawable(), FPoint(one->m_x, one->m_y));
    view->log.clear();
    view->SetFocus();
    Script().Click(view->m_hWnd, p).DoubleClick(view->m_hWnd, p);
    ScriptMenuCommand(PlateResource::ZoomIn);
    Script().RightClick(view->m_hWnd, p).Wheel(view->m_hWnd, 120);
    Pump();
    EXPECT_EQ(view->log, (std::vector<std::string>{"well 1", "right", "menu", "view 1", "view 5"}));
    EXPECT_TRUE(frame.heard.empty());
    EXPECT_EQ(view->GetWellGrob(&sample), one);
}

// A printed view fills the page's rectangle within its margins, not the page's corner at the screen's size,
// and the screen gets its layout back.
TEST_F(PlateViewTest, APrintedPlateStandsInThePagesRectangle) {
    const CRect screen = view->Drawable()->GetBoundingRect();

    zvr::test::RasterTarget page(850, 1100); // a letter page of the screen's pixels, and more
    page.dc().PatBlt(0, 0, page.Width(), page.Height(), WHITENESS);
    CPrintInfo info;
    info.m_rectDraw = CRect(500, 500, 8000, 10500); // thousandths of an inch
    view->OnBeginPrinting(&page.dc(), &info);
    view->OnPrepareDC(&page.dc(), &info);
    view->OnPrint(&page.dc(), &info);
    view->OnEndPrinting(&page.dc(), &info);
    CRect inside = info.m_rectDraw;
    page.dc().LPtoDP(&inside);
    CRect inked(page.Width(), page.Height(), 0, 0);
    for (int y = 0; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x)
            if ((page.Pixels()[y * page.Width() + x] & 0xFFFFFF) != 0xFFFFFF)
                inked = CRect(std::min<int>(inked.left, x), std::min<int>(inked.top, y),
                              std::max<int>(inked.right, x + 1), std::max<int>(inked.bottom, y + 1));
    ASSERT_FALSE(inked.IsRectEmpty());
    EXPECT_EQ(inked & inside, inked) << "the page " << inside.left << "," << inside.top << " to "
                                     << inside.right << "," << inside.bottom << "; printed from "
                                     << inked.left << "," << inked.top << " to " << inked.right << ","
                                     << inked.bottom;
    EXPECT_GT(inked.Width(), inside.Width() * 3 / 4) << "fitted to the page";
    EXPECT_EQ(view->Drawable()->GetBoundingRect(), screen);
}

} // namespace
