/*
 * Stores the listing's one switch after the DrawDef2D part, when saving and loading alike.
 */
#include "platform/datamodel/definitions/plots/DefManTune.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefManTune, DrawDef2D, DrawDef::Schema)

void DefManTune::Serialize(CArchive& ar) {
    DrawDef2D::Serialize(ar);
    zvr::archive::Io(ar, m_allSettings);
}
