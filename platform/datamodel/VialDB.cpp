/*
 * Reads one vial row by its id into the object and derives the values the row does not hold
 * directly.
 */
#include "platform/datamodel/VialDB.h"

#include "platform/framework/FieldCatalog.h"
#include "platform/framework/SqlCursor.h"

#include <string>

IMPLEMENT_DYNCREATE(VialDB, CObject)

ContextFriend VialDB::m_fields([](FieldDefs& fields) { FieldCatalog::Load(SqlConnection::Current(), "vial", fields); });

// Returns 0 on success and 1 on failure. Each cursor call reports failure as nonzero, so the chain
// stops at the first one that fails; statement, bindings, execution and fetch must keep this
// order.
int VialDB::Fetch(UINT id, SqlCursor& cursor) {
    int amountNull = 0, vesselNoNull = 0, timeNull = 0;
    if (cursor.Statement(
            "SELECT id, sampleset_id, vial_no, sample_name, sample_type, amount, dilution, level, vessel, "
            "vessel_no, sampling_time FROM vial WHERE id = :id") ||
        cursor.Invar(":id", &id) || cursor.Outvar(1, &m_id) || cursor.Outvar(2, &m_sampleSetId) ||
        cursor.Outvar(3, &m_vialNo) || cursor.Outvar(4, &m_sampleName) || cursor.Outvar(5, &m_sampleType) ||
        cursor.Outvar(6, &m_amount, &amountNull) || cursor.Outvar(7, &m_dilution) ||
        cursor.Outvar(8, &m_level) || cursor.Outvar(9, &m_vessel) ||
        cursor.Outvar(10, &m_vesselNo, &vesselNoNull) || cursor.Outvar(11, &m_samplingTime, &timeNull) ||
        cursor.Execute() || cursor.Fetch()) {
        return 1;
    }
    // A null amount or time is replaced by Unset, whatever the bound member holds after the fetch.
    m_amount = amountNull ? Unset : m_amount;
    m_samplingTime = timeNull ? Unset : m_samplingTime;
    // The text form follows the number: vial 12 gives "12".
    m_vial = std::to_string(m_vialNo).c_str();
    return 0;
}
