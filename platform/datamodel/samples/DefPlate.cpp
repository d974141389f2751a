/*
 * Archives a plate definition, base class part first; the order of the members fixes the stored
 * layout.
 */
#include "platform/datamodel/samples/DefPlate.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefPlate, DrawDef, DrawDef::Schema)

void DefPlate::Serialize(CArchive& ar) {
    DrawDef::Serialize(ar);
    zvr::archive::Io(ar, m_transparent, m_plateColor, m_platePen, m_platePenShown, m_labelColor,
                     m_transparentPrinting, m_wellBrush, m_wellPen, m_labelsShown);
}
