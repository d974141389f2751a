// The framework's check list box, as the pages use it: the check list box of the window layer under the
// framework's name.
#pragma once

#include "platform/mfc/dialogs/CCheckListBox.h"

class MCheckListBox : public CCheckListBox {
    DECLARE_DYNAMIC(MCheckListBox)
public:
    MCheckListBox() = default;
};
