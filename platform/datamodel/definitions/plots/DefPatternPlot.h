// DefPatternPlot: the pattern-match plot: which sub-plots and marks are shown, and the
// three point styles of its markers.
#pragma once

#include "platform/datamodel/definitions/DrawDef2D.h"

class DefPatternPlot : public DrawDef2D {
    DECLARE_SERIAL(DefPatternPlot)
public:
    enum { StyleCount = 3 };
    enum { ZeroPen = 8, LimitPen = 9 }; // pens of the zero and unity lines, and of the limits

    DefPatternPlot() : DefPatternPlot(nullptr) {}
    explicit DefPatternPlot(LPCTSTR name);

    void Serialize(CArchive& ar) override;

    int m_showRSD = 1, m_showNormalized = 1, m_showOffset = 1;
    int m_secondReference = 0;
    int m_rsdMode = 0; // 1: the mode-1 RSD curve
    int m_markNormalized = 1;
    int m_lowerLimitMarks = 1, m_upperLimitMarks = 1;
    int m_listA = 1, m_listB = 1; // markers of lists A and B on the sample
    LOGPEN m_stylePens[StyleCount];
    LOGBRUSH m_styleBrushes[StyleCount];
    int m_styleSizes[StyleCount] = {40, 40, 40}; // logical units
};
