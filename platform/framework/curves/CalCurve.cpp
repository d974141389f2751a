/*
 * Fits a calibration curve to weighted points, evaluates it, samples it for plotting, writes it as
 * an equation and archives it. DoFit must succeed first: until then Calc returns 0 and Read a
 * failed curve. The four coefficients are shared by the fit types; for Inverse and LogLog they
 * describe a straight line in 1/x or log10 coordinates, which Calc converts back and Read keeps. A
 * point to point curve has no coefficients and is rebuilt from the stored points whenever it is
 * needed.
 */
#include "platform/framework/curves/CalCurve.h"

#include "platform/mfc/objects/CArchive.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CurvePoint, CObject, 1)
IMPLEMENT_SERIAL(CalCurve, CObject, 1)

void CurvePoint::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << x << y << weight;
    else
        ar >> x >> y >> weight;
}

namespace {
// One point in the coordinates of the fit, so `u` may be x, 1/x or log10 x.
struct Sample {
    double u; // fitted abscissa
    double v; // fitted ordinate
    // Above 0, since DoFit drops points with other weights.
    double w;
};

// Weighted least squares of v on the powers u^0 .. u^(terms - 1) (from u^1 when
// `noConstant`), by Householder QR of the weighted design matrix. False when singular.
bool LeastSquares(const std::vector<Sample>& samples, int terms, bool noConstant, double* coef) {
    const size_t n = samples.size();
    const int k = terms;
    // Fewer samples than unknowns cannot determine the coefficients.
    if (n < static_cast<size_t>(k))
        return false;
    // Stored row by row, one row per sample and one column per term.
    std::vector<double> a(n * static_cast<size_t>(k));
    std::vector<double> b(n);
    for (size_t i = 0; i < n; ++i) {
        // The root is used because the residual gets squared: a weight of 4 scales the row by 2
        // and its squared residual by 4.
        const double s = std::sqrt(samples[i].w);
        // For u = 3 and two terms the row is 1, 3, or 3, 9 without a constant.
        double p = noConstant ? samples[i].u : 1.0;
        for (int j = 0; j < k; ++j) {
            a[i * k + j] = s * p;
            p *= samples[i].u;
        }
        b[i] = s * samples[i].v;
    }
    std::vector<double> diag(static_cast<size_t>(k));
    for (int j = 0; j < k; ++j) {
        // Length of the column from the diagonal down; hypot avoids the overflow that summing
        // squares could cause.
        double norm = 0.0;
        for (size_t i = j; i < n; ++i)
            norm = std::hypot(norm, a[i * k + j]);
        if (norm == 0.0)
            return false;
        // Takes the sign opposite to the diagonal element so that the subtraction below cannot
        // cancel: a diagonal of 3 with norm 5 gives alpha = -5 and 3 + 5 = 8.
        const double alpha = a[j * k + j] > 0 ? -norm : norm;
        // v = column - alpha e_j, kept in place below the diagonal
        a[j * k + j] -= alpha;
        double vv = 0.0;
        for (size_t i = j; i < n; ++i)
            vv += a[i * k + j] * a[i * k + j];
        // Applies the same reflection to the columns still to be processed; column j itself is not
        // updated, as it now holds v.
        for (int c = j + 1; c < k; ++c) {
            double dot = 0.0;
            for (size_t i = j; i < n; ++i)
                dot += a[i * k + j] * a[i * k + c];
            for (size_t i = j; i < n; ++i)
                a[i * k + c] -= 2.0 * dot / vv * a[i * k + j];
        }
        // Reflecting the right-hand side along with the matrix means that Q never has to be
        // stored.
        double dot = 0.0;
        for (size_t i = j; i < n; ++i)
            dot += a[i * k + j] * b[i];
        for (size_t i = j; i < n; ++i)
            b[i] -= 2.0 * dot / vv * a[i * k + j];
        // Kept apart because v occupies the diagonal of `a`.
        diag[static_cast<size_t>(j)] = alpha;
    }
    double largest = 0.0;
    for (double d : diag)
        largest = std::max(largest, std::fabs(d));
    // Back substitution from the last term upward, so the coefficients with higher indexes are
    // ready when needed.
    for (int j = k - 1; j >= 0; --j) {
        // The limit is relative to the largest diagonal: with 1000 as the largest, 1e-10 or less
        // counts as singular, as happens when a line is fitted to points that share one x. Some of
        // `coef` may be written by then, so callers must discard it on false.
        if (std::fabs(diag[static_cast<size_t>(j)]) <= largest * 1e-13)
            return false;
        double sum = b[static_cast<size_t>(j)];
        for (int c = j + 1; c < k; ++c)
            sum -= a[j * k + c] * coef[c];
        coef[j] = sum / diag[static_cast<size_t>(j)];
    }
    return true;
}

// Coefficient of determination of v against the fitted f(u).
template <class F> double Determination(const std::vector<Sample>& samples, F f) {
    double sw = 0.0, swv = 0.0;
    for (const Sample& s : samples) {
        sw += s.w;
        swv += s.w * s.v;
    }
    if (sw <= 0.0)
        return 0.0;
    // The mean is weighted as the fit is, so a heavy point pulls both alike.
    const double mean = swv / sw;
    double total = 0.0, residual = 0.0;
    for (const Sample& s : samples) {
        total += s.w * (s.v - mean) * (s.v - mean);
        residual += s.w * (s.v - f(s.u)) * (s.v - f(s.u));
    }
    // A total of 10 and a residual of 1 give 0.9. Without a constant term the residual can exceed
    // the total, and the result is then negative. When all ordinates are equal the total is 0, and
    // only an exact fit counts as 1.
    return total > 0.0 ? 1.0 - residual / total : (residual == 0.0 ? 1.0 : 0.0);
}

// Horner's scheme over all four coefficients; lower degrees work because their unused coefficients
// are 0.
double Polynomial(const double* c, double u) {
    return c[0] + u * (c[1] + u * (c[2] + u * c[3]));
}
} // namespace

