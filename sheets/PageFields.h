// PageFields: the fields through which the scaling, chromatogram and legend pages exchange a definition's
// numbers and texts, by the ids the pages name. A field's -50000 is its missing value, which these pages read
// as automatic.
#pragma once

#include "platform/framework/fields/FieldDefs.h"

class DrawDef;

namespace PageFields {

enum : UINT {
    // Every 2-D plot: the peak-scaling percentage, the four limits and the normalisation value.
    ScalingPct = 29441,
    XMin = 29442,
    YMax = 29443,
    XMax = 29444,
    YMin = 29445,
    NormValue = 29458,
    LegendTitle = 29459, // text
    // Chromatograms: the marker size, the label placement and the tick marks.
    MarkerSize = 29468,
    LabelPlacement = 29469,
    TickStart = 29570,
    TickEnd = 29571,
    TickInterval = 29572,
    // 3-D plots: the data box.
    XMin3D = 29476,
    YMax3D = 29477,
    XMax3D = 29478,
    YMin3D = 29479,
    ZMin3D = 29480,
    ZMax3D = 29481,
};

const FieldDefs* Plot2D();
const FieldDefs* Chrom();
// The box fields of a Def3D; null for any other definition.
const FieldDefs* Box3D(const DrawDef* def);

} // namespace PageFields
