// Resource modules: the text format, its errors, the files it names, and the chain that finds resources.
#include "platform/win32/kernel/Resource.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Loads modules into the chain and takes them out again.
class ResourceChainTest : public ::testing::Test {
protected:
    // Relative file names in the text, such as two-pixels.bmp, are looked up in the test data
    // folder passed here as the base. Loading also puts the module into the chain, so the tests
    // can search it without calling ResourceAddToChain.
    HINSTANCE Load(const std::string& text, const char* name) {
        std::string error;
        HINSTANCE module = ResourceLoadModuleText(text, name, ZVR_TEST_DATA "/../data", &error);
        EXPECT_NE(module, nullptr) << error;
        m_loaded.push_back(module);
        return module;
    }
    // The chain belongs to the process and not to the fixture: a module left in it would answer
    // searches of later tests and upset the one that expects a chain of exactly one.
    void TearDown() override {
        for (HINSTANCE module : m_loaded)
            ResourceFreeModule(module);
    }

    std::vector<HINSTANCE> m_loaded;
};

// Checks that the load fails and hands back the message. The base folder is empty, so the cases
// that name files spell out whole paths.
std::string LoadError(const std::string& text) {
    std::string error;
    EXPECT_EQ(ResourceLoadModuleText(text, "bad", "", &error), nullptr);
    return error;
}

} // namespace

TEST_F(ResourceChainTest, FindsThroughModulesInRegistrationOrder) {
    // String 1 is in both modules, string 3 only in the first, string 2 and menu 7 only in the
    // second. Each search below therefore tells by its answer which module was reached.
    HINSTANCE first = Load("STRING 1 \"first\"\nSTRING 3 \"only first\"\n", "first");
    HINSTANCE second = Load("STRING 1 \"second\"\nSTRING 2 \"only second\"\nMENU 7\nEND\n", "second");

    ASSERT_NE(ResourceFindString(2), nullptr);
    EXPECT_EQ(*ResourceFindString(2), "only second");
    EXPECT_EQ(*ResourceFindString(1), "first"); // the first module shadows the second
    EXPECT_EQ(*ResourceFindString(3), "only first");
    EXPECT_EQ(ResourceFindString(4), nullptr);
    EXPECT_EQ(ResourceFindModule(MAKEINTRESOURCE(2), RT_STRING), second);
    // "#1" is the written form of the number 1 and finds the same entry as MAKEINTRESOURCE(1).
    EXPECT_EQ(ResourceFindModule("#1", RT_STRING), first);
    // Numbers count separately for each type: 7 is found as a menu but not as a dialog.
    EXPECT_EQ(ResourceFindModule(MAKEINTRESOURCE(7), RT_MENU), second);
    EXPECT_EQ(ResourceFindModule(MAKEINTRESOURCE(7), RT_DIALOG), nullptr);
    EXPECT_EQ(ResourceFindModule("Report", RT_STRING), nullptr); // only numbers

    char buffer[64];
    // LoadString searches just the module it is given, unlike the ResourceFind functions, which
    // walk the chain. Its result counts the bytes copied without the closing zero: 11 for "only
    // second".
    EXPECT_EQ(LoadString(first, 2, buffer, sizeof buffer), 0); // not in this module
    EXPECT_EQ(LoadString(second, 2, buffer, sizeof buffer), 11);
    EXPECT_STREQ(buffer, "only second");

    // Leaving the chain uncovers the second module's string 1. The first module stays loaded, and
    // TearDown still frees it.
    ResourceRemoveFromChain(first);
    EXPECT_EQ(*ResourceFindString(1), "second");
}

