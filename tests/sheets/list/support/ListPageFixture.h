// What the list pages' tests share: the host's page resources, a project whose field catalogue offers
// a few peak and result fields, a sheet over one definition opened on one page, and input played
// through the script as a user gives it.
#pragma once

#include "platform/framework/database/ProjectContext.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/objects/CString.h"
#include "sheets/MPreviewSheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CTreeCtrl;
class EnumDefs;
class FieldCol;
class TableControl;

namespace zvr::test {

// Catalogue fields: peak values (class 57), a peak label, and a result field.
enum : UINT { kArea = 31001, kHeight = 31002, kLabel = 31003, kResultName = 31004 };

class ListPageFixture : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A sheet on `def` (flag 0), made and turned to the page of class `page`; with a drawable, it has a
    // preview window.
    MPreviewSheet& Open(DrawDef& def, CRuntimeClass* page, MDrawable* preview = nullptr);
    template <class P> P& Page() { return *static_cast<P*>(m_sheet->GetActivePage()); }
    // The active page's control.
    HWND Item(int id) const;

    // Plays the script, and the messages it makes, until both are done.
    static void Pump();
    // The user's input, played at once.
    void Click(int id);
    void DoubleClick(HWND hwnd, POINT client = {-1, -1});
    void Apply();
    // Selects the tree item that holds field `id`, its folder the only one open; FALSE when there is none.
    // The tree does not scroll: of the peak fields, the last lies below its window.
    static BOOL SelectField(CTreeCtrl& tree, UINT id);
    // A field of the catalogue as a column.
    static FieldCol Column(UINT id);
    // Where a column's heading, or a row's first cell, lies in the table's client area.
    static POINT Heading(TableControl& table, int column);
    static POINT RowCell(TableControl& table, int row);
    // Clicks a column's heading; with `add`, Ctrl is held so the selection grows.
    void ClickHeading(TableControl& table, int column, bool add = false);
    // The choices of the in-place list dropped in a table, none when no list is dropped; and a click on
    // the choice at `index`.
    static std::vector<std::string> DroppedChoices();
    static void ClickDroppedChoice(int index);
    // The texts of an enumeration, in its order.
    static std::vector<std::string> Texts(const EnumDefs& texts);
    // Drags the tree's selected item and drops it at `client` of `target`.
    void DragSelected(CTreeCtrl& tree, HWND target, POINT client);
    // The text of the host's string.
    static std::string Text(UINT id);

    ProjectContext m_project;
    std::unique_ptr<MPreviewSheet> m_sheet;

private:
    static inline HINSTANCE s_resources = nullptr;
};

} // namespace zvr::test
