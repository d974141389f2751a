// PageMenu: the right-click menus of zvr2-view's pages. A page tracks its menu through it, so that the menu's
// print command does what File > Print does: the frame prints the page shown, or says why it cannot.
#pragma once

#include "platform/mfc/objects/CRect.h"

class CMenu;
class CWnd;

namespace zvr::host {

// The frame's command that prints the page shown (File > Print).
constexpr UINT kPrintPageCommand = 30102;

// Tracks `menu` at a screen point for `page` with the TrackPopupMenu `flags` its library tracks it with: the
// command chosen, for the page to carry out; 0 when none was chosen or when it was `printItem`, which went to
// the page's frame as its print command.
int TrackPageMenu(CWnd& page, CPoint screen, CMenu& menu, UINT printItem, UINT flags);

} // namespace zvr::host
