/*
 * Reads one configuration row's id and name; 0 means it was found, 1 that it was not.
 */
#include "platform/datamodel/ChromSysConfig.h"

#include "platform/datamodel/DbQuery.h"

IMPLEMENT_DYNCREATE(ChromSysConfig, CObject)

int ChromSysConfig::Fetch(UINT id) {
    DbQuery query("SELECT id, name FROM chromsysconfig WHERE id = :id");
    query.In(":id", id).Out(m_id).Out(m_name);
    return query.First() ? 0 : 1;
}
