// A calibration curve: weighted points (x, y) and a fit through them. Fit types:
//   1 single point (y = b x, b the mean of y / x), 2 point to point, 3 linear (y = a + b x),
//   4 linear through zero (y = b x), 5 quadratic (y = a + b x + c x^2),
//   6 cubic (y = a + b x + c x^2 + d x^3), 14 inverse (y = a + b / x, plotted against 1 / x),
//   15 log-log (log10 y = a + b log10 x, plotted at (log10 x, log10 y)).
// The coefficients are a, b, c, d in that order (absent ones 0); the statistic is the
// coefficient of determination in the fitted coordinates.
#pragma once

#include "platform/framework/curves/Itr2D.h"
#include "platform/framework/types/MObArray.h"
#include "platform/mfc/objects/CString.h"

class CurvePoint : public CObject {
    DECLARE_SERIAL(CurvePoint)
public:
    CurvePoint() = default;
    CurvePoint(double x0, double y0, double w = 1.0) : x(x0), y(y0), weight(w) {}
    void Serialize(CArchive& ar) override;

    double x = 0.0;
    double y = 0.0;
    double weight = 1.0;
};

class CalCurve : public CObject {
    DECLARE_SERIAL(CalCurve)
public:
    enum FitType {
        SinglePoint = 1,
        PointToPoint = 2,
        Linear = 3,
        LinearThroughZero = 4,
        Quadratic = 5,
        Cubic = 6,
        Inverse = 14,
        LogLog = 15
    };

    explicit CalCurve(int fitType = Linear) : m_fitType(fitType) {}
    CalCurve(const CalCurve& other);
    CalCurve& operator=(const CalCurve& other);
    ~CalCurve() override = default;

    int GetFitType() const { return m_fitType; }
    void SetFitType(int fitType) { m_fitType = fitType; }
    void AddPoint(double x, double y, double weight = 1.0) { m_points.Add(new CurvePoint(x, y, weight)); }
    int GetPointCount() const { return m_points.GetSize(); }
    const CurvePoint* GetPoint(int i) const { return static_cast<const CurvePoint*>(m_points.GetAt(i)); }

    // Fits the points. 0 on success; nonzero (and the coefficients and statistic 0) for an
    // unknown type or too few usable points.
    int DoFit();
    BOOL IsFitted() const { return m_fitted; }
    double Coefficient(int i) const { return i >= 0 && i < 4 ? m_coef[i] : 0.0; }
    double Statistic() const { return m_statistic; }
    // y of the fitted curve at x (the stored coordinates); 0.0 when not fitted or outside
    // the fit's domain.
    double Calc(double x) const;

    // The equation, e.g. "y = 1.5 + 2 x"; with `withStatistic` followed by "; R^2 = ...";
    // `compact` keeps 4 significant digits instead of 6.
    CString BuildEquation(bool withStatistic, bool compact) const;

    // A new curve of the fit, `points` points evenly over the points' range in plotted
    // coordinates (point to point gives its vertices). Empty, with the failure flag set,
    // when not fitted. The caller deletes it.
    Itr2D* Read(int points) const;

    void Serialize(CArchive& ar) override;

    MObArray m_points{1, RUNTIME_CLASS(CurvePoint)}; // owned

protected:
    int m_fitType;
    double m_coef[4] = {0.0, 0.0, 0.0, 0.0};
    double m_statistic = 0.0;
    BOOL m_fitted = FALSE;

private:
    void ClearFit();
};
