/*
 * Loads a vial in three steps: its own row through the caller's cursor, then its lists through
 * FetchVialLists, then its text lines by a separate query. NULL numbers become the missing value
 * on the way, and the vial number is also kept as text for listings. The listed fields are built
 * once and borrow the sample type names from the field catalogue held in `m_fields`.
 */
#include "platform/datamodel/samples/VialDB.h"

#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/database/SqlCursor.h"
#include "platform/framework/fields/FieldCatalog.h"
#include "platform/framework/types/Missing.h"

#include <string>

IMPLEMENT_DYNCREATE(VialDB, CObject)

ContextFriend VialDB::m_fields([](FieldDefs& fields) {
    FieldCatalog::Load(SqlConnection::Current(), "vial", fields);
});

int VialDB::Fetch(UINT id, SqlCursor& cursor) {
    int amountNull = 0, vesselNoNull = 0, timeNull = 0;
    // Any failing step, or no row, returns before the lists and texts are touched, so a reused
    // object still holds those of the vial it read before.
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
    // The NULL flag decides, not the bound number, so a stored amount of 0 stays 0 and only a NULL
    // becomes missing.
    m_amount = amountNull ? kMissing : m_amount;
    m_samplingTime = timeNull ? kMissing : m_samplingTime;
    // The listing shows the vial as a string field, which reads this member: number 7 becomes "7".
    // It has to be renewed whenever the number is.
    m_vial = std::to_string(m_vialNo).c_str();
    FetchVialLists(id, m_amounts, m_mws, m_kalphas, m_moments, m_cumPcts);
    m_texts.RemoveAll();
    CString line;
    DbQuery texts("SELECT line FROM vialtext WHERE vial_id = :id ORDER BY seq");
    texts.In(":id", id).Out(line);
    // When this query fails the texts stay empty and the vial still counts as read.
    if (texts.Run())
        while (texts.Next())
            m_texts.Add(line);
    return 0;
}

const FieldDefs& VialDB::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const VialDB p;
        list.AppendMember(28765, FieldDef::Id, "Vial", "id", "Vial id", &p, &p.m_id);
        list.AppendMember(28766, FieldDef::String, "Vial", "vial_no", "Vial", &p, &p.m_vial);
        list.AppendMember(28767, FieldDef::String, "Vial", "sample_name", "Sample name", &p, &p.m_sampleName);
        list.AppendMember(28768, FieldDef::Enumeration, "Vial", "sample_type", "Sample type", &p,
                          &p.m_sampleType);
        // The sample types by the names the catalogue gives them.
        const FieldDefs* catalogue = m_fields.GetCurrent();
        // Without a catalogue, or without names in it, the sample type keeps its definition with
        // no names set. This runs only once, so the names found at the first call serve all later
        // ones. Position 3 is the sample type just appended.
        if (const FieldDef* named = catalogue ? catalogue->GetDef(28768) : nullptr;
            named && named->GetEnumDefs())
            list.GetAt(3)->SetEnumDefs(*named->GetEnumDefs());
        list.AppendMember(28772, FieldDef::Double, "Vial", "amount", "Amount", &p, &p.m_amount);
        list.GetAt(4)->SetFormat(10, 4);
        list.AppendMember(28773, FieldDef::Double, "Vial", "dilution", "Dilution", &p, &p.m_dilution);
        list.GetAt(5)->SetFormat(10, 2);
        list.AppendMember(28774, FieldDef::String, "Vial", "level", "Level", &p, &p.m_level);
        return list;
    }();
    return fields;
}
