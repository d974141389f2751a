// PeakTable: the table of peaks, 8 columns, that the table benchmarks print and copy; every row a
// made-up peak of its own number, compound name, retention time and area.
#pragma once

#include "platform/framework/fields/FieldDefs.h"
#include "table/drawing/TableDrawable.h"

#include <vector>

struct PeakRow {
    int number;
    CString name;
    double retTime, area, height, amount, pctArea;
    int vial;
};

struct PeakTable {
    explicit PeakTable(int count);
    std::vector<PeakRow> rows;
    TableDrawable table;
};
