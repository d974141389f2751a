/*
 * Searches a list of ids and removes repeats from it.
 */
#include "platform/framework/types/Ids.h"

#include <unordered_set>

BOOL Ids::Find(UINT id, int& index, int start) const {
    for (int i = start < 0 ? 0 : start; i < GetSize(); ++i)
        if (GetAt(i) == id) {
            index = i;
            return TRUE;
        }
    return FALSE;
}

void Ids::RemoveDuplicates() {
    std::unordered_set<DWORD> seen;
    // Next slot to write, never beyond i: 5, 7, 5, 9 compacts to 5, 7, 9 before the tail is cut.
    int kept = 0;
    for (int i = 0; i < GetSize(); ++i)
        if (seen.insert(GetAt(i)).second)
            SetAt(kept++, GetAt(i));
    SetSize(kept);
}
