// Copying a plot definition into the one a plot shows, whatever its class: the views take an edited copy
// back this way after their properties sheet.
#pragma once

class DrawDef;

// Gives `to` every stored setting of `from` (through the definition's archive form); FALSE, with `to`
// unchanged, when the two are not of the same class.
bool AssignDrawDef(DrawDef& to, const DrawDef& from);
