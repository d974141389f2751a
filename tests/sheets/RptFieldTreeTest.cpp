// The field tree: folders by class mask, report class and project option, its items of the
// asked class, custom definitions moved in, the walk and the freeing of every item, Enter
// and F2, the class masks of the legend and order-by pages, and a field dragged out as list
// data that the list reader takes back.
#include "sheets/fields/RptFieldTree.h"
#include "platform/datamodel/definitions/DefField.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/definitions/plots/DefPatternChrom.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/database/ProjectContext.h"
#include "platform/framework/fields/EnumDefs.h"
#include "platform/framework/fields/FieldCatalog.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/fields/SumDef.h"
#include "platform/framework/types/MObArray.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/mfc/objects/CFile.h"
#include "platform/win32/user/UserHooks.h"
#include "report/engine/PgFactory.h"
#include "sheets/fields/RptDataSource.h"
#include "sheets/fields/RptGrpList.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A global because the window procedure is a plain function without access to the fixture. It
// outlives each test, so SetUp sets it back to 0.
int g_addRequests = 0;

LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The message is tested first, since lParam points to an NMHDR only for WM_NOTIFY.
    if (msg == WM_NOTIFY && ((NMHDR*)lParam)->code == RptFieldTree::NotifyAddField)
        ++g_addRequests;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Bits of the mask that Fill passes on; they can be combined, so kPeakPDA | kSampleSet is 0x101
// and asks for two folders.
constexpr int kPeak = 0x80, kPeakPDA = 0x100, kSampleSet = 0x1;

class RptFieldTreeTest : public testing::Test {
protected:
    void SetUp() override {
        // Has to come before the fields are stored, as they go into this project.
        zvr::test::OpenEmpty(project);
        // Fields that reports of class 1 may show: of peaks (two of them values), PDA peaks and
        // sample sets.
        const FieldDef fields[] = {
            {31001, FieldDef::Double, 0, "Peak", "width", "Width"},
            {31002, FieldDef::Text, 32, "Peak", "label", "Label"},
            {31003, FieldDef::Double, 0, "Peak", "area", "area"},
            {31004, FieldDef::Double, 0, "PeakPDA", "purity", "Purity"},
            {31005, FieldDef::Long, 0, "SampleSet", "lines", "Lines"},
        };
        // The {1} lists the report classes that may show the field. A failed ASSERT ends SetUp,
        // and the test body is then not run, though TearDown is.
        for (const FieldDef& field : fields)
            ASSERT_EQ(FieldCatalog::Store(&project, field, {1}), 0);
        g_addRequests = 0;
        WNDCLASS wc{};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "FieldParent";
        RegisterClass(&wc);
        parent = CreateWindowEx(0, "FieldParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                nullptr, nullptr);
        // As a child of this parent the tree sends its notifications to ParentProc, where they are
        // counted.
        ASSERT_TRUE(
            tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 280), CWnd::FromHandle(parent), 16597));
        ASSERT_TRUE(progress.Create(WS_CHILD, CRect(0, 0, 10, 10), CWnd::FromHandle(parent), 5));
        // One fill moves the bar by 25, so this range leaves room for many fills in one test
        // without reaching its end.
        progress.SetRange32(0, 1000);
    }
    void TearDown() override {
        // The objects hang on the items as plain pointers and are found through them, so they are
        // freed while the window still has its items.
        tree.FreeFields();
        tree.DestroyWindow();
        progress.DestroyWindow();
        DestroyWindow(parent);
        zvr::user::ResetForTest();
        // A window class can be unregistered only when no window of it is left, hence after
        // DestroyWindow. Every SetUp registers the name again.
        UnregisterClass("FieldParent", nullptr);
        // This setting is static and outlives the fixture, while the project is destroyed with it.
        SqlConnection::SetCurrent(nullptr);
    }

    // Always fills below the root. The defaults select no item, add no custom definitions and
    // leave out no field types.
    void Fill(const CRuntimeClass* itemClass, int dbClass, int mask, UINT selectId = 0,
              DrawDefs* custom = nullptr, int skipTypes = 0) {
        PgFactory::PopulateFieldTree(tree, itemClass, dbClass, TVI_ROOT, &progress, selectId, custom,
                                     skipTypes, mask, 1);
    }
    // Top-level items only. An empty tree gives an empty vector, so a test should check the size
    // before it takes Folders()[0].
    std::vector<HTREEITEM> Folders() {
        std::vector<HTREEITEM> folders;
        for (HTREEITEM i = tree.GetRootItem(); i; i = tree.GetNextSiblingItem(i))
            folders.push_back(i);
        return folders;
    }
    std::vector<HTREEITEM> Children(HTREEITEM folder) {
        std::vector<HTREEITEM> items;
        for (HTREEITEM i = tree.GetChildItem(folder); i; i = tree.GetNextSiblingItem(i))
            items.push_back(i);
        return items;
    }
    // Null for an item without an object. A dynamic_cast of null is null again, so the checks
    // after the casts cover this case as well.
    CObject* Data(HTREEITEM item) { return reinterpret_cast<CObject*>(tree.GetItemData(item)); }
    // The catalogue's fields of `table` (in any case) that reports of class 1 may show.
    int CatalogueCount(const char* table, bool skipTypes = false) {
        // Counts from the catalogue itself, so the expected numbers hold whatever other fields the
        // project has besides those stored in SetUp.
        FieldDefs fields;
        FieldCatalog::LoadViewable(&project, 1, fields);
        int n = 0;
        for (int i = 0; i < fields.GetSize(); ++i) {
            const int type = fields.GetAt(i)->Type();
            const bool skipped = type == 0 || type == 5 || type == 6 || type == 7 || type == 9 || type == 10;
            // Adds 1 or 0. The table name is compared without regard to case, and the listed types
            // drop out only when skipTypes is set.
            n += fields.GetAt(i)->GetTable().CompareNoCase(table) == 0 && !(skipTypes && skipped);
        }
        return n;
    }

    ProjectContext project;
    HWND parent = nullptr;
    RptFieldTree tree;
    CProgressCtrl progress;
};

