// DefField: one database field of the reported objects shown with its label: the field
// (its id, type, table, display width and decimals), the label with an optional suffix, a
// trailing text that may follow the value, the label's position and the alignment, and the
// value the definition holds itself for a field without a place in a row. Font 0 and its
// colour draw a normal value, font 1 and its colour a faulted one.
//
// Archive (schema 1), after the DrawDef part: the field (an object with its class), label,
// suffix, suffix switch, trailing text, trailing switch, function flag, label position,
// alignment, own value, order-by fields.
#pragma once

#include "platform/datamodel/definitions/DrawDef.h"
#include "platform/framework/fields/FieldDefs.h"

#include <memory>

class DefField : public DrawDef {
    DECLARE_SERIAL(DefField)
public:
    DefField() : DefField(nullptr) {}
    explicit DefField(LPCTSTR name) : DrawDef(name) {}
    // A definition of the field, named and labelled by its caption.
    explicit DefField(const FieldDef& field);
    DefField(const DefField& other);
    DefField& operator=(const DefField& other);

    void Serialize(CArchive& ar) override;

    // The fields through which the definition's own settings are edited: 29512 suffix, 29520 summary
    // function, 29514 label position, 29523 trailing text, 29519 own value.
    static const FieldDefs& GetFieldDefs();
    const FieldDefs* VGetFieldDefs() const override { return &GetFieldDefs(); }

    std::unique_ptr<FieldDef> m_field;
    CString m_label;
    CString m_suffix;
    int m_useSuffix = 0;
    CString m_trailing;
    int m_useTrailing = 0;
    int m_function = 0; // the field shows a function of its rows
    int m_labelPos = 0; // as DefInfo
    int m_align = 0;
    CString m_value; // shown when the field has no place in a row
    FieldDefPtrs m_orderBy{1};
};
