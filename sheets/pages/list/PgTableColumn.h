// The table layout page of an interactive table: which columns are hidden, how many leading columns stay
// fixed while the table scrolls sideways, and whether column widths are automatic. The controls are filled
// at the first activation; only the data exchange writes them into the definition.
#pragma once

#include "platform/framework/ui/controls/MCheckListBox.h"
#include "sheets/MPreviewPage.h"

class DefTable;

class PgTableColumn : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgTableColumn)
public:
    BOOL OnSetActive() override;
    void OnOK() override;

    // Set by a table that refuses column sizing, before the page first shows: the widths are then
    // automatic whatever the definition held, and the choice is disabled.
    int m_bLockWidths = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnChanged();
    void OnShowAll();
    void OnHideAll();

    DECLARE_MESSAGE_MAP()

private:
    DefTable* Table() const;
    void FillControls(DefTable& def);
    void CheckAll(int check);

    int m_bInitialised = 0;
    MCheckListBox m_columns;
    CComboBox m_fixed;
    CButton m_autoWidths;
    CButton m_userWidths;
    int m_nFixed = -1; // the combo's index: 0 no fixed column, k the first k columns
};
