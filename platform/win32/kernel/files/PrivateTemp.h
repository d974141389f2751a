// The user's own temporary folder: files that leave the process through the file system (a dropped
// metafile) are written there, where no other user can read them or put a link in their place.
#pragma once

#include <string>

// "<temporary folder>zvr2-<user id>/", made with mode 0700 when missing. Empty when it cannot be had
// safely: what stands there is a link or no folder, belongs to another user or is open to others.
std::string ZvrPrivateTempFolder();

// Creates the file empty, or empties it, never through a link at its place; false on failure.
bool ZvrCreateEmptyFile(const std::string& path);
