/*
 * Drives the property sheets of stored report methods against one shared demo database and reads
 * back what they leave there. A Sheet loads one group into memory, its pages work on that group's
 * definition, and PressOk writes the method back through the same loaded group. Archive by name
 * and ReportText go by the method's name, not through an open Sheet, so an edit has to be stored
 * before they can show it. A MethodSheets object must exist first, since it loads the resource
 * modules and makes the demo's connection current.
 */
#include "tests/host/sheets/support/MethodSheets.h"

#include "host/ReportJob.h"
#include "host/reportmethods/DemoSetup.h"
#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/framework/database/ProjectContext.h"
#include "platform/mfc/dialogs/CTreeCtrl.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/UserHooks.h"
#include "report/engine/RptGrp.h"
#include "report/engine/RptMethod.h"
#include "tests/host/support/ReportProcess.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

namespace zvr::test {

namespace {

// The ids each demo report method is run on, as its host check runs it: a class of the command line's
// (4 results, 18 sample sets, 22 libraries, 17 methods) and the ids.
struct ReportIds {
    int dbClass;
    std::vector<unsigned> ids;
};
const std::map<std::string, ReportIds>& DemoReportIds() {
    static const std::map<std::string, ReportIds> ids = {
        {"Chromatogram report", {4, {1, 2, 3}}},
        {"Overlay report", {4, {1, 2, 3}}},
        {"Spectra report", {22, {1}}},
        {"Extract report", {4, {7, 8}}},
        {"Suitability report", {18, {2}}},
        {"Suitability summary report", {18, {2}}},
        {"Suitability peak report", {4, {4, 5}}},
        {"Calibration report", {4, {1, 2, 9}}},
        {"Calibration tables", {4, {1, 2, 9, 10}}},
        {"Distribution report", {4, {10}}},
        {"Diode-array report", {4, {7, 8}}},
        {"Dissolution report", {18, {3}}},
        {"Sample report", {4, {1, 2, 3}}},
        {"GPC sample report", {18, {6}}},
        {"Spectrum index report", {4, {7}}},
        {"Pattern match report", {4, {3}}},
        {"Pattern match tables", {4, {3}}},
        {"Triple plot report", {4, {7}}},
        {"Methods report", {17, {1, 2, 3, 4, 5, 17, 25, 27, 28, 29, 31, 32, 33}}},
        {"Sample set method report", {18, {1, 2, 3, 4, 5, 6}}},
    };
    return ids;
}

// The connection the tests share: the demo made once, opened as a project context so that the pages ask
// its project's options, as the host's do.
ProjectContext& Demo() {
    // Runs at the first call only. The connection is never deleted, so it outlives each
    // MethodSheets object and serves the whole test program.
    static ProjectContext* connection = [] {
        const std::string path = TempDir() + "/demo.db";
        zvr::demo::DemoOptions options;
        options.small = true;
        std::string error;
        EXPECT_TRUE(zvr::host::MakeDemoDatabase(path, options, error)) << error;
        auto* db = new ProjectContext;
        EXPECT_EQ(db->Open(path.c_str()), 0);
        return db;
    }();
    // Done at each call, not just the first, so that a connection another test made current in
    // between is replaced.
    SqlConnection::SetCurrent(connection);
    return *connection;
}

void Pump() {
    while (AfxPumpMessage()) {
    }
}

} // namespace

// Defined here, out of the header; the unique_ptr to it needs the complete type where it is
// destroyed, which is why the destructor is in this file too.
struct MethodSheets::Resources {
    std::vector<HINSTANCE> modules;
};

MethodSheets::MethodSheets() : m_resources(std::make_unique<Resources>()) {
    for (const char* file : {"zvr2-report-resources.txt", "zvr2-sheet-resources.txt"}) {
        std::string error;
        HINSTANCE module = ResourceLoadModule((std::string(ZVR_HOST_SOURCE) + "/" + file).c_str(), &error);
        EXPECT_NE(module, nullptr) << error;
        // A module that failed to load is kept as null, and the destructor passes over it.
        m_resources->modules.push_back(module);
    }
    Demo();
    // No user is there to answer a box: it counts as a test failure and is answered with Cancel,
    // so the run goes on.
    zvr::user::SetMessageBoxHook([](const zvr::user::MessageBoxRecord& box) {
        ADD_FAILURE() << "a message box: " << box.text;
        return IDCANCEL;
    });
}

MethodSheets::~MethodSheets() {
    // The hook and the script do not belong to this object and would otherwise carry over into the
    // next test.
    zvr::user::SetMessageBoxHook(nullptr);
    zvr::user::Script().Clear();
    for (HINSTANCE module : m_resources->modules)
        if (module)
            ResourceFreeModule(module);
}

std::vector<MethodSheets::Method> MethodSheets::Methods() const {
    std::vector<Method> methods;
    for (const host::StoredMethod::Outline& outline : host::StoredMethod::ListAll()) {
        // The count runs over all the method's lists together: lists of 2, 5 and 1 groups give 8,
        // and the groups are then numbered 1 to 8.
        Method& method = methods.emplace_back(Method{outline.name, 0});
        for (const std::vector<CString>& groups : outline.groups)
            method.groups += static_cast<int>(groups.size());
    }
    return methods;
}

int MethodSheets::FindGroup(const std::string& method, const char* defClass) const {
    host::MethodGroup found;
    std::string error;
    // Numbers start at 1, which leaves 0 free for "none". The loop ends at the first number that
    // does not load, so an unknown method also gives 0.
    for (int number = 1; found.Load(method, number, error); ++number)
        if (std::string(found.Group().Def()->GetRuntimeClass()->m_lpszClassName) == defClass)
            return number;
    return 0;
}

std::vector<BYTE> MethodSheets::Archive(const std::string& method) const {
    const int id = MethodStore::FindByName(method.c_str(), ::Method::Report);
    std::unique_ptr<CObject> stored(MethodStore::Fetch(id));
    return stored ? MethodStore::ToArchive(*stored) : std::vector<BYTE>();
}

std::vector<BYTE> MethodSheets::Archive(const std::string& method, int number,
                                        const std::function<void(DrawDef&)>& edit) const {
    host::MethodGroup group;
    std::string error;
    EXPECT_TRUE(group.Load(method, number, error)) << error;
    // The edit is made on the group loaded here and no Store follows, so the database keeps the
    // method as it was and the result can serve as the expected archive.
    edit(*group.Group().Def());
    return MethodStore::ToArchive(group.Method());
}

std::string MethodSheets::ReportText(const std::string& method) const {
    // A method made from the wizard's templates reports on results.
    static const ReportIds kResults = {4, {1, 2, 3}};
    const auto found = DemoReportIds().find(method);
    const ReportIds& ids = found == DemoReportIds().end() ? kResults : found->second;
    const std::string path = TempDir() + "/report.txt";
    // The path is the same for each call; without this, a run that wrote nothing would leave the
    // previous report to be read as its own.
    std::filesystem::remove(path);
    std::string error;
    host::ReportJob().Run(method, ids.dbClass, ids.ids, path, host::OutputFormat::Text, error);
    // Hours may have one digit or two: "9:05:07" and "14:30:00" both become "TIME", so reports
    // made at different moments compare equal.
    static const std::regex kTime("[0-9]{1,2}:[0-9]{2}:[0-9]{2}");
    return std::regex_replace(FileText(path), kTime, "TIME");
}

MethodSheets::Sheet::Sheet(const std::string& method, int number) {
    std::string error;
    EXPECT_TRUE(m_group.Load(method, number, error)) << error;
    DrawDef* def = m_group.Group().Def();
    // The sheet works on the definition inside m_group, not on one of its own. m_group is declared
    // before m_sheet and so is destroyed after it.
    m_sheet = std::make_unique<MPreviewSheet>("Properties", nullptr, def, 0, &m_group.Group());
    if (HasPages()) {
        EXPECT_TRUE(m_sheet->Create());
        EXPECT_TRUE(host::MethodGroup::PlacePreview(*m_sheet));
    }
}

MethodSheets::Sheet::~Sheet() {
    // The sheet goes first, so that messages left by its closing are handled while m_group still
    // exists.
    m_sheet.reset();
    Pump();
}

std::string MethodSheets::Sheet::Class() const {
    return Def().GetRuntimeClass()->m_lpszClassName;
}

DrawDef& MethodSheets::Sheet::Def() const {
    return *m_group.Group().Def();
}

bool MethodSheets::Sheet::ShowEveryPage() {
    for (int i = 0; i < m_sheet->GetPageCount(); ++i) {
        m_sheet->SetActivePage(i);
        Pump();
        // A page can refuse to be left, so the index is checked after each change; the failure
        // names the page that stayed active.
        if (m_sheet->GetActiveIndex() != i) {
            ADD_FAILURE() << "page " << i + 1 << " cannot be shown: "
                          << m_sheet->GetActivePage()->GetRuntimeClass()->m_lpszClassName << " keeps it";
            return false;
        }
    }
    return true;
}

bool MethodSheets::Sheet::Show(CRuntimeClass* page) {
    const bool shown = m_sheet->SetActivePage(page);
    Pump();
    return shown;
}

HWND MethodSheets::Sheet::Item(int id) {
    // Looked up on the active page only, so Show must come first: the id 16597 is a tree on both
    // PgTable and PgOrderBy.
    HWND item = ::GetDlgItem(Page().m_hWnd, id);
    EXPECT_NE(item, nullptr) << "control " << id;
    return item;
}

void MethodSheets::Sheet::Click(int id) {
    zvr::user::Script().Click(Item(id));
    Pump();
}

void MethodSheets::Sheet::Type(int id, const char* text) {
    ::SetWindowText(Item(id), text);
    Pump();
}

void MethodSheets::Sheet::Choose(int id, int line) {
    ::SendMessage(Item(id), CB_SETCURSEL, (WPARAM)line, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the page is told of the choice here.
    Page().SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)Item(id));
    Pump();
}

