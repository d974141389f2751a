// Every group of every demo report method in its property sheet, as the host opens it: each page shown and
// OK pressed without an edit leaves the stored method and its next report as they were.
#include "host/reportmethods/DemoSetup.h"
#include "tests/host/sheets/support/MethodSheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace zvr::test;

namespace {

// Where two archives part: equal ones give an empty text.
std::string Difference(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    if (a == b)
        return "";
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return "the stored method changed at byte " + std::to_string(at.first - a.begin()) + " of " +
           std::to_string(a.size()) + " (now " + std::to_string(b.size()) + ")";
}

TEST(SheetRoundTripTest, OkWithoutAnEditKeepsEveryStoredMethodAndItsReport) {
    MethodSheets demo;
    const std::vector<MethodSheets::Method> methods = demo.Methods();
    ASSERT_GE(methods.size(), 20u);
    int groups = 0;
    for (const MethodSheets::Method& method : methods) {
        const std::vector<BYTE> original = demo.Archive(method.name);
        std::vector<BYTE> stored = original;
        const std::string report = demo.ReportText(method.name);
        for (int number = 1; number <= method.groups; ++number) {
            SCOPED_TRACE(method.name + ", group " + std::to_string(number));
            MethodSheets::Sheet sheet(method.name, number);
            if (!sheet.HasPages()) {
                EXPECT_TRUE(sheet.Class() == "DrawDef") << sheet.Class() << " has no pages";
                continue;
            }
            ++groups;
            if (!sheet.ShowEveryPage() || !sheet.PressOk())
                continue;
            const std::vector<BYTE> now = demo.Archive(method.name);
            EXPECT_EQ(Difference(stored, now), "") << sheet.Class();
            stored = now; // each group's own change alone
        }
        EXPECT_EQ(demo.ReportText(method.name), report) << method.name;
    }
    EXPECT_GT(groups, 300);
}

} // namespace
