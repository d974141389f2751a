// RptFieldTree: the tree of report fields on the table, summary, order-by and legend pages:
// a folder per database class with the fields as items, or the summary functions. The tree
// owns its items' objects until FreeFields. Enter asks the parent to add the selected field
// (WM_NOTIFY code 1); F2 renames a summary function in place.
#pragma once

#include "platform/mfc/dialogs/CTreeCtrl.h"

class EnumDefs;

class RptFieldTree : public CTreeCtrl {
public:
    // The code of the notification by which Enter asks the parent to add the selected field.
    enum { NotifyAddField = 1 };

    RptFieldTree() = default;
    ~RptFieldTree() override = default;

    // Fills the tree with the fields of the report's database class; see
    // PgFactory::PopulateFieldTree.
    void InitFields(const CRuntimeClass* itemClass, int dbClass, UINT selectId, int skipTypes, int classMask);
    // Fills the tree with the summary functions.
    void InitFields(const EnumDefs& functions);
    // Deletes the object of every item; the items stay, so the caller deletes them before
    // the tree is used again.
    void FreeFields();
    // Starts editing the label of the selected item when it is a summary function; beeps
    // otherwise.
    void EditLabel();

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    void UseSharedImages();
};
