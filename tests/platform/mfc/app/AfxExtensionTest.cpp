/*
 * Takes an extension module through its life: AfxInitExtensionModule fills the record, a
 * CDynLinkLibrary made from it enters the module chain, and AfxTermExtensionModule undoes both. A
 * module with resources also joins the resource search during that time, while a bare handle does
 * not.
 */
#include "platform/mfc/app/AfxExtension.h"
#include "platform/mfc/app/AfxResource.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool InResourceChain(HINSTANCE module) {
    const auto chain = ResourceChain();
    return std::find(chain.begin(), chain.end(), module) != chain.end();
}

} // namespace

// A module with resources joins the resource search behind the host's own modules, and leaves it again.
TEST(AfxExtension, ModuleWithResourcesJoinsTheResourceSearch) {
    HINSTANCE host = ResourceCreateModule("host");
    ResourceGetModule(host)->AddString(7, "host");
    ResourceAddToChain(host);
    HINSTANCE library = ResourceCreateModule("library");
    ResourceGetModule(library)->AddString(8, "library");

    AFX_EXTENSION_MODULE record;
    ASSERT_TRUE(AfxInitExtensionModule(record, library));
    EXPECT_TRUE(AfxInitExtensionModule(record, host)); // already done: the record keeps its module
    EXPECT_EQ(record.hModule, library);
    EXPECT_EQ(record.hResource, library);
    // Not deleted here: ending the module below removes the link from the chain, and afterwards
    // only its address is compared.
    auto* link = new CDynLinkLibrary(record, FALSE);
    EXPECT_EQ(AfxGetExtensionModules().back(), link);
    EXPECT_EQ(AfxGetResourceHandle(), host);
    // Only library holds string 8, so the search has to go on past host, which remains the
    // default.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(8), RT_STRING), library);

    AfxTermExtensionModule(record);
    EXPECT_FALSE(InResourceChain(library));
    const auto links = AfxGetExtensionModules();
    EXPECT_EQ(std::count(links.begin(), links.end(), link), 0);
    EXPECT_FALSE(record.bInitialized);
    // Freed only after it has left the resource chain.
    ResourceFreeModule(library);
    ResourceFreeModule(host);
}

// Any other handle (a library without resources) is in the module chain only.
TEST(AfxExtension, ModuleWithoutResources) {
    AFX_EXTENSION_MODULE record;
    EXPECT_FALSE(AfxInitExtensionModule(record, nullptr));
    // The address of a local serves as a non-null handle that belongs to no resource module.
    int anchor = 0;
    HMODULE handle = reinterpret_cast<HMODULE>(&anchor);
    ASSERT_TRUE(AfxInitExtensionModule(record, handle));
    // Compared with the count from before the link, so modules already in the chain do not matter.
    const size_t resources = ResourceChain().size();
    new CDynLinkLibrary(record);
    EXPECT_EQ(ResourceChain().size(), resources);
    EXPECT_EQ(AfxGetExtensionModules().back()->m_hModule, handle);
    AfxTermExtensionModule(record);
    const auto links = AfxGetExtensionModules();
    EXPECT_TRUE(
        std::none_of(links.begin(), links.end(), [&](CDynLinkLibrary* l) { return l->m_hModule == handle; }));
}
