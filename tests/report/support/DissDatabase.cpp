/*
 * Builds the dissolution data from the top down: the schema, then the project, the stored method
 * and sample set 1, then one AddSampling call per entry of a fixed table. AddSampling hangs each
 * vial on sample set 1 and takes Caffeine's percent from CaffeinePct, so a test can compute the
 * value it expects with the same function. The queries name no connection and use the current one,
 * so OpenEmpty has to come first.
 */
#include "DissDatabase.h"

#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/schema/SchemaInstaller.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <cstring>
#include <gtest/gtest.h>

namespace zvr::test {

namespace {

// The assertion needs a void function; a failure ends Run, not its caller.
void Run(DbQuery& q) {
    ASSERT_TRUE(q.Run());
}

int StoreSetMethod() {
    SampleSetMethod method("Dissolution");
    DissolutionBath& a = method.m_baths[SampleSetMethod::BathA];
    a.m_present = 1;
    a.m_finalPoint = 1;
    a.m_rows = {{"Theobromine", 100.0f, 60.0f, 50.0f}, {"Caffeine", 500.0f, 30.0f, 80.0f}};
    DissolutionBath& b = method.m_baths[SampleSetMethod::BathB];
    b.m_present = 1;
    b.m_rows = {{"Caffeine", 250.0f, 15.0f, 75.0f}};
    return method.Store(1);
}

} // namespace

UINT AddSampling(const char* bath, int vessel, double time) {
    // On an empty table coalesce turns the null maximum into 0, so the first id is 1. The same
    // number then serves as the id of the vial, injection, chromatogram and result, which is why
    // it can be returned as the result id.
    const int id = DbQuery::LookUp("SELECT coalesce(max(id), 0) + 1 FROM vial WHERE id > :id", 0);
    DbQuery vial(
        "INSERT INTO vial (id, sampleset_id, vial_no, sample_name, vessel, vessel_no, sampling_time) "
        "VALUES (:id, 1, :id, 'Tablet', :bath, :vessel, :time)");
    vial.In(":id", id).In(":bath", CString(bath)).In(":vessel", vessel).In(":time", time);
    EXPECT_TRUE(vial.Run());
    for (const char* sql :
         {"INSERT INTO injection (id, vial_id, inj_no, volume, run_time, injected) "
          "VALUES (:id, :id, 1, 10, 10, '2026-01-01')",
          "INSERT INTO chromatogram (id, injection_id, name, type, start_time, end_time, "
          "sample_rate, points) VALUES (:id, :id, 'UV 254', 1, 0, 10, 1, 0)",
          "INSERT INTO result (id, chrom_id, type, name, processed) VALUES (:id, :id, 1, 'r', '')"}) {
        DbQuery q(sql);
        q.In(":id", id);
        EXPECT_TRUE(q.Run()) << sql;
    }
    const double pct = CaffeinePct(bath, vessel, time);
    DbQuery caffeine("INSERT INTO peak (result_id, peak_no, name, ret_time, apex_time, amount, pct_amount) "
                     "VALUES (:id, 1, 'Caffeine', 2.0, 2.0, :amount, :pct)");
    caffeine.In(":id", id).In(":amount", 5.0 * pct).In(":pct", pct);
    EXPECT_TRUE(caffeine.Run());
    DbQuery theo("INSERT INTO peak (result_id, peak_no, name, ret_time, apex_time, amount, pct_amount) "
                 "VALUES (:id, 2, 'Theobromine', 1.5, 1.5, :amount, :pct)");
    // The amount is stored at 5 min too; only OpenDissolutionDatabase blanks it afterwards, so a
    // sampling that a test adds later at 5 min keeps the amount 5.
    theo.In(":id", id).In(":amount", time).In(":pct", time);
    EXPECT_TRUE(theo.Run());
    return static_cast<UINT>(id);
}

double CaffeinePct(const char* bath, int vessel, double time) {
    // Bath B, vessel 1 at 5 min gives 10 + 1 + 100 = 111, for which AddSampling stores the amount
    // 555.
    return 2.0 * time + vessel + (std::strcmp(bath, "B") == 0 ? 100.0 : 0.0);
}

void OpenDissolutionDatabase(SqlConnection& db, Ids& results) {
    OpenEmpty(db);
    {
        DbQuery q("INSERT INTO project (id, name, created) VALUES (1, 'P', '2026-01-01')");
        Run(q);
    }
    const int method = StoreSetMethod();
    ASSERT_NE(method, 0);
    {
        DbQuery q("INSERT INTO sampleset (id, project_id, name, samplesetmeth_id, acquired) "
                  "VALUES (1, 1, 'Dissolution', :m, '2026-01-01')");
        q.In(":m", method);
        Run(q);
    }
    struct Sampling {
        const char* bath;
        int vessel;
        double time;
    };
    const Sampling samplings[] = {{"A", 1, 5},  {"A", 1, 15}, {"A", 1, 30}, {"A", 2, 5},
                                  {"A", 2, 15}, {"A", 2, 30}, {"B", 1, 5},  {"B", 1, 15}};
    for (const Sampling& s : samplings)
        results.Add(AddSampling(s.bath, s.vessel, s.time));
    // Theobromine's amount is missing at 5 min.
    DbQuery missing("UPDATE peak SET amount = NULL WHERE name = 'Theobromine' AND result_id IN "
                    "(SELECT r.id FROM result r JOIN chromatogram c ON c.id = r.chrom_id JOIN injection i ON "
                    "i.id = c.injection_id JOIN vial v ON v.id = i.vial_id WHERE v.sampling_time = 5)");
    // Has to follow the loop, as it changes rows already there: results 1, 4 and 7 lose the amount
    // but keep their percent of 5.
    Run(missing);
}

} // namespace zvr::test
