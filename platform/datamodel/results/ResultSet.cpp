/*
 * Appends a result set's result ids in ascending order; a query that does not run leaves the
 * caller's list unchanged.
 */
#include "platform/datamodel/results/ResultSet.h"

#include "platform/datamodel/storage/DbQuery.h"

void ResultSet::GetResultSetOfResults(UINT id, Ids& results) {
    int result = 0;
    DbQuery query("SELECT id FROM result WHERE resultset_id = :id ORDER BY id");
    query.In(":id", id).Out(result);
    if (!query.Run())
        return;
    while (query.Next())
        results.Add(static_cast<DWORD>(result));
}
