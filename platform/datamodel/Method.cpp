/*
 * Moves methods between memory, the method store and archives. FetchPoly by name finds an id and
 * hands it to FetchPoly by id, which loads the object and stamps it with that id; Store passes the
 * current m_id and takes over the id it gets back. A SampleSetMethod archive adds its baths after
 * the Method part.
 */
#include "platform/datamodel/Method.h"

#include "platform/datamodel/ArchiveRecords.h"
#include "platform/datamodel/DbQuery.h"
#include "platform/datamodel/MethodStore.h"

IMPLEMENT_SERIAL(Method, CObject, 1)
IMPLEMENT_SERIAL(InstMeth, Method, 1)
IMPLEMENT_SERIAL(InstMethAscii, InstMeth, 1)
IMPLEMENT_SERIAL(ProcMeth, Method, 1)
IMPLEMENT_SERIAL(SampleSetMethod, Method, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(ExportMeth, Method, 1)

const FieldDefs& Method::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        // Built once, at the first call; `proto` is gone when the lambda returns, so its addresses
        // hold only while the list is made.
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
    // The type narrows only the search by name; the id alone selects the method afterwards.
    return id ? FetchPoly(static_cast<UINT>(id), 0) : nullptr;
}

int Method::TypeFromID(UINT id) {
    return DbQuery::LookUp("SELECT type FROM method WHERE id = :id", id);
}

int Method::Store(int projectId) {
    const int id = MethodStore::Store(*this, m_name, m_type, projectId, static_cast<int>(m_id));
    // A result of 0 leaves m_id as it was, and the caller still gets the 0.
    if (id != 0) {
        m_id = static_cast<UINT>(id);
    }
    return id;
}

void Method::Serialize(CArchive& ar) {
    zvr::archive::Io(ar, m_name, m_type);
}

namespace {

// More rows than any bath holds; a damaged count is refused before anything is allocated.
constexpr DWORD kMaxBathRows = 10000;

void SerializeBath(CArchive& ar, DissBath& bath) {
    // The flag is archived as a LONG; this local carries it both ways and becomes a flag again
    // after loading.
    LONG present = bath.m_present;
    zvr::archive::Io(ar, present, bath.m_finalPoint);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(bath.m_rows.size()));
        for (DissBathRow& row : bath.m_rows)
            zvr::archive::Io(ar, row.m_name, row.m_claimed, row.m_specTime, row.m_specPct);
        return;
    }
    bath.m_present = present != 0;
    const DWORD count = ar.ReadCount();
    if (count > kMaxBathRows)
        zvr::archive::Refuse();
    // Replaces the rows held before, so loading into a used object does not append to them.
    bath.m_rows.assign(count, DissBathRow{});
    for (DissBathRow& row : bath.m_rows)
        zvr::archive::Io(ar, row.m_name, row.m_claimed, row.m_specTime, row.m_specPct);
}

} // namespace

void SampleSetMethod::Serialize(CArchive& ar) {
    // MFC hands out an object's schema once, so it is kept for all the baths; storing uses schema
    // 2.
    const UINT schema = ar.IsLoading() ? ar.GetObjectSchema() : 2;
    Method::Serialize(ar);
    for (DissBath& bath : m_baths) {
        // A schema 1 archive holds no baths: each is reset, since reading one would consume the
        // data that follows.
        if (schema >= 2)
            SerializeBath(ar, bath);
        else
            bath = DissBath{};
    }
}
