// MStringArray: a string array with the look-ups the table's list editors use.
#pragma once

#include "platform/mfc/collections/CObArray.h"

class CDC;

class MStringArray : public CStringArray {
public:
    // The index of the first string at or after `start` equal to `text` (ignoring case when
    // asked); -1 when none.
    int Find(LPCTSTR text, int start = 0, BOOL noCase = FALSE) const;
    // The width of the widest string in the DC's current font; 0 for none.
    int MaxWidthPixels(CDC* dc) const;
};
