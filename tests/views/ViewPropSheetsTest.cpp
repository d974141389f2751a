// The properties sheets of the 2-D plot, 3-D plot and plate views, opened from their menus: a sheet of the
// factory's pages on a copy of the shown definition; Apply carries the copy into the view while the sheet
// stays, OK carries it, Cancel alone leaves the view as it was.
#include "views/plate/PlateInteractor.h"
#include "views/plate/PlateView.h"
#include "views/plot/PlotView2D.h"
#include "views/plot/PlotView3D.h"

#include "graphics/drawing/PlotDrawable3D.h"
#include "graphics/maps/Wireframe.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/MPreviewSheet.h"
#include "tests/graphics/support/Grid3D.h"
#include "tests/views/support/PlotViewSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zvr::test;
using namespace zvr::user;

namespace {

// Opens the properties sheet of three kinds of view through their context menus and plays a user's
// Apply, OK or Cancel in it. Each view subclass counts its PropertiesUpdate calls. RunSheet sets a
// modal hook, scripts the menu choice and the right click, and pumps; when the sheet opens, the
// hook edits the sheet's copy and queues the closing clicks, and what it saw comes back in Seen.
// Every test runs the three cases with a fresh definition and view, and compares the definition
// with the case's expectation.
class SheetView2D : public PlotView2D {
public:
    explicit SheetView2D(DrawDef2D* def) {
        m_drawable = new PlotDrawable2D(def);
        m_drawable->AddGrob(MakePeakCurve(0.0, 10.0, 101), 1);
    }
    void PropertiesUpdate() override { ++applied; }
    int applied = 0;
};

class SheetView3D : public PlotView3D {
public:
    SheetView3D(Def3D* def, Chrom3D* chrom) {
        m_drawable = new PlotDrawable3D;
        m_drawable->SetDrawDef(def, 0);
        auto* wireframe = new Wireframe;
        wireframe->SetChrom(chrom, def);
        m_drawable->SetGrob(wireframe, 1);
    }
    void PropertiesUpdate() override { ++applied; }
    int applied = 0;
};

class ViewOfPlate : public PlateView {
public:
    explicit ViewOfPlate(DefPlate* def) : PlateView(def) {}
    void PropertiesUpdate() override { ++applied; }
    int applied = 0;
};

// What a user does in the sheet: Apply or not, then OK or Cancel.
struct Case {
    bool apply;
    UINT end;
    bool kept; // the edit stays in the view
};
// Apply followed by Cancel keeps the edit, since Cancel does not take back what was applied; kept
// is thus true where apply is true or end is IDOK.
constexpr Case kCases[] = {{true, IDCANCEL, true}, {false, IDCANCEL, false}, {false, IDOK, true}};

// What the sheet showed.
struct Seen {
    // Counts modal windows of any kind, so a second box beside the sheet shows up as 2.
    int sheets = 0;
    std::string caption;
    int pages = 0;
    bool onACopy = false;
    // Read after Apply and before the closing click; without Apply it stays false.
    bool appliedWhileOpen = false;
};

class ViewPropSheetsTest : public ::testing::Test {
protected:
    // The pages' dialog templates are the host's too.
    static void SetUpTestSuite() {
        std::string error;
        s_pages = ResourceLoadModule(ZVR_TEST_DATA "/../../host/zvr2-sheet-resources.txt", &error);
        ASSERT_NE(s_pages, nullptr) << error;
    }
    static void TearDownTestSuite() { ResourceFreeModule(s_pages); }
    void SetUp() override { UseHostResources(); }
    void TearDown() override {
        SetModalHook(nullptr);
        top->DestroyWindow();
        ResetForTest();
    }
    // Chooses `command` from the view's menu; in the sheet `edit` changes the copy, and `applied` says
    // whether the view has the change.
    Seen RunSheet(CWnd& view, UINT command, const Case& c, const DrawDef& shown,
                  const std::function<void(DrawDef&)>& edit, const std::function<bool()>& applied) {
        Seen seen;
        // The hook runs as the modal window opens. It edits the copy at once, but its clicks are
        // merely queued and play after it has returned, while RunSheet still waits in Pump.
        SetModalHook([&](HWND hwnd) {
            auto* sheet = dynamic_cast<MPreviewSheet*>(CWnd::FromHandlePermanent(hwnd));
            ++seen.sheets;
            // Any other window, or a sheet with no definition, leaves caption, pages and onACopy
            // at their starting values, which the tests' checks then refuse.
            if (!sheet || !sheet->GetDef())
                return;
            char caption[64] = {};
            ::GetWindowText(hwnd, caption, sizeof caption);
            seen.caption = caption;
            seen.pages = sheet->GetPageCount();
            seen.onACopy =
                sheet->GetDef() != &shown && sheet->GetDef()->GetRuntimeClass() == shown.GetRuntimeClass();
            // The edit has to reach the controls as well: on Apply or OK an MFC page reads its
            // controls back into its data, and old contents could write over the change.
            edit(*sheet->GetDef());
            // The active page shows the edit, as if the user had made it in its controls.
            if (CPropertyPage* page = sheet->GetActivePage())
                page->UpdateData(FALSE);
            // A page's control marks the page changed, which enables Apply.
            if (c.apply)
                Script()
                    .Call([sheet] {
                        // sheet is captured by value because it is local to the hook, which has
                        // returned by now; seen and applied live in RunSheet.
                        if (CPropertyPage* page = sheet->GetActivePage())
                            page->SetModified(TRUE);
                    })
                    .Click(::GetDlgItem(hwnd, ID_APPLY_NOW))
                    .Call([&] { seen.appliedWhileOpen = applied(); });
            // Queued last, so Apply and the look at the view come before the sheet closes.
            Script().Click(::GetDlgItem(hwnd, c.end));
        });
        ScriptMenuCommand(command);
        Script().RightClick(view.m_hWnd, {150, 150});
        Pump();
        // The hook holds seen and the parameters by reference and must not outlast this call.
        SetModalHook(nullptr);
        return seen;
    }

