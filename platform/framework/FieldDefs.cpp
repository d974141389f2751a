/*
 * Copies and searches two kinds of field definition arrays. FieldDefs builds its base array with
 * 1, while FieldDefPtrs takes the ownership flag of the array it is copied from; CopyFields reads
 * that flag from the destination to choose between cloning and sharing. Searches by id skip null
 * entries.
 */
#include "platform/framework/FieldDefs.h"

namespace {
// Empties `to` (deleting owned elements), then appends clones or the shared pointers.
void CopyFields(MObArray& to, const MObArray& from) {
    // Without this test, self-assignment would delete the elements before they are copied.
    if (&to == &from)
        return;
    to.DeleteAll();
    for (int i = 0; i < from.GetSize(); ++i) {
        auto* field = static_cast<FieldDef*>(from.GetAt(i));
        to.Add(to.OwnsElements() && field ? field->Clone() : field);
    }
}
} // namespace

FieldDefs::FieldDefs(const FieldDefs& other) : MObArray(1) {
    CopyFields(*this, other);
}

FieldDefs& FieldDefs::operator=(const FieldDefs& other) {
    CopyFields(*this, other);
    return *this;
}

FieldDef* FieldDefs::GetDef(UINT id) const {
    for (int i = 0; i < GetSize(); ++i)
        if (FieldDef* field = GetAt(i); field && field->GetId() == id)
            return field;
    return nullptr;
}

void FieldDefs::RemoveById(UINT id) {
    // Counts down so that a removal shifts no element still to be visited; duplicates of the id
    // are removed too.
    for (int i = GetSize() - 1; i >= 0; --i)
        if (GetAt(i) && GetAt(i)->GetId() == id)
            DeleteAt(i);
}

FieldDefPtrs::FieldDefPtrs(const FieldDefPtrs& other) : MObArray(other.OwnsElements()) {
    CopyFields(*this, other);
}

FieldDefPtrs& FieldDefPtrs::operator=(const FieldDefPtrs& other) {
    CopyFields(*this, other);
    return *this;
}

// Leaves `index` untouched when nothing matches. Passing the found index + 1 as `start` finds the
// next duplicate.
BOOL FieldDefPtrs::FindById(UINT id, int& index, int start) const {
    for (int i = start < 0 ? 0 : start; i < GetSize(); ++i)
        if (GetAt(i) && GetAt(i)->GetId() == id) {
            index = i;
            return TRUE;
        }
    return FALSE;
}
