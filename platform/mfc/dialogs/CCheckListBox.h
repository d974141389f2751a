// The framework's check list box: an owner-drawn list box with a check box before each line. A click on
// the box or the space bar changes the check and tells the parent with CLBN_CHKCHANGE. The checks follow
// their lines whoever adds, inserts or deletes them.
#pragma once

#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/mfc/drawing/CGdiObject.h"

#include <vector>

// WM_COMMAND notification code: the check of the current line changed.
#define CLBN_CHKCHANGE 40

class CCheckListBox : public CListBox {
    DECLARE_DYNAMIC(CCheckListBox)
public:
    CCheckListBox() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // BS_AUTOCHECKBOX (the default) or BS_AUTO3STATE; BS_CHECKBOX and BS_3STATE leave changes to the parent.
    void SetCheckStyle(UINT nStyle) { m_nStyle = nStyle; }
    UINT GetCheckStyle() const { return m_nStyle; }
    // 0 clear, 1 checked, 2 indeterminate; a line out of range has no check (-1) and takes none.
    void SetCheck(int nIndex, int nCheck);
    int GetCheck(int nIndex) const;
    // A disabled line keeps its check against the user.
    void Enable(int nIndex, BOOL bEnabled = TRUE);
    BOOL IsEnabled(int nIndex) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PreSubclassWindow() override;

private:
    struct Line {
        int check = 0;
        BOOL enabled = TRUE;
    };

    bool Valid(int nIndex) const { return nIndex >= 0 && nIndex < (int)m_lines.size(); }
    // The line whose check box holds the point (client coordinates), or -1.
    int CheckBoxAt(CPoint point) const;
    // The user's change of a line's check, as the style wants it, told to the parent.
    void Toggle(int nIndex);
    void Track(UINT message, WPARAM wParam, LRESULT result);

    std::vector<Line> m_lines;
    UINT m_nStyle = BS_AUTOCHECKBOX;
};
