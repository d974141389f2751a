#include "platform/datamodel/Method.h"

#include "platform/datamodel/ArchiveRecords.h"
#include "platform/datamodel/DbQuery.h"
#include "platform/datamodel/MethodStore.h"

IMPLEMENT_SERIAL(Method, CObject, 1)
IMPLEMENT_SERIAL(InstMeth, Method, 1)
IMPLEMENT_SERIAL(InstMethAscii, InstMeth, 1)
IMPLEMENT_SERIAL(ProcMeth, Method, 1)
IMPLEMENT_SERIAL(SampleSetMethod, Method, 1)
IMPLEMENT_SERIAL(ExportMeth, Method, 1)

const FieldDefs& Method::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const Method proto;
        list.AppendMember(30055, FieldDef::Long, "Method", "version", "Version", &proto, &proto.m_version);
        list.AppendMember(30057, FieldDef::Long, "Method", "proc_type", "Processing type", &proto, &proto.m_procType);
        list.AppendMember(30058, FieldDef::Long, "Method", "report_type", "Report type", &proto, &proto.m_reportType);
        return list;
    }();
    return fields;
}

Method* Method::FetchPoly(UINT id, int) {
    auto* method = static_cast<Method*>(MethodStore::Fetch(static_cast<int>(id), RUNTIME_CLASS(Method)));
    if (method) {
        method->m_id = id;
    }
    return method;
}

Method* Method::FetchPoly(LPCTSTR name, int type) {
    const int id = MethodStore::FindByName(name, type);
    return id ? FetchPoly(static_cast<UINT>(id), 0) : nullptr;
}

int Method::TypeFromID(UINT id) {
    return DbQuery::LookUp("SELECT type FROM method WHERE id = :id", id);
}

int Method::Store(int projectId) {
    const int id = MethodStore::Store(*this, m_name, m_type, projectId, static_cast<int>(m_id));
    if (id != 0) {
        m_id = static_cast<UINT>(id);
    }
    return id;
}

void Method::Serialize(CArchive& ar) {
    zvr::archive::Io(ar, m_name, m_type);
}
