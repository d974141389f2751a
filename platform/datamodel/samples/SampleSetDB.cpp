/*
 * Reads one sample set row into the object through a cursor the caller supplies, while the system
 * configuration look-up runs a query of its own and needs no object. The field definitions are
 * built once, on first use, from a default object.
 */
#include "platform/datamodel/samples/SampleSetDB.h"

#include "platform/datamodel/storage/DbQuery.h"

IMPLEMENT_DYNCREATE(SampleSetDB, CObject)

int SampleSetDB::Fetch(UINT id, SqlCursor& cursor) {
    int methodNull = 0, configNull = 0;
    // Each cursor call returns nonzero on failure, so the chain stops at the first one that fails.
    // Binding must come before Execute, and the Outvar numbers follow the order of the selected
    // columns.
    if (cursor.Statement(
            "SELECT id, project_id, name, samplesetmeth_id, chromsysconfig_id, acquired FROM sampleset "
            "WHERE id = :id") ||
        cursor.Invar(":id", &id) || cursor.Outvar(1, &m_id) || cursor.Outvar(2, &m_projectId) ||
        cursor.Outvar(3, &m_name) || cursor.Outvar(4, &m_setMethodId, &methodNull) ||
        cursor.Outvar(5, &m_chromSysConfigId, &configNull) || cursor.Outvar(6, &m_acquired) ||
        cursor.Execute()) {
        return 1;
    }
    // A query that runs but finds no row ends here, with the same result of 1 as one that fails.
    return cursor.Fetch() == 0 ? 0 : 1;
}

UINT SampleSetDB::GetChromSysConfigId(UINT id) {
    return DbQuery::LookUp("SELECT chromsysconfig_id FROM sampleset WHERE id = :id", id);
}

const FieldDefs& SampleSetDB::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const SampleSetDB p;
        list.AppendMember(30356, FieldDef::String, "SampleSet", "name", "Sample set", &p, &p.m_name);
        list.AppendMember(30355, FieldDef::Id, "SampleSet", "id", "Sample set id", &p, &p.m_id);
        list.AppendMember(31713, FieldDef::Id, "SampleSet", "chromsysconfig_id", "System id", &p,
                          &p.m_chromSysConfigId);
        return list;
    }();
    return fields;
}
