#include "platform/mfc/app/AfxExtension.h"

#include "platform/win32/kernel/Resource.h"

#include <algorithm>

namespace {

// The chain owns its links; what is left at process exit is deleted then.
struct ModuleChain {
    std::vector<CDynLinkLibrary*> links;
    bool closing = false;
    ~ModuleChain() {
        closing = true;
        for (CDynLinkLibrary* link : links)
            delete link;
    }
};

ModuleChain& Chain() {
    static ModuleChain chain;
    return chain;
}

} // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    if (state.hModule)
        return state.bInitialized;
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = hModule != nullptr;
    return state.bInitialized;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
    std::vector<CDynLinkLibrary*> links = Chain().links;
    for (CDynLinkLibrary* link : links)
        if (bAll || link->m_hModule == state.hModule)
            delete link;
    state = AFX_EXTENSION_MODULE{};
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem) {
    Chain().links.push_back(this);
    // Only a handle that is a resource module joins the search; any other handle is ignored there.
    if (m_hResource)
        ResourceAddToChain(m_hResource);
}

CDynLinkLibrary::~CDynLinkLibrary() {
    // At exit the resource chain may be gone already, and the module chain is being emptied.
    if (Chain().closing)
        return;
    std::erase(Chain().links, this);
    if (m_hResource)
        ResourceRemoveFromChain(m_hResource);
}

std::vector<CDynLinkLibrary*> AfxGetExtensionModules() {
    return Chain().links;
}
