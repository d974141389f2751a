#include "foundation/MPropertyPage.h"
#include "platform/framework/ui/Environment.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/UserHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Stands in for the property sheet: counts the pages' "changed" notices.
class Sheet : public CWnd {
public:
    int changed = 0;

protected:
    // Messages are sent synchronously, so the counter is up to date as soon as the SendMessage
    // that caused the notice returns.
    LRESULT OnChanged(WPARAM, LPARAM) {
        ++changed;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// PSM_CHANGED is the message by which a page tells its sheet that something was changed. This
// entry brings it to the counter.
BEGIN_MESSAGE_MAP(Sheet, CWnd)
ON_MESSAGE(PSM_CHANGED, OnChanged)
END_MESSAGE_MAP()

// A page that shows what the base keeps and what it sees inside the base's handling.
class Page : public MPropertyPage {
public:
    Page(UINT templateId, UINT captionId, int pageHelp) : MPropertyPage(templateId, captionId, pageHelp) {}
    Page() = default;

    // These accessors open up protected members of the base, so the tests can set and read them
    // from outside.
    void AutoModify(BOOL on) { m_bAutoModify = on; }
    BOOL PageHelp() const { return m_bPageHelp; }
    UINT TemplateId() const { return m_nTemplateId; }
    BOOL Validate() const { return m_bValidate; }
    int Step() const { return m_nWizardStep; }
    BOOL AutoModifyOn() const { return m_bAutoModify; }

    // The value -1 is neither TRUE nor FALSE, so a handler that never ran cannot be mistaken for
    // one that saw either.
    BOOL validateInKillActive = -1;
    BOOL validateInBack = -1;
    BOOL sheetEnabledInFinish = -1;

protected:
    // Records the flag at the moment the handler runs, because the base may change it just for
    // that time. Returning TRUE lets the page lose its activation.
    BOOL OnKillActive() override {
        validateInKillActive = m_bValidate;
        return TRUE;
    }
    LRESULT OnWizardBack() override {
        validateInBack = m_bValidate;
        return 0;
    }
    BOOL OnWizardFinish() override {
        // The parent is the sheet. Its state is recorded here because the test can look at it
        // otherwise only after the handling is over.
        sheetEnabledInFinish = GetParent()->IsWindowEnabled();
        return TRUE;
    }
};

// The numbers run on from 100 and again from 110, so kAutoRadio is 108 and kList is 111. The help
// tests use the latter in a topic number.
enum Control : UINT {
    kPush = 100,
    kDefPush,
    kCheck,
    kAutoCheck,
    kRadio,
    kThreeState,
    kAutoThreeState,
    kGroup,
    kAutoRadio,
    kEdit = 110,
    kList,
    kCombo,
    kStatic,
    kTable,
};

// Builds a page in memory with one control for each kind of notice under test. The table control
// is missing here because the fixture creates it separately.
ResDialogTemplate PageTemplate() {
    ResDialogTemplate t;
    // The page has to be a child window, as it is created inside the sheet.
    t.style = WS_CHILD;
    t.cx = 200;
    t.cy = 150;
    auto add = [&](const char* cls, UINT id, DWORD style) {
        ResDialogItem item;
        item.className = cls;
        item.id = id;
        item.style = WS_CHILD | WS_VISIBLE | style;
        item.cx = 40;
        item.cy = 12;
        t.items.push_back(item);
    };
    add("Button", kPush, BS_PUSHBUTTON);
    add("Button", kDefPush, BS_DEFPUSHBUTTON);
    add("Button", kCheck, BS_CHECKBOX);
    add("Button", kAutoCheck, BS_AUTOCHECKBOX);
    add("Button", kRadio, BS_RADIOBUTTON);
    add("Button", kThreeState, BS_3STATE);
    add("Button", kAutoThreeState, BS_AUTO3STATE);
    add("Button", kGroup, BS_GROUPBOX);
    add("Button", kAutoRadio, BS_AUTORADIOBUTTON);
    add("Edit", kEdit, 0);
    add("ListBox", kList, 0);
    add("ComboBox", kCombo, CBS_DROPDOWNLIST);
    add("Static", kStatic, 0);
    return t;
}

// The table control's class, or a stand-in while the table is not part of the library.
LRESULT TableStandIn(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void EnsureTableClass() {
    WNDCLASS wc{};
    // A window class stays registered for later tests in the same process, and registering the
    // name twice would fail. An existing class is therefore kept.
    if (GetClassInfo(nullptr, "MTableControl", &wc))
        return;
    wc.lpfnWndProc = TableStandIn;
    wc.lpszClassName = "MTableControl";
    ASSERT_TRUE(RegisterClass(&wc));
}

class PropertyPage : public ::testing::Test {
protected:
    // The order follows the window tree: the sheet first, then the page as its child, then the
    // table as a child of the page, once its class is known to exist.
    void SetUp() override {
        ASSERT_TRUE(sheet.CreateEx(0, AfxDefaultWindowClass(), "Sheet", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                   nullptr, nullptr));
        m_template = PageTemplate();
        ASSERT_TRUE(page.CreateIndirect(&m_template, &sheet));
        EnsureTableClass();
        // For a child window the menu argument carries the control id, which is why kTable is cast
        // to HMENU.
        table = CreateWindowEx(0, "MTableControl", "", WS_CHILD, 0, 0, 50, 50, page.m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTable)), nullptr, nullptr);
        ASSERT_NE(table, nullptr);
    }
    void TearDown() override {
        // The page goes before its parent, and takes its child controls with it.
        page.DestroyWindow();
        sheet.DestroyWindow();
    }

    // Sends a control's notification to the page; whether the sheet heard of a change.
    bool Marks(UINT id, UINT code) {
        // Compares against the count before the message, so notices from earlier cases do not
        // matter.
        const int before = sheet.changed;
        // WM_COMMAND carries the control id in the low word, the notice code in the high word and
        // the control's window in lParam.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, code),
                         reinterpret_cast<LPARAM>(::GetDlgItem(page.m_hWnd, id)));
        return sheet.changed > before;
    }
    // The sending window and the id are passed separately, so a test can combine a real table with
    // an id of 0.
    bool MarksFromTable(HWND from, WPARAM id, UINT code) {
        const int before = sheet.changed;
        NMHDR header{from, id, code};
        page.SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
        return sheet.changed > before;
    }
    void Notify(UINT code) {
        // Wizard and activation notices come from the sheet, so its window is named as the sender.
        NMHDR header{sheet.m_hWnd, 0, code};
        page.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    }

