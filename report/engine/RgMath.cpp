/*
 * Each statistic first gathers the present values of a column through PresentValues and then works
 * on that plain list of doubles, so all of them leave out the same rows. Mean and StdDev check
 * nothing themselves; the public methods test the number of values before calling them. No state
 * is kept between calls, and each call reads the rows anew.
 */
#include "report/engine/RgMath.h"
#include "platform/framework/types/Missing.h"

#include "platform/datamodel/storage/RowArray.h"
#include "platform/framework/fields/FieldDef.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The values present in the first n rows, as doubles.
std::vector<double> PresentValues(FieldDef* field, RowArray* rows, int n) {
    std::vector<double> values;
    if (!field || !rows || n < 1)
        return values;
    // An n beyond the array is cut to its size: n = 10 over 4 rows reads 4.
    const int count = std::min(n, rows->GetSize());
    values.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const void* row = rows->GetAt(i);
        double value = kMissing;
        if (!row || field->IsNull(row) || field->Get(row, value) != 0)
            continue;
        if (value == kMissing || value == static_cast<double>(FieldDef::MissingLong))
            continue;
        values.push_back(value);
    }
    return values;
}

double Mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return sum / static_cast<double>(values.size());
}

// Needs at least two values, or the divisor is 0. For 2, 4, 6 the mean is 4, the squares sum to 8
// and the result is sqrt(8 / 2) = 2.
double StdDev(const std::vector<double>& values) {
    const double mean = Mean(values);
    double squares = 0.0;
    for (double v : values)
        squares += (v - mean) * (v - mean);
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

} // namespace

int RgMath::CalcCount(FieldDef* field, RowArray* rows, int n) {
    return static_cast<int>(PresentValues(field, rows, n).size());
}

double RgMath::CalcSum(FieldDef* field, RowArray* rows, int n) {
    const std::vector<double> values = PresentValues(field, rows, n);
    if (values.empty())
        return kMissing;
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return sum;
}

double RgMath::CalcMean(FieldDef* field, RowArray* rows, int n) {
    const std::vector<double> values = PresentValues(field, rows, n);
    return values.empty() ? kMissing : Mean(values);
}

double RgMath::CalcStdDev(FieldDef* field, RowArray* rows, int n) {
    const std::vector<double> values = PresentValues(field, rows, n);
    return values.size() < 2 ? kMissing : StdDev(values);
}

double RgMath::CalcPctRSD(FieldDef* field, RowArray* rows, int n) {
    const std::vector<double> values = PresentValues(field, rows, n);
    if (values.size() < 2)
        return kMissing;
    const double mean = Mean(values);
    if (mean == kMissing || mean == 0.0)
        return kMissing;
    // The sign of the mean carries over, so a negative mean gives a negative percentage. For 2, 4,
    // 6 this is 2 / 4 x 100 = 50.
    return StdDev(values) / mean * 100.0;
}

double RgMath::CalcLargest(FieldDef* field, RowArray* rows, int n) {
    double largest = 0.0;
    for (double v : PresentValues(field, rows, n))
        largest = std::max(largest, std::fabs(v));
    return largest;
}
