// TableEntry: the in-place editor manager of a table. It owns four editor windows, each made
// on first use and kept for the table's life: a single-line edit (527), a drop-down list
// (528), a check box (529) and a push button (530); the kind is also the window's control
// id. One of them at a time is laid over the cell being edited. TableEntryShow carries what
// an opening needs; EditFailTip shows a refused edit's message beside the cell.
#pragma once

#include "platform/framework/ui/MEdit.h"
#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "table/drawing/CellDef.h"

class TableEntry;
class TableInteractor;

// One opening of an editor: where, on which cell, after which key, with which choices.
class TableEntryShow : public CObject {
public:
    TableEntryShow(const CellDef* cell, UINT key, UINT flags) : m_cell(cell), m_key(key), m_flags(flags) {}

    CRect m_cellRect; // the whole cell, client coordinates
    const CellDef* m_cell;
    UINT m_key;                     // the key that opened the editor, replayed into it; 0 none
    UINT m_flags;                   // that key's flags (the high word of its key data)
    CStringArray* m_list = nullptr; // the choices; null: the field's own enumeration
    CRect m_textRect;
    int m_alignment = 0; // 0 left, 1 centre, 2 right
    CSize m_maxExtents;
    int m_command = 0; // command id of a button cell
};

// The single-line edit; the table's own keys go to the table.
class CellEdit : public MEdit {
public:
    explicit CellEdit(TableEntry* entry) : m_entry(entry) {}
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    UINT OnGetDlgCode();
    void OnChange();
    BOOL m_settingText = FALSE; // the table is setting the text: no change to report

protected:
    DECLARE_MESSAGE_MAP()

private:
    TableEntry* m_entry;
};

// The drop-down list, with or without typing.
class CellComboBox : public CComboBox {
public:
    explicit CellComboBox(TableEntry* entry) : m_entry(entry) {}
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    UINT OnGetDlgCode();
    void OnSelEndOk();
    CString m_remembered; // the value when the list opened

protected:
    DECLARE_MESSAGE_MAP()

private:
    TableEntry* m_entry;
};

// The check box of a boolean cell.
class CellCheckBox : public CButton {
public:
    explicit CellCheckBox(TableEntry* entry) : m_entry(entry) {}
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    UINT OnGetDlgCode();
    void OnClicked();

protected:
    DECLARE_MESSAGE_MAP()

private:
    TableEntry* m_entry;
};

// The push button of a command cell; its click reaches the owner window as the command.
class CellButton : public CButton {
public:
    explicit CellButton(TableEntry* entry) : m_entry(entry) {}
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    UINT OnGetDlgCode();

protected:
    DECLARE_MESSAGE_MAP()

private:
    TableEntry* m_entry;
};

// A refused edit's message beside the cell.
class EditFailTip : public CStatic {
public:
    CFont m_font;
};

class TableEntry {
public:
    enum EntryType { EntryNone = 0, EntryEdit = 527, EntryCombo = 528, EntryCheck = 529, EntryButton = 530 };

    explicit TableEntry(TableInteractor* owner);
    TableEntry(const TableEntry&) = delete;
    TableEntry& operator=(const TableEntry&) = delete;
    ~TableEntry();

    // The editor kind for a cell: a choice list, a command, an enumeration, a boolean, else text.
    static int GetEntryType(const FieldDef* field, const TableEntryShow& show);

    void Show(TableEntryShow& show);
    void Hide();
    void MoveWindow(const CRect& rect);
    void SetFocus(BOOL selectAll);
    void SetValue(const char* text);
    void GetValue(CString& text) const;
    // Stores the editor's value without asking the host; 0 on failure.
    BOOL CommitChange(CString* error);
    // Every change of an editor's content; the answer 0 refuses it.
    BOOL OnChange(const char* text);
    void OnChangeProperties();
    void ResetOwnerCombo(const CStringArray& list);
    void GetMinCellPadding(CSize& padding);
    // A key the editor does not use itself goes to the table.
    void ForwardKey(UINT key, UINT repeat, UINT flags, BOOL down);

    const CellDef& GetCell() const { return m_cell; }
    RowDef* GetRowDef() const { return m_cell.m_row; }
    ColDef* GetColDef() const { return m_cell.m_col; }
    const FieldDef* GetFieldDef() const;
    void* GetDataSource() const;
    CWnd* CurrentEditor() const { return m_current; }
    int CurrentEditorType() const { return m_type; }
    BOOL IsVisible() const { return m_current != nullptr; }
    void SetOutOfScope(BOOL out) { m_outOfScope = out; }
    BOOL IsOutOfScope() const { return m_outOfScope; }
    TableInteractor* Owner() const { return m_owner; }

private:
    void ShowEdit(TableEntryShow& show);
    void ShowCombo(TableEntryShow& show);
    void ShowCheck(TableEntryShow& show);
    void ShowButton(TableEntryShow& show);
    void PlaceCheck(const CRect& cell);
    void SetEditorFont(CWnd& editor);
    int ComboHeight() const;

    TableInteractor* m_owner;
    BOOL m_outOfScope = FALSE;
    int m_type = EntryNone;
    CellEdit* m_edit = nullptr;
    CellComboBox* m_combo = nullptr;
    CellCheckBox* m_check = nullptr;
    CellButton* m_button = nullptr;
    CellDef m_cell;
    CWnd* m_current = nullptr;
    CFont m_font;
    CSize m_padding{-1, -1}; // measured once
    int m_items = 0;
};
