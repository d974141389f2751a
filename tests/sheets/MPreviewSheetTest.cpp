// The preview sheet and its page base: pages from the factory, tab captions, centring, Apply and its
// refusal, the owner's message, the active page by exact class, pages deleted exactly once, the preview
// repainted on a page's change, and project options without a project.
#include "sheets/MPreviewSheet.h"

#include "platform/datamodel/definitions/DefShape.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/datamodel/definitions/tables/DefDissTable.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/database/ProjectContext.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/MPreviewPage.h"
#include "sheets/pages/look/PgFont.h"
#include "sheets/pages/look/PgPen.h"
#include "sheets/pages/plot/PgGPCCalPlot.h"
#include "tests/fuzz/StoredClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zvr::user;

namespace {

// The dialog template that TestPage names by its number, 900. It is kept as text and loaded by the
// suite, so the test pages need no entry in the host's resources.
const char* kTestPages = R"(
DIALOG 900 0 0 120 40
  STYLE 0x40000400
  CAPTION "Checked"
  FONT 8 "MS Sans Serif"
  CONTROL 901 "EDIT" 0x50810080 0 7 7 60 14 ""
END
)";

// A page that counts its deletions, may refuse to be applied, and repaints the preview on a change.
class TestPage : public MPreviewPage {
public:
    TestPage(DrawDef* def, bool refuse = false) : MPreviewPage(def, 900, 0), m_refuse(refuse) {}
    ~TestPage() override { ++s_deleted; }

    // The call is counted before the refusal, so an attempt that was turned down is counted too. A
    // refusing page returns without reaching the base class.
    BOOL OnApply() override {
        ++applies;
        if (m_refuse)
            return FALSE;
        return MPreviewPage::OnApply();
    }
    // Does what a page does after an edit: it marks itself as modified, which enables the sheet's
    // Apply button, and then asks for the repaint.
    void Change() {
        SetModified(TRUE);
        UpdatePreview();
    }

    int applies = 0;
    // Static, because the count is read after the pages are gone. SetUp sets it back to 0 for each
    // test.
    static inline int s_deleted = 0;

private:
    bool m_refuse;
};

// The owner window: records its messages.
class Owner : public CWnd {
public:
    Owner() { CreateEx(0, "Static", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
    // The window is destroyed here, while the object is still an Owner and its message list is
    // alive, so the messages sent during the destruction still find a complete object.
    ~Owner() override { DestroyWindow(); }
    std::vector<std::pair<UINT, LPARAM>> messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // System messages lie below WM_USER and are left out, so the tests can compare the whole
        // list with exactly what the sheet sent.
        if (message >= WM_USER)
            messages.emplace_back(message, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CountingDrawable : public MDrawable {
public:
    CRect GetBoundingRect() override { return CRect(0, 0, 1000, 500); }
    // Paints nothing and only notes the call and the definition it was given, which is enough to
    // tell whether and for what a repaint took place.
    CDC* Draw(CDC* dc, DrawDef* def) override {
        ++draws;
        drawn = def;
        return dc;
    }
    int draws = 0;
    DrawDef* drawn = nullptr;
};

class MPreviewSheetTest : public testing::Test {
protected:
    // The modules are loaded once for all tests of the suite: the host's resources for the pages
    // the factory makes and the small template above for TestPage. Loading gives null on failure,
    // and the error text goes into the assertion.
    static void SetUpTestSuite() {
        std::string error;
        s_pages = ResourceLoadModule(ZVR_TEST_DATA "/../../host/zvr2-sheet-resources.txt", &error);
        ASSERT_NE(s_pages, nullptr) << error;
        s_test = ResourceLoadModuleText(kTestPages, "test", "", &error);
        ASSERT_NE(s_test, nullptr) << error;
    }
    static void TearDownTestSuite() {
        ResourceFreeModule(s_test);
        ResourceFreeModule(s_pages);
    }
    void SetUp() override { TestPage::s_deleted = 0; }
    void TearDown() override { ResetForTest(); }

    // The buffer takes 63 characters and the terminator; a longer text would be cut off, which the
    // short captions compared here never reach.
    static std::string Text(HWND hwnd) {
        char text[64] = "";
        ::GetWindowText(hwnd, text, sizeof text);
        return text;
    }
    // Reads the captions from the tab control itself, so the sheet has to be created first. The
    // buffer starts empty for each tab, so a tab that cannot be read yields an empty string and
    // not the caption before it.
    static std::vector<std::string> Tabs(MPreviewSheet& sheet) {
        std::vector<std::string> tabs;
        auto tab = (HWND)sheet.SendMessage(PSM_GETTABCONTROL);
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            char text[64] = "";
            TCITEM item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ::SendMessage(tab, TCM_GETITEM, (WPARAM)i, (LPARAM)&item);
            tabs.emplace_back(text);
        }
        return tabs;
    }
    // Sends the command that a click on the button would send. It goes directly to the sheet, so
    // it also works while the button is disabled, and the sheet has dealt with it by the time the
    // call returns.
    static void Apply(MPreviewSheet& sheet) {
        sheet.SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED),
                          (LPARAM)::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW));
    }

