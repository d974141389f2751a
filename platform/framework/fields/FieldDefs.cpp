/*
 * Copies lists of fields by way of AssignClones, finds fields by id with a linear search that
 * skips null entries, and builds fields for class members from a sample object.
 */
#include "platform/framework/fields/FieldDefs.h"

FieldDefs::FieldDefs(const FieldDefs& other) : MObArray(1, RUNTIME_CLASS(FieldDef)) {
    AssignClones<FieldDef>(other);
}

FieldDefs& FieldDefs::operator=(const FieldDefs& other) {
    AssignClones<FieldDef>(other);
    return *this;
}

// With duplicate ids the first one wins.
FieldDef* FieldDefs::GetDef(UINT id) const {
    for (int i = 0; i < GetSize(); ++i)
        if (FieldDef* field = GetAt(i); field && field->GetId() == id)
            return field;
    return nullptr;
}

void FieldDefs::AppendMember(UINT id, int type, LPCTSTR table, LPCTSTR column, LPCTSTR caption,
                             const void* sample, const void* member) {
    // Size 0 is passed, so a byte-array text needs SetSize before it can hold anything.
    Append(new FieldDef(id, type, 0, table, column, caption, FieldDef::OffsetIn(sample, member)));
}

FieldDefPtrs::FieldDefPtrs(const FieldDefPtrs& other)
    : MObArray(other.OwnsElements(), RUNTIME_CLASS(FieldDef)) {
    AssignClones<FieldDef>(other);
}

FieldDefPtrs& FieldDefPtrs::operator=(const FieldDefPtrs& other) {
    AssignClones<FieldDef>(other);
    return *this;
}

// `index` is left untouched on failure; to find a further match, call again with start at index +
// 1.
BOOL FieldDefPtrs::FindById(UINT id, int& index, int start) const {
    for (int i = start < 0 ? 0 : start; i < GetSize(); ++i)
        if (GetAt(i) && GetAt(i)->GetId() == id) {
            index = i;
            return TRUE;
        }
    return FALSE;
}
