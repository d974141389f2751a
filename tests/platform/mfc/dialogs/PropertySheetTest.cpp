/*
 * Runs tabbed sheets and wizards, modal and modeless, and checks which page is told what and in
 * which order. Each page writes "name:event" to one shared log, which a test compares as a whole
 * after driving the sheet by messages or scripted input. A modal sheet blocks its caller, so its
 * input is queued from a hook that must be set before DoModal; a modeless one is created and then
 * driven directly. The log is emptied before each test, and within a test wherever the events of
 * creation would get in the way.
 */
#include "platform/mfc/dialogs/CPropertySheet.h"
#include "platform/win32/user/UserHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zvr::user;

namespace {

// Pages are child dialogs: WS_CHILD|DS_CONTROL and a caption for the tab.
const char* kSheetResources = R"(
STRING 300 "Scaling"
DIALOG 200 0 0 160 80
  STYLE 0x40000400
  CAPTION "Peaks"
  FONT 8 "MS Sans Serif"
  CONTROL 2000 "STATIC" 0x50000000 0 7 9 50 8 "Width:"
  CONTROL 2001 "EDIT" 0x50810080 0 60 7 60 14 ""
END
DIALOG 201 0 0 150 60
  STYLE 0x40000400
  CAPTION "Axes"
  FONT 8 "MS Sans Serif"
  CONTROL 2101 "BUTTON" 0x50010003 0 7 7 80 10 "Logarithmic"
END
DIALOG 202 0 0 150 60
  STYLE 0x40000400
  CAPTION "Legend"
  FONT 8 "MS Sans Serif"
  CONTROL 2201 "EDIT" 0x50810080 0 7 7 80 14 ""
END
DIALOG 203 0 0 150 60
  STYLE 0x40000400
  CAPTION "Text"
  FONT 8 "MS Sans Serif"
  CONTROL 2301 "EDIT" 0x50811044 0 7 7 80 30 ""
  CONTROL 2302 "BUTTON" 0x50010003 0 7 40 80 10 "Frame"
END
)";

// Shared by all pages of a sheet, so the order between pages can be seen as well as the order
// within one.
std::vector<std::string> g_log;

// One page class serves all the templates: it logs each event and lets a test set the answers it
// gives, through the public fields. What it does with controls depends on which of them its
// template has.
class LoggingPage : public CPropertyPage {
public:
    // A caption other than 0 names a string resource that replaces the template's caption on the
    // tab: page 201 with 300 reads "Scaling" instead of "Axes".
    LoggingPage(UINT id, const char* name, UINT caption = 0) : CPropertyPage(id, caption), m_name(name) {}

    int width = 3;
    int logarithmic = 0;
    DWORD wizardButtons = PSWIZB_NEXT;
    // What OnWizardNext returns: 0 goes to the following page, -1 stays, and a template id goes to
    // the page made from that template.
    LRESULT nextAnswer = 0;
    LRESULT applyAnswer = PSNRET_NOERROR; // anything else refuses PSN_APPLY with that answer

