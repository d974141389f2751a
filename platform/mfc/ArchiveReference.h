// Whether the object CArchive::ReadObject last handed back on this thread was a reference to one
// read before (or the null object) rather than one read in full. An owner may take only an object
// read in full as its own; one referred to again belongs to whoever read it first.
#pragma once

namespace zvr::archive {

bool LastReadWasReference();

} // namespace zvr::archive
