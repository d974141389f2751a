// Everything of the Windows layer in one include.
//
// The layer is divided by concern:
//   kernel/    global memory, atoms, process identity, the resource chain
//   gdi/       the device-context core, GDI objects, DIBs, regions, the Cairo back ends, system metrics
//   metafile/  enhanced metafiles (recorder, records, player) and old-style metafiles
//   text/      fonts (fontconfig, FreeType), text measuring, layout and DrawText
//   user/      windows, messages, input, timers, painting, menus, dialogs, the clipboard
//   user/controls/  the standard controls
#pragma once

#include "platform/win32/WinTypes.h"

#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/gdi/Icon.h"
#include "platform/win32/gdi/Rect.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/Atom.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/User.h"
