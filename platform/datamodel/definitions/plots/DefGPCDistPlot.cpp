/*
 * Stores the distribution plots. DefGPCDistPlot writes the part they share, and DefGPCGenDistPlot
 * and DefGPCLSRayPlot add the name of an x field after it; the other kinds inherit its Serialize
 * and differ only in their registered class.
 */
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefGPCDistPlot, DrawDef2D, DrawDef::Schema)
IMPLEMENT_SERIAL(DefGPCGenDistPlot, DefGPCDistPlot, DrawDef::Schema)
IMPLEMENT_SERIAL(DefGPCLSConformPlot, DefGPCDistPlot, DrawDef::Schema)
IMPLEMENT_SERIAL(DefGPCLSRayPlot, DefGPCDistPlot, DrawDef::Schema)
IMPLEMENT_SERIAL(DefGPCLSDebeyePlot, DefGPCDistPlot, DrawDef::Schema)
IMPLEMENT_SERIAL(DefGPCVLawPlot, DefGPCDistPlot, DrawDef::Schema)

DefGPCDistPlot::DefGPCDistPlot(LPCTSTR name) : DrawDef2D(name) {
    m_yFields[0] = "dW/dlogM"; // the caption of Dist::FieldDwdlogM, by which fields are named
}

void DefGPCDistPlot::Serialize(CArchive& ar) {
    DrawDef2D::Serialize(ar);
    // Tables of YFieldCount names, here and for the legends; changing that count changes the
    // archive.
    zvr::archive::SerializeTable(ar, m_yFields);
    zvr::archive::Io(ar, m_distYScale, m_altAxis, m_xReversed, m_showMarkerLines, m_showMarkerTicks);
    zvr::archive::Io(ar, m_overlay);
    zvr::archive::SerializeTable(ar, m_legendTexts);
}

void DefGPCGenDistPlot::Serialize(CArchive& ar) {
    DefGPCDistPlot::Serialize(ar);
    zvr::archive::Io(ar, m_xField);
}

void DefGPCLSRayPlot::Serialize(CArchive& ar) {
    const UINT schema = zvr::archive::StoredSchema(ar, *this);
    DefGPCDistPlot::Serialize(ar);
    // Earlier archives end with the shared part, so m_xField keeps its empty default, which stands
    // for the plot's own field.
    if (schema >= PagesSchema)
        zvr::archive::Io(ar, m_xField);
}
