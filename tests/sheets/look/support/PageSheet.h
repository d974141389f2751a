// Test helper for definition pages: a preview sheet on a definition, shown with one of its pages active,
// the host's page templates loaded, and the page's controls driven as a user drives them (clicks through
// the input script, texts typed into edits, the sheet's Apply).
#pragma once

#include "platform/mfc/objects/CString.h"
#include "sheets/MPreviewSheet.h"

#include <string>

class DrawDef;

namespace zvr::test {

// The host's resources (page templates and strings) from the file at `path`, loaded for the life of the
// object.
class SheetResources {
public:
    explicit SheetResources(const char* path);
    ~SheetResources();

private:
    HINSTANCE m_module = nullptr;
};

class PageSheet {
public:
    // The sheet of `def` with `flag`, shown, with the first page of exactly `pageClass` active.
    PageSheet(DrawDef* def, CRuntimeClass* pageClass, int flag = 0, CWnd* owner = nullptr);
    ~PageSheet();

    template <typename Page> Page& Get() { return *static_cast<Page*>(m_sheet.GetActivePage()); }
    CPropertyPage& Page() { return *m_sheet.GetActivePage(); }
    MPreviewSheet& Sheet() { return m_sheet; }

    HWND Item(int id);
    bool Enabled(int id);
    bool Visible(int id);
    bool Checked(int id);
    std::string Text(int id);
    // A user's click on a button of the page, played through the input script.
    void Click(int id);
    // The edit's text replaced, as typing would (the page hears EN_CHANGE).
    void Type(int id, const char* text);
    // The combo's line chosen, as a user does (the page hears CBN_SELCHANGE).
    void Choose(int id, int line);
    // The sheet's Apply button; the page's modified state afterwards.
    void Apply();
    bool Modified();
    // The page is left for another (FALSE when it refuses).
    BOOL Leave();
    // The sheet rendered to a PNG in the folder "sheets-png" of the working folder, for looking at.
    void Save(const std::string& name);

private:
    MPreviewSheet m_sheet;
};

// Plays the input script to its end.
void PumpScript();

} // namespace zvr::test
