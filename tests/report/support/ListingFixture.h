// A fixture for the listing groups: the results database in memory with the host's strings,
// and a report generated with one group as its body over ids of a class.
#pragma once

#include "ReportDatabase.h"
#include "ReportTestSupport.h"

#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zvr::test {

// A new definition of type `D` named `name`, a listing's usual size unless told.
template <class D> D* Definition(const char* name, CSize size = CSize(7500, 2000)) {
    auto* def = new D(name);
    def->m_size = size;
    return def;
}

class ListingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenResultsDatabase(db);
    }
    void TearDown() override { SqlConnection::SetCurrent(nullptr); }

    // Generates a report whose body is `group` over the ids of class `dbClass`; the texts
    // of all its pages, in order (none when the report failed).
    // The group lives on with the run's method until the next generation.
    std::vector<std::string> Generate(RptGrp* group, int dbClass, std::initializer_list<UINT> ids) {
        run.Groups(RptMethod::Body).DeleteAll();
        group->Origin(CPoint(500, 0));
        run.Groups(RptMethod::Body).Add(group);
        gen.m_dbClass = dbClass;
        gen.m_ids.RemoveAll();
        for (UINT id : ids)
            gen.m_ids.Add(id);
        std::vector<std::string> texts;
        if (gen.GenerateReport(&run) != 0)
            return texts;
        for (int p = 0; p < gen.NumPages(); ++p)
            for (const std::string& t : Texts(gen.Page(p)))
                texts.push_back(t);
        return texts;
    }

    SqlConnection db;
    RgRepGen gen;
    RptMethod run{"Run of the listing"};
};

} // namespace zvr::test
