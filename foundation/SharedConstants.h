// Constants every source file of the library may use. Each is built from literals alone, so it is
// ready whatever the order in which the library's files are initialised.
#pragma once

#include "platform/framework/types/OraDate.h"
#include "platform/mfc/objects/COleDateTime.h"
#include "platform/mfc/objects/CString.h"

// The empty date of the system: 30 December 1899, midnight.
inline const COleDateTime NullOleDate{1899, 12, 30, 0, 0, 0};
// The same empty date in the database's date type.
inline const OraDate NullOraDate{1899, 12, 30, 0, 0, 0};
inline const CString EmptyString;

// Context help: a control's topic is its id plus this.
constexpr DWORD kControlTopics = 0x50000;
// The main help file's name parts, host strings.
constexpr UINT kMainHelpPrefix = 4741;
constexpr UINT kMainHelpSuffix = 4742;
