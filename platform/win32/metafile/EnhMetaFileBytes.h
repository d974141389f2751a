// The bytes behind a metafile handle, for code that reads or rewrites recorded pages without
// copying them out and back in.
#pragma once

#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/kernel/ByteArena.h"

#include <memory>

// The checked bytes a handle holds, shared (they never change once recorded); null for no handle.
std::shared_ptr<const zvr::win32::ArenaBytes> EnhMetaFileBytes(HENHMETAFILE emf);
// A handle that takes the bytes over after checking them whole as SetEnhMetaFileBits does, cut to
// the size their header states; null, the bytes dropped, when they are not a metafile.
HENHMETAFILE AdoptEnhMetaFileBits(zvr::win32::ArenaBytes bytes);
