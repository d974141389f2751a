// The user's own folders: the temporary one, where files that leave the process through the file
// system (a dropped metafile) are written, and the state one, where what must outlive a run
// whatever its temporary folder is kept (the records of runs, TemporaryRecord). No other user can
// read them or put a link in their place.
#pragma once

#include <string>

// "<temporary folder>zvr2-<user id>/", made with mode 0700 when missing. Empty when it cannot be had
// safely: what stands there is a link or no folder, belongs to another user or is open to others.
std::string ZvrPrivateTempFolder();

// "<home>/.local/state/zvr2/", the home being $HOME or else the user's own of the system, made with
// mode 0700 where missing. Empty, with the reason in `error`, when it cannot be had safely, as above.
std::string ZvrPrivateStateFolder(std::string& error);

// Creates the file empty, or empties it, never through a link at its place; false on failure.
bool ZvrCreateEmptyFile(const std::string& path);
