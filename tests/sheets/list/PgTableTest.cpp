// The table columns page: fields added from the tree by button, double click, Enter and dragging;
// columns removed, copied and pasted between sheets (only columns of a pasted list are taken, and a
// damaged list gives nothing), a plain field's column as well; sort orders by menu and their offers
// whatever the selection order; the menu cut down to what applies; and the peak columns a summary by
// component cannot show.
#include "tests/sheets/list/support/ListPageFixture.h"

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/fields/SumDef.h"
#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/transfer/COleDataSource.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/fields/RptGrpList.h"
#include "sheets/pages/list/PgTable.h"
#include "table/drawing/TableDrawable.h"
#include "table/drawing/TableNotifiable.h"

#include <cstring>
#include <vector>

using namespace zvr::test;
using namespace zvr::user;

namespace {

enum : int { kTableAdd = 16943, kTableRemove = 16944, kTree = 16597 };

class PgTableTest : public ListPageFixture {
protected:
    // A table showing the given catalogue fields as its columns.
    static void Columns(DefTable& def, std::initializer_list<UINT> ids) {
        for (UINT id : ids) {
            const FieldCol column = Column(id);
            def.GetColDefs().Add(new ColDef(&column, 1, 0, 0, -1));
        }
    }
    static std::vector<UINT> Ids(const DefTable& def) {
        std::vector<UINT> ids;
        for (int i = 0; i < def.NumCols(); ++i)
            ids.push_back(def.GetColDefs()[i]->GetFieldId());
        return ids;
    }
    PgTable& Open(DefTable& def, MDrawable* preview = nullptr) {
        ListPageFixture::Open(def, RUNTIME_CLASS(PgTable), preview);
        return Page<PgTable>();
    }
    void Command(UINT id) {
        m_sheet->GetActivePage()->SendMessage(WM_COMMAND, id, 0);
        Pump();
    }
};

TEST_F(PgTableTest, FieldsComeFromTheTreeByButtonDoubleClickAndEnterAndGoToTheEnd) {
    DefTable def;
    Columns(def, {kArea});
    PgTable& page = Open(def);
    EXPECT_EQ(def.m_changed, 0);

    ASSERT_TRUE(SelectField(page.Tree(), kHeight));
    Click(kTableAdd);
    EXPECT_EQ(Ids(def), (std::vector<UINT>{kArea, kHeight}));
    EXPECT_EQ(def.m_changed, 1) << "the columns decide which data the table fetches";

    ASSERT_TRUE(SelectField(page.Tree(), kResultName));
    RECT item{};
    page.Tree().GetItemRect(page.Tree().GetSelectedItem(), &item, TRUE);
    DoubleClick(page.Tree().m_hWnd, {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    Script().Key(VK_RETURN);
    Pump();
    EXPECT_EQ(Ids(def), (std::vector<UINT>{kArea, kHeight, kResultName, kResultName}));

    // A folder, and a field that may not be used, add nothing.
    page.Tree().SelectItem(page.Tree().GetRootItem());
    Click(kTableAdd);
    ASSERT_TRUE(SelectField(page.Tree(), kArea));
    reinterpret_cast<FieldCol*>(page.Tree().GetItemData(page.Tree().GetSelectedItem()))->m_usable = 0;
    Click(kTableAdd);
    EXPECT_EQ(def.NumCols(), 4);
}

// A column added from the tree is as wide as its heading, whether the widths come from the content or
// are kept as set: in the page's table, and in a report's table drawn from the definition.
TEST_F(PgTableTest, AnAddedColumnIsAsWideAsItsHeading) {
    for (int fromContent : {0, 1}) {
        SCOPED_TRACE(fromContent);
        DefTable def;
        def.m_widthFromContent = fromContent;
        Columns(def, {kArea});
        PgTable& page = Open(def);
        ASSERT_TRUE(SelectField(page.Tree(), kHeight));
        Click(kTableAdd);
        ASSERT_EQ(def.NumCols(), 2);
        ColDef& added = *def.GetColDefs()[1];
        page.Control().UpdateWindow();
        CClientDC dc(&page.Control());
        CFont font;
        def.CreateFont(&dc, font, DefTable::FontHeadings);
        CFont* before = dc.SelectObject(&font);
        const int heading = dc.GetTextExtent(added.Heading(1)).cx;
        dc.SelectObject(before);
        EXPECT_GE(added.m_size.cx, heading) << "in the page";
        TableDrawable report;
        report.SetDefTable(&def, FALSE);
        EXPECT_GE(report.SizeNeededForCol(&dc, &added, 1, 0).cx, heading) << "in a report";
    }
}

// Counts what the preview paints.
struct CountedPreview : MDrawable {
    int draws = 0;
    CRect GetBoundingRect() override { return CRect(0, 0, 1000, 500); }
    CDC* Draw(CDC* dc, DrawDef*) override {
        ++draws;
        return dc;
    }
};

TEST_F(PgTableTest, SelectedColumnsAreRemovedAndTheButtonsFollowTheSelection) {
    DefTable def;
    Columns(def, {kArea, kHeight, kLabel});
    CountedPreview preview;
    PgTable& page = Open(def, &preview);
    AdvanceClock(300);
    Pump();
    EXPECT_FALSE(::IsWindowEnabled(Item(kTableRemove)));
    ClickHeading(page.Control(), 0);
    ClickHeading(page.Control(), 2, true);
    AdvanceClock(300);
    Pump();
    EXPECT_TRUE(::IsWindowEnabled(Item(kTableRemove)));
    EXPECT_FALSE(::IsWindowEnabled(Item(16946))) << "properties are for one column";
    const int painted = preview.draws;
    Click(kTableRemove);
    EXPECT_EQ(Ids(def), (std::vector<UINT>{kHeight}));
    EXPECT_GT(preview.draws, painted) << "the preview shows the change at once";
}

TEST_F(PgTableTest, ColumnsCopiedInOneSheetPasteIntoAnother) {
    DefTable from;
    Columns(from, {kArea, kHeight, kLabel});
    PgTable& source = Open(from);
    ClickHeading(source.Control(), 2);
    ClickHeading(source.Control(), 0, true);
    Command(ID_EDIT_COPY);
    m_sheet.reset();

    DefTable to;
    Columns(to, {kResultName});
    Open(to);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(Ids(to), (std::vector<UINT>{kResultName, kArea, kLabel})) << "in column order, at the end";
    EXPECT_EQ(to.m_changed, 1);

    // A list that holds other kinds gives only its columns, one after the other.
    FieldCol height = Column(kHeight), again = Column(kHeight);
    SumDef sum(3);
    FieldSum legend(&height, 57);
    CObArray mixed;
    for (CObject* item : std::initializer_list<CObject*>{&sum, &height, &legend, &again})
        mixed.Add(item);
    ASSERT_TRUE(RptGrpList::Copy(mixed, RptGrpList::Columns));
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(Ids(to), (std::vector<UINT>{kResultName, kArea, kLabel, kHeight, kHeight}));

    // Damaged bytes under the format paste nothing.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, 7);
    std::memcpy(::GlobalLock(block), "\x01\x00\xff\xff\x01\x00\x09", 7);
    ::GlobalUnlock(block);
    auto* source2 = new COleDataSource;
    source2->CacheGlobalData((CLIPFORMAT)RptGrpList::Format(RptGrpList::Columns), block);
    source2->SetClipboard();
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(to.NumCols(), 5);
}

TEST_F(PgTableTest, APlainFieldColumnCopiesAndOpensItsPropertiesAsAnyOther) {
    // As older tables hold their columns: a field without column settings.
    DefTable from;
    const FieldDef plain(kArea, FieldDef::Double, 0, "Peak", "area", "Area");
    from.GetColDefs().Add(new ColDef(&plain, 1, 0, 0, -1));
    PgTable& source = Open(from);
    ClickHeading(source.Control(), 0);
    FieldDefPtrs selected;
    source.GetSelectedCols(selected);
    ASSERT_EQ(selected.GetSize(), 1);
    EXPECT_TRUE(selected.GetAt(0)->IsKindOf(RUNTIME_CLASS(FieldCol))) << "the properties dialog can take it";
    Command(ID_EDIT_COPY);
    m_sheet.reset();

    DefTable to;
    Open(to);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(Ids(to), (std::vector<UINT>{kArea}));
}

TEST_F(PgTableTest, AFieldDraggedFromTheTreeDropsWhereItIsLet) {
    DefTable def;
    Columns(def, {kLabel, kHeight});
    PgTable& page = Open(def);
    ASSERT_TRUE(SelectField(page.Tree(), kArea));
    const POINT first = Heading(page.Control(), 0);
    DragSelected(page.Tree(), page.Control().m_hWnd, {first.x - 2, first.y});
    ASSERT_EQ(Ids(def), (std::vector<UINT>{kArea, kLabel, kHeight})) << "on the first column: before it";

    RECT client;
    page.Control().GetClientRect(&client);
    ASSERT_TRUE(SelectField(page.Tree(), kResultName));
    DragSelected(page.Tree(), page.Control().m_hWnd, {client.right - 2, first.y});
    EXPECT_EQ(Ids(def), (std::vector<UINT>{kArea, kLabel, kHeight, kResultName}))
        << "past the last: appended";
}

TEST_F(PgTableTest, SortOrdersAreOfferedWhenAnySelectedColumnCanTakeThem) {
    DefTable def;
    Columns(def, {kArea, kHeight, kLabel});
    PgTable& page = Open(def);
    EXPECT_FALSE(page.EnableOrderAscend()) << "nothing selected";
    ClickHeading(page.Control(), 1);
    page.OnOrderDescend();
    ASSERT_EQ(def.m_orderBy.GetSize(), 1);
    EXPECT_EQ(static_cast<FieldOrder*>(def.m_orderBy.GetAt(0))->m_descending, 1);

    // Two columns, one of them descending: whichever was selected first, both orders are offered.
    for (int first : {0, 1}) {
        ClickHeading(page.Control(), first);
        ClickHeading(page.Control(), 1 - first, true);
        EXPECT_TRUE(page.EnableOrderAscend()) << "first selected: " << first;
        EXPECT_TRUE(page.EnableOrderDescend()) << "first selected: " << first;
        EXPECT_TRUE(page.EnableOrderNone());
    }
    page.OnOrderAscend();
    EXPECT_FALSE(page.EnableOrderAscend());
    EXPECT_EQ(def.m_orderBy.GetSize(), 2);
    page.OnOrderNone();
    EXPECT_EQ(def.m_orderBy.GetSize(), 0);
}

TEST_F(PgTableTest, TheMenuOffersWhatAppliesAndItsChoiceIsCarriedOut) {
    DefTable def;
    Columns(def, {kArea, kHeight});
    PgTable& page = Open(def);
    const auto commands = [&page] {
        CMenu menu;
        std::vector<UINT> ids;
        if (CMenu* popup = page.LoadPopupMenu(menu) ? menu.GetSubMenu(0) : nullptr)
            for (int i = 0; i < popup->GetMenuItemCount(); ++i)
                ids.push_back(popup->GetMenuItemID(i));
        return ids;
    };
    // A right click shows the page's menu in place of the table's own.
    RECT client;
    page.Control().GetClientRect(&client);
    Script().RightClick(page.Control().m_hWnd, {client.right - 4, client.bottom - 4});
    Pump();
    ASSERT_EQ(MenusShown().size(), 1u);
    EXPECT_EQ(MenusShown()[0].owner, page.m_hWnd);

    // Without a selection: neither properties nor removing; never cut or copy, and paste only with
    // columns on the clipboard.
    EXPECT_EQ(commands(), (std::vector<UINT>{16900}));
    ClickHeading(page.Control(), 0);
    EXPECT_EQ(commands(), (std::vector<UINT>{16586, 16577, 16901, 0, 16561, 16569, 0, 16900}));

    // The choice is the page's to carry out, or the table's.
    ScriptMenuCommand(16561);
    TableNotifyInfo record{};
    record.hdr = {page.Control().m_hWnd, 16942, TN_EXECUTEPOPUPMENU};
    record.words[TableNotifyInfo::W10] = -1;
    page.SendMessage(WM_NOTIFY, 16942, (LPARAM)&record);
    ASSERT_EQ(def.m_orderBy.GetSize(), 1);
    EXPECT_EQ(def.m_orderBy.GetAt(0)->GetId(), (UINT)kArea);
    EXPECT_EQ(record.words[TableNotifyInfo::W10], 16561) << "nothing for the table to do";
    ScriptMenuCommand(16901);
    page.SendMessage(WM_NOTIFY, 16942, (LPARAM)&record);
    EXPECT_EQ(record.words[TableNotifyInfo::W10], 4700) << "the table hides the selected columns";
}

TEST_F(PgTableTest, LeavingWithPeakColumnsInASummaryByComponentAsksFirst) {
    DefTable def;
    Columns(def, {kArea, kResultName});
    def.m_compSummary = 1;
    Open(def);
    for (int answer : {IDCANCEL, IDOK}) {
        SetMessageBoxHook([answer](const MessageBoxRecord&) { return answer; });
        MessageBoxes().clear();
        m_sheet->SetActivePage(1);
        Pump();
        ASSERT_EQ(MessageBoxes().size(), 1u);
        EXPECT_EQ(MessageBoxes()[0].text, Text(16091));
        EXPECT_EQ(m_sheet->GetActiveIndex(), answer == IDOK ? 1 : 0);
    }
    EXPECT_EQ(Ids(def), (std::vector<UINT>{kResultName}));
}

} // namespace
