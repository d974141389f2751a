// Texts of numbers as reports and plots print them.
#pragma once

#include "platform/mfc/objects/CString.h"

#include <cstring>

// A number that rounds to zero in its text reads without a sign: "0.00", never "-0.00"
// ("-nan" and "-inf" keep theirs).
inline void DropSignOfZero(CString& text) {
    if (!text.IsEmpty() && text[0] == '-' &&
        std::strspn((LPCTSTR)text + 1, "0.e+-") == std::strlen((LPCTSTR)text + 1))
        text.Delete(0);
}
