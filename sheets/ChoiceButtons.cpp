#include "sheets/ChoiceButtons.h"

#include <algorithm>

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

void ChoiceButtons::MoveToOffered(int& current) const {
    auto offered = [this](int choice) {
        const CWnd* button =
            choice >= 0 && choice < Count() ? m_page.GetDlgItem((int)m_ids[choice]) : nullptr;
        return button && (button->GetStyle() & WS_VISIBLE) && button->IsWindowEnabled();
    };
    for (int i = 0; i < Count() && !offered(current); ++i)
        if (offered(i))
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