    Sheet sheet;
    Page page;
    HWND table = nullptr;

private:
    ResDialogTemplate m_template;
};

} // namespace

TEST(MPropertyPageState, Construction) {
    Page page(300, 12, TRUE);
    EXPECT_TRUE(page.PageHelp());
    EXPECT_EQ(page.TemplateId(), 300u);
    // The help id starts out equal to the template id.
    EXPECT_EQ(page.m_nIDHelp, 300u);
    EXPECT_EQ(page.m_nIDCaption, 12u);
    EXPECT_FALSE(page.WasModified());
    EXPECT_FALSE(page.AutoModifyOn());
    EXPECT_TRUE(page.Validate());
    EXPECT_EQ(page.Step(), 0);
    Page plain;
    EXPECT_FALSE(plain.PageHelp());
    EXPECT_EQ(plain.TemplateId(), 0u);
    EXPECT_TRUE(plain.Validate());
    EXPECT_TRUE(plain.IsKindOf(RUNTIME_CLASS(MPropertyPage)));

    // The modified flag can be set and cleared before the page has a window.
    plain.SetModFlag();
    EXPECT_TRUE(plain.WasModified());
    plain.ClearModFlag();
    EXPECT_FALSE(plain.WasModified());
}

// Which control notifications mark the page, with automatic modification on and off.
TEST_F(PropertyPage, AutomaticModificationTable) {
    struct Case {
        UINT id;
        UINT code;
        bool marks;
    } cases[] = {
        {kPush, BN_CLICKED, false},
        {kDefPush, BN_CLICKED, false},
        {kCheck, BN_CLICKED, true},
        {kAutoCheck, BN_CLICKED, true},
        {kRadio, BN_CLICKED, true},
        {kThreeState, BN_CLICKED, false},
        {kAutoThreeState, BN_CLICKED, false},
        {kGroup, BN_CLICKED, false},
        {kAutoRadio, BN_CLICKED, true},
        {kAutoCheck, BN_DOUBLECLICKED, false},
        {kEdit, EN_CHANGE, true},
        {kEdit, EN_UPDATE, false},
        {kEdit, EN_KILLFOCUS, false},
        {kList, LBN_SELCHANGE, true},
        {kList, LBN_DBLCLK, false},
        {kCombo, CBN_SELENDOK, true},
        {kCombo, CBN_SELCHANGE, false},
        {kStatic, STN_CLICKED, false},
    };
    // The first pass runs with automatic modification off, and none of the notices may reach the
    // sheet, whatever the table says.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " code " << c.code);
        EXPECT_FALSE(Marks(c.id, c.code)); // off after construction
    }
    page.AutoModify(TRUE);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " code " << c.code);
        // Plain and automatic check boxes and radio buttons count as changes, three-state ones do
        // not. A combo box counts when a choice is confirmed with CBN_SELENDOK, not at
        // CBN_SELCHANGE.
        EXPECT_EQ(Marks(c.id, c.code), c.marks);
    }
    // A menu command has no control window.
    const int before = sheet.changed;
    // The id and the code would mark the page if they came from the edit control. The null window
    // in lParam is what makes the difference.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(kEdit, EN_CHANGE), 0);
    EXPECT_EQ(sheet.changed, before);
    // Marking the page for the sheet is not the owner's modified flag.
    EXPECT_FALSE(page.WasModified());
}