    static inline HINSTANCE s_pages = nullptr;
    static inline HINSTANCE s_test = nullptr;
};

} // namespace

TEST_F(MPreviewSheetTest, TheSheetShowsTheFactorysPagesWithTheCaptionsTheFactoryGave) {
    DefSpecIndex def;
    MPreviewSheet sheet("Spectrum index", nullptr, &def, 0, nullptr);
    // The captions below are checked by position, so the number of pages is settled first.
    // Positions 6 to 9 are the font and pen pages, which come in pairs, one for the spectra and
    // one for the chromatogram.
    ASSERT_EQ(sheet.GetPageCount(), 11);
    ASSERT_TRUE(sheet.Create());
    const std::vector<std::string> tabs = Tabs(sheet);
    EXPECT_EQ(tabs[0], "Spectrum Index");
    EXPECT_EQ(tabs[1], "Chromatogram") << "a page without a caption id keeps its template's";
    EXPECT_EQ(std::vector<std::string>(tabs.begin() + 6, tabs.begin() + 10),
              (std::vector<std::string>{"Spectra Fonts", "Chromatogram Fonts", "Spectra Pens",
                                        "Chromatogram Pens"}));
    EXPECT_TRUE(sheet.GetExStyle() & WS_EX_CONTEXTHELP);

    // Every page shows, on the definition or the chromatogram it holds.
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        EXPECT_TRUE(sheet.SetActivePage(i));
        EXPECT_TRUE(::IsWindow(sheet.GetPage(i)->m_hWnd)) << i;
    }
}

TEST_F(MPreviewSheetTest, EveryPageOfEveryDefinitionShowsInBothKindsOfSheet) {
    for (const CRuntimeClass* cls : zvr::fuzz::StoredClasses()) {
        if (!cls->IsDerivedFrom(RUNTIME_CLASS(DrawDef)))
            continue;
        // The definition is made once and serves both kinds of sheet. It is declared outside the
        // loop over them, so it outlives each sheet that works on it.
        std::unique_ptr<CObject> def(cls->CreateObject());
        // A summary plot's first page lets go only once a field is chosen.
        if (auto* summary = dynamic_cast<DefSSSumPlot*>(def.get()))
            summary->m_field = std::make_unique<FieldDef>(1, FieldDef::Double, 0, "peak", "area", "Area");
        for (int flag : {0, 1}) {
            MPreviewSheet sheet("Sheet", nullptr, static_cast<DrawDef*>(def.get()), flag, nullptr);
            // Some definitions have no page in one of the two kinds, as a dissolution table has
            // none with flag 1, so an empty sheet is skipped and not counted as a failure.
            if (sheet.GetPageCount() == 0)
                continue;
            ASSERT_TRUE(sheet.Create()) << cls->m_lpszClassName;
            for (int i = 0; i < sheet.GetPageCount(); ++i) {
                sheet.SetActivePage(i);
                // The index is checked and not the return value, because a page that does not let
                // go would leave the sheet standing on the one before.
                EXPECT_EQ(sheet.GetActiveIndex(), i) << cls->m_lpszClassName << " page " << i;
            }
        }
    }
}

TEST_F(MPreviewSheetTest, OnlySheetsOfDefinitionsWithAPreviewAreCentred) {
    const int screenX = ::GetSystemMetrics(SM_CXSCREEN), screenY = ::GetSystemMetrics(SM_CYSCREEN);
    DefChrom chrom;
    DefTable table;
    for (DrawDef* def : {(DrawDef*)&chrom, (DrawDef*)&table}) {
        MPreviewSheet sheet("Sheet", nullptr, def, 0, nullptr);
        ASSERT_TRUE(sheet.Create());
        CRect r;
        sheet.GetWindowRect(&r);
        // One pixel of difference is allowed because the halves are rounded down. A sheet 301 wide
        // at left 361 ends at 662 and has its middle at 511, while that of a screen 1024 wide is
        // 512.
        const bool centred = std::abs((r.left + r.right) / 2 - screenX / 2) <= 1 &&
                             std::abs((r.top + r.bottom) / 2 - screenY / 2) <= 1;
        EXPECT_EQ(centred, def == &chrom) << def->GetRuntimeClass()->m_lpszClassName;
    }
}