TEST_F(RptFieldTreeTest, FoldersFollowTheMaskTheReportClassAndTheOptions) {
    // A mask of 0 asks for no folder, which shows that the bar moves independently of what is
    // added.
    Fill(RUNTIME_CLASS(FieldCol), 1, 0);
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(progress.GetPos(), 25); // every class steps, shown or not

    Fill(RUNTIME_CLASS(FieldCol), 25, kSampleSet); // sample sets only for reports of class 1 or 26
    EXPECT_EQ(tree.GetCount(), 0u);
    Fill(RUNTIME_CLASS(FieldCol), 1, kPeakPDA); // PDA peaks need option 1
    EXPECT_EQ(tree.GetCount(), 0u);
    // The fill before this line used the same PDA bit and gave nothing, so the option alone makes
    // the difference.
    project.SetOption(1, TRUE);
    Fill(RUNTIME_CLASS(FieldCol), 1, kPeakPDA | kSampleSet);
    ASSERT_EQ(Folders().size(), 2u);
    int image = 0, selected = 0;
    tree.GetItemImage(Folders()[1], image, selected);
    EXPECT_EQ(image, 58);
    // Four fills of 25 steps each, including the three that added no folder.
    EXPECT_EQ(progress.GetPos(), 100);
}

TEST_F(RptFieldTreeTest, FieldsAreItemsOfTheAskedClassSortedInTheirFolder) {
    // With fewer than two items the check of the order below would prove nothing.
    ASSERT_GT(CatalogueCount("Peak"), 1);
    Fill(RUNTIME_CLASS(FieldOrder), 1, kPeak);
    ASSERT_EQ(Folders().size(), 1u);
    const HTREEITEM folder = Folders()[0];
    // In this fill the folder carries no object; when DefField is asked for, the folder has a
    // definition of its own, as the next test shows.
    EXPECT_EQ(Data(folder), nullptr);
    const std::vector<HTREEITEM> items = Children(folder);
    ASSERT_EQ(static_cast<int>(items.size()), CatalogueCount("Peak"));
    // Empty, so it sorts before any text and the first item always passes.
    CString previous;
    for (HTREEITEM item : items) {
        auto* order = dynamic_cast<FieldOrder*>(Data(item));
        ASSERT_NE(order, nullptr);
        // The cast would also accept a derived class; this line asks for exactly FieldOrder.
        EXPECT_EQ(order->GetRuntimeClass(), RUNTIME_CLASS(FieldOrder));
        EXPECT_EQ(order->m_dbClass, 57);
        // Case must be ignored: by character code "area" would come after "Width", but in this
        // order it comes before "Label".
        EXPECT_LE(previous.CompareNoCase(tree.GetItemText(item)), 0);
        previous = tree.GetItemText(item);
    }
    // Free first, then delete the items: the other way round no item would be left through which
    // to reach the objects.
    tree.FreeFields();
    tree.DeleteAllItems();

    // The last argument turns on the leaving out of types, and CatalogueCount applies its own list
    // of them to get the expected number.
    Fill(RUNTIME_CLASS(FieldCol), 1, kPeak, 0, nullptr, 1);
    EXPECT_EQ(static_cast<int>(Children(Folders()[0]).size()), CatalogueCount("Peak", true));
}

