#include "platform/datamodel/Method.h"

#include "platform/datamodel/ArchiveRecords.h"
#include "platform/datamodel/DbQuery.h"
#include "platform/datamodel/MethodStore.h"

IMPLEMENT_SERIAL(Method, CObject, 1)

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