CalCurve::CalCurve(const CalCurve& other) : CObject(), m_points(1, RUNTIME_CLASS(CurvePoint)) {
    *this = other;
}

// Copies each point into a new object, so the curves share none, and takes over the finished fit
// without refitting.
CalCurve& CalCurve::operator=(const CalCurve& other) {
    if (this == &other)
        return *this;
    m_points.DeleteAll();
    for (int i = 0; i < other.GetPointCount(); ++i)
        m_points.Add(new CurvePoint(*other.GetPoint(i)));
    m_fitType = other.m_fitType;
    std::copy(other.m_coef, other.m_coef + 4, m_coef);
    m_statistic = other.m_statistic;
    m_fitted = other.m_fitted;
    return *this;
}

void CalCurve::ClearFit() {
    std::fill(m_coef, m_coef + 4, 0.0);
    m_statistic = 0.0;
    m_fitted = FALSE;
}

// Returns 0 on success and 1 on failure. The old fit is cleared first, so a failure leaves zero
// coefficients and not those of an earlier fit.
int CalCurve::DoFit() {
    ClearFit();
    std::vector<Sample> samples;
    for (int i = 0; i < GetPointCount(); ++i) {
        const CurvePoint* p = GetPoint(i);
        // Written as a negated comparison so that a NaN weight is skipped too.
        if (!p || !std::isfinite(p->x) || !std::isfinite(p->y) || !(p->weight > 0.0))
            continue;
        if (m_fitType == Inverse) {
            if (p->x != 0.0)
                samples.push_back({1.0 / p->x, p->y, p->weight});
        } else if (m_fitType == LogLog) {
            // Logarithms need both coordinates above 0; other points are left out without failing
            // the fit.
            if (p->x > 0.0 && p->y > 0.0)
                samples.push_back({std::log10(p->x), std::log10(p->y), p->weight});
        } else {
            samples.push_back({p->x, p->y, p->weight});
        }
    }
    double c[4] = {0.0, 0.0, 0.0, 0.0};
    bool ok = false;
    switch (m_fitType) {
    // The slope is the weighted mean of the ratios v / u. Points (2, 4) and (4, 12) of equal
    // weight give (2 + 3) / 2 = 2.5, where least squares through zero would give 56 / 20 = 2.8.
    case SinglePoint: {
        double sum = 0.0, weights = 0.0;
        for (const Sample& s : samples)
            if (s.u != 0.0) {
                sum += s.w * s.v / s.u;
                weights += s.w;
            }
        ok = weights > 0.0;
        c[1] = ok ? sum / weights : 0.0;
        break;
    }
    case PointToPoint: {
        // Sorting puts the smallest and largest x at the ends, so one comparison shows whether
        // there are two different x values. Only the local samples are reordered.
        std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.u < b.u; });
        ok = samples.size() >= 2 && samples.front().u < samples.back().u;
        break;
    }
    case Linear:
    case Inverse:
    case LogLog: ok = LeastSquares(samples, 2, false, c); break;
    // Passing c + 1 puts the slope in the place of the x term and leaves the constant at 0.
    case LinearThroughZero: ok = LeastSquares(samples, 1, true, c + 1); break;
    case Quadratic: ok = LeastSquares(samples, 3, false, c); break;
    case Cubic: ok = LeastSquares(samples, 4, false, c); break;
    default: break;
    }
    if (!ok)
        return 1;
    std::copy(c, c + 4, m_coef);
    m_fitted = TRUE;
    // Point to point leaves `c` at 0, so its statistic is set directly. For Inverse and LogLog the
    // statistic is that of the transformed values.
    m_statistic =
        m_fitType == PointToPoint ? 1.0 : Determination(samples, [&c](double u) { return Polynomial(c, u); });
    return 0;
}

