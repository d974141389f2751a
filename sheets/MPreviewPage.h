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

    // Committed: the page has nothing left to apply.
    void OnOK() override;
    // The wizard's finish: commit, then write the controls into the definition.
    BOOL OnWizardFinish() override;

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

    // The three kinds of change a control makes: the page is modified; besides, what the definition looks
    // like changed (the preview repaints), or which data it draws changed (its report group fetches again).
    void OnModified() { SetModified(TRUE); }
    void OnModifiedLook();
    void OnModifiedData();
    // Marks the definition's data as changed; nothing without a definition.
    void SetDataChanged();

    // The wizard buttons (PSWIZB_ values) this page offers, posted to its sheet.
    void PostWizardButtons(DWORD buttons);
    // The base activation, then the page's wizard buttons.
    BOOL SetActiveWith(DWORD buttons);
    // Leaves the page for a control that holds a bad value: the message box, the focus to the control.
    BOOL Refuse(UINT messageId, int controlId, UINT type = MB_OK);

    BOOL IsChecked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

    DrawDef* m_pDef = nullptr;
    int m_nFlag = 0;
};

// A radio group exchanged with a stored choice: with no button of the group checked, the stored choice
// stays as it was rather than becoming -1.
void DDX_RadioChoice(CDataExchange* pDX, int firstButton, int& choice);

// Enable or show a control of a page's template; nothing when the host's template lacks it.
void EnableDlgItem(CWnd* page, int id, BOOL enable);
void ShowDlgItem(CWnd* page, int id, BOOL show);
void EnableItems(CWnd& window, std::initializer_list<UINT> ids, BOOL enable);
void ShowItems(CWnd& window, std::initializer_list<UINT> ids, BOOL show);

// Fills an empty combo box of a page with the lines of string resource `lines`, line k at index k, for
// combos whose line index is the value they choose.
void FillComboLines(CWnd* page, int combo, UINT lines);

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
    IMPLEMENT_PREVIEW_PAGE_FROM(class_name, MPreviewPage, template_id)

// The same for a page class derived from a page base whose constructor takes the template id as
// MPreviewPage's.
#define IMPLEMENT_PREVIEW_PAGE_FROM(class_name, base_name, template_id)                                      \
    IMPLEMENT_DYNCREATE(class_name, base_name)                                                               \
    class_name::class_name(DrawDef* def, int flag) : base_name(def, template_id, flag) {}                    \
    class_name::class_name() : class_name(nullptr, 1) {}
