/*
 * Checks the two ways of turning names into numbers from 0xC000 up. Registered names share one
 * table between clipboard formats and window messages, and global atoms count their references.
 * Both ignore case when they look a name up, and the tables outlast a single test, so the tests
 * depend on what was registered or left undeleted before.
 */
#include "platform/win32/kernel/Atom.h"

#include <gtest/gtest.h>

#include <string>

// The only test in this program that registers names, so its first id is the first.
TEST(RegisteredNames, NumberedFrom0xC000SharedAndCaseInsensitive) {
    UINT first = RegisterClipboardFormat("DrawDef List");
    EXPECT_EQ(first, 0xC000u);
    UINT message = RegisterWindowMessage("TableInfo");
    EXPECT_EQ(message, 0xC001u);
    EXPECT_EQ(RegisterClipboardFormat("drawdef LIST"), first);
    EXPECT_EQ(RegisterWindowMessage("DrawDef List"), first); // one table for both
    EXPECT_EQ(RegisterClipboardFormat("TableInfo"), message);
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    // A name may have at most 255 characters, so 256 is the first length refused.
    EXPECT_EQ(RegisterClipboardFormat(std::string(256, 'x').c_str()), 0u);

    char name[8];
    EXPECT_EQ(GetClipboardFormatName(first, name, sizeof name), 7);
    EXPECT_STREQ(name, "DrawDef");                              // cut to the buffer
    EXPECT_EQ(GetClipboardFormatName(1, name, sizeof name), 0); // CF_TEXT is predefined
    EXPECT_EQ(GetClipboardFormatName(0xC0FF, name, sizeof name), 0);
}

TEST(GlobalAtoms, CountReferencesAndReuseFreedNumbers) {
    ATOM a = GlobalAddAtom("3;4;new text");
    ASSERT_GE(a, 0xC000);
    // Adding the name again raises its count to two, so it takes two deletions before the lookup
    // fails.
    EXPECT_EQ(GlobalAddAtom("3;4;NEW TEXT"), a);
    EXPECT_EQ(GlobalFindAtom("3;4;new text"), a);
    EXPECT_EQ(GlobalDeleteAtom(a), 0);
    EXPECT_EQ(GlobalFindAtom("3;4;new text"), a); // one reference left
    char buffer[256];
    EXPECT_EQ(GlobalGetAtomName(a, buffer, sizeof buffer), 12u);
    EXPECT_STREQ(buffer, "3;4;new text"); // the case it was first added with
    EXPECT_EQ(GlobalDeleteAtom(a), 0);
    EXPECT_EQ(GlobalFindAtom("3;4;new text"), 0);
    EXPECT_EQ(GlobalGetAtomName(a, buffer, sizeof buffer), 0u);
    EXPECT_EQ(GlobalDeleteAtom(a), a); // already gone
    EXPECT_EQ(GlobalAddAtom("another"), a);
    GlobalDeleteAtom(a);
}

TEST(GlobalAtoms, IntegerAndEmptyNames) {
    EXPECT_EQ(GlobalAddAtom(""), 0);
    EXPECT_EQ(GlobalAddAtom(nullptr), 0);
    // A '#' with decimal digits stands for the number itself, which is why deleting 123 below
    // succeeds without any count.
    EXPECT_EQ(GlobalAddAtom("#123"), 123);
    EXPECT_EQ(GlobalAddAtom(MAKEINTATOM(77)), 77);
    EXPECT_EQ(GlobalAddAtom("#0"), 0);
    char buffer[16];
    EXPECT_EQ(GlobalGetAtomName(123, buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "#123");
    EXPECT_EQ(GlobalDeleteAtom(123), 0);
    EXPECT_EQ(GlobalGetAtomName(0, buffer, sizeof buffer), 0u);
}
