// DefSpectraTable: the definition of a table of library spectrum points: the x range shown
// (-50000.0 leaves a side open), the interval the curve is read at (0 or less: every
// stored point), and how each spectrum is worked over first: a UV curve smoothed and
// differentiated, the weak lines of a mass spectrum left out, and the two spline baseline options.
//
// Archive, after the DefTable part: from, to, interval, UV smoothing width, UV derivative, mass
// threshold, then from DrawDef::TableSplineSchema on the two spline baseline options; an archive
// written before them loads with both off.
#pragma once

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/types/Missing.h"

class DefSpectraTable : public DefTable {
    DECLARE_SERIAL(DefSpectraTable)
public:
    DefSpectraTable() : DefSpectraTable(nullptr) {}
    explicit DefSpectraTable(char const* name) : DefTable(name) {}

    void Serialize(CArchive& ar) override;

    double m_from = kMissing;
    double m_to = kMissing;
    double m_interval = 0.0;
    double m_smoothing = 0.0; // UV: width of the moving average in nm; 0: none
    int m_derivative = 0;     // UV: 0 to 2
    double m_threshold = 0.0; // mass spectra: percent of the base peak; 0: every line
    BOOL m_splineBase = FALSE, m_splineMinima = FALSE;
};
