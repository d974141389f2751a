#include "platform/datamodel/definitions/DefShape.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefShape, DrawDef, 1)
IMPLEMENT_SERIAL(DefLine, DefShape, 1)
IMPLEMENT_SERIAL(DefRect, DefShape, 1)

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
