// Pref: preferences kept in the database as archives, by section and key, for the current
// user or for everyone, in the current project or in all of them.
#pragma once

#include "platform/mfc/objects/CString.h"

#include <vector>

class CArchive;

class Pref {
public:
    // The stored preference as a loading archive, or null when there is none (or the
    // database cannot be read). `projectOnly`: the current project's record, else the one
    // for all projects; `forUser`: the current user's, else everyone's. `reserved` is 0.
    // The caller releases the archive with DestroyArchive.
    static CArchive* FetchPref(LPCTSTR section, LPCTSTR key, int projectOnly, int forUser, int reserved);
    static void DestroyArchive(CArchive* archive);
    // Stores (or replaces) a preference's bytes, as written by a storing archive; 0 on
    // success, else the cursor's failure. Committed.
    static int StorePref(LPCTSTR section, LPCTSTR key, int projectOnly, int forUser,
                         const std::vector<BYTE>& bytes);
};
