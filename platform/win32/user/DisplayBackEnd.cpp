// The display back end in use, if any.
#include "platform/win32/user/DisplayBackEnd.h"

#include <atomic>

namespace zvr::user {
namespace {
std::atomic<DisplayBackEnd*> g_display{nullptr};
}

void SetDisplayBackEnd(DisplayBackEnd* backEnd) {
    g_display = backEnd;
}

DisplayBackEnd* Display() {
    return g_display.load(std::memory_order_relaxed);
}

} // namespace zvr::user
