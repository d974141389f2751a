// The cutting of the suitability groups' rows into groups of injections: per channel, or per
// named peak, with the peaks without a name in no group and counted in the report's log.
#include "platform/framework/types/Missing.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/storage/RowArray.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/ui/MsgBoard.h"
#include "report/engine/RgAssist.h"
#include "report/plots/suitability/SuitRows.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zvr::test;

TEST(SuitRowsGrouping, PeaksWithoutANameAreInNoGroupAndCountedOnce) {
    UseHostStrings();
    FieldDefPtrs query(1);
    query.Add(new FieldDef(SuitRows::ChannelField, FieldDef::Text, 16, "chromatogram", "channel", "Channel"));
    query.Add(new FieldDef(SuitRows::PeakNameField, FieldDef::Text, 16, "peak", "name", "Name"));
    query.Add(new FieldDef(SuitRows::RetTimeField, FieldDef::Double, 0, "peak", "ret_time", "Time"));
    const int size = SqlHelper::FigureOffsets(query);
    // Two runs of a channel with peaks A and B and an unnamed peak each, and a row that joined no
    // peak at all; ordered by channel and name, as the row query orders them.
    const struct {
        const char* name;
        double time;
    } stored[] = {{"", 2.0}, {"", 4.0}, {"", kMissing}, {"A", 1.0}, {"A", 1.1}, {"B", 3.0}, {"B", 3.1}};
    const struct {
        int chromLevel, peakLevel;
        std::vector<int> sizes;
        int kept;
        const char* said; // what the log says, or nothing
    } cases[] = {
        {1, 1, {2, 2}, 4, "rsd of report method : peaks without a name are not summarised; 2 left out"},
        {1, 0, {7}, 7, nullptr},
    };
    DefSSRSDPlot def("rsd");
    RgAssist assist;
    for (const auto& c : cases) {
        RowArray rows;
        for (const auto& s : stored) {
            void* row = RowArray::NewRow(size);
            query.GetAt(0)->Set(row, "UV", 0);
            query.GetAt(1)->Set(row, s.name, 0);
            query.GetAt(2)->Set(row, s.time);
            rows.Add(row);
        }
        MsgBoard::Clear();
        RowArrays groups;
        SuitRows(&assist, c.chromLevel, c.peakLevel).FindGroupByRows(query, rows, groups, &def);
        std::vector<int> sizes;
        for (int g = 0; g < groups.GetSize(); ++g) {
            sizes.push_back(groups.GetAt(g)->GetSize());
            CString name;
            query.GetAt(1)->Get(groups.GetAt(g)->GetAt(0), name);
            EXPECT_TRUE(!c.peakLevel || !name.IsEmpty()) << g;
        }
        EXPECT_EQ(sizes, c.sizes) << c.peakLevel;
        EXPECT_EQ(rows.GetSize(), c.kept) << c.peakLevel;
        const auto messages = MsgBoard::Messages();
        ASSERT_EQ(messages.size(), c.said ? 1u : 0u) << c.peakLevel;
        if (c.said) {
            EXPECT_NE(std::string((LPCTSTR)messages[0].text).find(c.said), std::string::npos)
                << (LPCTSTR)messages[0].text;
        }
    }
}
