/*
 * Manages an object array that may own its elements: deletion, search, sorting and archiving. The
 * ownership flag decides on each removal whether the objects die or only their pointers are
 * dropped, so changing it changes what the destructor does.
 */
#include "platform/framework/types/MObArray.h"

#include "platform/framework/fields/SortParams.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

IMPLEMENT_SERIAL(MObArray, CObArray, 1)

namespace {
// Skips nulls and remembers each pointer, since an object held twice would otherwise be deleted
// twice.
void DeleteUnique(const std::vector<CObject*>& objects) {
    std::unordered_set<CObject*> seen;
    for (CObject* object : objects)
        if (object && seen.insert(object).second)
            delete object;
}
} // namespace

MObArray::~MObArray() {
    DeleteAll();
}

void MObArray::DeleteAll() {
    if (m_owns)
        DeleteUnique(std::vector<CObject*>(GetData(), GetData() + GetSize()));
    RemoveAll();
}

void MObArray::DeleteAt(int index, int count) {
    if (index < 0 || index >= GetSize() || count <= 0)
        return;
    // Subtracting from the size avoids overflow in index + count: with 5 elements, index 3 and
    // count 10 give 2.
    count = std::min(count, GetSize() - index);
    // The pointers must be saved before RemoveAt takes them out of the array.
    std::vector<CObject*> removed(GetData() + index, GetData() + index + count);
    RemoveAt(index, count);
    if (m_owns)
        DeleteUnique(removed);
}

BOOL MObArray::FindElement(const CObject* element, int& index, int start) const {
    for (int i = std::max(start, 0); i < GetSize(); ++i)
        if (GetAt(i) == element) {
            index = i;
            return TRUE;
        }
    return FALSE;
}

void MObArray::Sort(const SortParams& params) {
    CObject** data = GetData();
    // The fields receive each element's CObject address as an untyped pointer, so their offsets
    // must count from there.
    std::stable_sort(data, data + GetSize(),
                     [&params](const CObject* a, const CObject* b) { return params.Compare(a, b) < 0; });
}

void MObArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetSize()));
        for (int i = 0; i < GetSize(); ++i)
            ar << GetAt(i);
        return;
    }
    // The old elements go first, and new ones are added only once ReadObjects has returned them
    // all.
    DeleteAll();
    for (CObject* object : ar.ReadObjects(ar.ReadCount(), m_elementClass, m_owns != 0))
        Add(object);
}
