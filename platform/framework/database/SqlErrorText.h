// The text that tells a user what a database status (as the cursor and the stores return it) means.
#pragma once

#include "platform/mfc/objects/CString.h"

CString SqlErrorText(int status);
