/*
 * Reaches the active document through the application's main window.
 */
#include "platform/framework/ui/MDocument.h"

#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/windows/CFrameWnd.h"

CDocument* MDocument::GetActiveDocument() {
    // No main window and one that is not a CFrameWnd both give null here.
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    return frame ? frame->GetActiveDocument() : nullptr;
}
