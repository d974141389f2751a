// The object layer in one include: objects and run-time classes, archives, files,
// exceptions, strings and collections.
#pragma once

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CMapWordToPtr.h"
#include "platform/mfc/CObArray.h"
#include "platform/mfc/CObList.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
