#include "views/ModuleEntry.h"

#include "foundation/ClipboardFormats.h"
#include "foundation/MBitmapControl.h"
#include "platform/win32/kernel/Atom.h"
#include "table/windows/TableControl.h"
#include "views/plate/PlateControl.h"
#include "views/plot/PlotControl.h"

#include <link.h>

namespace {

AFX_EXTENSION_MODULE g_extensionModule;
std::vector<CString> g_failures;
std::string g_status;
UINT g_registeredTabBeamMessage = 0;

void RegisterClipboardFormats(std::vector<CString>& failures) {
    ClipboardFormats::Register();
    for (int i = 1; i <= ClipboardFormats::Count; ++i) {
        const auto format = static_cast<ClipboardFormats::Format>(i);
        if (!ClipboardFormats::Id(format))
            failures.push_back(CString("clipboard format \"") + ClipboardFormats::Name(format) + "\"");
    }
}

// The library's own handle: its load address, as a module handle is on the original platform.
// The linker places this symbol on the library's ELF header, which is mapped first; finding the
// address through dladdr instead would walk the whole dynamic symbol table at every start.
extern "C" const ElfW(Ehdr) __ehdr_start __attribute__((visibility("hidden")));

HINSTANCE ThisLibrary() {
    return reinterpret_cast<HINSTANCE>(const_cast<ElfW(Ehdr)*>(&__ehdr_start));
}

} // namespace

extern "C" AFX_EXTENSION_MODULE& Zvr2GetAfxExtMod() {
    return g_extensionModule;
}

extern "C" const char* Zvr2GetLoadStatus() {
    g_status.clear();
    for (const CString& failure : g_failures)
        g_status += std::string(static_cast<LPCTSTR>(failure)) + "\n";
    return g_status.c_str();
}

BOOL ModuleEntry::DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    if (!AfxInitExtensionModule(g_extensionModule, hInstance))
        Fail("extension module initialisation");
    // The chain owns the link from now on.
    new CDynLinkLibrary(g_extensionModule, FALSE);
    return TRUE;
}

void ModuleEntry::Load(HINSTANCE hInstance) {
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;

    RegisterClipboardFormats(g_failures);

    // Window classes of the custom controls, so that templates can name them as soon as the library is
    // loaded.
    MBitmapControl::m_bRegistered = MBitmapControl::Register();
    if (!MBitmapControl::m_bRegistered)
        Fail("window class \"MBitmapControl\"");
    PlotControl::_registered = PlotControl::Register();
    if (!PlotControl::_registered)
        Fail("window class \"MPlotControl\"");
    PlateControl::_registered = PlateControl::Register();
    if (!PlateControl::_registered)
        Fail("window class \"MPlateControl\"");
    TableControl::_registered = TableControl::Register();
    if (!TableControl::_registered)
        Fail("window class \"MTableControl\"");

    g_registeredTabBeamMessage = RegisterWindowMessage("TabBeamDebug");
    if (!g_registeredTabBeamMessage)
        Fail("window message \"TabBeamDebug\"");

    // The table drawable's paddings need nothing here: each table holds its own (TableDrawable.h), rows and
    // columns (100, 75) with minimums (0, 0), so that the editor's minimum one table takes reaches no other.

    DllMain(hInstance, DLL_PROCESS_ATTACH, nullptr);
}

const std::vector<CString>& ModuleEntry::Failures() {
    return g_failures;
}

UINT ModuleEntry::TabBeamDebugMessage() {
    return g_registeredTabBeamMessage;
}

void ModuleEntry::Fail(const CString& what) {
    g_failures.push_back(what);
}

// The library's load: the one place where load-time work starts. It runs before the initialisers of the
// library's other files, so that what it registers takes the first numbers whatever the order they are
// linked in.
__attribute__((constructor(101))) static void LoadLibrary() {
    ModuleEntry::Load(ThisLibrary());
}
