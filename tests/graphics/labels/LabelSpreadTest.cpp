// Labels spread along a line: apart, near their places, in order and inside the range.
#include "graphics/labels/LabelSpread.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    const char* what;
    // Each span is a wanted start and a length: {95, 10} would end at 105, so a range up to 100
    // pulls its start to 90.
    std::vector<LabelSpan> labels;
    // The gap separates neighbours only, not the range's ends: with gap 2, a label pushed to 0
    // puts the next at 0 + 10 + 2 = 12.
    int lo, hi, gap;
    // Starts in the order the labels were given, not sorted by place.
    std::vector<int> expected;
};

TEST(LabelSpreadTest, LabelsStandApartNearTheirPlacesInsideTheRange) {
    // A crowd's start averages each place less its offset in the crowd: 100, 102 - 12 and 104 - 24
    // give 90.
    const Case cases[] = {
        {"apart already: unmoved", {{0, 10}, {30, 10}}, -100, 100, 5, {0, 30}},
        {"two on one place: spread about it", {{50, 10}, {50, 10}}, 0, 200, 0, {45, 55}},
        {"three close: the middle one stays", {{100, 10}, {102, 10}, {104, 10}}, 0, 300, 2, {90, 102, 114}},
        {"given out of order: kept in the order of their places",
         {{40, 10}, {0, 10}, {38, 10}},
         -100,
         100,
         0,
         {44, 0, 34}},
        {"a crowd that reaches a neighbour takes it along",
         {{0, 10}, {0, 10}, {14, 10}},
         -100,
         100,
         0,
         {-5, 5, 15}},
        {"past the far end: pulled in", {{95, 10}}, 0, 100, 0, {90}},
        {"before the near end: pushed in, the next one too", {{-5, 10}, {6, 10}}, 0, 100, 2, {0, 12}},
        {"more than the range holds: from its near end on", {{0, 30}, {0, 30}}, 0, 40, 0, {0, 30}},
        {"none", {}, 0, 10, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpreadLabels(c.labels, c.lo, c.hi, c.gap), c.expected) << c.what;
}

} // namespace
