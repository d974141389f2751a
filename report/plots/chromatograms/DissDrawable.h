// DissDrawable: the plot drawable of the dissolution plot: axis titles for time and amount (or
// percent), and a time axis ticked and labelled only at whole minutes.
#pragma once

#include "report/plots/chromatograms/WholeScaleDrawable.h"

class DefDissolutionPlot;

class DissDrawable : public WholeScaleDrawable {
public:
    explicit DissDrawable(DefDissolutionPlot* def);
};
