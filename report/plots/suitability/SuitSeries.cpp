/*
 * Finds the first series a filter accepts and, for printing, draws each accepted one in turn from
 * the same origin.
 */
#include "report/plots/suitability/SuitSeries.h"

#include "report/engine/RgAssist.h"
#include "report/engine/RptGrp.h"

int SuitSeries::FirstShown(int count, const PeakOk& peakOk) {
    for (int i = 0; i < count; ++i)
        if (peakOk(i))
            return i;
    // A 0 here may be a series the filter refuses, or no series at all when `count` is 0.
    return 0;
}

CDC* SuitSeries::PrintShown(RptGrp& group, CDC* dc, DrawDef* def, int& current, int count,
                            const PeakOk& peakOk) {
    RgAssist* assist = group.Assist();
    const CPoint saved = group.Origin();
    CString text;
    for (current = 0; current < count && dc && assist->OkToContinue(); ++current) {
        text.Format(16752, current + 1, count);
        assist->SetGrpAction(text);
        if (peakOk(current)) {
            // Each series starts from a fresh copy, so movement of one drawing doesn't shift the
            // next.
            CPoint start = saved;
            dc = group.DrawAndMove(dc, def, start);
        }
    }
    assist->IncGrpBar(1);
    group.Origin(saved);
    current = 0;
    return dc;
}
