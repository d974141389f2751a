// Curves and grids stored as BLOBs of little-endian numbers. A BLOB whose length does not
// fit the values asked for is refused (false), never read past its end.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/kernel/LargePages.h"

#include <cstddef>
#include <functional>
#include <vector>

class SqlBlob;

namespace zvr::blob {

// float32 values, widened to double; `count` of them when count >= 0.
bool Floats(const std::vector<BYTE>& bytes, std::vector<double>& values, long count = -1);
// Looks at values [begin, end) of the buffer `values` while the rest of it is read.
using FollowFloats = std::function<void(const float* values, size_t begin, size_t end)>;
// `count` float32 values read from the stored BLOB into floats as they are, without a
// copy of the bytes on the way. `follow` is called for each run of values read, in order: for a
// long value on another thread while the rest is read, for a short one once it is read. After a
// read that fails part-way it has seen only a part of them, and `values` is left empty.
bool Floats(const SqlBlob& blob, zvr::win32::LargeVector<float>& values, long count,
            const FollowFloats& follow);
// float64 values; `count` of them when count >= 0.
bool Doubles(const std::vector<BYTE>& bytes, std::vector<double>& values, long count = -1);
// (x, y) float64 pairs.
bool Pairs(const std::vector<BYTE>& bytes, std::vector<double>& x, std::vector<double>& y);

} // namespace zvr::blob
