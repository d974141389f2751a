// UnitPlots: the plots of one overlay, one for each unit its traces carry, stacked top to bottom
// in the group's plot rectangle with their plot areas lined up, so that no axis claims one unit
// for traces of another. An overlay of one unit is one plot filling the rectangle.
#pragma once

#include "platform/mfc/objects/CRect.h"

#include <memory>
#include <vector>

class CDC;
class PlotDrawable2D;

// Lays out and draws `plots` in `rect`; returns the DC to go on with.
CDC* DrawUnitPlots(CDC* dc, const CRect& rect, const std::vector<std::unique_ptr<PlotDrawable2D>>& plots);
