// The plates of the demo database: micro-plates of 96, 384 and 1,536 wells and the four
// circular trays, each with a sample set method whose lines place standards and samples in
// some of its wells and leave the others empty. A line's vial is "<plate>:<well>".
#pragma once

#include "platform/datamodel/samples/PlateDef.h"

namespace zvr::host {

// A micro-plate of the standard footprint with 96, 384 or 1,536 wells, named by row letter
// and column number ("A,1"); any other count gives a layout without wells.
PlateDef MicroPlate(int wells);
// A circular tray of that type (PlateDef::MdlB to PlateDef::HP100).
PlateDef Tray(int type);

// Stores the plates and their sample set methods in the current database, in project
// `projectId`; false when storing failed.
bool AddDemoPlates(int projectId);

} // namespace zvr::host