TEST_F(ResourceChainTest, LoadStringCutsAtACharacterBoundary) {
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows, and "e" is one. The string is seven bytes long: two letters, two characters of two
    // bytes each, and the last letter.
    HINSTANCE module = Load("STRING 9 \"Gr\xC3\xB6\xC3\x9F"
                            "e\"\n",
                            "utf8"); // "Größe"
    // Five bytes leave room for four and the closing zero, which is exactly "Gr" and the two bytes
    // of the next character. With a size of 4 there is room for three, so the half character is
    // dropped and 2 is returned.
    char buffer[5];
    EXPECT_EQ(LoadString(module, 9, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "Gr\xC3\xB6");
    EXPECT_EQ(LoadString(module, 9, buffer, 4), 2); // would split the 'ö'
    EXPECT_STREQ(buffer, "Gr");
}

TEST_F(ResourceChainTest, HostFileGivesStringsMenusDialogsAndBitmaps) {
    std::string error;
    HINSTANCE module = ResourceLoadModule(ZVR_TEST_DATA "/../data/host-resources.txt", &error);
    ASSERT_NE(module, nullptr) << error;
    // This module was not loaded through Load, so it has to be entered here for TearDown to free
    // it.
    m_loaded.push_back(module);

    EXPECT_EQ(*ResourceFindString(101), "Tab\tand \"quote\"");

    const ResMenu* menu = ResourceFindMenu(4117);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 1u);
    const ResMenuItem& popup = menu->items[0];
    EXPECT_EQ(popup.text, "Table");
    EXPECT_EQ(popup.flags, 0x18u); // checked, popup
    ASSERT_EQ(popup.popup.size(), 3u);
    EXPECT_EQ(popup.popup[0].id, 5134u);
    EXPECT_EQ(popup.popup[0].text, "&Copy");
    EXPECT_EQ(popup.popup[1].flags, 0x800u);
    // at() throws on an empty popup, so a missing inner entry fails the test where [] would read
    // out of bounds.
    EXPECT_EQ(popup.popup[2].popup.at(0).id, 5135u);
    EXPECT_EQ(popup.popup[2].popup.at(0).flags, 3u);

    const ResDialogTemplate* dialog = ResourceFindDialog(16600);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->style, 0x50C00000u);
    EXPECT_EQ(dialog->caption, "Field");
    EXPECT_EQ(dialog->fontName, "MS Sans Serif");
    EXPECT_EQ(dialog->fontSize, 8);
    EXPECT_EQ(dialog->cx, 200);
    ASSERT_EQ(dialog->items.size(), 2u);
    const ResDialogItem& edit = dialog->items[0];
    EXPECT_EQ(edit.className, "EDIT");
    EXPECT_EQ(edit.id, 16548u);
    EXPECT_EQ(edit.style, 0x50810080u);
    EXPECT_EQ(edit.exStyle, 0x200u);
    EXPECT_EQ((std::vector<int>{edit.x, edit.y, edit.cx, edit.cy}), (std::vector<int>{7, 9, 100, 14}));
    EXPECT_EQ(dialog->items[1].text, "OK");

    // A bitmap resource is the packed DIB: the file without its 14-byte header.
    HRSRC found = FindResource(module, MAKEINTRESOURCE(200), RT_BITMAP);
    // The 48 bytes are a 40-byte header and 8 bytes of pixels, from a file of 62. The pixels start
    // right after the header, so dib[40 + 2] is their third byte.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(module, found), 48u);
    auto* dib = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib[0], 40); // biSize
    EXPECT_EQ(dib[40 + 2], 255);
    // A found handle carries its type: asked for a dialog, the bitmap's handle gives null, while
    // that of dialog 16600 gives its template.
    EXPECT_EQ(ResourceGetDialog(found), nullptr);
    EXPECT_NE(ResourceGetDialog(FindResource(module, MAKEINTRESOURCE(16600), RT_DIALOG)), nullptr);

    EXPECT_NE(ResourceFindCursor(4097), nullptr);
    // The cursor is filed under the group type, so a search by module has to ask for
    // RT_GROUP_CURSOR.
    EXPECT_EQ(ResourceFindModule(MAKEINTRESOURCE(4097), RT_GROUP_CURSOR), module);
}

// Bitmap buttons find their pictures by name: a name is a bitmap's only, found in any case.
TEST_F(ResourceChainTest, BitmapsMayBeNamed) {
    HINSTANCE module = Load("BITMAP PasteU \"two-pixels.bmp\"\nBITMAP 12 \"two-pixels.bmp\"\n"
                            "STRING 13 \"text\"\n",
                            "named");
    for (LPCSTR name : {"PasteU", "PASTEU", "pasteu"})
        EXPECT_EQ(ResourceFindModule(name, RT_BITMAP), module) << name;
    // The name finds the same packed picture as a number would, again 48 bytes without the file
    // header.
    HRSRC found = FindResource(module, "PASTEU", RT_BITMAP);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(module, found), 48u);
    EXPECT_EQ(FindResource(module, "PasteD", RT_BITMAP), nullptr);
    EXPECT_EQ(FindResource(module, "PasteU", RT_STRING), nullptr);
    EXPECT_NE(FindResource(module, "#12", RT_BITMAP), nullptr);
    EXPECT_EQ(FindResource(module, "Twelve", RT_BITMAP), nullptr);
}