    BOOL OnSetActive() override {
        Log("set");
        BOOL ok = CPropertyPage::OnSetActive();
        // The cast yields null for a parent that is no property sheet, and a tabbed sheet is left
        // alone. In a wizard the buttons belong to the sheet, so each page has to ask for its own
        // set whenever it is shown.
        if (auto* sheet = DYNAMIC_DOWNCAST(CPropertySheet, GetParent()); sheet && sheet->IsWizard())
            sheet->SetWizardButtons(wizardButtons);
        return ok;
    }
    BOOL OnKillActive() override {
        // Logged before the base class validates, so a page that refuses to be left still shows a
        // "kill" in the log.
        Log("kill");
        return CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override {
        Log("apply");
        return CPropertyPage::OnApply();
    }
    void OnReset() override { Log("reset"); }
    LRESULT OnWizardNext() override {
        Log("next");
        return nextAnswer;
    }
    LRESULT OnWizardBack() override {
        Log("back");
        return 0;
    }
    BOOL OnWizardFinish() override {
        Log("finish");
        return TRUE;
    }

protected:
    // A refusal is answered here, ahead of the base class, so OnApply is never reached: the log
    // then holds "refuse" and no "apply".
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        if (((NMHDR*)lParam)->code == PSN_APPLY && applyAnswer != PSNRET_NOERROR) {
            Log("refuse");
            *pResult = applyAnswer;
            // TRUE marks the notification as handled, which is what makes the sheet take the
            // answer from pResult.
            return TRUE;
        }
        return CPropertyPage::OnNotify(wParam, lParam, pResult);
    }
    void DoDataExchange(CDataExchange* pDX) override {
        // Pages 201, 202 and 203 have no control 2001, and an exchange with a missing control
        // would fail, so each one is done only if the control is there.
        if (GetDlgItem(2001)) {
            DDX_Text(pDX, 2001, width);
            // Has to follow the exchange of the same control directly: on a bad value the focus
            // goes back to the control exchanged last.
            DDV_MinMaxInt(pDX, width, 1, 10);
        }
        if (GetDlgItem(2101))
            DDX_Check(pDX, 2101, logarithmic);
    }
    // Enables the sheet's Apply button; the message map below calls it for a changed edit and for
    // a clicked check box.
    void OnChange() { SetModified(TRUE); }
    void OnHelp() { Log("help"); }
    void Log(const char* what) { g_log.push_back(m_name + ":" + what); }

    std::string m_name;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LoggingPage, CPropertyPage)
ON_EN_CHANGE(2001, OnChange)
ON_BN_CLICKED(2101, OnChange)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

// A sheet that, like the library's preview sheet, acts on Apply itself and then lets the sheet go on.
class ApplyingSheet : public CPropertySheet {
public:
    ApplyingSheet() : CPropertySheet("Plot properties") {}
    int applies = 0;
    std::string secondTab;

protected:
    BOOL OnInitDialog() override {
        // The base class comes first because it builds the tabs that are read below.
        BOOL result = CPropertySheet::OnInitDialog();
        char text[64] = "";
        TCITEM item{};
        // Asks for the text alone. The control copies it into the buffer given here, at most
        // cchTextMax characters with the ending null.
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        auto tab = (HWND)SendMessage(PSM_GETTABCONTROL);
        ::SendMessage(tab, TCM_GETITEM, 1, (LPARAM)&item);
        secondTab = text;
        return result;
    }
    // Applies the active page by itself, then has the sheet run its ordinary Apply, so the active
    // page is applied twice. If the page refuses, the sheet's own run does not happen and Cancel
    // keeps its name.
    void OnApplyNow() {
        if (!GetActivePage()->OnApply())
            return;
        // Hands the message being processed on to CPropertySheet, whose handler this class has
        // replaced in the map.
        Default();
        ++applies;
        // Turns Cancel into Close, since what has been applied can no longer be taken back.
        SendMessage(PSM_CANCELTOCLOSE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ApplyingSheet, CPropertySheet)
ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
END_MESSAGE_MAP()

class PropertySheetTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        s_module = ResourceLoadModuleText(kSheetResources, "pages", "", &error);
        ASSERT_NE(s_module, nullptr) << error;
    }
    static void TearDownTestSuite() { ResourceFreeModule(s_module); }
    void SetUp() override { g_log.clear(); }
    void TearDown() override { ResetForTest(); }

