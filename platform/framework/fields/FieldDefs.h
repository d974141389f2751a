// Lists of field definitions: FieldDefs, the field list of a class (owning), and
// FieldDefPtrs, a list of columns or keys (owning or not, by its flag).
#pragma once

#include "platform/framework/fields/FieldDef.h"
#include "platform/framework/types/MObArray.h"

class FieldDefs : public MObArray {
public:
    FieldDefs() : MObArray(1, RUNTIME_CLASS(FieldDef)) {}
    // Copies clone every element.
    FieldDefs(const FieldDefs& other);
    FieldDefs& operator=(const FieldDefs& other);

    FieldDef* GetAt(int i) const { return static_cast<FieldDef*>(MObArray::GetAt(i)); }
    int Append(FieldDef* field) { return Add(field); }
    // The field with that id; null when absent.
    FieldDef* GetDef(UINT id) const;
    const FieldDef* GetAddress(UINT id) const { return GetDef(id); }
    // Appends a field for a member of a class, given a sample object of that class.
    void AppendMember(UINT id, int type, LPCTSTR table, LPCTSTR column, LPCTSTR caption, const void* sample,
                      const void* member);
};

class FieldDefPtrs : public MObArray {
public:
    explicit FieldDefPtrs(int ownsElements = 0) : MObArray(ownsElements, RUNTIME_CLASS(FieldDef)) {}
    // An owning copy clones the elements; a borrowing one shares them.
    FieldDefPtrs(const FieldDefPtrs& other);
    FieldDefPtrs& operator=(const FieldDefPtrs& other);

    FieldDef* GetAt(int i) const { return static_cast<FieldDef*>(MObArray::GetAt(i)); }
    // Whether a field with that id is held at or after `start`; its index in `index`.
    BOOL FindById(UINT id, int& index, int start = 0) const;
};
