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

    // The ids of the fields of a column's own members.
    enum MemberField : UINT {
        HeadingField = 29577,
        DecimalsField,
        WidthField,
        AlignmentField,
        UnitField,
        HiddenField,
        SuffixField
    };
    // The fields of a column's own members, for editing a column.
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
