// Work over a long range split between threads: the range is cut into consecutive parts, one a
// thread, so that each thread touches memory of its own and the result is the same as one pass.
#pragma once

#include <functional>

namespace zvr::win32 {

// Runs work(begin, end) once for each of consecutive parts that together cover [0, count) exactly,
// on up to one thread for each processor the calling thread may run on (at most
// kMaxSplitThreads), the calling thread taking the first part. No part is shorter than `minPart`
// items unless the whole range is, so a short range runs on the calling thread alone. Only processors that no
// other runnable thread wants at the moment are taken: on a busy machine a new thread waits for its turn
// longer than its part would take, and the calling thread would wait for it. A thread that cannot be started
// leaves its part to the calling thread. `work` must not throw and must touch only what its part owns.
void SplitRange(int count, int minPart, const std::function<void(int begin, int end)>& work);

// Runs work(begin, end) for each of `parts` consecutive parts of [0, count), as even as integers
// cut them (an empty range runs nothing), the first on the calling thread and each other on a
// thread of its own, and returns when all are done. A thread that cannot be started leaves its
// part to the calling thread.
void RunParts(int count, int parts, const std::function<void(int begin, int end)>& work);

inline constexpr unsigned kMaxSplitThreads = 8;

} // namespace zvr::win32
