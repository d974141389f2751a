/*
 * Sets up a project with four catalogue fields, opens a sheet over one definition on a chosen
 * page, and turns test calls into scripted mouse, key and command input. SetUp prepares the
 * project before Open builds m_sheet, and Item, Click and Apply reach the page through that sheet,
 * so they need Open first. Most input helpers end with Pump, so the handlers have run before the
 * test looks at the result. Positions are worked out from the live tree, list or table just before
 * each click.
 */
#include "tests/sheets/list/support/ListPageFixture.h"

#include "platform/framework/database/SqlCursor.h"
#include "platform/framework/fields/EnumDefs.h"
#include "platform/framework/fields/FieldCatalog.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/mfc/dialogs/CTreeCtrl.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/UserHooks.h"
#include "report/engine/PgFactory.h"
#include "table/drawing/TableDrawable.h"
#include "table/windows/TableControl.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <cstdlib>

namespace zvr::test {

namespace {

// One table feeds both the catalogue in SetUp and the lookup in Column, so a field added here
// becomes available to both.
const FieldDef kFields[] = {
    {kArea, FieldDef::Double, 0, "Peak", "area", "Area"},
    {kHeight, FieldDef::Double, 0, "Peak", "height", "Height"},
    {kLabel, FieldDef::Text, 32, "Peak", "label", "Label"},
    {kResultName, FieldDef::Text, 32, "Result", "name", "Result"},
};

} // namespace

void ListPageFixture::SetUpTestSuite() {
    // The source tree, as the test runner gives it.
    const char* shared = std::getenv("ZVR_SHARED");
    // With ZVR_SHARED set to /src the file is /src/host/zvr2-sheet-resources.txt; without it the
    // path starts at the working directory.
    const std::string root = std::string(shared ? shared : ".") + "/host/";
    std::string error;
    s_resources = ResourceLoadModule((root + "zvr2-sheet-resources.txt").c_str(), &error);
    ASSERT_NE(s_resources, nullptr) << error;
}

std::vector<std::string> ListPageFixture::DroppedChoices() {
    std::vector<std::string> choices;
    HWND list = FindWindowEx(nullptr, nullptr, "ComboLBox", nullptr);
    // The handle is tested first, so with no list dropped nothing is sent and the result is empty.
    for (int i = 0; list && i < (int)::SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
        char text[64] = "";
        ::SendMessage(list, LB_GETTEXT, i, (LPARAM)text);
        choices.push_back(text);
    }
    return choices;
}

// Unlike Click, this does not pump; the caller must call Pump before looking at the effect.
void ListPageFixture::ClickDroppedChoice(int index) {
    HWND list = FindWindowEx(nullptr, nullptr, "ComboLBox", nullptr);
    ASSERT_NE(list, nullptr) << "no list is dropped";
    RECT item{};
    ::SendMessage(list, LB_GETITEMRECT, index, (LPARAM)&item);
    zvr::user::Script().Click(list, {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
}

std::vector<std::string> ListPageFixture::Texts(const EnumDefs& texts) {
    std::vector<std::string> all;
    for (int i = 0; i < texts.GetSize(); ++i)
        all.push_back(static_cast<LPCTSTR>(texts.GetAt(i).m_text));
    return all;
}

void ListPageFixture::TearDownTestSuite() {
    ResourceFreeModule(s_resources);
}

void ListPageFixture::SetUp() {
    OpenEmpty(m_project);
    // The pages' trees offer these fields alone: a tree that does not scroll shows them all.
    SqlCursor cursor(&m_project);
    // The old rows go before the new fields are stored, and a failure here ends SetUp before any
    // Store.
    ASSERT_EQ(cursor.Statement("DELETE FROM fieldview WHERE dbclass IN (1, 25, 26)"), 0);
    ASSERT_EQ(cursor.Execute(), 0);
    for (const FieldDef& field : kFields)
        ASSERT_EQ(FieldCatalog::Store(&m_project, field, {1, 25}), 0);
}

void ListPageFixture::TearDown() {
    // The sheet goes first, while m_project still exists; the member is destroyed only after
    // TearDown. Without an Open the reset does nothing.
    m_sheet.reset();
    zvr::user::ResetForTest();
    SqlConnection::SetCurrent(nullptr);
}

MPreviewSheet& ListPageFixture::Open(DrawDef& def, CRuntimeClass* page, MDrawable* preview) {
    m_sheet = std::make_unique<MPreviewSheet>("Sheet", nullptr, &def, 0, preview);
    m_sheet->SetActivePage(page);
    EXPECT_TRUE(m_sheet->Create());
    // The preview is a child of the sheet's window, so it can be made only after Create has
    // succeeded.
    if (preview) {
        EXPECT_TRUE(m_sheet->GetPreviewWnd().CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 400, 10, 207,
                                                      107, m_sheet->m_hWnd, nullptr));
    }
    // Page() casts the active page unchecked, so a wrong page must show here. EXPECT is used
    // because ASSERT cannot return from a function with a result.
    EXPECT_EQ(m_sheet->GetActivePage()->GetRuntimeClass(), page);
    Pump();
    return *m_sheet;
}

HWND ListPageFixture::Item(int id) const {
    return ::GetDlgItem(m_sheet->GetActivePage()->m_hWnd, id);
}

void ListPageFixture::Pump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A message consumed by the pre-translation must not be dispatched a second time.
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
}

void ListPageFixture::Click(int id) {
    zvr::user::Script().Click(Item(id));
    Pump();
}

void ListPageFixture::DoubleClick(HWND hwnd, POINT client) {
    zvr::user::Script().DoubleClick(hwnd, client);
    Pump();
}

void ListPageFixture::Apply() {
    // Sends what the button itself would send: its id in the low word, BN_CLICKED in the high word
    // and its handle as lParam.
    m_sheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED),
                         (LPARAM)::GetDlgItem(m_sheet->m_hWnd, ID_APPLY_NOW));
    Pump();
}

