/*
 * Keeps methods as rows of the method table, each with its object serialized into one archive
 * column. Writing goes from object to bytes through ToArchive and then a bound INSERT or UPDATE;
 * reading selects the bytes and rebuilds the object through FromArchive. Each database call uses a
 * cursor of its own and takes a non-zero status as failure, so the calls are chained and stop at
 * the first one that fails. Removal only sets a flag: FindByName and List pass over such rows,
 * while Fetch and Describe still reach them by id.
 */
#include "platform/datamodel/methods/MethodStore.h"

#include "platform/framework/database/SqlCursor.h"
#include "platform/framework/ui/MsgBoard.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CException.h"
#include "platform/mfc/objects/CFile.h"

#include <cstdlib>
#include <ctime>

namespace {

// Local time, not UTC. A tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0
// becomes 2024, month 1.
OraDate Now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return OraDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

void Complain(LPCTSTR format, int id, LPCTSTR detail) {
    CString text;
    text.Format(format, id, detail);
    MsgBoard::Post(MsgBoard::Error, MsgBoard::Database, 0, text);
}

} // namespace

std::vector<BYTE> MethodStore::ToArchive(const CObject& object) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&object);
        // Closing flushes the archive's buffer into the file; without it the length read below
        // could miss the last bytes.
        ar.Close();
    }
    // The length has to be read before Detach, which takes the block away from the file and leaves
    // it empty. The block then belongs to this function and is freed with free, since CMemFile
    // allocates with malloc.
    const DWORD length = file.GetLength();
    BYTE* block = file.Detach();
    std::vector<BYTE> bytes(block, block + length);
    std::free(block);
    return bytes;
}

CObject* MethodStore::FromArchive(const std::vector<BYTE>& bytes, const CRuntimeClass* expected,
                                  CString& error) {
    // CMemFile wants a writable buffer, so it works on a copy that outlives both the file and the
    // archive.
    std::vector<BYTE> copy = bytes;
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CObject* object = nullptr;
    try {
        CArchive ar(&file, CArchive::load);
        // ReadObject throws when the stored class is not the expected one or derived from it, so a
        // wrong class ends in the same handler as broken data.
        object = ar.ReadObject(expected ? expected : RUNTIME_CLASS(CObject));
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        // Still null if ReadObject threw; it holds an object only when closing the archive failed
        // afterwards.
        delete object;
        error = "the stored archive is damaged";
        return nullptr;
    }
    // An archive can validly hold a null pointer, which is read without an exception and so needs
    // its own message.
    if (!object) {
        error = "the stored archive holds no object";
    }
    return object;
}

// Id 0 chooses the INSERT, other ids the UPDATE. The cursor is given addresses of locals and
// parameters, so these must stay alive and unchanged until Execute.
int MethodStore::Store(const CObject& object, LPCTSTR name, int type, int projectId, int id, int* statusOut) {
    const std::vector<BYTE> archive = ToArchive(object);
    CString text = name;
    OraDate dated = Now();
    // Null indicator for the project column: project 0 is stored as NULL, not as the number 0.
    const int noProject = projectId == 0;
    const bool inserting = id == 0;
    SqlCursor cursor;
    int status =
        cursor.Statement(inserting ? "INSERT INTO method (name, type, removed, project_id, dated, archive) "
                                     "VALUES (:name, :type, 0, :project, :dated, :archive) RETURNING id"
                                   : "UPDATE method SET name = :name, type = :type, project_id = :project, "
                                     "dated = :dated, archive = :archive WHERE id = :id");
    status = status ? status : cursor.Invar(":name", &text);
    status = status ? status : cursor.Invar(":type", &type);
    status = status ? status : cursor.Invar(":project", &projectId, &noProject);
    status = status ? status : cursor.Invar(":dated", &dated);
    status = status ? status : cursor.Invar(":archive", &archive);
    if (!inserting) {
        status = status ? status : cursor.Invar(":id", &id);
    } else {
        // RETURNING id makes the INSERT deliver a row, whose one column lands in the local id that
        // is returned at the end.
        status = status ? status : cursor.Outvar(1, &id);
    }
    status = status ? status : cursor.Execute();
    if (status == 0 && inserting) {
        status = cursor.Fetch(); // the new id; the next fetch ends the statement before the commit
        status = status ? status : (cursor.Fetch() == SqlCursor::SqlNoData ? 0 : 1);
    }
    // An UPDATE that matches no row is no database error, so only the row count shows that the id
    // does not exist.
    if (status == 0 && !inserting && cursor.RowsProcessed() != 1) {
        Complain("Method %d does not exist; nothing was stored%s", id, "");
        status = SqlCursor::SqlNoData;
    }
    // Commit runs only if the steps before it succeeded; a failure of either kind is rolled back
    // and answered with 0.
    if (status != 0 || cursor.Commit() != 0) {
        cursor.Rollback();
        if (statusOut)
            *statusOut = status;
        return 0;
    }
    return id;
}

