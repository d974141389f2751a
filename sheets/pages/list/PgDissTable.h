// The dissolution table page: which peak value the table reports (the amount or the percent
// dissolved), that value's number format, and the summary rows printed under it.
#pragma once

#include "sheets/pages/list/common/PgSumList.h"

class FieldCol;

class PgDissTable : public PgSumList {
    DECLARE_DYNCREATE(PgDissTable)
public:
    PgDissTable(DrawDef* def, int flag);

    void EnableCtrls();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;
    BOOL OnWizardFinish() override;

protected:
    PgDissTable();
    void DoDataExchange(CDataExchange* pDX) override;

    void OnTimer(UINT_PTR id);
    void OnChange();
    void OnChangeEdit();
    void OnFieldChange();
    DECLARE_MESSAGE_MAP()

private:
    // The reported value, made a FieldCol.
    FieldCol& Value();

    int m_choice = 0; // 0 the amount, 1 the percent dissolved
};
