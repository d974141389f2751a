// SweepTool: the outcome of a pattern match of a sample chromatogram against a pattern:
// its curves, limits and the positions where the sample leaves the limits, the regions in which
// it does, the reference chromatogram it was matched against and a label text.
#pragma once

#include "platform/datamodel/results/PatMatchRegionResult.h"
#include "platform/framework/curves/Itr2D.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"

#include <memory>
#include <vector>

class SweepTool : public CObject {
    DECLARE_DYNCREATE(SweepTool)
public:
    // Curve kinds as stored.
    enum Curve { Sample, ReferenceA, ReferenceB, Rsd, Rsd1, Rsd2, Rsd2Mode1, Normalized, Offset, CurveCount };

    SweepTool() = default;

    // 31920 pattern name, 31921 label text, 31922 normalisation factor, 31923 RSD,
    // 31924 lower limit, 31925 upper limit, 31926 offset limit: the fields of a match.
    static const FieldDefs& GetFieldDefs();

    // Reads sweep `id`; false when there is none.
    bool Fetch(UINT id);
    // A new sweep of the pattern-match result `resultId`, or null when it has none.
    static SweepTool* FetchOfResult(UINT resultId);
    // A stored curve, or null when the sweep has none.
    Itr2D* GetCurve(Curve kind) const { return m_curves[kind].get(); }
    // Replaces a curve, as a computed sweep holds it.
    void SetCurve(Curve kind, std::unique_ptr<Itr2D> curve) { m_curves[kind] = std::move(curve); }

    UINT m_id = 0;
    UINT m_resultId = 0;
    CString m_name;
    int m_status = 1; // nonzero: no result
    int m_normMode = 1;
    double m_normValues[3] = {0.0, 0.0, 0.0};
    double m_rsdValue = 0.0, m_rsdValue1 = 0.0; // RSD of mode 0 and of mode 1
    double m_offsetLimit = 0.0;
    int m_upperSwitch = 0, m_lowerSwitch = 0;
    double m_lowerLimit = 0.0, m_upperLimit = 0.0;
    // Markers A: x, y and mode-1 y; markers B: x.
    std::vector<double> m_markAX, m_markAY, m_markAY1, m_markBX;
    // Limit positions: x in the normalised time base and in the chromatogram's.
    std::vector<double> m_lowerNormX, m_lowerChromX, m_upperNormX, m_upperChromX;
    PatMatchRegionResults m_regions;
    UINT m_refChromId = 0; // the reference chromatogram; 0 when not known
    CString m_label;
    CString m_unit; // the sample channel's unit; empty when not known

private:
    void FetchLists();

    std::unique_ptr<Itr2D> m_curves[CurveCount];
};
