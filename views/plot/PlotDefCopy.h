// Copying a plot definition into the one a plot shows, whatever its class: the views take an edited copy
// back this way after their properties sheet.
#pragma once

#include <memory>

class DrawDef;

// Gives `to` every stored setting of `from` (through the definition's archive form); FALSE, with `to`
// unchanged, when the two are not of the same class.
bool AssignDrawDef(DrawDef& to, const DrawDef& from);
// A new definition of `from`'s own class with its settings, for a properties sheet to edit; null when
// that class cannot be made by name.
std::unique_ptr<DrawDef> CopyDrawDef(const DrawDef& from);