    // The centre of tab `index` of the sheet's tab control, in the tab control's client coordinates.
    static POINT TabPoint(HWND sheet, int index) {
        // Asks the control for the rectangle instead of assuming a layout, so the click lands on
        // the tab whatever the font or the number of rows.
        auto tab = (HWND)SendMessage(sheet, PSM_GETTABCONTROL, 0, 0);
        RECT r{};
        SendMessage(tab, TCM_GETITEMRECT, (WPARAM)index, (LPARAM)&r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    static inline HINSTANCE s_module = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(PropertySheetTest, ModalSheetFromScriptedInputNotifiesInOrderAndApplies) {
    LoggingPage peaks(200, "peaks"), axes(201, "axes", 300);
    ApplyingSheet sheet;
    sheet.AddPage(&peaks);
    sheet.AddPage(&axes);
    // Both start as the opposite of what is expected, so a script step that never ran makes the
    // test fail.
    bool applyWasEnabled = false, applyAfterwards = true;
    std::string cancelText;
    // Called with the sheet's window once DoModal has made it; by then the tabs and buttons exist
    // and can be looked up. What is queued here plays while DoModal runs its loop.
    SetModalHook([&](HWND hwnd) {
        HWND tab = (HWND)SendMessage(hwnd, PSM_GETTABCONTROL, 0, 0);
        // The check box is looked up by a function at the moment of its click, because the second
        // page has no window until the first click has shown it. The Apply and tab handles can be
        // taken at once.
        Script()
            .Click(tab, TabPoint(hwnd, 1))
            .Call([&, hwnd] { EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, ID_APPLY_NOW))); })
            .Click([&] { return GetDlgItem(axes.m_hWnd, 2101); })
            .Tick(50)
            .Call([&, hwnd] { applyWasEnabled = IsWindowEnabled(GetDlgItem(hwnd, ID_APPLY_NOW)); })
            .Click(GetDlgItem(hwnd, ID_APPLY_NOW))
            .Call([&, hwnd] {
                applyAfterwards = IsWindowEnabled(GetDlgItem(hwnd, ID_APPLY_NOW));
                char text[16];
                GetWindowText(GetDlgItem(hwnd, IDCANCEL), text, sizeof text);
                cancelText = text;
            })
            .Key(VK_RETURN);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.secondTab, "Scaling") << "a page's caption string names its tab";
    // In the second line the first "axes:apply" comes from ApplyingSheet's own call. The other
    // three are the sheet's run: the active page is validated, then the pages are applied in their
    // order.
    EXPECT_EQ(g_log,
              (Log{"peaks:set", "peaks:kill", "axes:set",                  // tab click
                   "axes:apply", "axes:kill", "peaks:apply", "axes:apply", // Apply: the page, then the sheet
                   "axes:kill", "peaks:apply", "axes:apply"}));            // Enter: OK
    EXPECT_TRUE(applyWasEnabled);
    EXPECT_FALSE(applyAfterwards);
    EXPECT_EQ(cancelText, "Close") << "what was applied cannot be cancelled";
    EXPECT_EQ(sheet.applies, 1);
    EXPECT_EQ(axes.logarithmic, 1);
    EXPECT_EQ(peaks.m_hWnd, nullptr) << "the pages' windows go with the sheet";
}

TEST_F(PropertySheetTest, InvalidPageKeepsTheFocusAndStaysActive) {
    LoggingPage peaks(200, "peaks"), axes(201, "axes");
    CPropertySheet sheet("Plot properties");
    sheet.AddPage(&peaks);
    sheet.AddPage(&axes);
    ASSERT_TRUE(sheet.Create());
    HWND edit = ::GetDlgItem(peaks.m_hWnd, 2001);
    ::SetWindowText(edit, "50");
    // Drops the events of creation, so that only the attempt to switch is compared below.
    g_log.clear();
    // 50 is outside 1 to 10, so validation fails while the page is being left: the switch is given
    // up, the message box shown and the focus put back in the edit.
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(axes.m_hWnd, nullptr) << "a page is made only when it is first shown";
    EXPECT_EQ(GetFocus(), edit);
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, "Please enter an integer between 1 and 10.");
    EXPECT_EQ(g_log, (Log{"peaks:kill"}));

    ::SetWindowText(edit, "4");
    EXPECT_TRUE(sheet.SetActivePage(1));
    // Leaving the page successfully is what moves the edit's text into the member; nothing has
    // been applied yet.
    EXPECT_EQ(peaks.width, 4);
    EXPECT_FALSE(IsWindowVisible(peaks.m_hWnd));
    EXPECT_TRUE(IsWindowVisible(axes.m_hWnd));

