// ChoiceButtons: the row of radio buttons with which a page chooses one of a definition's numbered pens,
// fonts or points. The buttons take the names the definition gives and the rest hide; a class may leave
// some out, and the current number then moves off them.
#pragma once

#include "platform/framework/fields/EnumDefs.h"
#include "platform/mfc/windows/CWnd.h"

#include <initializer_list>
#include <span>

class ChoiceButtons {
public:
    // `ids`: the buttons of choice 0, 1, ... in template order, one group of radio buttons.
    ChoiceButtons(CWnd& page, std::span<const UINT> ids) : m_page(page), m_ids(ids) {}

    int Count() const { return (int)m_ids.size(); }
    // A stored number out of range stands for the first choice.
    int Clamp(int choice) const { return choice >= 0 && choice < Count() ? choice : 0; }

    // Button i shows name i; buttons without a name, or with an empty one, hide and, when asked, lose
    // their check. A name wider than its button takes the room of the hidden buttons beside it.
    void ShowNames(const EnumDefs& names, bool uncheckHidden);
    void Enable(std::initializer_list<int> choices, BOOL enable);
    // The current choice goes to `to` when it is one of `from`.
    static void Move(int& current, std::initializer_list<int> from, int to);
    // Whether the button of `choice` is shown and enabled.
    bool Offered(int choice) const;
    // A current choice whose button is hidden or disabled goes to the first one shown and enabled.
    void MoveToOffered(int& current) const;
    // Checks the button of `choice`, the others of the group cleared; nothing when out of range.
    void Check(int choice);
    // The checked button's choice; -1 when none is.
    int Checked() const;
    // The user checked a button: the values the page shows belong to `current` and are taken first,
    // then the checked choice becomes current and its values are shown. A value the page refuses
    // keeps `current`, checked again; false then.
    bool SwitchTo(int& current);

private:
    void FitNames();

    CWnd& m_page;
    std::span<const UINT> m_ids;
};
