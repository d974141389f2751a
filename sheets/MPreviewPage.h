// MPreviewPage: the base of every page that edits a definition. It holds the definition, the flag its sheet
// was opened with (1: a sheet of one of the library's interactive views, 0: the host's sheets and wizard)
// and the string id of its tab caption, and repaints the sheet's live preview after a change.
#pragma once

#include "foundation/MPropertyPage.h"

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

    // The base activation; when it succeeds, the wizard buttons (PSWIZB_*) the page needs are posted to the
    // sheet (no visible effect in an ordinary sheet).
    BOOL ActivateWithButtons(DWORD buttons);

    // Repaints the preview of the sheet the page is shown in; nothing in any other sheet (the host's wizard).
    void UpdatePreview();

    DrawDef* m_pDef = nullptr;
    int m_nFlag = 0;
};

// A radio group exchanged with a stored choice: with no button of the group checked, the stored choice
// stays as it was rather than becoming -1.
void DDX_RadioChoice(CDataExchange* pDX, int firstButton, int& choice);

// Enable or show a control of a page's template; nothing when the host's template lacks it.
void EnableDlgItem(CWnd* page, int id, BOOL enable);
void ShowDlgItem(CWnd* page, int id, BOOL show);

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
    IMPLEMENT_DYNCREATE(class_name, MPreviewPage)                                                            \
    class_name::class_name(DrawDef* def, int flag) : MPreviewPage(def, template_id, flag) {}                 \
    class_name::class_name() : class_name(nullptr, 1) {}
