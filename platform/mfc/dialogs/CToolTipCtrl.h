// CToolTipCtrl: the tooltip control as an object: a popup window owned by the window whose
// tools it shows, with its tools, the mouse messages that window relays to it and its delays.
#pragma once

#include "platform/mfc/windows/CWnd.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() = default;

    // The tooltip window, owned by `parent`; style bits TTS_ALWAYSTIP and TTS_NOPREFIX.
    BOOL Create(CWnd* parent, DWORD style = 0);

    // A tool over `rect` of `wnd`'s client area with id `id`; without a rectangle and with id 0 the
    // whole window is the tool. The text LPSTR_TEXTCALLBACK is asked of `wnd` each time the tip shows.
    BOOL AddTool(CWnd* wnd, LPCTSTR text = LPSTR_TEXTCALLBACK, LPCRECT rect = nullptr, UINT_PTR id = 0);
    void DelTool(CWnd* wnd, UINT_PTR id = 0);
    void SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect);
    int GetToolCount() const;
    void RelayEvent(LPMSG msg);
    void Activate(BOOL activate);
    // The automatic delay, from which the initial, reshow and auto-pop delays follow.
    void SetDelayTime(UINT delay);
    void SetDelayTime(DWORD which, int time);
    int GetDelayTime(DWORD which) const;
    void Pop();
    void Update();

private:
    static TOOLINFO Info(CWnd* wnd, UINT_PTR id);
};
