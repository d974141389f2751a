// A definition's property sheet opened as the host opens it, with a live preview that counts its paints,
// one of its pages active, and the input a user gives that page: clicks, typing and choices, Apply.
#pragma once

#include "platform/framework/database/ProjectContext.h"
#include "platform/framework/ui/MDrawable.h"
#include "sheets/MPreviewSheet.h"

#include <initializer_list>
#include <memory>
#include <string>

class DrawDef;
class MPreviewPage;

namespace zvr::test {

// Loads the host's page templates and strings once for the test program.
void UseSheetResources();

class PageDriver {
public:
    // The sheet of `def` with flag `flag`, in a project holding `options`, on its first page of exactly
    // class `page`. The project is the current connection until the sheet closes.
    PageDriver(DrawDef* def, CRuntimeClass* page, int flag = 0, std::initializer_list<int> options = {},
               void (*openProject)(ProjectContext& project) = nullptr);
    ~PageDriver();

    MPreviewSheet& Sheet() { return *m_sheet; }
    MPreviewPage* Page() const;
    HWND Item(int id) const;

    void Click(int id);
    // Replaces an edit's text as a user types it.
    void Type(int id, const std::string& text);
    // Picks item `index` of a combo box as a user does.
    void Choose(int id, int index);
    // Presses Apply; whether the owner was told (every page let it).
    bool Apply();
    // Moves to another page; whether this page let go.
    bool Leave();

    bool Checked(int id) const;
    bool Enabled(int id) const;
    bool Visible(int id) const;
    int Selected(int id) const;
    std::string Text(int id) const;
    // The preview's paints since the last call.
    int Paints();
    // Whether the sheet has changes to apply.
    bool Modified() const;
    // The control that has the focus.
    int FocusId() const;
    // Selects the item of a tree control whose text is `text` (searched in every folder), as a click does;
    // whether the tree let the selection change.
    bool SelectTreeItem(int id, const std::string& text);
    std::string SelectedTreeItem(int id) const;
    // Selects the folder of the selected item; whether the tree let the selection change.
    bool SelectTreeFolder(int id);

private:
    class Preview;
    class Owner;
    void Pump();

    ProjectContext m_project;
    SqlConnection* m_previous; // the current connection before the sheet's project
    std::unique_ptr<Preview> m_preview;
    std::unique_ptr<Owner> m_owner;
    std::unique_ptr<MPreviewSheet> m_sheet;
    CRuntimeClass* m_pageClass;
};

} // namespace zvr::test