BOOL ListPageFixture::SelectField(CTreeCtrl& tree, UINT id) {
    for (HTREEITEM item = tree.GetRootItem(); item; item = PgFactory::FindNextItem(tree, item)) {
        // Item data must be null or a CObject's address; an object that is no FieldDef is passed
        // over.
        const auto* field = dynamic_cast<const FieldDef*>(reinterpret_cast<CObject*>(tree.GetItemData(item)));
        if (field && field->GetId() == id) {
            // Shown, as a user sees it before picking it: its folder the only one open.
            const HTREEITEM folder = tree.GetParentItem(item);
            // Only top-level items are walked, so the field's folder has to be one of them.
            for (HTREEITEM root = tree.GetRootItem(); root; root = tree.GetNextSiblingItem(root))
                tree.Expand(root, root == folder ? TVE_EXPAND : TVE_COLLAPSE);
            return tree.SelectItem(item);
        }
    }
    return FALSE;
}

FieldCol ListPageFixture::Column(UINT id) {
    for (const FieldDef& field : kFields)
        if (field.GetId() == id)
            return FieldCol(&field, 57);
    return FieldCol();
}

namespace {

POINT Centre(TableControl& table, const CellDef& cell) {
    table.UpdateWindow(); // measured as the user sees it
    CClientDC dc(&table);
    // Sets the mapping in which the cell is calculated; LPtoDP then needs the same mapping to turn
    // the centre into client pixels.
    table.GetDrawable()->OnPrepareDC(&dc, nullptr);
    CRect rect;
    table.GetInteractor()->CalcCellRect(&dc, cell, rect, nullptr, FALSE);
    CPoint centre = rect.CenterPoint();
    dc.LPtoDP(&centre);
    return centre;
}

} // namespace

POINT ListPageFixture::Heading(TableControl& table, int column) {
    CellDef cell;
    cell.Set(table.GetDrawable()->GetCol(column), 0);
    return Centre(table, cell);
}

POINT ListPageFixture::RowCell(TableControl& table, int row) {
    table.UpdateWindow(); // measured as the user sees it
    const TableDrawable& drawable = *table.GetDrawable();
    const int height = drawable.RowHeight();
    // With a row head 30 wide, a heading 20 high and rows of 16, row 2 gives (34, 60): 20 + 32 +
    // 8.
    return {drawable.RowHeadWidth() + 4, drawable.HeadHeight() + height * row + height / 2};
}

void ListPageFixture::ClickHeading(TableControl& table, int column, bool add) {
    if (add)
        zvr::user::Script().KeyDown(VK_CONTROL);
    zvr::user::Script().Click(table.m_hWnd, Heading(table, column));
    // The key is released in the script too, or later clicks would still extend the selection.
    if (add)
        zvr::user::Script().KeyUp(VK_CONTROL);
    Pump();
}

void ListPageFixture::DragSelected(CTreeCtrl& tree, HWND target, POINT client) {
    RECT item{};
    // TRUE limits the rectangle to the item's text, so the press lands on the label. An item must
    // be selected already.
    tree.GetItemRect(tree.GetSelectedItem(), &item, TRUE);
    const POINT from{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    // The first move, 20 pixels each way inside the tree, goes past the usual drag threshold, so
    // the drag has begun before the pointer reaches the target.
    zvr::user::Script()
        .Press(tree.m_hWnd, from)
        .MouseMove(tree.m_hWnd, {from.x + 20, from.y + 20})
        .MouseMove(target, client)
        .Release(target, client);
    Pump();
}

std::string ListPageFixture::Text(UINT id) {
    CString text;
    text.LoadString(id);
    return static_cast<LPCTSTR>(text);
}

} // namespace zvr::test
