/*
 * Runs the field exchange, or the enabling of windows, over a map of control and field ids in the
 * map's order.
 */
#include "platform/framework/ui/MDialog.h"

#include "platform/framework/ui/FieldExchange.h"

IMPLEMENT_DYNAMIC(MDialog, CDialog)

void DDX_Fields(CDataExchange* pDX, const MFieldMap* map, int count, void* object, const FieldDefs& fields) {
    // A field id without a definition reaches DDX_Field as null, which exchanges nothing and lets
    // the loop go on.
    for (int i = 0; map && i < count; ++i)
        DDX_Field(pDX, static_cast<int>(map[i].controlId), fields.GetDef(map[i].fieldId), object);
}

void FieldsEnable(CWnd* dialog, const MFieldMap* map, int count, BOOL enable) {
    for (int i = 0; dialog && map && i < count; ++i) {
        if (CWnd* control = dialog->GetDlgItem(static_cast<int>(map[i].controlId))) {
            control->EnableWindow(enable);
        }
    }
}
