/*
 * Counts the open waits of each thread and saves the cursor at the first begin, to put it back at
 * the last end. CWaitCursor objects drive the count through their lifetime.
 */
#include "platform/mfc/app/CWaitCursor.h"

namespace {

struct WaitState {
    int count = 0;
    HCURSOR before = nullptr; // the cursor that the first wait replaced
};

thread_local WaitState t_wait;

HCURSOR WaitShape() {
    return ::LoadCursor(nullptr, IDC_WAIT);
}

} // namespace

void AfxDoWaitCursor(int nCode) {
    if (nCode > 0) {
        HCURSOR previous = ::SetCursor(WaitShape());
        // Tests the count before the increment, so a nested wait cannot save the hourglass itself.
        if (t_wait.count++ == 0)
            t_wait.before = previous;
    } else if (nCode < 0) {
        if (t_wait.count == 0)
            return;
        if (--t_wait.count == 0)
            ::SetCursor(t_wait.before);
    } else if (t_wait.count > 0) {
        ::SetCursor(WaitShape());
    }
}

int AfxWaitCursorCount() {
    return t_wait.count;
}

CWaitCursor::CWaitCursor() {
    AfxDoWaitCursor(1);
}

CWaitCursor::~CWaitCursor() {
    AfxDoWaitCursor(-1);
}

void CWaitCursor::Restore() {
    AfxDoWaitCursor(0);
}
