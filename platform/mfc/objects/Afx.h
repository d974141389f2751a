// The object layer in one include: objects and run-time classes, archives, files,
// exceptions, strings, dates, rectangles, resources and collections. Every helper of this
// layer adds its headers here.
#pragma once

#include "platform/mfc/app/AfxResource.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/collections/CArray.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/dialogs/CDialog.h"
#include "platform/mfc/objects/CException.h"
#include "platform/mfc/objects/CFile.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/collections/CList.h"
#include "platform/mfc/collections/CMapWordToPtr.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/collections/CObList.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/dialogs/CPropertySheet.h"
#include "platform/mfc/objects/COleDateTime.h"
#include "platform/mfc/objects/CRect.h"
#include "platform/mfc/objects/CString.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
