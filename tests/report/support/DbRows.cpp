/*
 * Wraps DbQuery for tests that need only ids or a plain statement; the SQL goes through as given,
 * with nothing bound.
 */
#include "DbRows.h"

#include "platform/datamodel/storage/DbQuery.h"

#include <gtest/gtest.h>

namespace zvr::test {

std::vector<UINT> IdsOf(const std::string& sql) {
    std::vector<UINT> ids;
    int id = 0;
    DbQuery query(sql.c_str());
    query.Out(id);
    if (query.Run())
        while (query.Next())
            ids.push_back(static_cast<UINT>(id));
    return ids;
}

void Exec(const std::string& sql) {
    DbQuery query(sql.c_str());
    // A failed assertion returns from Exec only, so the caller goes on.
    ASSERT_TRUE(query.Run()) << sql;
}

std::vector<UINT> Values(const Ids& ids) {
    return std::vector<UINT>(ids.GetData(), ids.GetData() + ids.GetSize());
}

} // namespace zvr::test