TEST(ResourceFile, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"STRING 1 \"a\"\nSTRNG 2 \"b\"\n", "line 2: unknown entry STRNG"},
        {"STRING x \"a\"\n", "line 1: bad number"},
        {"STRING 70000 \"a\"\n", "line 1: number out of range: 70000"},
        {"STRING 1 \"open\n", "line 1: unterminated quote"},
        {"STRING 1\n", "line 1: wrong number of fields for STRING"},
        {"MENU 3\n  ITEM 4 \"x\"\n", "menu without END"},
        {"DIALOG 5 0 0 10 10\n  LABEL\nEND\n", "line 2: unknown dialog entry LABEL"},
        {"BITMAP 6 \"/no/such.bmp\"\n", "cannot open /no/such.bmp"},
        {"STRING 1 \"a\"\nSTRING 2 \"b\"\nSTRING 1 \"c\"\n", "line 3: duplicate STRING 1"},
        // Unclosed blocks name the line that opened them; missing files name the line that asked for them.
        {"MENU 3\n  POPUP \"p\"\n    ITEM 4 \"x\"\n  END\n", "line 1: menu without END"},
        {"MENU 3\n  POPUP \"p\"\n    ITEM 4 \"x\"\n", "line 2: menu without END"},
        {"STRING 1 \"a\"\nDIALOG 5 0 0 10 10\n", "line 2: dialog without END"},
        {"STRING 1 \"a\"\nICON 6 \"/no/such.ico\"\n", "line 2: cannot open /no/such.ico"},
        {"\nBITMAP 7 \"" ZVR_TEST_DATA "/../data/host-resources.txt\"\n", "line 2: not a bitmap file"},
        // Devices and folders are no resource files.
        {"CURSOR 8 \"/dev/zero\"\n", "line 1: not a regular file: /dev/zero"},
        {"BITMAP 9 \"/tmp\"\n", "line 1: not a regular file: /tmp"},
        {"BITMAP Up \"" ZVR_TEST_DATA "/../data/two-pixels.bmp\"\nBITMAP UP \"" ZVR_TEST_DATA
         "/../data/two-pixels.bmp\"\n",
         "line 2: duplicate BITMAP UP"},
        // A control's starting lines come after the control.
        {"DIALOG 5 0 0 10 10\n  ITEMS 7 \"a\"\n  CONTROL 7 \"COMBOBOX\" 0 0 0 0 9 9 \"\"\nEND\n",
         "line 2: ITEMS for a control not declared above: 7"},
        {"DIALOG 5 0 0 10 10\n  CONTROL 7 \"COMBOBOX\" 0 0 0 0 9 9 \"\"\n  ITEMS 7\nEND\n",
         "line 3: wrong number of fields for ITEMS"},
    };
    for (const Case& c : cases)
        EXPECT_NE(LoadError(c.text).find(c.error), std::string::npos)
            << c.text << " -> " << LoadError(c.text);
    EXPECT_EQ(ResourceLoadModule("/no/such/resources.txt"), nullptr);
    // The file itself is refused here, not one named by an entry, so the message has no line
    // number in front. Reading /dev/zero would never reach an end.
    std::string error;
    EXPECT_EQ(ResourceLoadModule("/dev/zero", &error), nullptr);
    EXPECT_EQ(error, "not a regular file: /dev/zero");
}

// A pipe named as a resource file, or by one, is refused at once rather than waited on for a
// writer that never comes.
TEST(ResourceFile, PipesAreRefusedWithoutWaiting) {
    const std::string pipe = testing::TempDir() + "resource-pipe";
    // A pipe left behind by an interrupted run would make mkfifo fail.
    unlink(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string error;
    EXPECT_EQ(ResourceLoadModule(pipe.c_str(), &error), nullptr);
    EXPECT_EQ(error, "not a regular file: " + pipe);
    EXPECT_NE(LoadError("ICON 6 \"" + pipe + "\"\n").find("line 1: not a regular file: " + pipe),
              std::string::npos);
    unlink(pipe.c_str());
}

// A menu takes popups 32 deep; one more is refused at its line, and 20,000 are refused without
// exhausting the stack.
TEST(ResourceFile, PopupsNestAtMostThirtyTwoDeep) {
    // Builds a menu with the given number of popups inside one another. The closing loop runs once
    // more than the opening one, because the menu needs an END too.
    const auto nested = [](int depth) {
        std::string text = "MENU 3\n";
        for (int i = 0; i < depth; ++i)
            text += "POPUP \"p\"\n";
        text += "ITEM 4 \"x\"\n";
        for (int i = 0; i <= depth; ++i)
            text += "END\n";
        return text;
    };
    std::string error;
    HINSTANCE deepest = ResourceLoadModuleText(nested(32), "deep", "", &error);
    EXPECT_NE(deepest, nullptr) << error;
    // There is no fixture here to clean up, and the module would otherwise stay in the chain.
    ResourceFreeModule(deepest);
    EXPECT_NE(LoadError(nested(33)).find("line 34: popups nested deeper than 32"), std::string::npos);
    EXPECT_NE(LoadError(nested(20000)).find("line 34: popups nested deeper than 32"), std::string::npos);
}

TEST(ResourceModule, BuiltInCodeJoinsTheChainWhenAdded) {
    // Unlike a module loaded from text, a created one stays out of the chain until it is added, so
    // it can be filled before searches see it.
    HINSTANCE module = ResourceCreateModule("built");
    ResourceGetModule(module)->AddString(77, "built in");
    ResourceGetModule(module)->AddBinary(RT_BITMAP, 78, {1, 2, 3});
    EXPECT_EQ(ResourceFindString(77), nullptr); // not in the chain yet
    ResourceAddToChain(module);
    ResourceAddToChain(module); // once only
    EXPECT_EQ(ResourceChain().size(), 1u);
    EXPECT_EQ(*ResourceFindString(77), "built in");
    EXPECT_EQ(ResourceFindBitmap(78)->size(), 3u);
    ResourceFreeModule(module);
    // The handle is stale now, yet looking it up gives null, and so does FindResource with it.
    EXPECT_EQ(ResourceGetModule(module), nullptr);
    EXPECT_TRUE(ResourceChain().empty());
    EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(77), RT_STRING), nullptr);
}
