// A table column: a field with the column's heading, alignment and visibility, its
// summary functions, the database class it was picked from and whether it may be used.
#pragma once

#include "platform/framework/fields/FieldDef.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/fields/SumDef.h"

class FieldCol : public FieldDef {
    DECLARE_SERIAL(FieldCol)
public:
    FieldCol() = default;
    explicit FieldCol(const FieldDef* field, int dbClass = 0);
    FieldCol(const FieldCol& other);
    FieldCol& operator=(const FieldCol& other);
    FieldDef* Clone() const override { return new FieldCol(*this); }

    // The fields of a column's own members, for editing a column: 29577 heading,
    // 29578 decimals, 29579 width, 29580 alignment, 29581 unit, 29582 hidden, 29583 suffix.
    static const FieldDefs& GetFieldDefs();

    void Serialize(CArchive& ar) override;

    CString m_heading;
    int m_alignment = 0; // 0 left, 1 centre, 2 right
    int m_hidden = 0;
    CString m_suffix;
    int m_dbClass = 0;
    int m_usable = 1;
    SumDefs m_sums;
};
