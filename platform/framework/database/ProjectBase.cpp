/*
 * Builds the list of a project's fields on the first call and returns that same list from then on.
 */
#include "platform/framework/database/ProjectBase.h"

const FieldDefs& ProjectBase::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        // Lives only while the list is built, so the addresses taken from it are valid only during
        // the calls below.
        const ProjectBase proto;
        list.AppendMember(31302, FieldDef::String, "Project", "name", "Project", &proto, &proto.m_name);
        list.AppendMember(31303, FieldDef::Id, "Project", "id", "Project id", &proto, &proto.m_id);
        list.AppendMember(31304, FieldDef::String, "Project", "description", "Description", &proto,
                          &proto.m_description);
        list.AppendMember(31305, FieldDef::String, "Project", "created", "Created", &proto, &proto.m_created);
        return list;
    }();
    return fields;
}
