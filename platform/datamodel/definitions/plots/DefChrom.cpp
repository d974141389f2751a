/*
 * Stores a chromatogram definition in an archive and offers five of its members, the marker size,
 * the label placement and the fraction ticks, as numbered fields on top of those of DrawDef2D.
 * Serialize runs the same Io calls for saving and loading, so the order of the members in them is
 * the archive's layout.
 */
#include "platform/datamodel/definitions/plots/DefChrom.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

#include <utility>

IMPLEMENT_SERIAL(DefChrom, DrawDef2D, DrawDef::Schema)

const FieldDefs& DefChrom::GetFieldDefs() {
    // Built once, on the first call, and shared by all later ones; the prototype s only supplies
    // the member addresses while the list is filled.
    static const FieldDefs fields = [] {
        FieldDefs list(DrawDef2D::GetFieldDefs());
        const DefChrom s;
        for (const auto& [id, member] : {std::pair{TickStartField, &s.m_fractionStart},
                                         {TickEndField, &s.m_fractionEnd},
                                         {TickIntervalField, &s.m_fractionInterval}})
            list.AppendMember(id, FieldDef::Double, "DefChrom", "", "", &s, member);
        list.AppendMember(MarkerSizeField, FieldDef::Long, "DefChrom", "", "", &s, &s.m_markerSize);
        list.AppendMember(LabelPlacementField, FieldDef::Long, "DefChrom", "", "", &s, &s.m_labelPlacement);
        list.GetDef(TickIntervalField)->SetRange(0.0, 1e9);
        list.GetDef(MarkerSizeField)->SetRange(0, 100);
        list.GetDef(LabelPlacementField)->SetRange(0, 4);
        return list;
    }();
    return fields;
}

void DefChrom::Serialize(CArchive& ar) {
    DrawDef2D::Serialize(ar);
    zvr::archive::Io(ar, m_overlay, m_showGradA, m_showGradB, m_showGradC, m_showGradD, m_showFlow,
                     m_noticeColor, m_annotateHighlightedOnly);
    zvr::archive::Io(ar, m_baselines, m_markers, m_startMarker, m_endMarker, m_valleyMarker, m_markerSize,
                     m_names, m_times, m_unnamedTags, m_pdaMsNames, m_msTimeChoice, m_labelPlacement,
                     m_arrows, m_emptyTicks, m_type3Names, m_labelTick, m_peakLabelColor);
    zvr::archive::Io(ar, m_fractions, m_fractionNumbers, m_fractionStart, m_fractionEnd, m_fractionInterval,
                     m_firstOnlyTicks);
    // The same 0 to 4 as the field's range above; a new placement must widen both.
    zvr::archive::Check(ar, m_labelPlacement, 0, 4);
}
