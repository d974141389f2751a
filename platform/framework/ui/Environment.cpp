/*
 * Answers questions about the machine and the installation. The installation's data sits in one
 * shared object with built-in defaults, which SetInstallation replaces as a whole.
 */
#include "platform/framework/ui/Environment.h"

#include "platform/win32/kernel/Kernel.h"

#include <cstdlib>

namespace {
struct Installation {
    CString version = "2.0";
    CString helpDirectory = "/usr/share/zvr2/help/";
    BOOL hasStructureLibrary = FALSE;
};

Installation& TheInstallation() {
    // Created on the first call, so the defaults are ready even if asked for before
    // SetInstallation.
    static Installation installation;
    return installation;
}
} // namespace

void Environment::ComputerName(CString& name) {
    char buffer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof buffer;
    name = GetComputerName(buffer, &size) ? CString(buffer) : CString();
}

void Environment::SoftwareVersion(CString& version) {
    version = TheInstallation().version;
}

void Environment::HelpDirectory(CString& directory) {
    const char* fromEnvironment = std::getenv("ZVR_HELP_DIR");
    // A variable that is set but empty counts as unset.
    directory =
        fromEnvironment && *fromEnvironment ? CString(fromEnvironment) : TheInstallation().helpDirectory;
    // The separator is added on reading, whichever source was used: "/opt/help" becomes
    // "/opt/help/", while an empty directory stays empty rather than turning into the root.
    if (!directory.IsEmpty() && directory[directory.GetLength() - 1] != '/')
        directory += '/';
}

BOOL Environment::HasWiley() {
    return TheInstallation().hasStructureLibrary;
}

void Environment::SetInstallation(LPCTSTR version, LPCTSTR helpDirectory, BOOL hasStructureLibrary) {
    Installation& installation = TheInstallation();
    installation.version = version;
    installation.helpDirectory = helpDirectory;
    installation.hasStructureLibrary = hasStructureLibrary;
}
