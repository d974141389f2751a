// Work that follows a buffer while it is filled from its start: a long read is looked at piece by
// piece as it arrives, on another processor, so that little is left to do once its last piece is in.
#pragma once

#include <cstddef>
#include <functional>

namespace zvr::win32 {

// Runs fill(filled) on the calling thread; `fill` calls filled(n) each time items [0, n) of its
// buffer hold their final values, n growing from call to call. Meanwhile follow(begin, end) runs
// on a thread of its own over each run of items told filled since its last call, in order and
// never beyond what was told. Returns once `fill` has returned and every item told filled has
// been followed; items never told filled (a fill that fails part-way) are never followed. Where
// no thread can be started, everything told filled is followed on the calling thread after the
// fill. `follow` must not throw and must touch only the items it is given and its own state.
void FollowFill(const std::function<void(const std::function<void(size_t filled)>& filled)>& fill,
                const std::function<void(size_t begin, size_t end)>& follow);

} // namespace zvr::win32
