/*
 * Extends the contour definition with a data box and a view: two more editable fields, and an
 * archive that holds the whole contour part before the 3-D settings.
 */
#include "platform/datamodel/definitions/plots/Def3D.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

// Schema 2: the contour part holds the user's cut-offs (see DefContour).
IMPLEMENT_SERIAL(Def3D, DefContour, DrawDef::Schema)

const FieldDefs& Def3D::GetFieldDefs() {
    static const FieldDefs fields = [] {
        // The contour list is copied, so the two added entries do not appear in the list that
        // contour plots use. The result is built once, at the first call.
        FieldDefs list(DefContour::GetFieldDefs());
        const Def3D proto;
        list.AppendMember(29742, FieldDef::Double, "Def3D", "viewAngle", "View angle", &proto,
                          &proto.m_viewAngle);
        list.AppendMember(29743, FieldDef::Double, "Def3D", "depthPct", "Depth", &proto, &proto.m_depthPct);
        list.GetDef(29742)->SetRange(-90.0, 90.0);
        list.GetDef(29743)->SetRange(0.0, 100.0);
        list.GetDef(29742)->SetFormat(6, 1);
        list.GetDef(29743)->SetFormat(6, 1);
        return list;
    }();
    return fields;
}

void Def3D::Serialize(CArchive& ar) {
    DefContour::Serialize(ar);
    zvr::archive::Io(ar, m_limits3D, m_viewAngle, m_depthPct, m_zDirection, m_msLinePlot);
}
