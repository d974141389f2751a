// The report group name page: a name stored without its blanks and shown cleaned, a group of the same
// name replaced only when the user agrees and only once the new one is stored, the hints the views of
// the active document get (and none without a document), and the page of a kind that cannot be saved.
#include "tests/sheets/list/support/ListPageFixture.h"

#include "platform/datamodel/definitions/DefShape.h"
#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/windows/CDocument.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/mfc/windows/CView.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/pages/list/PgName.h"

#include <memory>
#include <string>
#include <vector>

using namespace zvr::test;
using namespace zvr::user;

namespace {

enum : int { kName = 16169, kSave = 16171, kNotice = 17087 };

// A view that keeps the hints it hears, and frees the copies it is handed.
class HintView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM hint, CObject* object) override {
        auto* def = dynamic_cast<DrawDef*>(object);
        hints.emplace_back(hint, def ? std::string((LPCTSTR)def->m_name) : "");
        delete object;
    }
    std::vector<std::pair<LPARAM, std::string>> hints;
};

class PgNameTest : public ListPageFixture {
protected:
    // Makes the project's database refuse writes, or take them again.
    int RefuseWrites(bool refuse) {
        if (m_project.GetEngine() == SqlConnection::Engine::SQLite)
            return m_project.ExecuteScript(refuse ? "PRAGMA query_only = ON;" : "PRAGMA query_only = OFF;");
        // The setting holds from the next transaction on, once the one that makes it is committed.
        m_project.Rollback();
        const int status = m_project.ExecuteScript(refuse ? "SET default_transaction_read_only = on"
                                                          : "SET default_transaction_read_only = off");
        return status ? status : m_project.Commit();
    }
    PgName& Open(DrawDef& def) {
        ListPageFixture::Open(def, RUNTIME_CLASS(PgName));
        return Page<PgName>();
    }
    void Type(const char* name) {
        ::SetWindowText(Item(kName), name);
        m_sheet->GetActivePage()->SendMessage(WM_COMMAND, MAKEWPARAM(kName, EN_CHANGE), (LPARAM)Item(kName));
        Pump();
    }
    static std::vector<std::string> Stored() {
        std::vector<std::string> names;
        for (const MethodStore::Entry& entry : MethodStore::List(DrawDef::StoredType))
            names.emplace_back((LPCTSTR)entry.name);
        return names;
    }
    std::string Shown() const {
        char text[64] = "";
        ::GetWindowText(Item(kName), text, sizeof text);
        return text;
    }
};

TEST_F(PgNameTest, ANameIsStoredWithoutItsBlanksAndTheViewsHearOfIt) {
    CWinApp app("Host");
    auto* frame = new CFrameWnd; // frees itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    app.m_pMainWnd = frame;
    CDocument document;
    auto* view = new HintView;
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD, CRect(0, 0, 100, 100), frame, AFX_IDW_PANE_FIRST));
    document.AddView(view);
    frame->SetActiveView(view, FALSE);

    DefLine def;
    Open(def);
    EXPECT_FALSE(::IsWindowVisible(Item(kNotice)));
    Type("   ");
    EXPECT_FALSE(::IsWindowEnabled(Item(kSave))) << "blanks are no name";
    Type("  Baseline  ");
    EXPECT_TRUE(::IsWindowEnabled(Item(kSave)));
    Click(kSave);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"Baseline"}));
    EXPECT_EQ(Shown(), "Baseline");
    EXPECT_EQ(view->hints,
              (std::vector<std::pair<LPARAM, std::string>>{{PgName::HintGroupStored, "Baseline"}}));

    // The same name again: replaced only when the user says yes, the old group going after the new.
    const int first = MethodStore::FindByName("Baseline", DrawDef::StoredType);
    for (int answer : {IDNO, IDYES}) {
        SetMessageBoxHook([answer](const MessageBoxRecord&) { return answer; });
        MessageBoxes().clear();
        Click(kSave);
        ASSERT_EQ(MessageBoxes().size(), 1u);
        EXPECT_NE(MessageBoxes()[0].text.find("Baseline"), std::string::npos);
    }
    EXPECT_EQ(Stored(), (std::vector<std::string>{"Baseline"}));
    EXPECT_NE(MethodStore::FindByName("Baseline", DrawDef::StoredType), first);
    EXPECT_EQ(view->hints.back(), std::make_pair((LPARAM)PgName::HintGroupReplaced, std::string("Baseline")));
    EXPECT_EQ(view->hints.size(), 2u);
    m_sheet.reset();
    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
}

TEST_F(PgNameTest, AFailedStoreKeepsTheGroupItWouldReplaceAndNeedsNoDocument) {
    DefLine stored("Baseline");
    ASSERT_EQ(stored.Save(), 0);
    DefLine def("Baseline");
    Open(def);
    ASSERT_EQ(RefuseWrites(true), 0);
    SetMessageBoxHook([](const MessageBoxRecord& box) { return box.type & MB_YESNO ? IDYES : IDOK; });
    Click(kSave);
    ASSERT_EQ(MessageBoxes().size(), 2u) << "the question, then the failure";
    EXPECT_NE(MessageBoxes()[1].text.find("could not be stored"), std::string::npos);
    ASSERT_EQ(RefuseWrites(false), 0);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"Baseline"}));
    EXPECT_EQ(MethodStore::FindByName("Baseline", DrawDef::StoredType), stored.m_id) << "the old one is kept";
}

TEST_F(PgNameTest, AKindThatCannotBeSavedShowsTheNotice) {
    DefDissolutionPlot def; // the project holds no dissolution option
    Open(def);
    EXPECT_TRUE(::IsWindowVisible(Item(kNotice)));
    EXPECT_FALSE(::IsWindowEnabled(Item(kName)));
    EXPECT_FALSE(::IsWindowEnabled(Item(kSave)));
}

} // namespace
