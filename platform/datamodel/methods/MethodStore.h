// The method table: stored methods and definitions, each an archive of its object with
// a name, a type, a removed flag and the project it belongs to.
#pragma once

#include "platform/framework/types/OraDate.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"

#include <vector>

class MethodStore {
public:
    struct Entry {
        int id = 0;
        CString name;
        int type = 0;
        int removed = 0;
        int projectId = 0; // 0: none
        OraDate dated;
    };

    // Writes `object` as a new row (id 0) or over row `id`, and commits. Returns the id,
    // or 0 when the database refused (the reason goes to the message board) and then the
    // database's status in `*status` (SqlNoData when row `id` does not exist).
    static int Store(const CObject& object, LPCTSTR name, int type, int projectId, int id = 0,
                     int* status = nullptr);
    // A new object read from row `id`, of `expected` or a class derived from it (any
    // class when null). Null when there is no such row or no archive; null, with a message
    // on the board, when the archive is damaged or holds another class.
    static CObject* Fetch(int id, const CRuntimeClass* expected = nullptr);
    // The row without its archive; false when there is none.
    static bool Describe(int id, Entry& entry);
    // The id of the newest row of that name and type that is not removed, else 0.
    static int FindByName(LPCTSTR name, int type);
    // The rows of a type that are not removed, by name; the database's status in `*status`
    // (0 when they could be listed).
    static std::vector<Entry> List(int type, int* status = nullptr);
    // Sets the removed flag and commits; false when there is no such row.
    static bool Remove(int id);
    // Sets the removed flag of every row of that name and type and commits; 0 on success
    // (also when there is none), else the database's status.
    static int RemoveByName(LPCTSTR name, int type);

    // The archive bytes of an object, and the object of archive bytes (null, with the
    // reason in `error`, when they are damaged or hold another class).
    static std::vector<BYTE> ToArchive(const CObject& object);
    static CObject* FromArchive(const std::vector<BYTE>& bytes, const CRuntimeClass* expected,
                                CString& error);
};
