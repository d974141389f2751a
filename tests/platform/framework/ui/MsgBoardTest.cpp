/*
 * Posts messages through MsgBoard and checks the formatted text, the hook that sees each one and
 * the limit on how many are kept.
 */
#include "platform/framework/ui/MsgBoard.h"

#include "platform/win32/kernel/Resource.h"

#include <gtest/gtest.h>

namespace {

TEST(MsgBoardTest, FormatsFromTheHostStringsAndKeepsTheNewest) {
    HINSTANCE module = ResourceCreateModule("msg-test");
    // The number given to General and Specific selects this format, so "missing peak" and 7 become
    // "missing peak (7)".
    ResourceGetModule(module)->AddString(16041, "%s (%d)");
    ResourceAddToChain(module);
    MsgBoard::Clear();
    std::vector<MsgBoard::Message> seen;
    MsgBoard::Hook previous = MsgBoard::SetHook([&seen](const MsgBoard::Message& m) { seen.push_back(m); });

    MsgBoard::General(MsgBoard::Warning, 16041, CString("missing peak"), 7);
    MsgBoard::Specific(MsgBoard::Error, MsgBoard::Database, 16041, "lost", 8);
    MsgBoard::Debug("trace");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].text, "missing peak (7)");
    EXPECT_EQ(seen[0].severity, MsgBoard::Warning);
    EXPECT_EQ(seen[0].id, 16041u);
    EXPECT_EQ(seen[1].category, MsgBoard::Database);
    EXPECT_EQ(seen[2].severity, MsgBoard::Debugging);

    // The hook refers to the local vector seen, so it must be replaced before the test ends.
    MsgBoard::SetHook(previous);
    // Five more than the limit, so the oldest have to give way.
    for (size_t i = 0; i < MsgBoard::kKept + 5; ++i)
        MsgBoard::Debug("more");
    EXPECT_EQ(MsgBoard::Messages().size(), MsgBoard::kKept);
    EXPECT_EQ(seen.size(), 3u); // the hook was taken away
    ResourceFreeModule(module);
}

} // namespace