    static inline HINSTANCE s_pages = nullptr;
    TopWindow top{600, 400};
};

TEST_F(ViewPropSheetsTest, ThePlotSheetEditsACopyThatApplyAndOkCarryIntoThePlot) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "apply " << c.apply << ", end " << c.end);
        // The definition is of a derived class, while the edit works through DrawDef2D; onACopy
        // demands that the copy is a DefChrom as well.
        DefChrom def;
        def.m_title = "Before";
        auto* view = new SheetView2D(&def);
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &*top, 1));
        Pump();
        const Seen seen = RunSheet(
            *view, PlotInteractor2D::IdProperties, c, def,
            [](DrawDef& copy) { static_cast<DrawDef2D&>(copy).m_title = "After"; },
            [&] { return def.m_title == "After"; });
        EXPECT_EQ(seen.sheets, 1);
        EXPECT_EQ(seen.caption, "Plot Properties");
        EXPECT_GT(seen.pages, 0);
        EXPECT_TRUE(seen.onACopy);
        EXPECT_EQ(seen.appliedWhileOpen, c.apply);
        EXPECT_EQ(def.m_title, CString(c.kept ? "After" : "Before"));
        // One call for Apply and one for OK: 1 after Apply and Cancel, 0 after Cancel alone, 1
        // after OK alone.
        EXPECT_EQ(view->applied, (c.apply ? 1 : 0) + (c.end == IDOK ? 1 : 0));
        // The view goes before def leaves its scope at the end of the round, since its drawable
        // was given a pointer to it.
        view->DestroyWindow();
    }
}

TEST_F(ViewPropSheetsTest, TheThreeDSheetAppliesThroughItsOwnerMessage) {
    GridChrom<Chrom3DPDA> chrom{Grid(20, 10, [](int i, int j) { return i * j; })};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "apply " << c.apply << ", end " << c.end);
        Def3D def;
        def.m_viewAngle = 30.0;
        auto* view = new SheetView3D(&def, &chrom);
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &*top, 1));
        Pump();
        const Seen seen = RunSheet(
            *view, PlotInteractor2D::IdProperties, c, def,
            [](DrawDef& copy) { static_cast<Def3D&>(copy).m_viewAngle = -60.0; },
            [&] { return def.m_viewAngle == -60.0; });
        EXPECT_EQ(seen.caption, "Plot Properties");
        EXPECT_TRUE(seen.onACopy);
        EXPECT_EQ(seen.appliedWhileOpen, c.apply);
        EXPECT_EQ(def.m_viewAngle, c.kept ? -60.0 : 30.0);
        view->DestroyWindow();
    }
}

TEST_F(ViewPropSheetsTest, ThePlateSheetEditsACopyThatApplyAndOkCarryIntoThePlate) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "apply " << c.apply << ", end " << c.end);
        DefPlate def;
        auto* view = new ViewOfPlate(&def);
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &*top, 1));
        Pump();
        const Seen seen = RunSheet(
            *view, PlateResource::Properties, c, def,
            [](DrawDef& copy) { static_cast<DefPlate&>(copy).m_plateColor = RGB(1, 2, 3); },
            [&] { return def.m_plateColor == RGB(1, 2, 3); });
        EXPECT_EQ(seen.caption, "Plate Properties");
        EXPECT_GT(seen.pages, 0);
        EXPECT_TRUE(seen.onACopy);
        EXPECT_EQ(seen.appliedWhileOpen, c.apply);
        // The starting colour is not set here, so the check asks whether the edit's colour is
        // there and not which one was before.
        EXPECT_EQ(def.m_plateColor == RGB(1, 2, 3), c.kept);
        EXPECT_EQ(view->applied, (c.apply ? 1 : 0) + (c.end == IDOK ? 1 : 0));
        view->DestroyWindow();
    }
}

} // namespace
