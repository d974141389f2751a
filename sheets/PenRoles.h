// PenRoles: the names the pens page gives the pens of a plot definition, each saying what the pen draws in
// plots of the definition's kind as the definition stands. A pen that draws nothing there has an empty name
// and is not offered: a map drawn in its level pens, or bars in their bar pens, offer none. Kinds whose pens
// are not told apart here keep numbered names.
#pragma once

#include "platform/framework/fields/EnumDefs.h"

class DrawDef2D;

namespace PenRoles {

// One name a pen of the definition's pen table, pen 0 first.
EnumDefs Names(const DrawDef2D& def);

} // namespace PenRoles
