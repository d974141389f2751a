// A small dissolution database in memory: one sample set whose method has bath tables
// (bath A: Caffeine claimed 500 mg, limit 80 % at 30 min, final point flagged;
// bath B: Caffeine claimed 250 mg, limit 75 % at 15 min), and one result per
// sampling of channel "UV 254" with the peaks Caffeine and Theobromine.
//
// Samplings: bath A vessels 1 and 2 at 5, 15 and 30 min, bath B vessel 1 at 5 and 15 min.
// Caffeine's percent dissolved is 2 x time + vessel (bath B adds 100) and its amount five
// times that; Theobromine's percent is time and its amount is missing at 5 min.
#pragma once

#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/types/Ids.h"

namespace zvr::test {

// Opens `db` in memory with the schema and the rows above, makes it current, and gives the
// result ids in sampling order (bath A vessel 1, A 2, B 1; times ascending).
void OpenDissolutionDatabase(SqlConnection& db, Ids& results);

double CaffeinePct(const char* bath, int vessel, double time);
// One more sampling with its chain of vial, injection, channel "UV 254", result and the two
// peaks; the result id.
UINT AddSampling(const char* bath, int vessel, double time);

} // namespace zvr::test