TEST_F(RptFieldTreeTest, FieldDefinitionsComeWithTheCustomOnesAndTheLastOfTheIdIsSelected) {
    FieldDefs fields;
    FieldCatalog::LoadViewable(&project, 1, fields);
    const FieldDef* peakField = nullptr;
    for (int i = 0; i < fields.GetSize() && !peakField; ++i)
        if (fields.GetAt(i)->GetTable() == "Peak")
            peakField = fields.GetAt(i);
    ASSERT_NE(peakField, nullptr);
    DrawDefs custom;
    // Built from the same field and so has the same id as the catalogue's item. Two items then
    // match the id to select, which lets the test see which of them wins.
    auto* saved = new DefField(*peakField);
    saved->m_name = "Saved";
    custom.Add(saved);
    // Not of the asked class DefField, so it has to stay behind in the array.
    custom.Add(new DefChrom("Not a field"));
    Fill(RUNTIME_CLASS(DefField), 1, kPeak, peakField->GetId(), &custom);
    ASSERT_EQ(custom.GetSize(), 1); // the field definition moved into the tree
    const HTREEITEM folder = Folders()[0];
    // For DefField the folder itself holds a definition, whose field names the table of the
    // folder.
    auto* folderDef = dynamic_cast<DefField*>(Data(folder));
    ASSERT_NE(folderDef, nullptr);
    ASSERT_NE(folderDef->m_field, nullptr);
    EXPECT_EQ(folderDef->m_field->GetTable(), "Peak");
    const HTREEITEM chosen = tree.GetSelectedItem();
    ASSERT_NE(chosen, nullptr);
    // Comparing pointers shows that the object itself was moved into the tree and not copied. From
    // then on FreeFields deletes it.
    EXPECT_EQ(Data(chosen), saved); // custom definitions come last
    EXPECT_EQ(static_cast<int>(Children(folder).size()), CatalogueCount("Peak") + 1);
}

TEST_F(RptFieldTreeTest, TheWalkVisitsEveryItemOnceAndFreeingDeletesEveryObject) {
    project.SetOption(1, TRUE);
    // The mask has every bit but 0x100000 and 0x800000, so the walk crosses many folders; option 1
    // is set before so that the PDA peaks are among them.
    tree.InitFields(RUNTIME_CLASS(DefField), 1, 0, 0, 0xFF6FFFFF);
    UINT visited = 0;
    HTREEITEM last = nullptr;
    // Goes from an item to its children and then on to the next folder, until there is none. The
    // last item is kept to test the end of the walk on its own.
    for (HTREEITEM i = tree.GetRootItem(); i; i = PgFactory::FindNextItem(tree, i)) {
        ++visited;
        last = i;
    }
    EXPECT_EQ(visited, tree.GetCount());
    EXPECT_EQ(PgFactory::FindNextItem(tree, last), nullptr);
    const HTREEITEM firstFolder = tree.GetRootItem();
    // A folder without items is its own last item. In both cases the next step must lead to the
    // second folder, for a child by way of its parent.
    const HTREEITEM lastOfFirst = Children(firstFolder).empty() ? firstFolder : Children(firstFolder).back();
    EXPECT_EQ(PgFactory::FindNextItem(tree, lastOfFirst), tree.GetNextSiblingItem(firstFolder));
    tree.FreeFields(); // the sanitizer build sees a leak or a second free
    tree.DeleteAllItems();
    tree.FreeFields(); // an empty tree: nothing to do
}

