// MFC's view of the resource chain.
#pragma once

#include "platform/win32/kernel/Resource.h"

// The module that holds the resource: the current resource module first, then the chain
// in registration order; null when none holds it.
HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);
// The current resource module: the one set, else the first module of the chain.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
