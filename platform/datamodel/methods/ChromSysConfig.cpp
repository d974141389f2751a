/*
 * Loads a system configuration and its instruments from the database, and describes its text
 * fields for display. Fetch reads the configuration row first and goes on to the instruments only
 * when that row exists, so a result of 1 means an unknown id.
 */
#include "platform/datamodel/methods/ChromSysConfig.h"

#include "platform/datamodel/storage/DbQuery.h"

IMPLEMENT_DYNCREATE(ChromSysConfig, CObject)
IMPLEMENT_DYNCREATE(ChromSysConfigDB, ChromSysConfig)

const FieldDefs& ChromSysConfig::GetFieldDefs() {
    // Built once, on the first call, and shared by all configurations afterwards.
    static const FieldDefs fields = [] {
        FieldDefs list;
        const ChromSysConfig proto;
        list.AppendMember(31710, FieldDef::String, "ChromSysConfig", "name", "System", &proto, &proto.m_name);
        list.AppendMember(31711, FieldDef::String, "ChromSysConfig", "description", "Description", &proto,
                          &proto.m_description);
        list.AppendMember(31712, FieldDef::String, "ChromSysConfig", "created", "Created", &proto,
                          &proto.m_created);
        return list;
    }();
    return fields;
}

int ChromSysConfig::Fetch(UINT id) {
    // Cleared before the query, so a reused object does not keep the instruments of an earlier
    // configuration when the id is not found.
    m_insts.DeleteAll();
    DbQuery query("SELECT id, name, description, created FROM chromsysconfig WHERE id = :id");
    query.In(":id", id).Out(m_id).Out(m_name).Out(m_description).Out(m_created);
    if (!query.First())
        return 1;
    // The query writes each row into these same members, so every instrument needs a new Inst
    // filled from them before the next row overwrites it.
    Inst row;
    DbQuery insts("SELECT type, name, model, serial_no, firmware, address FROM chromsysinst "
                  "WHERE chromsysconfig_id = :id ORDER BY seq");
    insts.In(":id", id).Out(row.m_kind).Out(row.m_name).Out(row.m_model).Out(row.m_serialNo);
    insts.Out(row.m_firmware).Out(row.m_address);
    if (insts.Run())
        while (insts.Next()) {
            auto* inst = new Inst;
            inst->m_kind = row.m_kind;
            inst->m_name = row.m_name;
            inst->m_model = row.m_model;
            inst->m_serialNo = row.m_serialNo;
            inst->m_firmware = row.m_firmware;
            inst->m_address = row.m_address;
            m_insts.Add(inst);
        }
    return 0;
}