double CalCurve::Calc(double x) const {
    if (!m_fitted)
        return 0.0;
    switch (m_fitType) {
    case Inverse: return x == 0.0 ? 0.0 : m_coef[0] + m_coef[1] / x;
    // Undoes the logarithm of the fit: coefficients 1 and 2 at x = 10 give 10^(1 + 2 * 1) = 1000.
    case LogLog: return x > 0.0 ? std::pow(10.0, m_coef[0] + m_coef[1] * std::log10(x)) : 0.0;
    case PointToPoint: {
        // For this type Read returns the vertices whatever positive count is passed. Beyond the
        // outer points Y holds their values, so nothing is extrapolated.
        std::unique_ptr<Itr2D> curve(Read(2));
        return curve->Y(x);
    }
    default: return Polynomial(m_coef, x);
    }
}

// The caller owns the result, which is a failed curve and not null when there is nothing to draw.
Itr2D* CalCurve::Read(int points) const {
    if (!m_fitted || points < 1)
        return Itr2D::MakeFailed();
    // Used only for the extent of the axis. Weights are not tested here, so a point left out of
    // the fit can still widen the plotted range.
    std::vector<std::pair<double, double>> plotted; // (plotted x, stored x)
    for (int i = 0; i < GetPointCount(); ++i) {
        const CurvePoint* p = GetPoint(i);
        if (m_fitType == Inverse && p->x != 0.0)
            plotted.push_back({1.0 / p->x, p->x});
        else if (m_fitType == LogLog && p->x > 0.0 && p->y > 0.0)
            plotted.push_back({std::log10(p->x), p->x});
        else if (m_fitType != Inverse && m_fitType != LogLog && std::isfinite(p->x))
            plotted.push_back({p->x, p->x});
    }
    std::vector<double> xs, ys;
    if (m_fitType == PointToPoint) {
        std::vector<std::pair<double, double>> vertices;
        for (int i = 0; i < GetPointCount(); ++i)
            if (std::isfinite(GetPoint(i)->x) && std::isfinite(GetPoint(i)->y) && GetPoint(i)->weight > 0.0)
                vertices.push_back({GetPoint(i)->x, GetPoint(i)->y});
        // Points with the same x keep their stored order.
        std::stable_sort(vertices.begin(), vertices.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [x, y] : vertices) {
            xs.push_back(x);
            ys.push_back(y);
        }
        return new Itr2D(std::move(xs), std::move(ys));
    }
    if (plotted.empty())
        return Itr2D::MakeFailed();
    auto [lo, hi] = std::minmax_element(plotted.begin(), plotted.end());
    const double from = lo->first;
    const double to = hi->first;
    // A single plotted x gives one sample, which also keeps n - 1 from being 0 in the division
    // below.
    const int n = from == to ? 1 : points;
    for (int i = 0; i < n; ++i) {
        // Both ends are included: 0 to 10 with 5 points gives 0, 2.5, 5, 7.5 and 10.
        const double u = n == 1 ? from : from + (to - from) * i / (n - 1);
        xs.push_back(u);
        // Inverse and log-log curves are straight lines in plotted coordinates.
        ys.push_back(m_fitType == Inverse || m_fitType == LogLog ? m_coef[0] + m_coef[1] * u
                                                                 : Polynomial(m_coef, u));
    }
    return new Itr2D(std::move(xs), std::move(ys));
}

