#include "table/drawing/CellDef.h"

IMPLEMENT_SERIAL(CellDef, CObject, VERSIONABLE_SCHEMA | 1)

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
    CObject::Serialize(ar);
}
