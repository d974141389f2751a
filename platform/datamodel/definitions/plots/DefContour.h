// DefContour: the contour plot definition. N levels divide the intensity axis by N + 2
// ascending cut-offs; band i (cut[i] to cut[i + 1]) is drawn in level pen PenOfBand(i).
#pragma once

#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/Missing.h"

#include <vector>

class DefContour : public DrawDef2D {
    DECLARE_SERIAL(DefContour)
public:
    enum { LevelPenCount = 8, MaxLevels = 256 };

    DefContour() : DefContour(nullptr) {}
    explicit DefContour(LPCTSTR name);

    void Serialize(CArchive& ar) override;

    // The fields through which the levels are edited: 29752 number of levels, 29755 low cut-off,
    // 29756 high cut-off.
    static const FieldDefs& GetFieldDefs();
    const FieldDefs* VGetFieldDefs() const override { return &GetFieldDefs(); }

    // Spreads the cut-offs between the low and high cut-off, each taken from the data's range
    // (DefaultLowCutoff, DefaultHighCutoff) while its automatic flag is set or it is unset.
    void ComputeCutoffs();
    double DefaultLowCutoff() const;
    double DefaultHighCutoff() const;

    // The data's intensity range. With automatic levels the cut-offs spread evenly over
    // it; fixed cut-offs are only widened at their ends to enclose it.
    void SetLimits(double low, double high);
    // Sets N and spreads the cut-offs evenly between the level limits (0 and 1 when unset).
    void SetLevelCount(int count);

    // The level pen of band `band` (0 to N). Up to eight bands take pens 0 to N; more share the
    // eight in order, so that the colours never come round again and the highest band always
    // has the highest pen.
    int PenOfBand(int band) const;
    const LOGPEN& BandPen(int band) const { return m_levelPens[PenOfBand(band)]; }

    int m_levelCount = 8;
    std::vector<double> m_cutoffs; // N + 2 values, ascending
    LOGPEN m_levelPens[LevelPenCount];
    int m_autoLevels = 1;
    int m_legendStyle = 1; // 0 text lines, else colour bars
    double m_lowLimit = kMissing, m_highLimit = kMissing;
    // The level legend beside a reported map: shown, with its value scale, on which side
    // (0 right, 1 top, 2 left, 3 bottom).
    int m_levelLegend = 1;
    int m_levelScale = 1;
    int m_levelLegendSide = 0;
    // The user's cut-offs: each automatic (from the data) or fixed; Automatic when unset.
    int m_autoLow = 1, m_autoHigh = 1;
    double m_lowCutoff = kMissing, m_highCutoff = kMissing;
    int m_levelSpacing = 0; // 0 even steps, 1 logarithmic steps (a positive range only)

private:
    void SpreadCutoffs();
    void Spread(double low, double high);
};
