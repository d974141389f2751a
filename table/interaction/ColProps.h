// ColProps: the modal dialog in which the user edits one column of a live table: its heading, its
// alignment and, for floating-point fields, its decimals and notation. It steps to the previous or
// next column without closing, applies to the table at once, and reverts a column to its field's
// defaults (kept only once saved). Template 16848 and its strings come from the host.
//
// A column keeps "as the field says" rather than a value equal to the field's own: a heading typed as
// the field's name is stored empty, decimals equal to the field's as 0x80000000, its notation as 2.
#pragma once

#include "platform/datamodel/definitions/tables/ColDef.h"
#include "platform/framework/types/MStringArray.h"
#include "platform/framework/ui/MDialog.h"

class TableInteractor;

class ColProps : public MDialog {
    DECLARE_DYNAMIC(ColProps)
public:
    enum { IDD = 16848 };

    ColProps(TableInteractor* table, ColDef* current, CWnd* parent);

    BOOL OnInitDialog() override;
    // Shows the current column: its values in the working copy, its field's name and type, the
    // number controls only for floating-point fields, the step buttons where there is a column to go to.
    void OnNewColumn();
    // Saving refuses a heading that names another column's field, and stores into the live column.
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnApply();
    void OnNextCol();
    void OnPrevCol();
    // Saves, then edits column `n`, selected and scrolled into view; 0 when the save was refused.
    BOOL GoToColumn(int n);
    void OnRevert();

    ColDef* Current() const { return m_current; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The field's own values of the two number settings.
    int FieldDecimals() const;
    static int FieldNotation() { return 0; } // a field formats its numbers in fixed notation
    CString FieldName() const;
    BOOL IsFloating() const;
    void SetCancelText(UINT stringId);

    TableInteractor* m_table;  // not owned
    ColDef m_work;             // what the controls show
    ColDef* m_current;         // a column of the table's definition
    MStringArray m_fieldNames; // of every column, spaces removed, in column order
};
