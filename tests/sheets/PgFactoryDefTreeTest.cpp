// The definition palette: its kinds in order, folders by project option, progress steps, the
// composite left out on request, and saved definitions under the item of their exact class.
#include "platform/datamodel/definitions/DefBitmap.h"
#include "platform/datamodel/definitions/DefCompStatus.h"
#include "platform/datamodel/definitions/DefComposite.h"
#include "platform/datamodel/definitions/DefInfo.h"
#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/DefPage.h"
#include "platform/datamodel/definitions/DefShape.h"
#include "platform/datamodel/definitions/DefText.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/datamodel/definitions/tables/DefLCCalPtTable.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/definitions/tables/DefVial.h"
#include "platform/framework/database/ProjectContext.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/win32/user/UserHooks.h"
#include "report/engine/PgFactory.h"
#include "sheets/fields/RptFieldTree.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Fills a real tree control with the definition palette and reads it back item by item. Each test
// sets project options, lets the factory populate the tree, and compares the runtime classes of
// the objects behind the items, their texts and the position of the progress bar. The fixture
// holds the open project, the hidden parent window and both controls. The objects behind the items
// belong to the test, so they have to be freed before the tree is emptied or destroyed.
class PgFactoryDefTreeTest : public testing::Test {
protected:
    void SetUp() override {
        zvr::test::OpenEmpty(project);
        parent =
            CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(tree.Create(WS_CHILD, CRect(0, 0, 300, 280), CWnd::FromHandle(parent), 1));
        ASSERT_TRUE(progress.Create(WS_CHILD, CRect(0, 0, 10, 10), CWnd::FromHandle(parent), 2));
        // The range is far wider than the steps taken, so the control does not clip the position
        // the tests read back.
        progress.SetRange32(0, 1000);
    }
    void TearDown() override {
        // This comes before the window is destroyed, because the objects are reached through the
        // tree's items.
        tree.FreeFields(); // the caller owns every item's object
        tree.DestroyWindow();
        progress.DestroyWindow();
        DestroyWindow(parent);
        zvr::user::ResetForTest();
        // Cleared while the project still exists: the fixture's members are destroyed only after
        // this method returns.
        SqlConnection::SetCurrent(nullptr);
    }
    // Options are only switched on here. A test that fills the tree more than once has to clear
    // the earlier ones itself.
    void Fill(std::set<int> options, int saved = 0, int noComposite = 0) {
        for (int option : options)
            project.SetOption(option, TRUE);
        PgFactory::PopulateDefTree(tree, saved, &progress, noComposite);
    }
    // The item data is a pointer to the item's object, or zero for an item that only groups
    // others; such an item gives null.
    const CRuntimeClass* ClassOf(HTREEITEM item) {
        auto* object = reinterpret_cast<CObject*>(tree.GetItemData(item));
        return object ? object->GetRuntimeClass() : nullptr;
    }
    // Lists one level only, in display order. A null item stands for the root level.
    std::vector<const CRuntimeClass*> Classes(HTREEITEM under) {
        std::vector<const CRuntimeClass*> classes;
        for (HTREEITEM i = under ? tree.GetChildItem(under) : tree.GetRootItem(); i;
             i = tree.GetNextSiblingItem(i))
            classes.push_back(ClassOf(i));
        return classes;
    }
    // The index counts from zero, so 14 is the fifteenth root item. Past the end the result is
    // null.
    HTREEITEM RootAt(int index) {
        HTREEITEM item = tree.GetRootItem();
        while (item && index-- > 0)
            item = tree.GetNextSiblingItem(item);
        return item;
    }
    static int Count(const std::vector<const CRuntimeClass*>& classes, const CRuntimeClass* cls) {
        int n = 0;
        for (const CRuntimeClass* c : classes)
            n += c == cls;
        return n;
    }

    ProjectContext project;
    HWND parent = nullptr;
    RptFieldTree tree;
    CProgressCtrl progress;
};

// What the report field tree adds to the progress, kept apart because every expected position
// includes it.
constexpr int kFieldTreeSteps = 25;

TEST_F(PgFactoryDefTreeTest, WithoutOptionsTheKindsStandInOrderWithoutFolders) {
    Fill({});
    // The order matters as much as the contents: the tests below find items by their index in this
    // list. A null marks an item without an object of its own.
    const std::vector<const CRuntimeClass*> expected = {
        RUNTIME_CLASS(DefChrom),
        RUNTIME_CLASS(DefTable),
        RUNTIME_CLASS(DefLCCalPlot),
        RUNTIME_CLASS(DefLCCalPtTable),
        RUNTIME_CLASS(DefLCCalAvgTable),
        RUNTIME_CLASS(DefInstMth),
        RUNTIME_CLASS(DefProcMth),
        RUNTIME_CLASS(DefRptMth),
        RUNTIME_CLASS(DefExportMth),
        RUNTIME_CLASS(DefMthSet),
        RUNTIME_CLASS(DefSampleSetMth),
        RUNTIME_CLASS(DefSysInfo),
        RUNTIME_CLASS(DefSampleSet),
        RUNTIME_CLASS(DefVial),
        nullptr, // drawing objects
        RUNTIME_CLASS(DefInfo),
        nullptr, // the report fields
        RUNTIME_CLASS(DefComposite),
        RUNTIME_CLASS(DefPage),
        RUNTIME_CLASS(DefErrorLog),
    };
    EXPECT_EQ(Classes(nullptr), expected);
    EXPECT_EQ(Classes(RootAt(14)),
              (std::vector<const CRuntimeClass*>{RUNTIME_CLASS(DefLine), RUNTIME_CLASS(DefRect),
                                                 RUNTIME_CLASS(DefBitmap), RUNTIME_CLASS(DefText)}));
    int image = 0, selected = 0;
    tree.GetItemImage(RootAt(15), image, selected);
    EXPECT_EQ(image, 47);
    tree.GetItemImage(RootAt(16), image, selected);
    EXPECT_EQ(image, 46);
    // The object behind the item is reached directly here, to show that its name and the item's
    // text agree.
    auto* chrom = reinterpret_cast<DrawDef*>(tree.GetItemData(RootAt(0)));
    EXPECT_EQ(chrom->m_name, tree.GetItemText(RootAt(0))); // named as its item
    // 52 is the sum 24 + 10 + 6 + 5 + 4 + 3, the same as in the row for options 2, 12 and 13
    // below, so those folders take no extra steps.
    EXPECT_EQ(progress.GetPos(), 52 + kFieldTreeSteps);
}

