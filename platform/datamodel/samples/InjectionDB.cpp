/*
 * Loads one injection row and its log lines into the object, describes the listed members as field
 * definitions, and answers id look-ups without loading an object. A fetch runs two queries in
 * turn: the injection row first, then, only if it was found, the log ordered by `seq`. The
 * look-ups further up go through one helper and differ only in the column they ask for.
 */
#include "platform/datamodel/samples/InjectionDB.h"

#include "platform/datamodel/storage/DbQuery.h"

IMPLEMENT_DYNCREATE(InjectionDB, CObject)

int InjectionDB::Fetch(UINT id) {
    int methodNull = 0;
    DbQuery query(
        "SELECT id, vial_id, inj_no, instmeth_id, volume, run_time, injected, methset_name FROM injection "
        "WHERE id = :id");
    query.In(":id", id).Out(m_id).Out(m_vialId).Out(m_injNo).Out(m_instMethId, &methodNull).Out(m_volume);
    query.Out(m_runTime).Out(m_injected).Out(m_methodSetName);
    // Emptied before the row is looked for, so a reused object does not keep an earlier
    // injection's log when this id is not found.
    m_errorLog.RemoveAll();
    if (!query.First())
        return 1;
    CString line;
    DbQuery log("SELECT line FROM injection_log WHERE injection_id = :id ORDER BY seq");
    log.In(":id", id).Out(line);
    // A log query that fails leaves the log empty, and the fetch still returns 0: the injection
    // row alone decides success.
    if (log.Run())
        while (log.Next())
            m_errorLog.Add(line);
    return 0;
}

const FieldDefs& InjectionDB::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const InjectionDB proto;
        list.AppendMember(29979, FieldDef::Id, "Injection", "id", "Injection id", &proto, &proto.m_id);
        list.AppendMember(29980, FieldDef::Long, "Injection", "inj_no", "Injection", &proto, &proto.m_injNo);
        list.AppendMember(29981, FieldDef::Double, "Injection", "volume", "Injection volume", &proto,
                          &proto.m_volume);
        list.AppendMember(29982, FieldDef::Double, "Injection", "run_time", "Run time", &proto,
                          &proto.m_runTime);
        list.AppendMember(31714, FieldDef::String, "Injection", "methset_name", "Method set", &proto,
                          &proto.m_methodSetName);
        // GetAt counts in the order of the appends above: 2 is the volume and 3 the run time. A
        // field inserted before them shifts these positions.
        list.GetAt(2)->SetUnit("uL");
        list.GetAt(2)->SetFormat(10, 1);
        list.GetAt(3)->SetUnit("min");
        list.GetAt(3)->SetFormat(10, 1);
        return list;
    }();
    return fields;
}

CString InjectionDB::Label() const {
    CString text;
    text.Format("%d", m_injNo);
    return text;
}

UINT InjectionDB::GetVialId(UINT id) {
    return DbQuery::LookUp("SELECT vial_id FROM injection WHERE id = :id", id);
}

namespace {

UINT InjectionAbove(LPCTSTR column, UINT id) {
    return DbQuery::LookUpAbove(column, "FROM injection i", "i.id", id);
}

} // namespace

UINT InjectionDB::GetSampleSetId(UINT id) {
    return InjectionAbove("s.id", id);
}

UINT InjectionDB::GetSampleSetMethodId(UINT id) {
    return InjectionAbove("s.samplesetmeth_id", id);
}

UINT InjectionDB::GetChromSysConfigId(UINT id) {
    return InjectionAbove("s.chromsysconfig_id", id);
}
