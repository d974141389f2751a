// TableNotifiable: every question a table asks its host and every event it reports. A host
// window that is a control's parent receives WM_NOTIFY with a TableNotifyInfo record and
// answers by writing into it; a host may also derive from this class and answer in code
// (TableInteractor::ReplaceNotify).
//
// Hooks named OkTo..., Can..., and CellHasData, ColHeadClicked, OnAutoRowChanged,
// ExecutePopupMenu, WillAccept, RenderData, OnDrop and CreateNewRowDataObject return an
// answer the table obeys; the others only report.
#pragma once

#include "platform/mfc/windows/CWnd.h"

class CArchive;
class CFile;
class CMenu;
class COleDataObject;
class COleDataSource;
class CStringArray;
class CellDef;
class ColDef;
class RowDef;
class TableHost;
struct FORMATETC;

// The WM_NOTIFY record: the header, then nine words whose meaning depends on the code.
// Where a word is a CString it points at the sender's string, which the host may assign.
struct TableNotifyInfo {
    // Word positions, named by their byte offsets in the 32-bit record.
    enum Word { W0C, W10, W14, W18, W1C, W20, W24, W28, W2C, WordCount };
    NMHDR hdr;
    LPARAM words[WordCount];

    // The record a table's WM_NOTIFY header opens.
    static TableNotifyInfo& Of(NMHDR* header) { return *reinterpret_cast<TableNotifyInfo*>(header); }
};

// The notification codes of a table control (3, 8, 9, 10, 14 and 36 are not sent).
enum TableNotifyCode : UINT {
    TN_OKTODELETEROW = 1,
    TN_ONROWSELECTCHANGE = 2,
    TN_OKTOCHANGECELL = 4,
    TN_ONCOLSELECTCHANGE = 5,
    TN_BEGINLEFTDRAG = 6,
    TN_BEGINRIGHTDRAG = 7,
    TN_LOADENUMLIST = 11,
    TN_OKTOAPPENDROW = 12,
    TN_CELLCHANGEDUPDATE = 13,
    TN_DOUBLECLICK = 15,
    TN_OKTOEDITCELL = 16,
    TN_EXECUTEPOPUPMENU = 17,
    TN_ONCHANGEPROPERTIES = 18,
    TN_OKTOINSERTROW = 19,
    TN_ONTABLESIZED = 20,
    TN_REGISTERDATAFORMATS = 21,
    TN_OKTOMOVEROW = 22,
    TN_WILLACCEPT = 23,
    TN_RENDERDATA = 24,
    TN_ONDROP = 25,
    TN_ONTABLESTATECHANGED = 26,
    TN_COLHEADCLICKED = 27,
    TN_ONMODIFIED = 28,
    TN_ONCOLMOVED = 29,
    TN_CELLHASDATA = 30,
    TN_OKTODELETECOL = 31,
    TN_ONAUTOROWCHANGED = 32,
    TN_ISDATAHIGHLIGHTED = 33,
    TN_ISDATAFAULTED = 34,
    TN_OKTOSELECTROW = 35,
    TN_CANCOPYROW = 37,
    TN_CANPASTEROW = 38,
    TN_ONROWMOVED = 39,
    TN_CREATENEWROWDATAOBJECT = 40,
};

// Why a row entered or left the selection; passed to the host as a number.
enum eRowSelectReasons : int {
    RowSelClick = 1,
    RowSelRightClick = 2,
    RowSelToggle = 3,
    RowSelRange = 4,
    RowSelShiftUp = 16,
    RowSelShiftSpace = 32,
    RowSelShiftDown = 48,
    RowSelCtrlSpace = 64,
    RowSelUp = 80,
    RowSelSpace = 96,
    RowSelDown = 112,
    RowSelAll = 256,
    RowSelDeleting = 512,
    RowSelRemoved = 768,
    RowSelColsRebuilt = 1024,
    RowSelInserted = 1280,
    RowSelDeleteFocus = 1536,
    RowSelAppended = 1792,
    RowSelStateRows = 0x800,
    RowSelOtherProcess = 0xA00,
    RowSelStateCols = 0xF00,
};

// A pair of rows or of horizontal pixels, first to last.
struct Range {
    int first = 0;
    int last = 0;
};

class TableNotifiable {
public:
    // A table view answers through its hooks; for any other window its parent receives the notifications.
    explicit TableNotifiable(CWnd* window);
    TableNotifiable(const TableNotifiable&) = default;
    TableNotifiable& operator=(const TableNotifiable&) = default;

    virtual ~TableNotifiable() = default;
    virtual BOOL OkToDeleteRow(RowDef* row, int n);
    virtual void OkToInsertRow(int index, RowDef* row);
    virtual BOOL CanCopyRow(RowDef* row, CArchive* ar);
    virtual BOOL CanPasteRow(RowDef* row, CArchive* ar, const char* className, int index);
    virtual BOOL OkToChangeCell(RowDef* row, ColDef* column, CString& text);
    virtual void CellChangedUpdate(RowDef* row, ColDef* column, int noLockout, int resize);
    virtual BOOL OkToEditCell(RowDef* row, ColDef* column) const;
    virtual BOOL CellHasData(const CellDef& cell) const;
    virtual void EditorClosed() const;
    virtual BOOL IsDataHighlighted(const CellDef& cell) const;
    virtual void LoadEnumList(const ColDef* column, const RowDef* row, CStringArray& list);

    void BeginDrag(int code);
    BOOL OkToMoveRow(RowDef* row, int index);
    BOOL OkToDeleteCol(ColDef* column);
    BOOL OkToSelectRow(RowDef* row, int select);
    void OnRowSelectChange(RowDef* row, int selected, eRowSelectReasons reason);
    void OkToAppendRow(RowDef* row);
    BOOL ColHeadClicked(ColDef* column, int flags);
    void DoubleClick(CellDef& cell);
    void OnTableStateChanged(int state);
    void OnModified();
    void OnColMoved(ColDef* column);
    void OnRowMoved(RowDef* row);
    void OnTableSized();
    void OnChangeProperties();
    int ExecutePopupMenu(CPoint point, CMenu& menu);
    void OnColSelectChange(ColDef* column);
    BOOL IsDataFaulted(RowDef* row, ColDef* column) const;
    BOOL OnAutoRowChanged(const RowDef* row);
    BOOL RenderData(FORMATETC* format, CFile* file);
    DWORD WillAccept(CWnd* window, COleDataObject* data, CPoint point);
    void RegisterDataFormats(COleDataSource* source);
    BOOL OnDrop(COleDataObject* data, DWORD effect, CPoint point);
    BOOL GetScrollRanges(Range& rows, Range& pixels) const;
    CObject* CreateNewRowDataObject();
    // Sends to the control's parent even while that parent exchanges its dialog data.
    LRESULT SendNotifyNoLockout(NMHDR& hdr) const;

    TableHost* m_pView = nullptr; // a host that answers through its hooks
    CWnd* m_pControl = nullptr;   // a control host, whose parent is told

private:
    void ViewEnumList(const ColDef* column, const RowDef* row, CStringArray& list);
    // A record for `code` from the control, with the given words set.
    TableNotifyInfo Record(UINT code) const;
    LRESULT Send(TableNotifyInfo& info, bool noLockout) const;
};
