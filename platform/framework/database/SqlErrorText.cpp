#include "platform/framework/database/SqlErrorText.h"

#include <sqlite3.h>

CString SqlErrorText(int status) {
    // The embedded engine's result codes; any other status reads as an unknown error.
    return CString(sqlite3_errstr(status));
}