TEST_F(MPreviewSheetTest, ApplyCommitsEveryShownPageTellsTheOwnerAndRelabelsCancel) {
    DefLine def;
    Owner owner;
    MPreviewSheet sheet("Line", &owner, &def, 0, nullptr);
    auto* first = new TestPage(&def);
    auto* second = new TestPage(&def);
    sheet.AddPage(first);
    sheet.AddPage(second);
    ASSERT_TRUE(sheet.Create());
    // The factory gives a line two pages of its own, so the added ones stand at 2 and 3. A page
    // gets its window when it is first shown, so each is made active before it reports a change.
    sheet.SetActivePage(2);
    first->Change();
    sheet.SetActivePage(3);
    second->Change();
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW)));

    Apply(sheet);
    EXPECT_EQ(first->applies, 1);
    EXPECT_EQ(second->applies, 2) << "the active page is asked first, then with every other";
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW))) << "no page is modified now";
    EXPECT_EQ(Text(::GetDlgItem(sheet.m_hWnd, IDCANCEL)), "Close");
    // Nothing has been modified since the first Apply, yet the owner is told again. Each Apply
    // sends one message however many pages it asked, which makes two equal entries with the
    // definition as their parameter.
    Apply(sheet);
    const auto applied = std::make_pair((UINT)MPreviewSheet::kApplied, (LPARAM)&def);
    EXPECT_EQ(owner.messages, (std::vector<std::pair<UINT, LPARAM>>{applied, applied}));
}

TEST_F(MPreviewSheetTest, APageThatRefusesStopsTheApplyWhereverItStands) {
    DefLine def;
    // The first round has the refusing page active, where it is asked before the others. In the
    // second the willing page is active and agrees, and the refusal comes from the page shown
    // earlier. Neither round may reach the owner or relabel the button.
    for (bool activeRefuses : {true, false}) {
        Owner owner;
        MPreviewSheet sheet("Line", &owner, &def, 0, nullptr);
        auto* refusing = new TestPage(&def, true);
        auto* willing = new TestPage(&def);
        sheet.AddPage(refusing);
        sheet.AddPage(willing);
        ASSERT_TRUE(sheet.Create());
        sheet.SetActivePage(2); // the refusing page has been shown
        if (!activeRefuses)
            sheet.SetActivePage(3);
        Apply(sheet);
        EXPECT_TRUE(owner.messages.empty()) << (activeRefuses ? "active" : "earlier") << " page refused";
        EXPECT_EQ(Text(::GetDlgItem(sheet.m_hWnd, IDCANCEL)), "Cancel");
    }
}

TEST_F(MPreviewSheetTest, ApplyWithoutAnOwnerSendsNothing) {
    DefLine def;
    MPreviewSheet sheet("Line", nullptr, &def, 0, nullptr);
    ASSERT_TRUE(sheet.Create());
    Apply(sheet);
    EXPECT_EQ(Text(::GetDlgItem(sheet.m_hWnd, IDCANCEL)), "Close");
    // A page may put a question to the owner at any time, so without an owner the answer has to be
    // a plain 0.
    EXPECT_EQ(sheet.SendToOwner(MPreviewSheet::kFetch2DLimits, &def), 0);
}

