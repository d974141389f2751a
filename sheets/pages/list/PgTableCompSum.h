// The component summary page: switches a table to a summary by component, one field of the data being
// the component field, with its number format and the summary functions printed for it. It also
// removes the peak columns that such a summary cannot show.
#pragma once

#include "platform/framework/fields/FieldCol.h"
#include "sheets/pages/list/common/PgSumList.h"

class DefTable;

class PgTableCompSum : public PgSumList {
    DECLARE_DYNCREATE(PgTableCompSum)
public:
    PgTableCompSum(DrawDef* def, int flag);

    void EnableCtrls();
    RptFieldTree& FieldTree() { return m_fieldTree; }
    // Keeps the component-summary columns in step with the switch: gone when it is off, else showing
    // the component field under their own ids and names.
    static void UpdateCols(DefTable* def);
    // 1 when a column shows a field of a table whose name begins with "Peak" (in any case).
    static int HasPeakFields(DefTable* def);
    // Removes those columns; 1.
    static int RemovePeakFields(DefTable* def);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnOK() override;
    BOOL OnWizardFinish() override;
    LRESULT OnWizardBack() override;

protected:
    PgTableCompSum();
    void DoDataExchange(CDataExchange* pDX) override;

    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnChange();
    void OnChangeEdit();
    void OnEnable();
    void OnSelchanging(NMHDR* record, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // The component field, made a FieldCol; a table that has none gets one only when a field is chosen.
    FieldCol& CompField();

    RptFieldTree m_fieldTree;
    FieldCol m_noField; // shown for a table without a component field: no field, type 0
    int m_suppress = 0; // set while the page selects a tree item itself
};
