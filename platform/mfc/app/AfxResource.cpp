/*
 * Looks for a resource in one preferred module before the whole chain, with the preference held in
 * a single handle shared by all threads.
 */
#include "platform/mfc/app/AfxResource.h"

namespace {

HINSTANCE g_resourceHandle = nullptr;

} // namespace

HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType) {
    HINSTANCE current = AfxGetResourceHandle();
    if (current && FindResource(current, lpszName, lpszType))
        return current;
    return ResourceFindModule(lpszName, lpszType);
}

HINSTANCE AfxGetResourceHandle() {
    // A handle that no longer names a resource module is passed over, not cleared.
    if (g_resourceHandle && ResourceGetModule(g_resourceHandle))
        return g_resourceHandle;
    std::vector<HINSTANCE> chain = ResourceChain();
    return chain.empty() ? nullptr : chain.front();
}

void AfxSetResourceHandle(HINSTANCE hInstResource) {
    g_resourceHandle = hInstResource;
}
