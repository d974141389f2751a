// DefLook: what the pens and fonts pages edit of a definition, each family of classes pointing at its own
// members: its pens, its background (transparent flag and colour), the background behind its headings (the
// band around a plot, a table's column headings) and one further switch; and the names of its pens and
// fonts. A null member is one the class lacks.
#pragma once

#include "platform/framework/fields/EnumDefs.h"
#include "platform/win32/gdi/Gdi.h"

class DrawDef;

struct DefLook {
    LOGPEN* pens = nullptr;
    int penCount = 0;
    int* transparent = nullptr;
    COLORREF* background = nullptr;
    int* headerTransparent = nullptr;
    COLORREF* headerBackground = nullptr;
    int* further = nullptr;

    static DefLook Of(DrawDef* def);
    // In number order; a definition without a class of its own here has no pens and one font. An empty
    // name is a pen that draws nothing.
    static EnumDefs PenNames(const DrawDef* def);
    static EnumDefs FontNames(const DrawDef* def);

    // The pen, font or point that the pages show for a definition, stored with it; a scratch number for
    // no definition. Callers clamp it to what the definition has.
    enum Choice { Pen, Font, Point };
    static int& Current(DrawDef* def, Choice choice);
};
