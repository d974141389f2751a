// PageFields: the fields through which the 3-D scaling page exchanges the limits of a 3-D plot's data box,
// by the ids the page names (the 2-D plots' and the chromatograms' are their definitions' own). A field's
// -50000 is its missing value, which the page reads as automatic. They are not the definition's fields:
// those are listed where a report lists a method's settings.
#pragma once

#include "platform/framework/fields/FieldDefs.h"

class DrawDef;

namespace PageFields {

enum : UINT {
    // 3-D plots: the data box.
    XMin3D = 29476,
    YMax3D = 29477,
    XMax3D = 29478,
    YMin3D = 29479,
    ZMin3D = 29480,
    ZMax3D = 29481,
};

// The box fields of a Def3D; null for any other definition.
const FieldDefs* Box3D(const DrawDef* def);

} // namespace PageFields