// Starts from the notice that marks the page and then changes one part at a time: the id, the code
// and the kind of window that sends it.
TEST_F(PropertyPage, TableControlNotice) {
    EXPECT_FALSE(MarksFromTable(table, kTable, 28));
    page.AutoModify(TRUE);
    EXPECT_TRUE(MarksFromTable(table, kTable, 28));
    EXPECT_FALSE(MarksFromTable(table, 0, 28)); // no control id
    EXPECT_FALSE(MarksFromTable(table, kTable, 27));
    EXPECT_FALSE(MarksFromTable(::GetDlgItem(page.m_hWnd, kEdit), kEdit, 28)); // not a table
}

TEST_F(PropertyPage, WizardSteps) {
    Notify(PSN_WIZNEXT);
    EXPECT_EQ(page.Step(), MPropertyPage::eNext);
    Notify(PSN_KILLACTIVE);
    // After a step forward the page is still validated when it is left.
    EXPECT_EQ(page.validateInKillActive, TRUE);

    // Stepping back: no validation while the base handles the step and the page's deactivation.
    Notify(PSN_WIZBACK);
    EXPECT_EQ(page.Step(), MPropertyPage::eBack);
    // The flag is off inside the handler and TRUE again once the notice has been handled, as the
    // next check shows.
    EXPECT_EQ(page.validateInBack, FALSE);
    EXPECT_TRUE(page.Validate());
    Notify(PSN_KILLACTIVE);
    // The page remembers that the last step went back, so losing the activation skips validation
    // as well. The flag is restored once more afterwards.
    EXPECT_EQ(page.validateInKillActive, FALSE);
    EXPECT_TRUE(page.Validate());

    // Finishing with the sheet disabled: enabled for the base's handling only.
    sheet.EnableWindow(FALSE);
    Notify(PSN_WIZFINISH);
    EXPECT_EQ(page.Step(), MPropertyPage::eFinish);
    EXPECT_EQ(page.sheetEnabledInFinish, TRUE);
    // The sheet is returned to the state it had before the notice, which was disabled.
    EXPECT_FALSE(sheet.IsWindowEnabled());
    sheet.EnableWindow(TRUE);
    // With a sheet that is enabled from the start, finishing must not leave it disabled.
    Notify(PSN_WIZFINISH);
    EXPECT_TRUE(sheet.IsWindowEnabled());
}

// ---- Help

namespace {

class Help : public PropertyPage {
protected:
    void SetUp() override {
        // The variable is removed so that a setting in the tester's own environment cannot affect
        // the paths expected below.
        unsetenv("ZVR_HELP_DIR");
        Environment::SetInstallation("1.0", "/opt/zvr/help", FALSE);
        m_strings = ResourceCreateModule("help strings");
        // The strings combine with the application name: "main-", "Report" and ".hlp" give the
        // first file, and the third string names the second file.
        ResourceGetModule(m_strings)->AddString(4741, "main-");
        ResourceGetModule(m_strings)->AddString(4742, ".hlp");
        ResourceGetModule(m_strings)->AddString(4743, "controls.hlp");
        ResourceAddToChain(m_strings);
        // The log is shared by the whole process and may still hold requests from an earlier test.
        zvr::user::HelpRequests().clear();
        PropertyPage::SetUp();
    }
    void TearDown() override {
        // The windows are destroyed while the strings are still there, in the reverse order of
        // SetUp.
        PropertyPage::TearDown();
        ResourceFreeModule(m_strings);
        Environment::SetInstallation("", "", FALSE);
    }