    g_log.clear();
    sheet.SendMessage(WM_COMMAND, IDCANCEL);
    // Cancel tells both pages, the hidden one too, and in page order rather than active page
    // first.
    EXPECT_EQ(g_log, (Log{"peaks:reset", "axes:reset"}));
    EXPECT_EQ(sheet.m_hWnd, nullptr) << "a modeless sheet closes itself";
}

TEST_F(PropertySheetTest, RefusedApplyKeepsThePageOrShowsTheRefusingOne) {
    LoggingPage peaks(200, "peaks"), axes(201, "axes");
    CPropertySheet sheet("Plot properties");
    sheet.AddPage(&peaks);
    sheet.AddPage(&axes);
    ASSERT_TRUE(sheet.Create());
    ASSERT_TRUE(sheet.SetActivePage(1));
    // Apply starts disabled; this enables it, and the loop checks that a refusal leaves it so.
    axes.SetModified(TRUE);
    HWND apply = sheet.GetDlgItem(ID_APPLY_NOW)->m_hWnd;
    // The order matters: the first answer leaves page 1 active, which the second case needs as its
    // start, while the second ends on page 0. In both, the active page is validated first and then
    // the refusal of page 0 stops the run before axes is applied.
    struct Case {
        LRESULT answer;
        int activeAfter;
        Log log;
    } cases[] = {
        {PSNRET_INVALID_NOCHANGEPAGE, 1, {"axes:kill", "peaks:refuse"}},
        {PSNRET_INVALID, 0, {"axes:kill", "peaks:refuse", "peaks:set"}},
    };
    for (const Case& c : cases) {
        peaks.applyAnswer = c.answer;
        g_log.clear();
        sheet.SendMessage(WM_COMMAND, ID_APPLY_NOW);
        EXPECT_EQ(sheet.GetActiveIndex(), c.activeAfter) << c.answer;
        EXPECT_EQ(g_log, c.log) << c.answer;
        EXPECT_TRUE(IsWindowEnabled(apply)) << "nothing was applied";
    }
}

TEST_F(PropertySheetTest, HelpButtonAsksTheActivePagesHelpCommand) {
    LoggingPage peaks(200, "peaks"), axes(201, "axes");
    CPropertySheet sheet("Plot properties");
    // Set before Create, since the Help button is made together with the sheet.
    sheet.m_dwFlags |= PSH_HASHELP;
    sheet.AddPage(&peaks);
    sheet.AddPage(&axes);
    ASSERT_TRUE(sheet.Create());
    ASSERT_NE(sheet.GetDlgItem(IDHELP), nullptr);
    g_log.clear();
    // The button sends IDHELP to the sheet, but the page's map listens for ID_HELP; the sheet
    // translates one into the other and asks the active page alone.
    sheet.SendMessage(WM_COMMAND, IDHELP);
    EXPECT_EQ(g_log, (Log{"peaks:help"}));
}

