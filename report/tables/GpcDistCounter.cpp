#include "report/tables/GpcDistCounter.h"

#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/database/SqlCursor.h"

#include <cstdlib>

namespace {

// The connection's own id table; it hides a shared one of the same name.
constexpr const char* kCreateList =
    "create temp table if not exists viewtempids (vid integer not null, id integer not null)";
// The list's number comes from the connection's own table too: a report never writes to the
// database it reports on, which may be read-only or locked by another writer.
constexpr const char* kNextList = "select coalesce(max(vid), 0) + 1 from viewtempids";
constexpr const char* kInsert = "insert into viewtempids (vid,id) values (:vid,:id)";
constexpr const char* kCount = "select count(peakgpc.res_id) from peakgpc where peakgpc.distlistcalc = 1 and "
                               "peakgpc.res_id in (select id from viewtempids where vid = :vid)";
constexpr const char* kDelete = "delete from viewtempids where vid = :vid";

int Run(const char* sql, int* list = nullptr) {
    SqlCursor cursor;
    int status = cursor.Statement(sql);
    if (status == 0 && list)
        status = cursor.Invar(":vid", list);
    return status ? status : cursor.Execute();
}

} // namespace

int GpcDistCounter::Count(const Ids& results) {
    m_connection = SqlConnection::Current();
    if (!m_connection)
        return Failed(1);
    m_ownTransaction = !m_connection->InTransaction();
    if (const int status = Run(kCreateList))
        return Failed(status);
    {
        SqlCursor next;
        int status = next.Statement(kNextList);
        status = status ? status : next.Outvar(1, &m_list);
        status = status ? status : next.Execute();
        status = status ? status : next.Fetch();
        if (status)
            return Failed(status);
    }
    SqlCursor insert;
    UINT id = 0;
    int status = insert.Statement(kInsert);
    status = status ? status : insert.Invar(":vid", &m_list);
    status = status ? status : insert.Invar(":id", &id);
    for (int i = 0; i < results.GetSize() && status == 0; ++i) {
        id = results[i];
        status = insert.Execute();
    }
    if (status)
        return Failed(status);
    SqlCursor count;
    int found = 0;
    status = count.Statement(kCount);
    status = status ? status : count.Invar(":vid", &m_list);
    status = status ? status : count.Outvar(1, &found);
    status = status ? status : count.Execute();
    if (status)
        return Failed(status);
    if (count.Fetch() != 0)
        found = 0;
    return Finish(found);
}

int GpcDistCounter::Finish(int count) {
    const int removed = Run(kDelete, &m_list);
    if (removed)
        return Failed(removed);
    if (m_ownTransaction)
        if (const int status = m_connection->Commit())
            return -std::abs(status);
    return count;
}

int GpcDistCounter::Failed(int status) {
    if (m_connection) {
        if (m_list)
            Run(kDelete, &m_list);
        if (m_ownTransaction)
            m_connection->Rollback();
    }
    return -std::abs(status);
}
