// MPreviewSheet: the tabbed property sheet in which one definition is edited in place. It takes the pages
// the factory gives for the definition's exact class, relays every change to its live preview, and tells
// its owner window of each Apply. It owns its pages; never the definition, the owner or the drawable.
#pragma once

#include "platform/framework/ui/MPropertySheet.h"
#include "sheets/MPreviewWnd.h"

class DrawDef;
class MDrawable;

class MPreviewSheet : public MPropertySheet {
    DECLARE_DYNCREATE(MPreviewSheet)
public:
    // Owner messages: wParam 0, lParam the definition.
    enum : UINT {
        kApplied = WM_USER + 1,              // the definition was applied
        kNormalisationChanged = WM_USER + 2, // the 2-D scaling page changed the normalisation
        kFetch2DLimits = WM_USER + 3,        // write the view's 2-D axis limits into the definition
        kFetch3DLimits = WM_USER + 4,        // write the view's 3-D axis limits into the definition
    };

    // `flag` 1: a sheet of one of the library's interactive views; 0: every other. `drawable` null: no
    // preview.
    MPreviewSheet(UINT captionId, CWnd* owner, DrawDef* def, int flag, MDrawable* drawable);
    MPreviewSheet(LPCTSTR caption, CWnd* owner, DrawDef* def, int flag, MDrawable* drawable);
    ~MPreviewSheet() override;

    BOOL OnInitDialog() override;

    // Makes the first page of exactly that class the active one (if the active page lets go); FALSE,
    // nothing changed, when no page is of that class.
    BOOL SetActivePage(CRuntimeClass* pageClass);
    using CPropertySheet::SetActivePage;

    // Repaints the preview now, if its window exists.
    void UpdatePreview();
    // Sends an owner message with `def`; nothing without an owner window.
    LRESULT SendToOwner(UINT message, DrawDef* def) const;

    DrawDef* GetDef() const { return m_pDef; }
    MDrawable* GetDrawable() const { return m_pDrawable; }
    // The preview window object; the caller that wants a live preview creates its window as a child of
    // the sheet's window and places it.
    MPreviewWnd& GetPreviewWnd() { return m_previewWnd; }
    // The class of the page that was active when the sheet's window was destroyed; null until then.
    CRuntimeClass* GetLastActivePageClass() const { return m_pLastPageClass; }

protected:
    MPreviewSheet();

    void OnApplyNow();
    void OnDestroy();
    // Every page that was shown takes the apply; FALSE at the first that refuses.
    BOOL ApplyPages();

    DECLARE_MESSAGE_MAP()

private:
    void AddPages(int flag);
    void SetTabCaptions();

    DrawDef* m_pDef = nullptr;
    CWnd* m_pOwner = nullptr;
    MDrawable* m_pDrawable = nullptr;
    MPreviewWnd m_previewWnd;
    CRuntimeClass* m_pLastPageClass = nullptr;
};
