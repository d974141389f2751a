// MStringArray: a string array with the look-ups the table's list editors use.
#pragma once

#include "platform/mfc/collections/CObArray.h"

class CDC;
class CWnd;

class MStringArray : public CStringArray {
public:
    // How AddTo fills a control: emptied first, and a combo box (else a list box).
    enum AddFlags : int { EmptyFirst = 1, ComboBox = 2 };

    // The index of the first string at or after `start` equal to `text` (ignoring case when
    // asked); -1 when none.
    int Find(LPCTSTR text, int start = 0, BOOL noCase = FALSE) const;
    // The width of the widest string in the DC's current font; 0 for none.
    int MaxWidthPixels(CDC* dc) const;
    // Adds every string, in order, to the list of `control` as `flags` (AddFlags) say; the
    // number of entries the list has then, or -1 without a control.
    int AddTo(CWnd* control, int flags) const;
};