bool MethodSheets::Sheet::Select(int treeId, const char* folder, const char* item) {
    // Null when the window has no permanent object or is not a tree; both end in false.
    CTreeCtrl* tree = DYNAMIC_DOWNCAST(CTreeCtrl, CWnd::FromHandlePermanent(Item(treeId)));
    if (!tree)
        return false;
    for (HTREEITEM f = tree->GetRootItem(); f; f = tree->GetNextSiblingItem(f)) {
        if (tree->GetItemText(f) != folder)
            continue;
        // When the item is not under this folder, the search goes on to a later root item with the
        // same text.
        for (HTREEITEM i = tree->GetChildItem(f); i; i = tree->GetNextSiblingItem(i))
            if (tree->GetItemText(i) == item)
                return tree->SelectItem(i);
    }
    return false;
}

bool MethodSheets::Sheet::PressOk() {
    m_sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    Pump();
    // A sheet still visible after OK has refused it, and nothing is stored.
    if (::IsWindow(m_sheet->m_hWnd) && ::IsWindowVisible(m_sheet->m_hWnd)) {
        ADD_FAILURE() << "the sheet did not take OK";
        return false;
    }
    std::string error;
    const bool stored = m_group.Store(error);
    EXPECT_TRUE(stored) << error;
    return stored;
}

} // namespace zvr::test
