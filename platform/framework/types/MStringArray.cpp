/*
 * Searches an array of strings, measures its widest text and copies it into a list or combo box
 * through window messages.
 */
#include "platform/framework/types/MStringArray.h"

#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/windows/CWnd.h"

#include <algorithm>

int MStringArray::Find(LPCTSTR text, int start, BOOL noCase) const {
    for (int i = std::max(start, 0); i < GetSize(); ++i) {
        if ((noCase ? GetAt(i).CompareNoCase(text) : GetAt(i).Compare(text)) == 0) {
            return i;
        }
    }
    return -1;
}

int MStringArray::MaxWidthPixels(CDC* dc) const {
    int widest = 0;
    for (int i = 0; i < GetSize(); ++i) {
        widest = std::max(widest, static_cast<int>(dc->GetTextExtent(GetAt(i)).cx));
    }
    return widest;
}

int MStringArray::AddTo(CWnd* control, int flags) const {
    if (!control)
        return -1;
    // The two control kinds use different message numbers, so a wrong ComboBox flag sends messages
    // the control does not understand.
    const bool combo = (flags & ComboBox) != 0;
    if (flags & EmptyFirst)
        control->SendMessage(combo ? CB_RESETCONTENT : LB_RESETCONTENT);
    for (int i = 0; i < GetSize(); ++i)
        control->SendMessage(combo ? CB_ADDSTRING : LB_ADDSTRING, 0, (LPARAM)(LPCTSTR)GetAt(i));
    // Counts entries already there too: without EmptyFirst, 2 strings added to 3 give 5.
    return static_cast<int>(control->SendMessage(combo ? CB_GETCOUNT : LB_GETCOUNT));
}
