// Custom fields: fields a project defines for the objects of a database class beyond the
// data system's own. CFieldDef is one of them, a field definition with a description;
// CustomFields reads a project's definitions.
#pragma once

#include "platform/framework/fields/FieldDef.h"
#include "platform/framework/fields/FieldDefs.h"

class CFieldDef : public FieldDef {
    DECLARE_DYNCREATE(CFieldDef)
public:
    CFieldDef() = default;
    FieldDef* Clone() const override { return new CFieldDef(*this); }

    // The columns of a table of custom-field definitions: name, caption, type, unit, width,
    // precision and description.
    static const FieldDefs& GetFieldDefs();

    int m_dbClass = 0;
    CString m_description;
};

class CustomFields {
public:
    // Appends to `out` (which should own its elements) the custom fields of class `dbClass`
    // that project `projectId` defines, in their order; the number appended, or -1 when
    // the query failed.
    static int Select(UINT projectId, int dbClass, FieldDefPtrs& out);
};
