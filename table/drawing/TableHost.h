// TableHost: what a table asks of the window that hosts it and tells it, when that window answers
// through these hooks rather than through notification messages (a table view does). The table finds
// its host among its windows; the table engine never needs to know the host's class.
#pragma once

#include "platform/mfc/transfer/AfxOle.h"
#include "platform/win32/user/User.h"

class CArchive;
class CFile;
class CMenu;
class COleDataObject;
class COleDataSource;
class CPoint;
class CString;
class CStringArray;
class CObject;
class CWnd;
class CellDef;
class ColDef;
class EnumDefs;
class FieldDef;
class RowDef;
class TableInteractor;
struct Range;

enum eTableStates : int {
    StateNone = 0,
    StateColSelect = 1,
    StateRowSelect = 2,
    StateEditing = 4,
    StateCellRange = 8,
    StateRowSizing = 16,
    StateColSizing = 32,
    StateColMove = 64,
    StateRowDrag = 128,
};

class TableHost {
public:
    virtual ~TableHost() = default;

    virtual BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) = 0;
    virtual void OnColSelectChange(ColDef* column) = 0;
    virtual BOOL ColHeadClicked(ColDef* column, int flags) = 0;
    virtual BOOL OkToDeleteRow(RowDef* row, int n) = 0;
    virtual BOOL OkToDeleteCol(ColDef* column) = 0;
    virtual BOOL OkToEditCell(const FieldDef* field, void* data) = 0;
    virtual BOOL OkToSelectRow(RowDef* row, int select) = 0;
    virtual void RowSelected(RowDef* row) = 0;
    virtual void RowDeselected(RowDef* row) = 0;
    virtual BOOL IsDataHighlighted(const CellDef& cell) = 0;
    virtual BOOL IsDataFaulted(const CellDef& cell) = 0;
    virtual BOOL OnAutoRowChanged(const RowDef* row) = 0;
    virtual void LoadOwnerCombo(const FieldDef* field, UINT ownerList, void* data, EnumDefs& list) = 0;
    virtual void LoadOwnerCombo(const FieldDef* field, UINT ownerList, void* data, CStringArray& list) = 0;
    virtual void BeginLeftDrag() = 0;
    virtual void BeginRightDrag() = 0;
    virtual BOOL CellEdited(const FieldDef* field, void* data, CString& text) = 0;
    virtual void CellChangedUpdate(const FieldDef* field, void* data) = 0;
    virtual void EditorClosed() = 0;
    virtual void OkToAppendRow(RowDef* row) = 0;
    virtual void OkToInsertRow(int index, RowDef* row) = 0;
    virtual BOOL OkToMoveRow(RowDef* row, int index) = 0;
    virtual int ExecutePopupMenu(CPoint point, CMenu& menu) = 0;
    virtual void DoubleClick(const FieldDef* field, void* data) = 0;
    virtual void OnPropertiesChanged() = 0;
    virtual void OnTableSized() = 0;
    virtual void OnTableStateChanged(eTableStates state) = 0;
    virtual void OnModified() = 0;
    virtual void OnColMoved(ColDef* column) = 0;
    virtual void OnRowMoved(RowDef* row) = 0;
    virtual void RegisterDataFormats(COleDataSource* source) = 0;
    virtual DROPEFFECT WillAccept(CWnd* window, COleDataObject* data, CPoint point) = 0;
    virtual BOOL RenderData(FORMATETC* format, CFile* file) = 0;
    // The row's host object writes itself into the archive.
    virtual BOOL CanCopyRow(RowDef* row, CArchive* ar) = 0;
    // A new row is inserted first when none is given; the host object must be of the copied class.
    virtual BOOL CanPasteRow(RowDef* row, CArchive* ar, const char* className, int index) = 0;
    virtual CObject* CreateNewRowDataObject() = 0;
    // The rows and pixels shown, when the host keeps them for a hidden table; false otherwise.
    virtual BOOL GetScrollRanges(Range& rows, Range& cols) = 0;

    // The table's Properties command: its properties edited in a sheet, modal; the sheet's result (IDOK,
    // IDCANCEL). The property sheets, built above the table, answer it for every table from the time
    // the library loads; until then the command opens nothing and answers IDCANCEL.
    using PropertiesAnswer = int (*)(TableInteractor& table);
    static void AnswerShowProperties(PropertiesAnswer answer) { s_showProperties = answer; }
    static int ShowProperties(TableInteractor& table) {
        return s_showProperties ? s_showProperties(table) : IDCANCEL;
    }

private:
    static inline PropertiesAnswer s_showProperties = nullptr;
};