// A missing row or a NULL archive gives null without a message; only an archive that cannot be
// read is reported. The caller owns the object.
CObject* MethodStore::Fetch(int id, const CRuntimeClass* expected) {
    std::vector<BYTE> archive;
    int isNull = 0;
    SqlCursor cursor;
    if (cursor.Statement("SELECT archive FROM method WHERE id = :id") || cursor.Invar(":id", &id) ||
        cursor.Outvar(1, &archive, &isNull) || cursor.Execute() || cursor.Fetch() || isNull) {
        return nullptr;
    }
    CString error;
    CObject* object = FromArchive(archive, expected, error);
    if (!object) {
        Complain("Method %d cannot be read: %s", id, error);
    }
    return object;
}

// Does not filter on the removed flag, so the caller must look at entry.removed.
bool MethodStore::Describe(int id, Entry& entry) {
    int isNull = 0;
    SqlCursor cursor;
    if (cursor.Statement("SELECT id, name, type, removed, project_id, dated FROM method WHERE id = :id") ||
        cursor.Invar(":id", &id) || cursor.Outvar(1, &entry.id) || cursor.Outvar(2, &entry.name) ||
        cursor.Outvar(3, &entry.type) || cursor.Outvar(4, &entry.removed) ||
        cursor.Outvar(5, &entry.projectId, &isNull) || cursor.Outvar(6, &entry.dated) || cursor.Execute()) {
        return false;
    }
    return cursor.Fetch() == 0;
}

// Rows with the same date are decided by the higher id: of rows 12 and 15 stored in the same
// second, 15 is returned. A database failure also gives 0.
int MethodStore::FindByName(LPCTSTR name, int type) {
    CString text = name;
    int id = 0;
    SqlCursor cursor;
    if (cursor.Statement("SELECT id FROM method WHERE name = :name AND type = :type AND removed = 0 "
                         "ORDER BY dated DESC, id DESC LIMIT 1") ||
        cursor.Invar(":name", &text) || cursor.Invar(":type", &type) || cursor.Outvar(1, &id) ||
        cursor.Execute() || cursor.Fetch()) {
        return 0;
    }
    return id;
}

std::vector<MethodStore::Entry> MethodStore::List(int type, int* statusOut) {
    std::vector<Entry> entries;
    Entry entry;
    int isNull = 0;
    SqlCursor cursor;
    int status = cursor.Statement("SELECT id, name, type, removed, project_id, dated FROM method "
                                  "WHERE type = :type AND removed = 0 ORDER BY name, id");
    status = status ? status : cursor.Invar(":type", &type);
    status = status ? status : cursor.Outvar(1, &entry.id);
    status = status ? status : cursor.Outvar(2, &entry.name);
    status = status ? status : cursor.Outvar(3, &entry.type);
    status = status ? status : cursor.Outvar(4, &entry.removed);
    status = status ? status : cursor.Outvar(5, &entry.projectId, &isNull);
    status = status ? status : cursor.Outvar(6, &entry.dated);
    status = status ? status : cursor.Execute();
    // The one entry is the output buffer for each row and is copied into the list. The loop ends
    // on SqlNoData, turned into 0 below, or on an error, when the rows read so far are still
    // returned.
    while (status == 0 && (status = cursor.Fetch()) == 0)
        entries.push_back(entry);
    if (statusOut)
        *statusOut = status == SqlCursor::SqlNoData ? 0 : status;
    return entries;
}

int MethodStore::RemoveByName(LPCTSTR name, int type) {
    CString text = name;
    SqlCursor cursor;
    int status =
        cursor.Statement("UPDATE method SET removed = 1 WHERE name = :name AND type = :type AND removed = 0");
    status = status ? status : cursor.Invar(":name", &text);
    status = status ? status : cursor.Invar(":type", &type);
    status = status ? status : cursor.Execute();
    status = status ? status : cursor.Commit();
    if (status != 0)
        cursor.Rollback();
    return status;
}

// A row that is already flagged still matches, so removing it again returns true.
bool MethodStore::Remove(int id) {
    SqlCursor cursor;
    if (cursor.Statement("UPDATE method SET removed = 1 WHERE id = :id") || cursor.Invar(":id", &id) ||
        cursor.Execute()) {
        cursor.Rollback();
        return false;
    }
    const bool found = cursor.RowsProcessed() == 1;
    // Commit stands first so that the transaction is ended even when no row was found.
    return cursor.Commit() == 0 && found;
}
