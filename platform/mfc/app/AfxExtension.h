// Extension modules: a shared library that joins the host's resource search and its run-time classes.
//
// A library fills one AFX_EXTENSION_MODULE when it loads and puts a CDynLinkLibrary for it into the host's
// chain of extension modules. A module whose handle is a resource module joins the end of the resource
// chain, so AfxFindResourceHandle finds its resources after the host's own. Run-time classes need no
// joining: every class of a loaded library registers itself by name with CRuntimeClass::FromName.
#pragma once

#include "platform/mfc/objects/CObject.h"
#include "platform/win32/WinTypes.h"

#include <vector>

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized = FALSE;
    HMODULE hModule = nullptr;
    HMODULE hResource = nullptr;
};

// Fills the record for the module; FALSE when hModule is null. A second call for the same record only
// answers whether the first succeeded.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// Takes the module out of the chain and forgets the record.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// One link of the chain. Constructing it inserts the module; the framework owns it and deletes it when the
// module is terminated.
class CDynLinkLibrary : public CObject {
public:
    CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    ~CDynLinkLibrary() override;

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
};

// The chain in insertion order.
std::vector<CDynLinkLibrary*> AfxGetExtensionModules();
