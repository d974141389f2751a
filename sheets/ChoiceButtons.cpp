/*
 * Runs a row of radio buttons as one numbered choice, whose state lives in the button windows and
 * in the number the caller passes in. ShowNames and Enable settle which buttons are offered, so
 * MoveToOffered belongs after them. SwitchTo handles a click by exchanging the page's values
 * twice, once for the old choice and once for the new.
 */
#include "sheets/ChoiceButtons.h"

#include "platform/mfc/drawing/CPaintDC.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kCheckRoom = 20; // pixels of a radio button beside its text

CRect RectIn(CWnd& page, CWnd& control) {
    CRect rect;
    control.GetWindowRect(&rect);
    page.ScreenToClient(&rect);
    return rect;
}

} // namespace

void ChoiceButtons::ShowNames(const EnumDefs& names, bool uncheckHidden) {
    for (int i = 0; i < Count(); ++i) {
        CWnd* button = m_page.GetDlgItem((int)m_ids[i]);
        if (!button)
            continue;
        bool named = i < names.GetSize() && !names.GetAt(i).m_text.IsEmpty();
        if (named)
            button->SetWindowText(names.GetAt(i).m_text);
        else if (uncheckHidden)
            m_page.CheckDlgButton((int)m_ids[i], BST_UNCHECKED);
        button->ShowWindow(named ? SW_SHOW : SW_HIDE);
    }
    // Runs after the loop because it measures the new texts and reads which buttons are now
    // hidden.
    FitNames();
}

// Every button has the template's width, the narrowest of the row, unless its name needs more: then it takes
// the room of the hidden buttons to its right on its line.
void ChoiceButtons::FitNames() {
    int width = INT_MAX;
    for (int i = 0; i < Count(); ++i)
        if (CWnd* button = m_page.GetDlgItem((int)m_ids[i]))
            width = std::min(width, RectIn(m_page, *button).Width());
    for (int i = 0; i < Count(); ++i) {
        CWnd* button = m_page.GetDlgItem((int)m_ids[i]);
        if (!button)
            continue;
        const CRect rect = RectIn(m_page, *button);
        // The right edge the button may reach. With width 60 and lefts 0, 70 and 140, the last two
        // hidden, it grows from 60 to 200 for the first button, so a name needing 95 gets 95 and
        // one needing 250 gets 200.
        int room = rect.left + width;
        for (int j = i + 1; j < Count(); ++j) {
            CWnd* next = m_page.GetDlgItem((int)m_ids[j]);
            const CRect beside = next ? RectIn(m_page, *next) : CRect();
            // The style bit is tested because IsWindowVisible also fails while the page itself is
            // hidden.
            if (!next || beside.top != rect.top || (next->GetStyle() & WS_VISIBLE))
                break;
            room = beside.left + width;
        }
        CString text;
        button->GetWindowText(text);
        CClientDC dc(button);
        // A fresh device context holds the system font, so the button's own font is selected for
        // measuring.
        HGDIOBJ old = ::SelectObject(dc.m_hDC, button->GetFontHandle());
        const int needed = dc.GetTextExtent(text).cx + kCheckRoom;
        ::SelectObject(dc.m_hDC, old);
        button->SetWindowPos(nullptr, 0, 0, std::clamp(needed, width, room - rect.left), rect.Height(),
                             SWP_NOMOVE | SWP_NOZORDER);
    }
}

void ChoiceButtons::Enable(std::initializer_list<int> choices, BOOL enable) {
    for (int choice : choices)
        if (choice >= 0 && choice < Count())
            if (CWnd* button = m_page.GetDlgItem((int)m_ids[choice]))
                button->EnableWindow(enable);
}

void ChoiceButtons::Move(int& current, std::initializer_list<int> from, int to) {
    if (std::find(from.begin(), from.end(), current) != from.end())
        current = to;
}

bool ChoiceButtons::Offered(int choice) const {
    const CWnd* button = choice >= 0 && choice < Count() ? m_page.GetDlgItem((int)m_ids[choice]) : nullptr;
    return button && (button->GetStyle() & WS_VISIBLE) && button->IsWindowEnabled();
}

void ChoiceButtons::MoveToOffered(int& current) const {
    // The condition is tested again after each step, so the loop ends once current has moved; with
    // no button offered, current stays as it was.
    for (int i = 0; i < Count() && !Offered(current); ++i)
        if (Offered(i))
            current = i;
}

void ChoiceButtons::Check(int choice) {
    if (choice < 0 || choice >= Count())
        return;
    for (int i = 0; i < Count(); ++i)
        m_page.CheckDlgButton((int)m_ids[i], i == choice ? BST_CHECKED : BST_UNCHECKED);
}

int ChoiceButtons::Checked() const {
    for (int i = 0; i < Count(); ++i)
        if (m_page.IsDlgButtonChecked((int)m_ids[i]) == BST_CHECKED)
            return i;
    return -1;
}

bool ChoiceButtons::SwitchTo(int& current) {
    // The click has already moved the check, so the new choice is read before Check puts the old
    // one back for the first exchange.
    const int chosen = Checked();
    Check(current);
    if (!m_page.UpdateData(TRUE))
        return false;
    if (chosen >= 0)
        current = chosen;
    Check(current);
    m_page.UpdateData(FALSE);
    return true;
}
