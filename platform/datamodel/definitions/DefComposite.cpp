/*
 * Stores a block's order-by keys, its child definitions and their positions, in that order.
 */
#include "platform/datamodel/definitions/DefComposite.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"
#include "platform/mfc/objects/CArchive.h"

IMPLEMENT_SERIAL(DefComposite, DrawDef, DrawDef::Schema)

void DefComposite::Serialize(CArchive& ar) {
    using zvr::archive::Check;
    using zvr::archive::Io;
    DrawDef::Serialize(ar);
    m_orderBy.Serialize(ar);
    m_defs.Serialize(ar);
    LONG count = m_positions.GetSize();
    Io(ar, count);
    // Needs m_defs loaded first: with three definitions a count of 4 is refused, while 2 is
    // accepted.
    Check(ar, count, 0, m_defs.GetSize());
    m_positions.SetSize(count);
    for (int i = 0; i < count; ++i) {
        LONG x = m_positions[i].x, y = m_positions[i].y;
        Io(ar, x, y);
        m_positions[i] = CPoint(x, y);
    }
}
