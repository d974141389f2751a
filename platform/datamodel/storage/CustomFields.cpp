/*
 * Reads the custom fields of a project from the customfield table into CFieldDef objects, and
 * describes such definitions as the columns of a table. Select binds its outputs to local
 * variables that each fetch overwrites, so every row is copied into a new object before the next
 * one is read.
 */
#include "platform/datamodel/storage/CustomFields.h"

#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/fields/EnumDefs.h"

IMPLEMENT_DYNCREATE(CFieldDef, FieldDef)

const FieldDefs& CFieldDef::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const CFieldDef p;
        list.AppendMember(31750, FieldDef::String, "CustomField", "name", "Name", &p, &p.m_column);
        list.AppendMember(31751, FieldDef::String, "CustomField", "caption", "Caption", &p, &p.m_caption);
        list.AppendMember(31752, FieldDef::Enumeration, "CustomField", "type", "Type", &p, &p.m_type);
        EnumDefs types;
        const char* names[] = {"Id",   "Short",         "Integer", "Float", "Number", "Text",
                               "List", "Date and time", "Yes/No",  "Text",  "Date",   "Bytes"};
        // The position of a name is the type value it is shown for, so the list must not be
        // reordered; 5 and 9 both read Text.
        for (int t = 0; t < 12; ++t)
            types.Add(t, names[t]);
        // Index 2 is the type column appended just above, so this index has to follow the order of
        // the AppendMember calls.
        list.GetAt(2)->SetEnumDefs(types);
        list.AppendMember(31753, FieldDef::String, "CustomField", "unit", "Unit", &p, &p.m_unit);
        list.AppendMember(31754, FieldDef::Long, "CustomField", "width", "Width", &p, &p.m_width);
        list.AppendMember(31755, FieldDef::Long, "CustomField", "precision", "Precision", &p, &p.m_precision);
        list.AppendMember(31756, FieldDef::String, "CustomField", "description", "Description", &p,
                          &p.m_description);
        return list;
    }();
    return fields;
}

int CustomFields::Select(UINT projectId, int dbClass, FieldDefPtrs& out) {
    int id = 0, type = 0, width = 0, precision = 0;
    CString name, caption, unit, description;
    DbQuery query("SELECT id, name, type, width, precision, caption, unit, description FROM customfield "
                  "WHERE project_id = :project AND db_class = :class ORDER BY seq, id");
    query.In(":project", projectId).In(":class", dbClass);
    // Outputs are matched by position, so this chain must keep the order of the SELECT list.
    query.Out(id).Out(name).Out(type).Out(width).Out(precision).Out(caption).Out(unit).Out(description);
    if (!query.Run())
        return -1;
    int count = 0;
    while (query.Next()) {
        auto* field = new CFieldDef;
        field->SetId(static_cast<UINT>(id));
        // A type number outside Id to Bytes is taken as String, so the row still yields a field.
        field->SetType(type >= FieldDef::Id && type <= FieldDef::Bytes ? type : FieldDef::String);
        field->SetTableColumn("CustomField", name);
        field->SetCaption(caption);
        field->SetUnit(unit);
        field->SetFormat(width, precision);
        field->m_dbClass = dbClass;
        field->m_description = description;
        out.Add(field);
        ++count;
    }
    return count;
}