TEST_F(MPreviewSheetTest, TheActivePageIsChosenByItsExactClassAndRememberedWhenTheSheetCloses) {
    DefGPCViscCalPlot def;
    // Declared outside the block because it has to outlast the sheet. A runtime class is a static
    // object, so the pointer stays valid after the page it was taken from is deleted.
    CRuntimeClass* remembered = nullptr;
    {
        MPreviewSheet sheet("Calibration", nullptr, &def, 0, nullptr);
        EXPECT_FALSE(sheet.SetActivePage(RUNTIME_CLASS(PgGPCCalPlot))) << "the base class of the first page";
        // There is no window to switch yet, so the choice is kept and Create opens the sheet on
        // that page.
        EXPECT_TRUE(sheet.SetActivePage(RUNTIME_CLASS(PgPen))) << "before the window exists";
        ASSERT_TRUE(sheet.Create());
        EXPECT_EQ(sheet.GetActivePage()->GetRuntimeClass(), RUNTIME_CLASS(PgPen));
        EXPECT_TRUE(sheet.SetActivePage(RUNTIME_CLASS(PgFont)));
        EXPECT_EQ(sheet.GetActiveIndex(), 6);
        // The class is recorded when the window closes and not at each change of page, so it is
        // still null here although a page is active.
        EXPECT_EQ(sheet.GetLastActivePageClass(), nullptr);
        sheet.DestroyWindow();
        remembered = sheet.GetLastActivePageClass();
    }
    EXPECT_EQ(remembered, RUNTIME_CLASS(PgFont));

    // A sheet of another class opens on the page of that class, wherever it stands there.
    DefTable table;
    MPreviewSheet next("Table", nullptr, &table, 1, nullptr);
    EXPECT_TRUE(next.SetActivePage(remembered));
    ASSERT_TRUE(next.Create());
    // The font page stood at 6 in the calibration sheet and stands at 1 here, which shows that the
    // class is carried over and not the position.
    EXPECT_EQ(next.GetActiveIndex(), 1);

    // A sheet without pages remembers nothing.
    DefDissTable diss;
    MPreviewSheet empty("Dissolution", nullptr, &diss, 1, nullptr);
    EXPECT_EQ(empty.GetPageCount(), 0);
    EXPECT_FALSE(empty.SetActivePage(RUNTIME_CLASS(PgFont)));
    ASSERT_TRUE(empty.Create());
    empty.DestroyWindow();
    EXPECT_EQ(empty.GetLastActivePageClass(), nullptr);
}

TEST_F(MPreviewSheetTest, PagesAreDeletedExactlyOnceWithOrWithoutAWindow) {
    DefLine def;
    for (bool window : {false, true}) {
        TestPage::s_deleted = 0;
        {
            MPreviewSheet sheet("Line", nullptr, &def, 0, nullptr);
            sheet.AddPage(new TestPage(&def));
            sheet.AddPage(new TestPage(&def));
            if (window) {
                ASSERT_TRUE(sheet.Create());
                // Only the second added page is shown, so the first never gets a window of its
                // own. The sheet has to delete both all the same, and each of them once.
                sheet.SetActivePage(3);
            }
        }
        EXPECT_EQ(TestPage::s_deleted, 2) << (window ? "with" : "without") << " a window";
    }
}

TEST_F(MPreviewSheetTest, AChangeRepaintsThePreviewAtOnceAndOnlyInAPreviewSheet) {
    DefLine def;
    CountingDrawable drawable;
    MPreviewSheet sheet("Line", nullptr, &def, 0, &drawable);
    auto* page = new TestPage(&def);
    sheet.AddPage(page);
    ASSERT_TRUE(sheet.Create());
    sheet.SetActivePage(2);
    page->Change(); // no preview window yet: nothing to paint
    EXPECT_EQ(drawable.draws, 0);

    ASSERT_TRUE(sheet.GetPreviewWnd().CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 400, 10, 207, 107,
                                               sheet.m_hWnd, nullptr));
    // A new visible window is due for painting. Validating it clears that, so the single draw
    // counted below comes from the page's change alone.
    sheet.GetPreviewWnd().ValidateRect(nullptr);
    // No message loop runs between the change and the check, so the count shows that the preview
    // is painted within the call and not merely marked for later.
    page->Change();
    EXPECT_EQ(drawable.draws, 1);
    EXPECT_EQ(drawable.drawn, &def);

    // In any other sheet (the host's wizard) a change paints nothing.
    CPropertySheet other("Wizard");
    TestPage loose(&def);
    other.AddPage(&loose);
    ASSERT_TRUE(other.Create());
    loose.Change();
    EXPECT_EQ(drawable.draws, 1);
    // The page is a local declared after its sheet and would be destroyed first, so the window is
    // closed while the page still exists.
    other.DestroyWindow();
}

TEST_F(MPreviewSheetTest, WithoutAProjectThereAreNoOptions) {
    // The check goes through three states of the current connection: none, one that is not a
    // project, and a project. Only the last can hold options, and there only the option that was
    // set is reported.
    SqlConnection::SetCurrent(nullptr);
    EXPECT_FALSE(MPreviewPage::ProjectHasOption(1));
    SqlConnection plain;
    SqlConnection::SetCurrent(&plain);
    EXPECT_FALSE(MPreviewPage::ProjectHasOption(1)) << "a connection that is no project";
    ProjectContext project;
    project.SetOption(1, TRUE);
    SqlConnection::SetCurrent(&project);
    EXPECT_TRUE(MPreviewPage::ProjectHasOption(1));
    EXPECT_FALSE(MPreviewPage::ProjectHasOption(5));
    // The current connection points to a local of this test, so it is cleared before that object
    // goes out of scope.
    SqlConnection::SetCurrent(nullptr);
}
