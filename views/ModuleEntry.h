// The library's entry: its extension-module record, the registrations that run once when it loads, and
// the load status through which the host learns what failed.
#pragma once

#include "platform/mfc/app/AfxExtension.h"
#include "platform/mfc/objects/CString.h"

#include <vector>

// The library's module record, the same on every call; the host reaches the library's resources and
// run-time classes through it. The host is C++: the accessor only needs a name without mangling.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" AFX_EXTENSION_MODULE& Zvr2GetAfxExtMod();
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// What failed while the library loaded, one line per failure; empty when everything succeeded.
extern "C" const char* Zvr2GetLoadStatus();

class ModuleEntry {
public:
    // Process attach fills the module record and puts the library into the host's chain of extension
    // modules; every other reason does nothing. Always TRUE: a failure goes to the load status.
    static BOOL DllMain(HINSTANCE hInstance, DWORD reason, LPVOID reserved);

    // The registrations at load, in their fixed order, then the process attach. Runs once; later calls
    // do nothing.
    static void Load(HINSTANCE hInstance);

    // The failures recorded so far.
    static const std::vector<CString>& Failures();

    // The id of the registered message "TabBeamDebug" that the tab strip answers; 0 if it failed.
    static UINT TabBeamDebugMessage();

private:
    static void Fail(const CString& what);
};
