// Deleting what an archive loaded, in the targets that load archives.
#pragma once

class CObject;

// A plain object array or list owns nothing: what it holds is its loader's, who knows which of it is
// whose. A target does not, so it keeps those objects, and the leak checker counts them kept; the object
// itself is deleted.
void DeleteLoaded(CObject* object);
