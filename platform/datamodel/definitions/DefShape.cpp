/*
 * Archives the shapes from the base outwards: the DrawDef part, the shared pen and background,
 * then the line's direction or the rectangle's brush. Reading relies on this same order.
 */
#include "platform/datamodel/definitions/DefShape.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefShape, DrawDef, DrawDef::Schema)
IMPLEMENT_SERIAL(DefLine, DefShape, DrawDef::Schema)
IMPLEMENT_SERIAL(DefRect, DefShape, DrawDef::Schema)

void DefShape::Serialize(CArchive& ar) {
    DrawDef::Serialize(ar);
    zvr::archive::Io(ar, m_transparent, m_backColor, m_pen);
}

void DefLine::Serialize(CArchive& ar) {
    DefShape::Serialize(ar);
    zvr::archive::Io(ar, m_direction);
}

void DefRect::Serialize(CArchive& ar) {
    DefShape::Serialize(ar);
    zvr::archive::Io(ar, m_brush);
}
