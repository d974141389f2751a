// The field object page: one database value placed on a report page, with its label, an optional summary
// function of the reported rows and the value's format. A summary function that does not suit the field's
// type keeps the page from being left.
#pragma once

#include "sheets/MPreviewPage.h"

class DefField;

class PgField : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgField)
public:
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    // Whether summary function `function` (0 none) suits a field of type `type`.
    static BOOL FunctionSuits(int function, int type);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnFuncChanged();
    void OnDataChanged();

    DECLARE_MESSAGE_MAP()

private:
    DefField* Field() const;
    int FieldType() const;
    void EnableCtrls();
};