TEST_F(RptFieldTreeTest, EnterAsksToAddAndF2RenamesOnlySummaryFunctions) {
    EnumDefs functions;
    functions.Add(0, "None");
    functions.Add(3, "Mean");
    functions.Add(9, "Other");
    // The functions stand at the top level without folders, so Folders() returns the functions
    // themselves in the order in which they were added.
    tree.InitFields(functions);
    ASSERT_EQ(Folders().size(), 3u);
    int image = 0, selected = 0;
    tree.GetItemImage(Folders()[1], image, selected);
    EXPECT_EQ(image, 75);
    tree.GetItemImage(Folders()[2], image, selected);
    EXPECT_EQ(image, 0);
    // The object keeps the value given to Add, here 3, and not its position 1 in the list.
    EXPECT_EQ(dynamic_cast<SumDef*>(Data(Folders()[1]))->m_type, 3);

    // The low word of lParam is the repeat count. SendMessage returns after the tree has handled
    // the key, so the counter can be read at once.
    tree.SendMessage(WM_KEYDOWN, VK_RETURN, 3); // held down: three repeats
    EXPECT_EQ(g_addRequests, 3);
    tree.SelectItem(Folders()[1]);
    tree.SendMessage(WM_KEYDOWN, VK_F2, 1);
    ASSERT_NE(tree.GetEditControl(), nullptr);
    // TRUE cancels the edit and leaves the label as it was; it is closed before the items are
    // freed and deleted below.
    tree.EndEditLabelNow(TRUE);
    tree.FreeFields();
    tree.DeleteAllItems();

    Fill(RUNTIME_CLASS(FieldCol), 1, kPeak);
    tree.SelectItem(Children(Folders()[0])[0]);
    tree.SendMessage(WM_KEYDOWN, VK_F2, 1); // a field: a beep, no editing
    EXPECT_EQ(tree.GetEditControl(), nullptr);
}

TEST_F(RptFieldTreeTest, ADraggedFieldIsListDataTheReaderTakesBack) {
    Fill(RUNTIME_CLASS(FieldSum), 1, kPeak);
    auto* dragged = dynamic_cast<FieldSum*>(Data(Children(Folders()[0])[0]));
    ASSERT_NE(dragged, nullptr);
    // CObArray keeps only the pointer, so the field still belongs to the tree.
    CObArray items;
    items.Add(dragged);
    const auto format = static_cast<WORD>(RptGrpList::Format(RptGrpList::Legend));
    // The using lines make OnRenderFileData public in this struct, so the test can call it without
    // a real drag, and take over the constructors of the base.
    struct Source : RptDataSource {
        using RptDataSource::OnRenderFileData;
        using RptDataSource::RptDataSource;
    } source(&items, format);
    // Only the format is set; it must be the one given to the source above.
    FORMATETC asked{};
    asked.cfFormat = format;
    CMemFile file;
    ASSERT_TRUE(source.OnRenderFileData(&asked, &file));
    // After writing, the position is at the end of the data; the reader has to start from the
    // beginning.
    file.SeekToBegin();
    MObArray dropped(1);
    ASSERT_TRUE(RptGrpList::Read(file, RptGrpList::Legend, dropped));
    ASSERT_EQ(dropped.GetSize(), 1);
    // The reader made a new object, so the id is compared and not the pointer.
    EXPECT_EQ(static_cast<FieldSum*>(dropped.GetAt(0))->GetId(), dragged->GetId());
    // The class number travels with the data: 57 is also what the peak items carry in the sorting
    // test.
    EXPECT_EQ(static_cast<FieldSum*>(dropped.GetAt(0))->m_dbClass, 57);
}

TEST(PgFactoryFiltersTest, MasksFollowTheExactClass) {
    // DefChrom and DefPatternChrom share the legend mask but not the order-by mask, so a lookup
    // that accepted base classes would fail here. DrawDef stands for a class that gets 0 for both.
    struct Case {
        const CRuntimeClass* cls;
        int legend;
        int orderBy;
    } cases[] = {
        {RUNTIME_CLASS(DefChrom), 0x7FFF, 0x7F},
        {RUNTIME_CLASS(DefPatternChrom), 0x7FFF, 0}, // derived from DefChrom, a row of its own
        {RUNTIME_CLASS(DefTable), 0, 0x6FBFFF},
        {RUNTIME_CLASS(DefGPCLSRayPlot), 0x3FFF, 0x207F},
        {RUNTIME_CLASS(DefGPCLSDebeyePlot), 0, 0},
        {RUNTIME_CLASS(DefField), 0, 0x3A07F},
        {RUNTIME_CLASS(DrawDef), 0, 0},
    };
    for (const Case& c : cases) {
        // Names the class in the message of whichever of the two checks fails.
        SCOPED_TRACE(c.cls->m_lpszClassName);
        EXPECT_EQ(PgFactory::SetLegendFilter(c.cls), c.legend);
        EXPECT_EQ(PgFactory::SetOrderByFilter(c.cls), c.orderBy);
    }
}

} // namespace
