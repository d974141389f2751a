#include "platform/datamodel/definitions/DefListings.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefRptMth, DrawDef, DrawDef::Schema)
IMPLEMENT_SERIAL(DefExportMth, DrawDef, DrawDef::Schema)
IMPLEMENT_SERIAL(DefInstMth, DefTable, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(DefMthSet, DefTable, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(DefProcMth, DefTable, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(DefSampleSetMth, DefTable, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(DefSysInfo, DrawDef, DrawDef::Schema)
IMPLEMENT_SERIAL(DefSampleSet, DrawDef, DrawDef::Schema)
IMPLEMENT_SERIAL(DefErrorLog, DrawDef, DrawDef::Schema)

void DefRptMth::Serialize(CArchive& ar) {
    DrawDef::Serialize(ar);
    zvr::archive::Io(ar, m_textLines);
}

void DefExportMth::Serialize(CArchive& ar) {
    DrawDef::Serialize(ar);
    zvr::archive::Io(ar, m_settings, m_fieldNames, m_textLines);
}

void DefInstMth::Serialize(CArchive& ar) {
    DefTable::Serialize(ar);
    zvr::archive::Io(ar, m_channels, m_setup, m_events, m_gradient, m_textLines);
}

void DefMthSet::Serialize(CArchive& ar) {
    DefTable::Serialize(ar);
    zvr::archive::Io(ar, m_general, m_gpcSets, m_lines, m_derived, m_textLines);
}

void DefProcMth::Serialize(CArchive& ar) {
    DefTable::Serialize(ar);
    zvr::archive::Io(ar, m_general, m_events, m_components, m_groups, m_suitLimits, m_defaults, m_textLines,
                     m_patMatch, m_noiseDrift);
}

void DefSampleSetMth::Serialize(CArchive& ar) {
    DefTable::Serialize(ar);
    zvr::archive::Io(ar, m_general, m_lines, m_amounts, m_mws, m_moments, m_kalphas, m_textLines,
                     m_dissolution);
}
