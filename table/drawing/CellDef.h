// CellDef: a place in a table: a data cell, a row or column heading, the corner, or one of
// the answers for places outside a measured table. Hit tests, the focus, selections and the
// host callbacks pass it around. Two places are equal when row and column are.
#pragma once

#include "platform/mfc/objects/CObject.h"

class ColDef;
class RowDef;

class CellDef : public CObject {
    DECLARE_SERIAL(CellDef)
public:
    enum ePosition {
        RowHeading = 0,
        ColHeading = 1,
        Corner = 2,
        Outside = 3, // past the last row or column, or a null row or column was given
        Data = 4,
        NoArea = 5,      // the table's bounding rectangle is empty
        NotMeasured = 6, // the table's sizes are not computed yet
        Nothing = 7
    };

    CellDef() = default;
    CellDef(RowDef* row, ColDef* column, ePosition position, int border);
    CellDef(const CellDef&) = default;
    CellDef& operator=(const CellDef&) = default;

    // A row-heading place; Outside for a null row.
    void Set(RowDef* row, int border);
    // A column-heading place; Outside for a null column.
    void Set(ColDef* column, int border);
    void Reset();
    void SetCorner();
    BOOL IsEmpty() const { return m_row == nullptr && m_col == nullptr; }

    bool operator==(const CellDef& other) const { return m_row == other.m_row && m_col == other.m_col; }
    bool operator!=(const CellDef& other) const { return !(*this == other); }

    void Serialize(CArchive& ar) override;

    ePosition m_position = Nothing;
    int m_border = 0; // 1 on a heading's sizing border
    RowDef* m_row = nullptr;
    ColDef* m_col = nullptr;
};
