// The display switches of a 2-D plot that the calibration and distribution pages share, by their controls:
// the axis titles, lines, points, grid and frame.
#pragma once

class CDataExchange;
class DrawDef2D;

// The switches' check boxes.
enum DisplayFlagIds : int {
    kShowXTitle = 16065,
    kShowYTitle = 16042,
    kShowLine = 16047,
    kShowPoints = 16051,
    kShowGrid = 16057,
    kShowFrame = 16061,
};

// All six switches, or only the three that the distribution pages offer (the titles and the frame).
void DDX_DisplayFlags(CDataExchange* pDX, DrawDef2D& plot, bool all);
