// RgMath: the column statistics of report summaries and plots, over the first n rows of a
// row array. Only values that are present count: a null field, -50000.0 and the integer
// missing value 0x80000000 are left out of every statistic, counts included.
#pragma once

class FieldDef;
class RowArray;

class RgMath {
public:
    static int CalcCount(FieldDef* field, RowArray* rows, int n);
    // Missing when no value is present.
    static double CalcSum(FieldDef* field, RowArray* rows, int n);
    static double CalcMean(FieldDef* field, RowArray* rows, int n);
    // Sample standard deviation (n - 1); Missing below two values.
    static double CalcStdDev(FieldDef* field, RowArray* rows, int n);
    // Standard deviation / mean x 100; Missing below two values or for a mean of 0.
    static double CalcPctRSD(FieldDef* field, RowArray* rows, int n);
    // The largest magnitude of the values, which sets the decimals a column needs; 0 when no value
    // is present.
    static double CalcLargest(FieldDef* field, RowArray* rows, int n);
};
