#include "host/view/PageMenu.h"

#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/mfc/windows/CMenu.h"

namespace zvr::host {

int TrackPageMenu(CWnd& page, CPoint screen, CMenu& menu, UINT printItem, UINT flags) {
    const int command = menu.TrackPopupMenu(flags | TPM_RETURNCMD, screen.x, screen.y, &page);
    if (static_cast<UINT>(command) != printItem)
        return command;
    if (CFrameWnd* frame = page.GetParentFrame())
        frame->SendMessage(WM_COMMAND, kPrintPageCommand);
    return 0;
}

} // namespace zvr::host
