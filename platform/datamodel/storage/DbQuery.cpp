/*
 * Looks up a single integer by an object's id; LookUpAbove only assembles the joined statement and
 * leaves running it to LookUp.
 */
#include "platform/datamodel/storage/DbQuery.h"

UINT DbQuery::LookUpAbove(LPCTSTR column, LPCTSTR from, LPCTSTR key, UINT id) {
    const CString sql = CString("SELECT ") + column + " " + from +
                        " JOIN vial v ON v.id = i.vial_id JOIN sampleset s ON s.id = v.sampleset_id WHERE " +
                        key + " = :id";
    return static_cast<UINT>(LookUp(sql, static_cast<int>(id)));
}

int DbQuery::LookUp(LPCTSTR sql, int id) {
    int value = 0;
    int isNull = 0;
    DbQuery query(sql);
    // A missing row, a NULL and a failed query all give 0.
    if (!query.In(":id", id).Out(value, &isNull).First() || isNull) {
        return 0;
    }
    return value;
}
