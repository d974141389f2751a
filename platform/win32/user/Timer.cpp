// The clock and the timers. WM_TIMER is made by the pump when a timer is due and nothing else waits, as
// Windows does it: a timer that falls behind fires once, not once per missed period.
#include "platform/win32/user/Clock.h"
#include "platform/win32/user/WindowSystem.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace zvr::user {
namespace {

// Keeps the timers of all threads in one list under g_timerMutex and measures them against Now,
// which is either real time or a virtual count that only AdvanceClock moves forward. SetTimer
// stores a due time, and NextTimerMessage turns a due timer of the calling thread into WM_TIMER
// and sets its next due time.
struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    DWORD due;
    std::thread::id thread;
};

std::atomic<bool> g_realClock{false};
std::atomic<DWORD> g_virtualNow{0};
std::mutex g_timerMutex;
std::vector<Timer> g_timers;
UINT_PTR g_nextThreadTimerId = 0x7FF0;

DWORD RealNow() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return (DWORD)duration_cast<milliseconds>(steady_clock::now() - start).count();
}

// The signed difference survives the wrap of the 32-bit count: due 0xFFFFFFF0 and now 0x10 differ
// by 0x20, so it is due. This holds for distances below 2^31 milliseconds.
bool Due(DWORD due, DWORD now) {
    return (int32_t)(now - due) >= 0;
}

} // namespace

void UseRealClock(bool real) {
    g_realClock = real;
}
bool RealClock() {
    return g_realClock;
}
DWORD Now() {
    return g_realClock ? RealNow() : g_virtualNow.load();
}

void AdvanceClock(DWORD milliseconds) {
    g_virtualNow += milliseconds;
    ThisQueue()->wake.notify_all();
}

bool NextTimerMessage(HWND filter, MSG* msg, bool remove) {
    std::lock_guard lock(g_timerMutex);
    DWORD now = Now();
    auto me = std::this_thread::get_id();
    for (Timer& t : g_timers) {
        if (t.thread != me || !Due(t.due, now))
            continue;
        if (filter && t.hwnd != filter && !IsChild(filter, t.hwnd))
            continue;
        *msg = MSG{t.hwnd, WM_TIMER, t.id, (LPARAM)t.proc, now, {0, 0}};
        // Counted from now, not from the missed time: a period of 100 due at 1000 but fetched at
        // 1350 comes next at 1450. A mere peek leaves it due.
        if (remove)
            t.due = now + std::max<UINT>(t.elapse, 1);
        return true;
    }
    return false;
}

// 0 when one is already due, 0xFFFFFFFF when this thread has none.
DWORD MillisecondsToNextTimer() {
    std::lock_guard lock(g_timerMutex);
    DWORD now = Now();
    DWORD best = 0xFFFFFFFF;
    for (const Timer& t : g_timers)
        if (t.thread == std::this_thread::get_id())
            best = std::min<DWORD>(best, Due(t.due, now) ? 0 : t.due - now);
    return best;
}

void KillTimersOf(HWND hwnd) {
    std::lock_guard lock(g_timerMutex);
    std::erase_if(g_timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

void ResetTimers() {
    std::lock_guard lock(g_timerMutex);
    g_timers.clear();
    g_virtualNow = 0;
}

} // namespace zvr::user

using namespace zvr::user;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !IsWindow(hwnd))
        return 0;
    std::lock_guard lock(g_timerMutex);
    DWORD due = Now() + std::max<UINT>(elapse, 1);
    // The same window and id (or a thread timer's own id) replaces the timer; the caller keeps its id.
    for (Timer& t : g_timers) {
        // No window and id 0 never match, as that asks for a new timer.
        if (t.hwnd == hwnd && t.id == id && (hwnd || id)) {
            t.elapse = elapse;
            t.proc = proc;
            t.due = due;
            return hwnd && !id ? 1 : id;
        }
    }
    if (!hwnd)
        id = ++g_nextThreadTimerId;
    g_timers.push_back({hwnd, id, elapse, proc, due, std::this_thread::get_id()});
    // Zero would mean failure, so a window's timer 0 is answered with 1, though it stays stored,
    // and is killed, under 0.
    return hwnd && !id ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    std::lock_guard lock(g_timerMutex);
    auto n = std::erase_if(g_timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return n ? TRUE : FALSE;
}

DWORD GetTickCount() {
    return Now();
}
