// Filling the field tree of a table page for each report database class, and freeing it
// again, as a page does when it opens and closes. The database holds the whole field
// catalogue, every field shown for every class, in a project with every option.
#include "platform/datamodel/storage/schema/SchemaInstaller.h"
#include "platform/framework/database/ProjectContext.h"
#include "platform/framework/fields/FieldCatalog.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/win32/user/UserHooks.h"
#include "report/engine/PgFactory.h"
#include "sheets/fields/RptFieldTree.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const int kReportClasses[] = {1, 2, 3, 4, 6, 7, 17, 18, 20, 21, 22, 23, 24, 25, 26};
constexpr int kTableMask = static_cast<int>(0xFF6FFFFFu);

// The database and the page's tree, made once for the whole run.
struct Page {
    Page() {
        project.Open(":memory:");
        zvr::schema::Install(project);
        SqlConnection::SetCurrent(&project);
        for (int option : {1, 2, 3, 4, 5, 11, 12, 13})
            project.SetOption(option, TRUE);
        FieldDefs fields;
        FieldCatalog::Load(&project, nullptr, fields);
        std::vector<int> classes(std::begin(kReportClasses), std::end(kReportClasses));
        for (int i = 0; i < fields.GetSize(); ++i)
            FieldCatalog::Store(&project, *fields.GetAt(i), classes);
        project.Commit();
        parent =
            CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 400, 600, nullptr, nullptr, nullptr, nullptr);
        tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 580), CWnd::FromHandle(parent), 16597);
    }
    ProjectContext project;
    HWND parent = nullptr;
    RptFieldTree tree;
};

void BM_FillFieldTree(benchmark::State& state) {
    static Page page;
    const int dbClass = static_cast<int>(state.range(0));
    UINT items = 0;
    for (auto _ : state) {
        page.tree.InitFields(RUNTIME_CLASS(FieldCol), dbClass, 0, 0, kTableMask);
        items = page.tree.GetCount();
        page.tree.FreeFields();
        page.tree.DeleteAllItems();
    }
    state.counters["items"] = items;
}

void ReportClasses(benchmark::internal::Benchmark* bench) {
    for (int dbClass : kReportClasses)
        bench->Arg(dbClass);
}

BENCHMARK(BM_FillFieldTree)->Apply(ReportClasses)->Unit(benchmark::kMillisecond);

} // namespace