    // The pointer leads into the shared log, so fetch it again after each new request.
    const zvr::user::HelpRecord* LastRequest() const {
        const auto& requests = zvr::user::HelpRequests();
        return requests.empty() ? nullptr : &requests.back();
    }
    // The control id and the window are separate arguments, which lets a test ask for topic 5 on a
    // control with another id. WM_HELP must return nonzero even where no help is shown.
    void AskHelp(CWnd& target, int controlId, HWND item, int contextType = HELPINFO_WINDOW) {
        HELPINFO info{sizeof(HELPINFO), contextType, controlId, item, 0, {0, 0}};
        EXPECT_TRUE(target.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info)));
    }

    CWinApp app{"Report"};
    const CString first = "/opt/zvr/help/main-Report.hlp";
    const CString second = "/opt/zvr/help/controls.hlp";

private:
    HINSTANCE m_strings = nullptr;
};

} // namespace

TEST_F(Help, TopicBandsChooseTheHelpFile) {
    // Most values sit in pairs on either side of a boundary, such as 0x10FFF and 0x11000 or
    // 0x50009 and 0x5000A, so a limit that is off by one fails here.
    struct Case {
        DWORD topic;
        bool second;
    } cases[] = {
        {0x10FFF, false}, {0x11000, true},  {0x17FFF, true},  {0x18000, false}, {0x1B000, false},
        {0x1B001, true},  {0x1FFFF, true},  {0x20000, false}, {0x20FFF, false}, {0x21000, true},
        {0x28000, true},  {0x28001, false}, {0x3EFFF, false}, {0x3F000, true},  {0x3F300, true},
        {0x3F301, false}, {0x50000, false}, {0x50001, true},  {0x50005, true},  {0x50009, true},
        {0x5000A, false}, {0x50FFF, false}, {0x51000, true},  {0xFFFFF, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.topic);
        EXPECT_EQ(MPropertyPage::HelpFile(c.topic), c.second ? second : first);
    }
}

TEST_F(Help, ControlHelpPopsUpTheControlTopic) {
    HWND edit = ::GetDlgItem(page.m_hWnd, kEdit);
    // The topic is 0x50000 plus the control id from the request, here 0x50005. That lies in the
    // band 0x50001 to 0x50009, which belongs to the second file, while id 10 falls just past it.
    AskHelp(page, 5, edit);
    const zvr::user::HelpRecord* request = LastRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->hwnd, edit);
    EXPECT_EQ(request->command, UINT(HELP_CONTEXTPOPUP));
    EXPECT_EQ(request->data, 0x50005u);
    EXPECT_EQ(request->file, std::string(second));
    AskHelp(page, 10, edit);
    EXPECT_EQ(LastRequest()->data, 0x5000Au);
    EXPECT_EQ(LastRequest()->file, std::string(first));

    const size_t requests = zvr::user::HelpRequests().size();
    AskHelp(page, 5, edit, HELPINFO_MENUITEM); // help on a menu does nothing
    EXPECT_EQ(zvr::user::HelpRequests().size(), requests);

    CWnd* list = page.GetDlgItem(kList);
    // For WM_CONTEXTMENU the clicked window is in wParam. The topic number comes from that
    // window's own id, 111, which gives 0x5006F and so the first file.
    page.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list->m_hWnd), MAKELPARAM(10, 10));
    ASSERT_EQ(zvr::user::HelpRequests().size(), requests + 1);
    EXPECT_EQ(LastRequest()->hwnd, list->m_hWnd);
    EXPECT_EQ(LastRequest()->command, UINT(HELP_CONTEXTMENU));
    EXPECT_EQ(LastRequest()->file, std::string(first)); // 0x50000 + 111
}

TEST_F(Help, PageHelpShowsThePageTopic) {
    Page whole(0x0123, 0, TRUE);
    ResDialogTemplate t = PageTemplate();
    ASSERT_TRUE(whole.CreateIndirect(&t, &sheet));
    whole.m_nIDHelp = 0x0123; // the template id, as a page made from a resource has it
    HWND edit = ::GetDlgItem(whole.m_hWnd, kEdit);
    // With page help on, the control does not matter: the topic is 0x20000 plus the page's help
    // id, 0x20123, shown with HELP_CONTEXT and not as a popup.
    AskHelp(whole, kEdit, edit);
    ASSERT_NE(LastRequest(), nullptr);
    EXPECT_EQ(LastRequest()->command, UINT(HELP_CONTEXT));
    EXPECT_EQ(LastRequest()->data, 0x20123u);
    EXPECT_EQ(LastRequest()->file, std::string(first));
    const size_t requests = zvr::user::HelpRequests().size();
    whole.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), 0);
    EXPECT_EQ(zvr::user::HelpRequests().size(), requests); // no control help on a page-help page
    // This page is not the fixture's own, so it is destroyed here, before TearDown removes the
    // sheet that is its parent.
    whole.DestroyWindow();
}
