/*
 * Archives the block's two field lists after the base part, legend fields first.
 */
#include "platform/datamodel/definitions/tables/DefPatternResult.h"

IMPLEMENT_SERIAL(DefPatternResult, DrawDef, 1)

void DefPatternResult::Serialize(CArchive& ar) {
    DrawDef::Serialize(ar);
    m_legendFields.Serialize(ar);
    m_orderBy.Serialize(ar);
}