TEST_F(PgFactoryDefTreeTest, FoldersAndTheirKindsFollowTheOptions) {
    // One row per set of options. Leaving the composite out takes away one root item and one
    // progress step, so the checks subtract noComposite from both.
    struct Case {
        std::set<int> options;
        int folders;    // root items beyond the twenty without options
        int firstKinds; // kinds of the first option folder
        int steps;      // progress beyond the field tree's
        int noComposite;
    } cases[] = {
        {{5}, 1, 11, 24 + 12 + 6 + 5 + 4 + 3, 0},
        {{1}, 1, 10, 24 + 12 + 6 + 5 + 4 + 3, 0}, // no component status; its step is taken
        {{4}, 1, 6, 24 + 10 + 10 + 5 + 4 + 3, 0}, // GPC without the general, conformation and Rayleigh kinds
        {{2, 12, 13}, 3, 4, 24 + 10 + 6 + 5 + 4 + 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // The tree is used again for each row. The objects have to be freed first, as deleting the
        // items would lose the only way to them.
        tree.FreeFields();
        tree.DeleteAllItems();
        progress.SetPos(0);
        // Options set for the previous row are still on in the project, so all that the rows use
        // are switched off again.
        for (int option = 0; option < 20; ++option)
            project.SetOption(option, FALSE);
        Fill(c.options, 0, c.noComposite);
        const std::vector<const CRuntimeClass*> roots = Classes(nullptr);
        // For the last row this is 20 - 1 + 3 = 22 root items, and the progress below comes to 52
        // - 1 + 25 = 76.
        EXPECT_EQ(static_cast<int>(roots.size()), 20 - c.noComposite + c.folders);
        EXPECT_EQ(Count(roots, RUNTIME_CLASS(DefComposite)), 1 - c.noComposite);
        // The option folders follow the fixed items, so the first one stands at 20, or at 19 when
        // the composite is left out.
        EXPECT_EQ(static_cast<int>(Classes(RootAt(20 - c.noComposite)).size()), c.firstKinds);
        EXPECT_EQ(progress.GetPos(), c.steps - c.noComposite + kFieldTreeSteps);
    }
    // Option 4: the GPC folder's kinds sorted by their names.
    std::vector<std::string> names;
    for (HTREEITEM i = tree.GetChildItem(RootAt(19)); i; i = tree.GetNextSiblingItem(i))
        names.push_back(static_cast<LPCTSTR>(tree.GetItemText(i)));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST_F(PgFactoryDefTreeTest, SavedDefinitionsStandUnderTheirExactKindByName) {
    // Stored against the alphabet, so that finding Alpha first shows the items are sorted by name
    // and not by the order of storing.
    for (const char* name : {"Zeta", "Alpha"}) {
        DefChrom chrom(name);
        ASSERT_NE(chrom.Store(), 0);
    }
    DefGPCViscCalPlot visc("Viscosity");
    ASSERT_NE(visc.Store(), 0);
    DefSSSumPlot hidden("Hidden"); // its folder needs option 2
    ASSERT_NE(hidden.Store(), 0);
    // The second argument asks for the saved definitions as well; the other tests that use Fill
    // leave it at 0.
    Fill({3}, 1);
    const HTREEITEM chromItem = RootAt(0);
    ASSERT_EQ(Classes(chromItem).size(), 2u);
    EXPECT_EQ(tree.GetItemText(tree.GetChildItem(chromItem)), "Alpha");
    // The twenty fixed items take the indexes 0 to 19, so this is the folder that option 3 adds.
    const HTREEITEM gpc = RootAt(20);
    int viscItems = 0;
    // Kinds without a saved definition have no children. Exactly one may have some, which shows
    // that the definition is filed once and under its own class, not under a related kind too.
    for (HTREEITEM kind = tree.GetChildItem(gpc); kind; kind = tree.GetNextSiblingItem(kind))
        if (tree.ItemHasChildren(kind)) {
            ++viscItems;
            EXPECT_EQ(ClassOf(kind), RUNTIME_CLASS(DefGPCViscCalPlot));
            EXPECT_EQ(tree.GetItemText(tree.GetChildItem(kind)), "Viscosity");
        }
    EXPECT_EQ(viscItems, 1);
    // The definition of a kind left out was freed with the list (the sanitizer build sees a leak).
}

TEST_F(PgFactoryDefTreeTest, WithoutAProjectNoFolderIsShown) {
    SqlConnection plain;
    zvr::test::OpenEmpty(plain);
    // There is no progress control here, so this also covers populating the tree with a null one.
    // Twenty is the number of root items a project without options gives.
    PgFactory::PopulateDefTree(tree, 1, nullptr, 0);
    EXPECT_EQ(Classes(nullptr).size(), 20u);
}

} // namespace
