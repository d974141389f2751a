// DeviceStream: the stream of an output written into a device or a pipe rather than a file of its
// own. A write that the reader holds up (a pipe that is opened but not read) waits for room beside
// a wake-up descriptor, and fails with ECANCELED once that is readable, so that a cancel ends it.
#pragma once

#include <cstdio>

namespace zvr::win32 {

// A stream that writes into `fd`, which it makes non-blocking, owns and closes; its writes fail
// once `wake` is readable (none when -1). Null, with errno set and `fd` closed, when it cannot be
// made.
std::FILE* OpenDeviceStream(int fd, int wake);

} // namespace zvr::win32
