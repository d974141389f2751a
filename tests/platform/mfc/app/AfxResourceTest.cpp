/*
 * Checks the order in which loaded resource modules are searched, the current one first and then
 * the others, and what the current module falls back to as modules are freed.
 */
#include "platform/mfc/app/AfxResource.h"
#include "platform/mfc/objects/CString.h"

#include <gtest/gtest.h>

TEST(AfxResource, CurrentModuleComesBeforeTheChain) {
    HINSTANCE app = ResourceLoadModuleText("STRING 1 \"app\"\nMENU 4114\nEND\n", "app", "");
    HINSTANCE ext = ResourceLoadModuleText("STRING 1 \"ext\"\nSTRING 2 \"ext only\"\n", "ext", "");
    ASSERT_TRUE(app && ext);

    EXPECT_EQ(AfxGetResourceHandle(), app);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(4114), RT_MENU), app);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(4115), RT_MENU), nullptr);
    CString s;
    s.LoadString(1);
    EXPECT_STREQ(s, "app");

    AfxSetResourceHandle(ext);
    s.LoadString(1);
    EXPECT_STREQ(s, "ext");
    // The current module, ext, holds no menu 4114, so this answer can come only from going on to
    // the other loaded module.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(4114), RT_MENU), app);
    EXPECT_FALSE(s.LoadString(0x10001)); // resource ids are 16 bits: no wrapping onto 1

    ResourceFreeModule(ext); // a freed current module is forgotten
    EXPECT_EQ(AfxGetResourceHandle(), app);
    ResourceFreeModule(app);
    EXPECT_EQ(AfxGetResourceHandle(), nullptr);
}
