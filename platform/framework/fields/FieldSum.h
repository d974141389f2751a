// Fields picked from the field tree: a legend field (FieldSum) that may carry a summary
// function, and a sort key (FieldOrder) with its direction. Both keep the database class
// they were picked from and whether they may be used.
#pragma once

#include "platform/framework/fields/FieldDef.h"
#include "platform/framework/fields/FieldDefs.h"

class FieldSum : public FieldDef {
    DECLARE_SERIAL(FieldSum)
public:
    FieldSum() = default;
    explicit FieldSum(const FieldDef* field, int dbClass = 0);
    FieldSum(UINT id, int type, int size, LPCTSTR table, LPCTSTR column);
    FieldDef* Clone() const override { return new FieldSum(*this); }

    // The fields of the entry's own members: 29412 caption, 29413 label, 29414 unit,
    // 29415 width, 29416 decimals (numbers only), 29417 table, 29418 function text,
    // 29419 summary function, 29420 qualifier flag, 29421 qualifier text.
    static const FieldDefs& GetFieldDefs();
    enum MemberField : UINT { LabelField = 29413, FunctionField = 29419, QualifiedField = 29420 };

    void Serialize(CArchive& ar) override;

    CString m_label;
    CString m_functionText;
    int m_function = 0; // 0: the plain value
    int m_qualified = 0;
    CString m_qualifier;
    int m_dbClass = 0;
    int m_usable = 1;

protected:
    // The fields above, of `proto`, the label field reading `label`, a member of `proto`.
    static void AddOwnFields(FieldDefs& list, const FieldSum& proto, LPCTSTR table, const CString& label);
};

class FieldOrder : public FieldSum {
    DECLARE_SERIAL(FieldOrder)
public:
    FieldOrder() = default;
    explicit FieldOrder(const FieldDef* field, int dbClass = 0) : FieldSum(field, dbClass) {}
    FieldDef* Clone() const override { return new FieldOrder(*this); }

    // The FieldSum fields, then 29422 direction, read by its name in the host's list of the two
    // ("Ascending", "Descending"). A key is labelled by its field's caption: it is given no label
    // of its own.
    static const FieldDefs& GetFieldDefs();
    enum OrderField : UINT { DirectionField = 29422 };

    void Serialize(CArchive& ar) override;

    int m_descending = 0;
};
