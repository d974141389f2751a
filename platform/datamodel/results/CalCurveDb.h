// CalCurveDb: a stored calibration curve: the framework's fit with its stored
// coefficients, its name and its points. CalCurveLC adds the level averages, CalCurveGPC
// the viscosity-law view.
#pragma once

#include "platform/datamodel/results/CalPoint.h"
#include "platform/framework/curves/CalCurve.h"
#include "platform/framework/types/FRect.h"
#include "platform/framework/types/Ids.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/objects/CString.h"

class CalCurveDb : public CalCurve {
    DECLARE_DYNAMIC(CalCurveDb)
public:
    enum { TypeLC = 1, TypeGPC = 2 };

    // A new CalCurveLC or CalCurveGPC of curve `id`, or null when there is none.
    static CalCurveDb* FetchPoly(UINT id);
    // The curve's type; 0 when there is none.
    static int TypeFromId(UINT id);
    // Appends the distinct results whose points make the curves `curves`.
    static void GetResultOfCurves(const Ids& curves, Ids& results);
    // Appends the curves of a result: the one that quantified it and those its points make,
    // in the order of their ids, each once.
    static void GetCurvesOfResult(UINT result, Ids& curves);

    // The titles of the axes the curve is plotted against.
    virtual CString GetXTitle() const = 0;
    virtual CString GetYTitle() const = 0;

    // The extent of the points (plotted as stored); false without points.
    BOOL MinMaxPoints(FRect& extent) const;

    UINT m_id = 0;
    CString m_name;
    int m_type = 0;
    UINT m_resultId = 0;
    MObArray m_calPoints; // CalPointLC or CalPointGPC, owned

protected:
    CalCurveDb() = default;
    // Reads the curve's row, its points and the fit; false when there is none.
    bool Fetch(UINT id);
    virtual CalPoint* NewPoint() const = 0;
    virtual bool FetchMore() { return true; }
};

class CalCurveLC : public CalCurveDb {
    DECLARE_DYNCREATE(CalCurveLC)
public:
    CalCurveLC() { m_type = TypeLC; }

    MObArray m_averages; // CalAvg, owned, by level
    // The unit of the amounts (the standards' vial amounts) and of the responses (peak areas);
    // empty when the points' runs do not share one.
    CString m_amountUnit;
    CString m_responseUnit;

    // "Amount" and "Response", each with its unit when there is one.
    CString GetXTitle() const override;
    CString GetYTitle() const override;

protected:
    CalPoint* NewPoint() const override { return new CalPointLC; }
    bool FetchMore() override;
};

class CalCurveGPC : public CalCurveDb {
    DECLARE_DYNCREATE(CalCurveGPC)
public:
    CalCurveGPC() { m_type = TypeGPC; }

    // The extent of the points at their viscosity-law coordinates (x, log10 y); false
    // without such points.
    BOOL MinMaxVLPoints(FRect& extent) const;
    // A new curve of the viscosity-law view: log10 of the hydrodynamic volume K M^(1+a)
    // of the fitted molecular weight, `points` points over the points' viscosity-law x
    // range. Empty, with the failure flag set, without a fit or such points.
    Itr2D* ReadVL(int points) const;

    CString GetXTitle() const override { return "Retention time (min)"; }
    CString GetYTitle() const override { return "log molecular weight"; }

    double m_vlK = kMissing;
    double m_vlAlpha = kMissing;

protected:
    CalPoint* NewPoint() const override { return new CalPointGPC; }
};
