/*
 * Loads an injection row and finds the records above an injection. The vial id stands in the row
 * itself; the sample set, its method and the system configuration are looked up through Above,
 * which starts from the injection.
 */
#include "platform/datamodel/InjectionDB.h"

#include "platform/datamodel/DbQuery.h"

IMPLEMENT_DYNCREATE(InjectionDB, CObject)

int InjectionDB::Fetch(UINT id) {
    int methodNull = 0;
    DbQuery query(
        "SELECT id, vial_id, inj_no, instmeth_id, volume, run_time, injected, methset_name FROM injection "
        "WHERE id = :id");
    query.In(":id", id).Out(m_id).Out(m_vialId).Out(m_injNo).Out(m_instMethId, &methodNull).Out(m_volume);
    query.Out(m_runTime).Out(m_injected).Out(m_methodSetName);
    // 0 means the row was found, the reverse of a truth value.
    return query.First() ? 0 : 1;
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

// The columns passed use the alias `s` while this clause defines only `i`, so LookUpAbove has to
// supply the join.
UINT Above(LPCTSTR column, UINT id) {
    return DbQuery::LookUpAbove(column, "FROM injection i", "i.id", id);
}

} // namespace

UINT InjectionDB::GetSampleSetId(UINT id) {
    return Above("s.id", id);
}

UINT InjectionDB::GetSampleSetMethodId(UINT id) {
    return Above("s.samplesetmeth_id", id);
}

UINT InjectionDB::GetChromSysConfigId(UINT id) {
    return Above("s.chromsysconfig_id", id);
}