TEST_F(PropertySheetTest, WizardStepsWithItsButtons) {
    LoggingPage first(200, "first"), second(201, "second"), last(202, "last");
    first.wizardButtons = PSWIZB_NEXT;
    second.wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    last.wizardButtons = PSWIZB_BACK | PSWIZB_FINISH;
    CPropertySheet sheet("New plot");
    // Has to come before the sheet is made, as it decides between tabs and the wizard's buttons.
    sheet.SetWizardMode();
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.AddPage(&last);
    bool backEnabledOnFirst = true, finishShownOnLast = false;
    SetModalHook([&](HWND hwnd) {
        // Next, Back and Finish all exist from the start and are shown or hidden per page, so
        // their handles can be taken before the last page is reached.
        HWND next = GetDlgItem(hwnd, ID_WIZNEXT);
        Script()
            .Call([&, hwnd] { backEnabledOnFirst = IsWindowEnabled(GetDlgItem(hwnd, ID_WIZBACK)); })
            .Click(next)
            .Click(GetDlgItem(hwnd, ID_WIZBACK))
            .Key(VK_RETURN) // Next is the default button
            .Click(next)
            .Call([&, hwnd, next] {
                finishShownOnLast = IsWindowVisible(GetDlgItem(hwnd, ID_WIZFINISH)) && !IsWindowVisible(next);
            })
            .Click(GetDlgItem(hwnd, ID_WIZFINISH));
    });
    // A finished wizard returns the id of its Finish button, not IDOK.
    EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
    EXPECT_FALSE(backEnabledOnFirst);
    EXPECT_TRUE(finishShownOnLast);
    // Stepping forward logs "next" and then "kill"; stepping back also validates the page it
    // leaves. Finish logs neither a "kill" nor an "apply" for the last page.
    EXPECT_EQ(g_log, (Log{"first:set", "first:next", "first:kill", "second:set", "second:back", "second:kill",
                          "first:set", "first:next", "first:kill", "second:set", "second:next", "second:kill",
                          "last:set", "last:finish"}));
}

TEST_F(PropertySheetTest, SheetRendersToAPicture) {
    LoggingPage peaks(200, "peaks"), axes(201, "axes", 300);
    CPropertySheet sheet("Plot properties");
    sheet.AddPage(&peaks);
    sheet.AddPage(&axes);
    ASSERT_TRUE(sheet.Create());
    peaks.SetModified(TRUE);
    std::string path = testing::TempDir() + "/plot_sheet.png";
    ASSERT_TRUE(SaveWindowPng(sheet.m_hWnd, path));
    RECT page, tab;
    // Both rectangles are in screen coordinates, so they can be compared without mapping.
    peaks.GetWindowRect(&page);
    sheet.GetTabControl()->GetWindowRect(&tab);
    EXPECT_GT(page.top, tab.top) << "the page lies inside the tab control, under the tabs";
    EXPECT_LT(page.bottom, tab.bottom);
}

TEST_F(PropertySheetTest, OwnerDeletesEachPageBeforeRemovingIt) {
    CPropertySheet sheet("Plot properties");
    // The sheet keeps pointers and does not delete its pages; whoever allocated them has to.
    sheet.AddPage(new LoggingPage(200, "peaks"));
    sheet.AddPage(new LoggingPage(201, "axes"));
    ASSERT_TRUE(sheet.Create());
    sheet.SetActivePage(1);
    // Taken now, because the page object is gone by the time its window is checked.
    HWND first = sheet.GetPage(0)->m_hWnd;
    // The page is deleted while the sheet still lists it, so RemovePage is given an index and has
    // to manage without touching the object. Index 0 is used throughout since the rest move up.
    while (sheet.GetPageCount() > 0) {
        delete sheet.GetPage(0);
        sheet.RemovePage(0);
    }
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(sheet.m_hWnd));
}

