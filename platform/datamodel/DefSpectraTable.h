// DefSpectraTable: the definition of a table of library spectrum points: the x range shown
// (-50000.0 leaves a side open) and the interval the curve is read at (0 or less: every
// stored point).
//
// Archive (schema 1), after the DefTable part: from, to, interval.
#pragma once

#include "platform/datamodel/DefTable.h"

class DefSpectraTable : public DefTable {
    DECLARE_SERIAL(DefSpectraTable)
public:
    DefSpectraTable() : DefSpectraTable(nullptr) {}
    explicit DefSpectraTable(char const* name) : DefTable(name) {}

    void Serialize(CArchive& ar) override;

    double m_from = -50000.0;
    double m_to = -50000.0;
    double m_interval = 0.0;
};
