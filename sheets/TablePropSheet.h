// TablePropSheet: the modal sheet in which a live table's properties are edited (fonts, pens, column
// visibility, fixed columns and widths). It works on a copy of the table's definition; Apply carries the
// copy into the live table at once and the sheet stays open, OK carries it in when the sheet closes, and
// Cancel keeps whatever was applied before. The sheet answers every live table's Properties command
// (TableHost::ShowProperties), so that the table engine itself includes nothing of the sheets.
#pragma once

#include "sheets/MPreviewSheet.h"

class DefTable;
class TableInteractor;

class TablePropSheet : public MPreviewSheet {
    DECLARE_DYNAMIC(TablePropSheet)
public:
    // `def` is the working copy (not owned), `table` the live table it came from.
    TablePropSheet(DefTable* def, UINT captionId, TableInteractor* table, CWnd* parent);

    // The page that was active when the sheet's window went; 0 until then.
    int GetLastActiveIndex() const { return m_nLastActive; }

protected:
    void OnApplyNow();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    DefTable* m_pTableDef;
    int m_nLastActive = 0;
    TableInteractor* m_pTable;
};
