// MPreviewPage: the base of every page that edits a definition. It holds the definition, the flag its sheet
// was opened with (1: a sheet of one of the library's interactive views, 0: the host's sheets and wizard)
// and the string id of its tab caption, and repaints the sheet's live preview after a change.
#pragma once

#include "foundation/MPropertyPage.h"

#include <initializer_list>

class DrawDef;

class MPreviewPage : public MPropertyPage {
    DECLARE_DYNCREATE(MPreviewPage)
public:
    MPreviewPage(DrawDef* def, UINT templateId, int flag);
    ~MPreviewPage() override;

    DrawDef* Def() const { return m_pDef; }

    // Whether the project of the current connection holds data option `option`. Without a connection, or
    // with one that is no project, there are no options.
    static BOOL ProjectHasOption(int option);

    UINT m_nTabCaptionId = 0; // string id of the tab text; 0 keeps the template's caption

protected:
    MPreviewPage();

    // Repaints the preview of the sheet the page is shown in; nothing in any other sheet (the host's wizard).
    void UpdatePreview();
    // The colour dialog on `color` with the page as parent; the colour is stored only on OK.
    BOOL PickColor(COLORREF& color, DWORD flags = 0);
    // Invalidates, erases and repaints one control at once.
    void RedrawControl(int id);
    // A string of the host's resources; empty when it has none.
    static CString LoadText(UINT id);
    // Whether the definition is named as string `id` says; never when the host has no such string.
    BOOL NamedAs(UINT id) const;
    // Whether the definition is of class T or one derived from it.
    template <class T> bool DefIs() const { return dynamic_cast<const T*>(m_pDef) != nullptr; }
    // Enables or shows the page's controls of these ids; an id the template lacks is passed over.
    void EnableItems(std::initializer_list<UINT> ids, BOOL enable);
    void ShowItems(std::initializer_list<UINT> ids, BOOL show);

    DrawDef* m_pDef = nullptr;
    int m_nFlag = 0;
};

// What every page class declares and defines for its construction: the public constructor on a definition
// and a flag, which gives the base the page's dialog template, and the protected default constructor of
// dynamic creation, which makes the page on no definition with flag 1.
#define DECLARE_PREVIEW_PAGE(class_name)                                                                     \
    DECLARE_DYNCREATE(class_name)                                                                            \
public:                                                                                                      \
    class_name(DrawDef* def, int flag);                                                                      \
                                                                                                             \
protected:                                                                                                   \
    class_name();                                                                                            \
                                                                                                             \
private:

#define IMPLEMENT_PREVIEW_PAGE(class_name, template_id)                                                      \
    IMPLEMENT_DYNCREATE(class_name, MPreviewPage)                                                            \
    class_name::class_name(DrawDef* def, int flag) : MPreviewPage(def, template_id, flag) {}                 \
    class_name::class_name() : class_name(nullptr, 1) {}
