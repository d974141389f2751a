#include "table/drawing/CellDef.h"

#include "platform/mfc/objects/CException.h"

IMPLEMENT_SERIAL(CellDef, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// Places were once stored with schema 2 and their class record; earlier ones with schema 1 and
// nothing. Later schemas are not known.
constexpr UINT kLastCellSchema = 2;
} // namespace

CellDef::CellDef(RowDef* row, ColDef* column, ePosition position, int border)
    : m_position(position), m_border(border), m_row(row), m_col(column) {}

void CellDef::Set(RowDef* row, int border) {
    m_position = row ? RowHeading : Outside;
    m_border = border;
    m_row = row;
    m_col = nullptr;
}

void CellDef::Set(ColDef* column, int border) {
    m_position = column ? ColHeading : Outside;
    m_border = border;
    m_row = nullptr;
    m_col = column;
}

void CellDef::Reset() {
    *this = CellDef();
}

void CellDef::SetCorner() {
    *this = CellDef(nullptr, nullptr, Corner, 0);
}

void CellDef::Serialize(CArchive& ar) {
    // A place means nothing outside its table: only the class record travels.
    if (ar.IsStoring()) {
        ar.SerializeClass(RUNTIME_CLASS(CellDef));
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    if (schema != static_cast<UINT>(-1) && schema > kLastCellSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // The schema does not tell whether the class record is there: what follows does.
    if (ar.NextIsClassRecordOf(RUNTIME_CLASS(CellDef)))
        ar.SerializeClass(RUNTIME_CLASS(CellDef));
}
