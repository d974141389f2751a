#include "platform/framework/types/MStringArray.h"

#include "platform/mfc/drawing/CDC.h"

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
