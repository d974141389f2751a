// MDialog: the framework's dialog, and the exchange of a dialog's controls with the fields of
// an object: a map from control ids to field ids, exchanged as text (a boolean field as a
// check box) and validated by the field when saved.
#pragma once

#include "platform/framework/fields/FieldDefs.h"
#include "platform/mfc/dialogs/CDialog.h"

class MDialog : public CDialog {
    DECLARE_DYNAMIC(MDialog)
public:
    explicit MDialog(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}
};

// One control of a dialog and the field it shows.
struct MFieldMap {
    UINT controlId;
    UINT fieldId;
};

// Loads the controls from the object's fields, or saves them into it. A text the field
// refuses shows the field's message, returns to its control and fails the exchange
// (CDataExchange::Fail); the fields saved before it keep their new values. Entries whose
// field is not in `fields` are passed over.
void DDX_Fields(CDataExchange* pDX, const MFieldMap* map, int count, void* object, const FieldDefs& fields);
// Enables or disables the controls of the map's entries.
void FieldsEnable(CWnd* dialog, const MFieldMap* map, int count, BOOL enable);
