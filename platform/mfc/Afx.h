// The object layer in one include: objects and run-time classes, archives, files,
// exceptions, strings, dates, rectangles, resources and collections. Every helper of this
// layer adds its headers here.
#pragma once

#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CMapWordToPtr.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CObArray.h"
#include "platform/mfc/CObList.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/mfc/CPropertySheet.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/CtrlWnd.h"
