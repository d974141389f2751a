/*
 * Loads and stores preferences as byte blocks in the pref table, one record for each combination
 * of user, project, section and key. Fetching and storing both derive the owner through OwnerOf,
 * so equal flags reach the same record. A fetched block travels inside a memory file under a
 * loading archive, and DestroyArchive takes both apart again.
 */
#include "platform/datamodel/storage/Pref.h"

#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/database/ProjectContext.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CFile.h"

#include <cstring>

namespace {

// An empty user stands for everyone, and project 0 for all projects.
struct Owner {
    CString user;
    int project = 0;
};

Owner OwnerOf(int projectOnly, int forUser) {
    Owner owner;
    // When the current connection is not a ProjectContext the cast gives null, and the owner stays
    // everyone in all projects whatever the flags say.
    if (auto* context = dynamic_cast<ProjectContext*>(SqlConnection::Current())) {
        owner.user = forUser ? context->GetUserName() : CString();
        owner.project = projectOnly ? static_cast<int>(context->GetId()) : 0;
    }
    return owner;
}

// A memory file that owns a copy of the bytes and goes with its archive.
class PrefFile : public CMemFile {
public:
    explicit PrefFile(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {
        // Attach uses the buffer in place, so the vector must not be resized while the file
        // exists.
        Attach(m_bytes.data(), static_cast<UINT>(m_bytes.size()));
    }
    // Members are destroyed before the base class, so the buffer is given up here, while m_bytes
    // still holds it.
    ~PrefFile() override { Detach(); }

private:
    std::vector<BYTE> m_bytes;
};

} // namespace

CArchive* Pref::FetchPref(LPCTSTR section, LPCTSTR key, int projectOnly, int forUser, int) {
    const Owner owner = OwnerOf(projectOnly, forUser);
    std::vector<BYTE> bytes;
    DbQuery query("SELECT archive FROM pref WHERE username = :user AND project_id = :project AND "
                  "section = :section AND key = :key");
    query.In(":user", owner.user).In(":project", owner.project).In(":section", CString(section));
    query.In(":key", CString(key)).Out(bytes);
    if (!query.First() || bytes.empty()) {
        return nullptr;
    }
    auto* file = new PrefFile(std::move(bytes));
    return new CArchive(file, CArchive::load);
}

void Pref::DestroyArchive(CArchive* archive) {
    if (!archive) {
        return;
    }
    // Deleting the archive does not delete its file, so the pointer is fetched while the archive
    // still exists.
    CFile* file = archive->GetFile();
    archive->Abort();
    delete archive;
    delete file;
}

int Pref::StorePref(LPCTSTR section, LPCTSTR key, int projectOnly, int forUser,
                    const std::vector<BYTE>& bytes) {
    const Owner owner = OwnerOf(projectOnly, forUser);
    SqlCursor cursor;
    // Invar is handed addresses, so the values sit in locals that outlive Execute.
    const CString user = owner.user, sectionText = section, keyText = key;
    int status = cursor.Statement("INSERT INTO pref (username, project_id, section, key, archive) "
                                  "VALUES (:user, :project, :section, :key, :archive) "
                                  "ON CONFLICT (username, project_id, section, key) DO UPDATE SET archive = "
                                  "excluded.archive");
    // The first nonzero status is kept and skips every later step, so Commit is reached only after
    // a successful Execute.
    status = status ? status : cursor.Invar(":user", &user);
    status = status ? status : cursor.Invar(":project", &owner.project);
    status = status ? status : cursor.Invar(":section", &sectionText);
    status = status ? status : cursor.Invar(":key", &keyText);
    status = status ? status : cursor.Invar(":archive", &bytes);
    status = status ? status : cursor.Execute();
    return status ? status : cursor.Commit();
}