TEST_F(PropertySheetTest, WizardPageCanStayOrBeSkipped) {
    LoggingPage first(200, "first"), second(201, "second"), last(202, "last");
    first.nextAnswer = 202; // straight to the page of template 202
    CPropertySheet sheet("New plot");
    sheet.SetWizardMode();
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.AddPage(&last);
    ASSERT_TRUE(sheet.Create());
    // The answer 202 leads from page 0 to page 2. The page between is passed over without its
    // window ever being made.
    sheet.SendMessage(WM_COMMAND, ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_EQ(second.m_hWnd, nullptr);
    last.nextAnswer = -1;
    sheet.SendMessage(WM_COMMAND, ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActiveIndex(), 2) << "-1 keeps the page";
}

TEST_F(PropertySheetTest, TabsStackInRowsWhenThePagesAreTooNarrowForThemAll) {
    CPropertySheet sheet("Plot properties");
    for (int i = 0; i < 9; ++i)
        sheet.AddPage(new LoggingPage(201, "axes")); // 150 dialog units wide: four or so tabs a row
    ASSERT_TRUE(sheet.Create());
    auto tab = (HWND)sheet.SendMessage(PSM_GETTABCONTROL);
    RECT client{}, last{};
    GetClientRect(tab, &client);
    // Index 8 is the last of the nine tabs. Its right edge must stay inside the control, and its
    // top must be lower than that of tab 0, which together show that the tabs wrapped.
    SendMessage(tab, TCM_GETITEMRECT, 8, (LPARAM)&last);
    EXPECT_LE(last.right, client.right) << "every tab shows";
    RECT first{};
    SendMessage(tab, TCM_GETITEMRECT, 0, (LPARAM)&first);
    EXPECT_GT(last.top, first.top) << "on a later row";
    // The page lies below the last row.
    RECT page{};
    GetWindowRect(sheet.GetPage(0)->m_hWnd, &page);
    // From the screen to the tab control's client area, where the tab rectangles are. The
    // rectangle is passed as two points, hence the 2.
    MapWindowPoints(nullptr, tab, (POINT*)&page, 2);
    EXPECT_GE(page.top, last.bottom);
    // The test allocated the pages, so it deletes them, while the sheet still exists.
    while (sheet.GetPageCount() > 0) {
        delete sheet.GetPage(0);
        sheet.RemovePage(0);
    }
}

TEST_F(PropertySheetTest, EnterInAPageTakesWhatWasTypedAndEscapeCancelsFromAnyEdit) {
    // Enter in a one-line edit presses OK with what it holds.
    LoggingPage peaks(200, "peaks"), axes(201, "axes");
    CPropertySheet sheet("Plot properties");
    sheet.AddPage(&peaks);
    sheet.AddPage(&axes);
    SetModalHook([&](HWND hwnd) {
        HWND width = ::GetDlgItem(peaks.m_hWnd, 2001);
        // As a page shared with wizards asks, which leaves a tabbed sheet as it is.
        SendMessage(hwnd, PSM_SETWIZBUTTONS, 0, PSWIZB_NEXT | PSWIZB_FINISH);
        // Selecting everything first makes the typed 7 replace the 3 that the page put there;
        // otherwise the field would hold both digits.
        Script().Call([width] { SendMessage(width, EM_SETSEL, 0, -1); }).Type("7").Key(VK_RETURN);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(peaks.width, 7);
    // The second page was never shown, so it has no events: OK validates the active page and
    // applies just the one that was made.
    EXPECT_EQ(g_log, (Log{"peaks:set", "peaks:kill", "peaks:apply"}));

    // A multi-line edit keeps Enter for a new line and lets Tab and Escape go to the sheet.
    LoggingPage text(203, "text");
    // A second sheet in the same test; setting the hook again below replaces the script of the
    // first one.
    CPropertySheet textSheet("Text");
    textSheet.AddPage(&text);
    std::string typed;
    int focusAfterTab = 0;
    SetModalHook([&](HWND) {
        // The page's window exists when the hook runs, so the edit's handle can be kept for the
        // whole script.
        HWND lines = ::GetDlgItem(text.m_hWnd, 2301);
        Script()
            .Type("a")
            .Key(VK_RETURN)
            .Type("b")
            .Call([&, lines] {
                char buffer[16] = "";
                GetWindowText(lines, buffer, sizeof buffer);
                typed = buffer;
            })
            .Key(VK_TAB)
            .Call([&] { focusAfterTab = GetDlgCtrlID(GetFocus()); })
            .Click(lines)
            .Key(VK_ESCAPE);
    });
    EXPECT_EQ(textSheet.DoModal(), IDCANCEL);
    // Enter went into the text as a carriage return and line feed and did not press OK.
    EXPECT_EQ(typed, "a\r\nb");
    // Tab moved on to the check box instead of entering a tab character. The script then clicks
    // back into the edit, so that Escape is tried from there.
    EXPECT_EQ(focusAfterTab, 2302);
}

} // namespace
