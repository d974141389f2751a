/*
 * Archives an instrument, describes its fields and builds the name it is shown by. One Serialize
 * serves both directions: the plain values go first, then the record lists.
 */
#include "platform/datamodel/methods/InstConfig.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"
#include "platform/mfc/objects/CArchive.h"

IMPLEMENT_SERIAL(Inst, CObject, 1)

void Inst::Serialize(CArchive& ar) {
    zvr::archive::Io(ar, m_name, m_kind, m_model, m_serialNo, m_firmware, m_address, m_type, m_mode);
    // The order of this list is the stored order, so rearranging it would load records into the
    // wrong lists of existing archives.
    for (MethodRecords* list : {&m_events, &m_events2, &m_gradient, &m_ramps, &m_ions, &m_channels, &m_parts})
        list->Serialize(ar);
}

const FieldDefs& Inst::GetFieldDefs() {
    // Built on the first call and shared by all instruments.
    static const FieldDefs fields = [] {
        FieldDefs list;
        const Inst proto;
        list.AppendMember(31701, FieldDef::String, "ChromSysInst", "type", "Type", &proto, &proto.m_kind);
        list.AppendMember(31702, FieldDef::String, "ChromSysInst", "model", "Model", &proto, &proto.m_model);
        list.AppendMember(31703, FieldDef::String, "ChromSysInst", "serial_no", "Serial number", &proto,
                          &proto.m_serialNo);
        list.AppendMember(31704, FieldDef::String, "ChromSysInst", "firmware", "Firmware", &proto,
                          &proto.m_firmware);
        list.AppendMember(31705, FieldDef::String, "ChromSysInst", "address", "Address", &proto,
                          &proto.m_address);
        return list;
    }();
    return fields;
}

void GetInstName(const Inst* inst, CString& name) {
    // Emptied first, so a null instrument gives an empty name. Name "P1" with kind "Pump" gives
    // "P1 (Pump)".
    name.Empty();
    if (!inst)
        return;
    name = inst->m_name;
    if (!inst->m_kind.IsEmpty())
        name += " (" + inst->m_kind + ")";
}
