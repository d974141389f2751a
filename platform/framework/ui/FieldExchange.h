// The framework's field exchange: a dialog control exchanged with one field of an object (a definition, a
// record), the field converting and checking the value as it describes it; and the spin control that steps
// a field's edit by a fixed amount within the field's range.
#pragma once

#include "platform/framework/fields/FieldDef.h"
#include "platform/mfc/dialogs/CDialog.h"

// Loads the control from the field of `object`, or saves it there. A boolean field is a check box, any
// other an edit holding the value's text. `format` 0 is the field's own text of the value. With
// `validate`, a text the field refuses (not a number, out of range, too long) shows the field's message,
// returns to the control and fails the exchange (CDataExchange::Fail). A missing control or field
// exchanges nothing.
void DDX_Field(CDataExchange* pDX, int nIDC, const FieldDef* field, void* object, int format = 0,
               int validate = 1);

// An enumeration field in a combo box: an empty box is filled with the field's enumeration texts, each
// with its value as item data; the item of the value is selected. Saving stores the selected item's value
// (nothing when no item is selected). A field without an enumeration takes the index as its value.
void DDX_CBField(CDataExchange* pDX, int nIDC, const FieldDef* field, void* object);

// Makes the up-down control `spinId` of `dialog` step its buddy edit (the control before it, unless it has
// a buddy already) by `step` within the field's range, written with the field's precision; the edit then
// tells its dialog of the change as if typed. FALSE when the dialog lacks the control or the buddy.
BOOL FieldSpin(UINT spinId, CWnd* dialog, const FieldDef* field, double step);

// A string in a combo box: loading selects the item that matches it exactly, or writes it into the box's
// edit when no item does; saving takes the selected item's text, else the edit's. A drop-down list with
// nothing selected keeps the value, so a name missing from the list is not lost.
void ZvrDDX_Combo(CDataExchange* pDX, int nIDC, CString& value);
