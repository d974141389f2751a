/*
 * Counts matching peaks with one SQL statement, run step by step through a cursor.
 */
#include "report/tables/GpcDistCounter.h"

#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/SqlCursor.h"
#include "platform/framework/database/SqlDialect.h"

#include <cstdlib>
#include <string>

int GpcDistCounter::Count(const Ids& results) {
    const std::string sql = "SELECT count(peakgpc.res_id) FROM peakgpc JOIN (" +
                            SqlDialect::IdList(":ids", false) +
                            ") AS wanted ON wanted.id = peakgpc.res_id WHERE peakgpc.distlistcalc = 1";
    const CString ids = SqlHelper::JsonIds(results);
    int found = 0;
    SqlCursor count;
    int status = count.Statement(sql.c_str());
    // The first non-zero status sticks and skips the remaining calls.
    status = status ? status : count.Invar(":ids", &ids);
    status = status ? status : count.Outvar(1, &found);
    status = status ? status : count.Execute();
    // The absolute value makes a status of either sign negative, 7 and -7 both giving -7, so it
    // cannot pass for a count.
    if (status)
        return -std::abs(status);
    return count.Fetch() == 0 ? found : 0;
}
