// The installation and the machine the system runs on. This system counts as Windows NT.
#pragma once

#include "platform/mfc/objects/CString.h"

class Environment {
public:
    static BOOL IsNT() { return TRUE; }
    static BOOL IsWin95() { return FALSE; }
    static void ComputerName(CString& name);
    // The installation's version text.
    static void SoftwareVersion(CString& version);
    // The directory of the help files, ending with a separator: $ZVR_HELP_DIR when set,
    // else the installation's.
    static void HelpDirectory(CString& directory);
    // Whether the mass-spectral library with chemical structures is installed.
    static BOOL HasWiley();

    // Set by the host at start-up.
    static void SetInstallation(LPCTSTR version, LPCTSTR helpDirectory, BOOL hasStructureLibrary);
};
