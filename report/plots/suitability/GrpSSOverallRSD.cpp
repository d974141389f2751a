/*
 * Reduces the per-group RSD series loaded by the base class to one series with a point per field.
 * Draw loads the data when m_series is empty, titles the single series and leaves the plotting to
 * the base class. Later draws reuse the reduced series until m_series is emptied.
 */
#include "report/plots/suitability/GrpSSOverallRSD.h"
#include "platform/framework/types/Missing.h"

#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "report/engine/RgAssist.h"

#include <algorithm>

IMPLEMENT_SERIAL(GrpSSOverallRSD, GrpSSRSDPlot, 1)

void GrpSSOverallRSD::LoadData(DefSSRSDPlot* def) {
    // A filled m_series is already reduced; going on would reload and average again.
    if (m_series.GetSize() > 0 || !m_assist)
        return;
    GrpSSRSDPlot::LoadData(def);
    auto* overall = new RSDPoints(1);
    overall->peakName = RSDPoints::OverallRSDMarker;
    for (int j = 0; j < def->m_fields.GetSize(); ++j) {
        auto* point = new RSDPoint;
        overall->Add(point);
        double sum = 0.0;
        int used = 0;
        for (int s = 0; s < m_series.GetSize(); ++s) {
            if (j % 20 == 0)
                m_assist->PeekAndPump();
            const RSDPoints* series = m_series.GetAt(s);
            const RSDPoint* p = j < series->GetSize() ? series->GetAt(j) : nullptr;
            if (!p)
                continue;
            if (p->faulted)
                point->faulted = 1;
            // A missing value marks the point faulted but stays out of the mean: 1.2, 0.8 and a
            // missing one give mean 1.0, high 1.2, low 0.8.
            if (p->value == kMissing) {
                point->faulted = 1;
                continue;
            }
            if (used++ == 0) {
                sum = point->high = point->low = p->value;
            } else {
                sum += p->value;
                point->high = std::max(point->high, p->value);
                point->low = std::min(point->low, p->value);
            }
        }
        if (used > 0)
            point->value = sum / used;
        else
            point->faulted = 1;
    }
    // The group series go only now, since the loop above reads them.
    m_series.DeleteAll();
    m_series.Add(overall);
}

CDC* GrpSSOverallRSD::Draw(CDC* dc, DrawDef* def) {
    CDC* out = dc;
    if (!BeginPlot(dc, def, ProjectBase::Suitability, 0, &out))
        return out;
    auto* rsdDef = dynamic_cast<DefSSRSDPlot*>(m_def);
    if (rsdDef && m_series.GetSize() == 0)
        LoadData(rsdDef);
    if (rsdDef && m_series.GetSize() > 0)
        m_series.GetAt(0)->title = rsdDef->m_title;
    return GrpSSRSDPlot::Draw(dc, def);
}
