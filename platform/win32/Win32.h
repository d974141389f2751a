// Everything of the Windows layer in one include.
#pragma once

#include "platform/win32/WinTypes.h"

#include "platform/win32/Atom.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Kernel.h"
#include "platform/win32/Rect.h"
#include "platform/win32/Resource.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/User.h"
