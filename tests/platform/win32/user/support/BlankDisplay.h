// A display back end that shows nothing and has no events of its own: windows come up on it as
// they would on a screen, and scripted input alone drives them.
#pragma once

#include "platform/win32/user/DisplayBackEnd.h"

namespace zvr::test {

class BlankDisplay : public zvr::user::DisplayBackEnd {
public:
    void Drawn(HWND, const RECT&) override {}
    bool Pump() override { return false; }
    void Wait(DWORD) override {}
    void Wake() override {}
    void ClipboardChanged() override {}
    void ClipboardWanted() override {}
};

} // namespace zvr::test