// Point to point returns before the statistic is considered, so `withStatistic` has no effect on
// it.
CString CalCurve::BuildEquation(bool withStatistic, bool compact) const {
    if (m_fitType == PointToPoint)
        return "Point to point";
    const int digits = compact ? 4 : 6;
    auto number = [digits](double v) {
        CString text;
        // The precision counts significant digits: 1234.5678 becomes 1235 with 4 and 1234.57 with
        // 6.
        text.Format("%.*g", digits, v);
        return text;
    };
    // A term with its sign, e.g. " - 2 x^2"; the first term keeps a leading minus only.
    auto term = [&](double c, LPCTSTR unit, bool first) {
        CString text;
        if (first)
            text = number(c);
        else
            text = CString(c < 0 ? " - " : " + ") + number(std::fabs(c));
        return text + unit;
    };
    CString equation;
    switch (m_fitType) {
    case SinglePoint:
    case LinearThroughZero: equation = "y = " + term(m_coef[1], " x", true); break;
    case Inverse: equation = "y = " + term(m_coef[0], "", true) + term(m_coef[1], " / x", false); break;
    case LogLog: equation = "log y = " + term(m_coef[0], "", true) + term(m_coef[1], " log x", false); break;
    case Quadratic:
        equation = "y = " + term(m_coef[0], "", true) + term(m_coef[1], " x", false) +
                   term(m_coef[2], " x^2", false);
        break;
    case Cubic:
        equation = "y = " + term(m_coef[0], "", true) + term(m_coef[1], " x", false) +
                   term(m_coef[2], " x^2", false) + term(m_coef[3], " x^3", false);
        break;
    default: equation = "y = " + term(m_coef[0], "", true) + term(m_coef[1], " x", false); break;
    }
    if (withStatistic)
        equation += "; R^2 = " + number(m_statistic);
    return equation;
}

// The fit is stored along with the points, so a loaded curve can be evaluated without calling
// DoFit. Both branches must keep the same order, with the points last.
void CalCurve::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_fitType) << m_coef[0] << m_coef[1] << m_coef[2] << m_coef[3] << m_statistic
           << static_cast<LONG>(m_fitted);
    } else {
        LONG fitType = 0, fitted = 0;
        ar >> fitType >> m_coef[0] >> m_coef[1] >> m_coef[2] >> m_coef[3] >> m_statistic >> fitted;
        m_fitType = fitType;
        m_fitted = fitted ? TRUE : FALSE;
    }
    m_points.Serialize(ar);
}
