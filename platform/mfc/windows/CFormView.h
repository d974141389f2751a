// CFormView: a scroll view whose window is made from a dialog template: the template's controls are the
// view's children, and the template's size is the total size that the view scrolls through.
#pragma once

#include "platform/mfc/windows/CScrollView.h"

struct ResDialogTemplate;

class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
public:
    // Creates the window from the template, as a child of `parent` with control id `id`, over `rect`;
    // only the visibility, border and scroll-bar bits of `style` are taken.
    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override;
    // Scrolls through the template's size, and shows the form's data.
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}

protected:
    explicit CFormView(UINT templateId);

    // The template through the resource chain; null when no module holds it.
    const ResDialogTemplate* FindTemplate() const;

    UINT m_nIDHelp = 0;
    UINT m_templateId = 0;
    CSize m_sizeTemplate{0, 0}; // the template's size on the screen, pixels
};
