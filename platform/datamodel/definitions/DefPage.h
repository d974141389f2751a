// DefPage: a page break in a report method's body list; its height is the space left at
// the top of the new page.
#pragma once

#include "platform/datamodel/definitions/DrawDef.h"

class DefPage : public DrawDef {
    DECLARE_SERIAL(DefPage)
public:
    DefPage() : DefPage(nullptr) {}
    explicit DefPage(LPCTSTR name) : DrawDef(name) {}
};
