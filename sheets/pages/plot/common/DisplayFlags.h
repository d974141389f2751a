// The display switches of a 2-D plot that the calibration and distribution pages share, by their controls:
// the axis titles, lines, points, grid and frame.
#pragma once

class CDataExchange;
class DrawDef2D;

// All six switches, or only the three that the distribution pages offer (the titles and the frame).
void DDX_DisplayFlags(CDataExchange* pDX, DrawDef2D& plot, bool all);
