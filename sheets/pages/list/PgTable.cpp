/*
 * Lets the user build a table definition's columns, title and sort order, working on the
 * definition itself. OnInitDialog fills the field tree, hands the definition to an embedded table
 * control and starts the timer that polls button states. Fields picked, pasted or dropped all pass
 * through InsertColumns, while the selection is read back from the m_selected flags of the
 * definition's columns. Edits end in OnChanged, which marks the page and the definition and
 * refreshes the preview. Table notifications carry their arguments and answers in the slots of
 * TableNotifyInfo, whose meaning depends on the notification.
 */
#include "sheets/pages/list/PgTable.h"

#include "platform/datamodel/definitions/tables/DefLCCalPtTable.h"
#include "platform/datamodel/definitions/tables/DefPatBadTimeTable.h"
#include "platform/datamodel/results/CalPoint.h"
#include "platform/datamodel/results/Dist.h"
#include "platform/datamodel/results/PatMatchRegionResult.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/types/MObArray.h"
#include "platform/framework/ui/FieldExchange.h"
#include "platform/framework/ui/MImageList.h"
#include "platform/mfc/app/AfxResource.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/transfer/COleDataObject.h"
#include "platform/mfc/windows/CMenu.h"
#include "sheets/fields/RptGrpList.h"
#include "sheets/pages/list/PgColumn.h"
#include "sheets/pages/list/PgTableCompSum.h"
#include "sheets/pages/list/common/PgListTable.h"
#include "sheets/pages/list/common/PgTreePick.h"
#include "table/drawing/TableDrawable.h"
#include "table/drawing/TableNotifiable.h"

#include <algorithm>

IMPLEMENT_PREVIEW_PAGE(PgTable, 16063)

namespace {

enum : UINT {
    kTableFieldTree = 16597,
    kTableControl = 16942,
    kTableAdd = 16943,
    kTableRemove = 16944,
    kProperties = 16946,
    kWidthsFromContent = 16573,
    kTableTimer = 40404,
};
constexpr UINT kTableTimerPeriod = 300;   // ms
constexpr UINT kTableStates = 0x73;       // columns, rows, sizing, moving columns
constexpr UINT kTableStyles = 0x88000;    // drop target; the Delete key deletes columns
constexpr int kStandardMask = 0xFF6FFFFF; // every folder of the standard field tree
constexpr int kTableReportClass = 1;      // the database class of a plain table's rows
constexpr int kCalibrationClass = 26;     // ... of a calibration table's rows
constexpr UINT kTablePeakColumnsQuestion = 16091;
constexpr UINT kTitleAlignMask = DT_CENTER | DT_RIGHT;
constexpr UINT kTitleField = 29599;

// The table's settings this page edits as fields: its title.
const FieldDefs& TableFields() {
    // Built once, on first use, then shared by every instance of the page; ExchangeTitle looks the
    // title up in it by kTitleField.
    static const FieldDefs fields = [] {
        FieldDefs list;
        const DefTable proto;
        list.AppendMember(kTitleField, FieldDef::String, "DefTable", "title", "Title", &proto,
                          &proto.m_title);
        return list;
    }();
    return fields;
}

// The menu of the table and its commands.
constexpr UINT kMenu = 16602;
enum : UINT {
    kCmdOrderNone = 16554,
    kCmdAscend = 16561,
    kCmdDescend = 16569,
    kCmdRemove = 16577,
    kCmdProperties = 16586,
    kCmdTableProps = 16900,
    kCmdHide = 16901,
    kCmdShowAll = 16902,
};
// What the table carries out for a chosen command: the table's own popup commands.
constexpr LPARAM kPopupHideCols = 4700, kPopupShowAll = 4701, kPopupProps = 4702, kPopupNothing = 1;

// An extra folder of fields for the kinds of table whose rows are not report rows.
struct ExtraFields {
    const CRuntimeClass* table;
    const FieldDefs* (*fields)();
    UINT folderText; // 0: the fields at the root, with no standard tree
    int image;
    int dbClass; // of the standard tree
    UINT helpId;
};

const FieldDefs* DistFields() {
    return Dist::m_fields.GetCurrent(1);
}

// ExtraFor takes the first entry whose class matches, derived classes included. An entry for a
// derived class must therefore stand before one for its base, or it is never reached.
const ExtraFields kExtraFields[] = {
    {RUNTIME_CLASS(DefLCCalPtTable), [] { return &CalPointLC::GetFieldDefs(); }, 16874, 4, kCalibrationClass,
     17054},
    {RUNTIME_CLASS(DefLCCalAvgTable), [] { return &CalAvg::GetFieldDefs(); }, 0, 5, 0, 17055},
    {RUNTIME_CLASS(DefGPCCalTable), [] { return &CalPointGPC::GetFieldDefs(); }, 16863, 33, kCalibrationClass,
     17056},
    {RUNTIME_CLASS(DefGPCDistTable), &DistFields, 0, 32, 0, 17057},
    {RUNTIME_CLASS(DefPatBadTimeTable), [] { return &PatMatchRegionResult::GetOutOfBoundsFieldDefs(); }, 0,
     91, 0, 17221},
};

const ExtraFields* ExtraFor(const DrawDef* def) {
    for (const ExtraFields& extra : kExtraFields)
        if (def && def->IsKindOf(extra.table))
            return &extra;
    return nullptr;
}

HTREEITEM InsertItem(CTreeCtrl& tree, const CString& text, int image, LPARAM data, HTREEITEM parent) {
    TVINSERTSTRUCT insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPTSTR>(static_cast<LPCTSTR>(text));
    insert.item.iImage = image;
    // The same image for both states keeps the icon from changing when the item is selected.
    insert.item.iSelectedImage = image;
    insert.item.lParam = data;
    return tree.InsertItem(&insert);
}

// Separators left at either end or doubled once items went are taken out.
void TidySeparators(CMenu& menu) {
    bool previousSeparator = true; // a separator at the top goes
    // The index advances only when nothing was deleted, since a deletion moves the next item into
    // the same place. Separator, A, separator, separator, B, separator becomes A, separator, B,
    // separator here; the step after the loop takes the last one.
    for (int i = 0; i < menu.GetMenuItemCount();) {
        // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu, so
        // submenus are kept.
        const bool separator = menu.GetMenuItemID(i) == 0;
        if (separator && previousSeparator) {
            menu.DeleteMenu((UINT)i, MF_BYPOSITION);
            continue;
        }
        previousSeparator = separator;
        ++i;
    }
    // Doubled separators are gone by now, so at most one is left at the end. An empty menu gives
    // -1 and is left alone.
    const int last = menu.GetMenuItemCount() - 1;
    if (last >= 0 && menu.GetMenuItemID(last) == 0)
        menu.DeleteMenu((UINT)last, MF_BYPOSITION);
}

} // namespace

BEGIN_MESSAGE_MAP(PgTable, MPreviewPage)
ON_WM_DESTROY()
ON_WM_TIMER()
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_EN_CHANGE(kTitleEdit, OnChanged)
ON_BN_CLICKED(kWidthsFromContent, OnChanged)
ON_BN_CLICKED(kTitleLeft, OnChanged)
ON_BN_CLICKED(kTitleCentre, OnChanged)
ON_BN_CLICKED(kTitleRight, OnChanged)
ON_BN_CLICKED(kTableAdd, OnAddField)
ON_BN_CLICKED(kTableRemove, OnRemoveField)
ON_BN_CLICKED(kProperties, OnColumnProperties)
ON_NOTIFY(TVN_BEGINDRAG, kTableFieldTree, OnBeginTreeDrag)
ON_NOTIFY(TVN_BEGINRDRAG, kTableFieldTree, OnBeginTreeDrag)
ON_NOTIFY(NM_DBLCLK, kTableFieldTree, OnDblclkOnTreeView)
ON_NOTIFY(RptFieldTree::NotifyAddField, kTableFieldTree, OnDblclkOnTreeView)
ON_NOTIFY(TN_ONMODIFIED, kTableControl, OnTableChanged)
ON_NOTIFY(TN_WILLACCEPT, kTableControl, OnTableWillAcceptDrop)
ON_NOTIFY(TN_ONDROP, kTableControl, OnTableAcceptDrop)
ON_NOTIFY(TN_EXECUTEPOPUPMENU, kTableControl, OnTableRMenu)
ON_NOTIFY(TN_DOUBLECLICK, kTableControl, OnTableDClick)
ON_NOTIFY(TN_ONCOLMOVED, kTableControl, OnTableChanged)
ON_NOTIFY(TN_ONCHANGEPROPERTIES, kTableControl, OnTableChanged)
ON_NOTIFY(TN_OKTODELETECOL, kTableControl, OnTableDelCol)
// The menu's commands: the page's own, and the ones the table carries out, offered alike.
ON_COMMAND(kCmdOrderNone, OnOrderNone)
ON_COMMAND(kCmdAscend, OnOrderAscend)
ON_COMMAND(kCmdDescend, OnOrderDescend)
ON_COMMAND(kCmdRemove, OnRemoveField)
ON_COMMAND(kCmdProperties, OnColumnProperties)
ON_UPDATE_COMMAND_UI(kCmdTableProps, OnUpdateTableCommand)
ON_UPDATE_COMMAND_UI(kCmdHide, OnUpdateTableCommand)
ON_UPDATE_COMMAND_UI(kCmdShowAll, OnUpdateTableCommand)
END_MESSAGE_MAP()

DefTable* PgTable::Table() const {
    // Null both without a definition and for one that is not a table, so one test of Table()
    // covers both cases.
    return dynamic_cast<DefTable*>(m_pDef);
}

// ---- Field tree

void PgTable::InitTreeCtrl() {
    // Three layouts are possible: the standard tree alone, the standard tree followed by an extra
    // folder, or the extra fields alone at the root. A zero folderText selects the last.
    const ExtraFields* extra = ExtraFor(m_pDef);
    if (!extra) {
        m_tree.InitFields(RUNTIME_CLASS(FieldCol), kTableReportClass, 0, 0, kStandardMask);
        return;
    }
    HTREEITEM parent = TVI_ROOT;
    if (extra->folderText) {
        m_tree.InitFields(RUNTIME_CLASS(FieldCol), extra->dbClass, 0, 0, kStandardMask);
        CString text;
        text.LoadString(extra->folderText);
        parent = InsertItem(m_tree, text, extra->image, 0, TVI_ROOT);
    } else {
        // InitFields is not called on this path, so the image list has to be set here for the
        // items' icons.
        m_tree.SetImageList(MImageList::GetList(MImageList::Small), TVSIL_NORMAL);
    }
    const FieldDefs* fields = extra->fields();
    for (int i = 0; fields && i < fields->GetSize(); ++i) {
        CString name;
        fields->GetAt(i)->GetName(name, 1);
        // Each item carries a FieldCol allocated here, the type OnAddField looks for in the picked
        // item. OnDestroy has the tree free its fields.
        InsertItem(m_tree, name, extra->image, (LPARAM) new FieldCol(fields->GetAt(i)), parent);
    }
}

// ---- Initialisation and data exchange

BOOL PgTable::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    DefTable* def = Table();
    auto* item =
        DYNAMIC_DOWNCAST(TableControl, CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kTableControl)));
    if (!def || !item)
        return TRUE;
    // The tree must be attached to its window before InitTreeCtrl inserts items into it.
    m_tree.SubclassDlgItem(kTableFieldTree, this);
    InitTreeCtrl();
    m_table.ReclassTable(item, TRUE);
    m_table.GetDrawable()->SetDefTable(def, FALSE);
    TableInteractor& table = *m_table.GetInteractor();
    table.SetAllowedStates(kTableStates);
    table.SetStyles(table.GetStyles() | kTableStyles);
    m_table.VerifyColSizes();
    SetTimer(kTableTimer, kTableTimerPeriod, nullptr);
    if (const ExtraFields* extra = ExtraFor(def))
        m_nIDHelp = extra->helpId;
    // The selection flags live in the definition and can outlast an earlier use of it. Left set,
    // they would make GetSelectedCols report columns the user has not selected on this page.
    ColDefs& columns = def->GetColDefs();
    for (int i = 0; i < columns.GetSize(); ++i)
        columns[i]->m_selected = 0;
    return TRUE;
}

void PgTable::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    DefTable* def = Table();
    // The DDX calls need their controls to exist, so the exchange is skipped when the tested ones
    // are missing or the definition is no table.
    if (!def || !GetDlgItem(kTitleEdit) || !GetDlgItem(kTitleLeft) || !GetDlgItem(kWidthsFromContent))
        return;
    DDX_Check(pDX, kWidthsFromContent, def->m_widthFromContent);
    ExchangeTitle(pDX, *def);
}

// The radio index doubles as the alignment flag: left 0, DT_CENTER 1, DT_RIGHT 2, so the buttons
// must keep that order. The other format bits survive: 0x25 with the right button chosen becomes
// 0x26. With no button chosen the index is -1 and the old alignment stays.
void PgTable::ExchangeTitle(CDataExchange* pDX, DefTable& def) {
    int align = (int)(def.m_titleFormat & kTitleAlignMask);
    DDX_Radio(pDX, kTitleLeft, align);
    if (align >= 0)
        def.m_titleFormat = (def.m_titleFormat & ~kTitleAlignMask) | (UINT)align;
    DDX_Field(pDX, kTitleEdit, TableFields().GetDef(kTitleField), &def, 0, 1);
}

// Passes the definition to the drawable again and has the heading and column sizes worked out
// afresh. It is needed whenever columns may have changed without the table control taking part, as
// on another page or in RemovePeakFields.
void PgTable::Relayout() {
    TableDrawable& drawable = *m_table.GetDrawable();
    drawable.SetDefTable(Table(), FALSE);
    drawable.ColHeadSizeChanged(1);
    drawable.RowHeadSizeChanged();
    m_table.VerifyColSizes();
}

BOOL PgTable::OnSetActive() {
    if (!MPreviewPage::OnSetActive())
        return FALSE;
    if (Table() && m_table.GetDrawable())
        Relayout();
    // Only Next is offered, neither Back nor Finish.
    PostWizardButtons(PSWIZB_NEXT);
    return TRUE;
}

BOOL PgTable::OnKillActive() {
    if (!MPreviewPage::OnKillActive())
        return FALSE;
    DefTable* def = Table();
    // The question comes up only when the component summary is on and peak columns are present.
    // Cancelling keeps the page active and the columns untouched; OK removes the peak columns.
    if (!def || !def->m_compSummary || !PgTableCompSum::HasPeakFields(def))
        return TRUE;
    if (AfxMessageBox(kTablePeakColumnsQuestion, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return FALSE;
    const int removed = PgTableCompSum::RemovePeakFields(def);
    Relayout();
    m_table.Invalidate(TRUE);
    return removed;
}

void PgTable::OnOK() {
    // What the columns draw changed: the report group fetches again.
    if (m_pDef)
        m_pDef->m_changed = 1;
    MPreviewPage::OnOK();
    CancelToClose();
    SetModified(FALSE);
}

BOOL PgTable::OnWizardFinish() {
    OnOK();
    return UpdateData(TRUE);
}

void PgTable::OnDestroy() {
    MPreviewPage::OnDestroy();
    // Called while the tree's window still exists, as child windows are destroyed only after the
    // parent's WM_DESTROY.
    m_tree.FreeFields();
}

// The common end of the page's edits, also mapped directly to the title and width controls. The
// definition is flagged before the preview is refreshed.
void PgTable::OnChanged() {
    SetModified(TRUE);
    if (m_pDef)
        m_pDef->m_changed = 1;
    UpdatePreview();
}

void PgTable::OnTimer(UINT_PTR id) {
    if (id != kTableTimer || !Table())
        return;
    FieldDefPtrs selected;
    GetSelectedCols(selected);
    // Properties needs exactly one selected column, removal at least one. Adding depends on the
    // tree alone: a folder or a field unfit for columns gives null and disables the button.
    EnableItems(*this, {kTableAdd}, PgTreePick::Selected(m_tree, RptGrpList::Columns) != nullptr);
    EnableItems(*this, {kTableRemove}, selected.GetSize() > 0);
    EnableItems(*this, {kProperties}, selected.GetSize() == 1);
}

// ---- Columns

void PgTable::GetSelectedCols(FieldDefPtrs& columns) {
    // Starts from an empty list, so a caller can pass a used one. Without a table the result is
    // empty, and columns without a FieldCol are left out even when selected. The pointers are
    // those of the live columns and are good only until a column is deleted.
    columns.RemoveAll();
    const DefTable* def = Table();
    const ColDefs* set = def ? &def->GetColDefs() : nullptr;
    for (int i = 0; set && i < set->GetSize(); ++i)
        if (set->GetAt(i)->m_selected)
            if (FieldCol* column = set->GetAt(i)->GetFieldCol())
                columns.Add(column); // the column's own, for editing
}

// Empties the caller's list and also clears the flags in the definition, so a later
// GetSelectedCols finds nothing.
void PgTable::ResetSelectedCols(FieldDefPtrs& columns) {
    columns.RemoveAll();
    if (DefTable* def = Table())
        for (int i = 0; i < def->GetColDefs().GetSize(); ++i)
            def->GetColDefs()[i]->m_selected = 0;
}

// Inserts the fields in their given order and returns how many went in. The caller must have
// checked Table(). Three fields at index 2 land at 2, 3 and 4, because the target moves on with
// each insertion; an index outside the table is brought to its nearest end.
int PgTable::InsertColumns(MObArray& read, int index) {
    int inserted = 0;
    index = std::clamp(index, 0, Table()->NumCols());
    for (int i = 0; i < read.GetSize(); ++i) {
        // The table's column keeps a copy of the field; what was read goes with `read`.
        m_table.GetInteractor()->InsertCol(index + inserted++, static_cast<FieldDef*>(read.GetAt(i)), 0);
        OnChanged();
    }
    if (inserted)
        m_table.Invalidate(TRUE);
    return inserted;
}

void PgTable::OnAddField() {
    auto* field = dynamic_cast<FieldCol*>(PgTreePick::Selected(m_tree, RptGrpList::Columns));
    if (!field || !Table())
        return;
    // The clone belongs to this temporary array and goes with it, as the table's column keeps a
    // copy of its own.
    MObArray added(1);
    added.Add(field->Clone());
    InsertColumns(added, Table()->NumCols());
}

void PgTable::OnRemoveField() {
    // No change is marked here: the table asks about the deletion through TN_OKTODELETECOL, and
    // OnTableDelCol grants and marks it.
    if (Table())
        m_table.GetInteractor()->DeleteSelectedCols();
}

void PgTable::ShowColProperties(FieldCol* column) {
    if (!column || !Table())
        return;
    // The dialog gets the column's own field, not a copy. After OK the interactor is told of
    // changed properties before the page is marked.
    PgColumn dialog(column, Table(), this);
    if (dialog.DoModal() == IDOK) {
        m_table.GetInteractor()->OnChangeTblProps(0, 0);
        OnChanged();
    }
}

void PgTable::OnColumnProperties() {
    FieldDefPtrs selected;
    GetSelectedCols(selected);
    // With several columns selected only the first is shown. The button and the menu offer the
    // command for a single one, but the button's state may lag by one timer period.
    if (selected.GetSize() > 0)
        ShowColProperties(dynamic_cast<FieldCol*>(selected.GetAt(0)));
}

// ---- Clipboard and dragging

void PgTable::CopyToClipboard() {
    FieldDefPtrs selected;
    GetSelectedCols(selected);
    if (selected.GetSize() > 0)
        RptGrpList::Copy(selected, RptGrpList::Columns);
}

void PgTable::OnEditCut() {
    // The copy has to come first, since the pointers collected for it belong to the columns about
    // to be deleted.
    CopyToClipboard();
    OnRemoveField();
}

void PgTable::OnEditCopy() {
    CopyToClipboard();
}

void PgTable::OnEditPaste() {
    MObArray read(1);
    // Pasted columns go after the last one, wherever the selection is.
    if (Table() && RptGrpList::Paste(RptGrpList::Columns, read))
        InsertColumns(read, Table()->NumCols());
}

BOOL PgTable::EnablePaste() {
    // Looks only at which formats the clipboard offers and reads no fields, so OnEditPaste can
    // still end up inserting nothing.
    COleDataObject data;
    return data.AttachClipboard() && RptGrpList::Offers(data, RptGrpList::Columns);
}

void PgTable::OnBeginTreeDrag(NMHDR* record, LRESULT* result) {
    PgTreePick::BeginDrag(record, RptGrpList::Columns);
    *result = 0;
}

void PgTable::OnDblclkOnTreeView(NMHDR*, LRESULT* result) {
    OnAddField();
    *result = 0;
}

void PgTable::OnTableWillAcceptDrop(NMHDR* record, LRESULT* result) {
    PgTreePick::WillAccept(TableNotifyInfo::Of(record), RptGrpList::Columns, true);
    *result = 0;
}

void PgTable::OnTableAcceptDrop(NMHDR* record, LRESULT* result) {
    *result = 0;
    TableNotifyInfo& info = TableNotifyInfo::Of(record);
    MObArray read(1);
    CPoint point;
    if (!Table() || !PgTreePick::Dropped(info, m_table, RptGrpList::Columns, read, point))
        return;
    int right = 0;
    const int column = m_table.GetInteractor()->XToCol(point.x, right);
    // The dropped fields take the place of the column under the pointer and push it to the right;
    // a negative column number becomes 0. The drop is reported as taken only if something was
    // inserted.
    if (InsertColumns(read, std::max(column, 0)))
        info.words[TableNotifyInfo::W2C] = 1;
}

// ---- Table notifications

void PgTable::OnTableChanged(NMHDR*, LRESULT* result) {
    OnChanged();
    *result = 0;
}

void PgTable::OnTableDClick(NMHDR* record, LRESULT* result) {
    // The slot is empty when the double-click hit no column, and then nothing opens.
    if (auto* column = reinterpret_cast<ColDef*>(TableNotifyInfo::Of(record).words[TableNotifyInfo::W0C]))
        ShowColProperties(column->GetFieldCol());
    *result = 0;
}

void PgTable::OnTableDelCol(NMHDR* record, LRESULT* result) {
    // A column's field belongs to the column: the table frees both once it is granted.
    TableNotifyInfo& info = TableNotifyInfo::Of(record);
    if (reinterpret_cast<ColDef*>(info.words[TableNotifyInfo::W0C])) {
        // Setting this slot grants the deletion; without a column it is left as it came. In
        // TN_EXECUTEPOPUPMENU the same slot holds a coordinate.
        info.words[TableNotifyInfo::W18] = 1;
        OnChanged();
    }
    *result = 0;
}

// ---- Sort order

BOOL PgTable::EnableOrder(int direction) {
    // True when at least one selected column is not yet sorted in the given direction, 0 for
    // ascending and 1 for descending. With A ascending and B unsorted both selected, both
    // directions are offered; with A alone, only descending. An empty selection gives FALSE. The
    // callers check Table() first.
    FieldDefPtrs selected;
    GetSelectedCols(selected);
    const FieldDefPtrs& order = Table()->m_orderBy;
    for (int i = 0; i < selected.GetSize(); ++i) {
        int at = -1;
        if (!order.FindById(selected.GetAt(i)->GetId(), at) ||
            static_cast<FieldOrder*>(order.GetAt(at))->m_descending != direction)
            return TRUE;
    }
    return FALSE;
}

BOOL PgTable::EnableOrderAscend() {
    return Table() && EnableOrder(0);
}

BOOL PgTable::EnableOrderDescend() {
    return Table() && EnableOrder(1);
}

BOOL PgTable::EnableOrderNone() {
    FieldDefPtrs selected;
    GetSelectedCols(selected);
    // Without a table the selection is empty, so the body, which uses Table() unchecked, does not
    // run.
    for (int i = 0; i < selected.GetSize(); ++i) {
        int at = -1;
        if (Table()->m_orderBy.FindById(selected.GetAt(i)->GetId(), at))
            return TRUE;
    }
    return FALSE;
}

BOOL PgTable::EnableShowAll() {
    const DefTable* def = Table();
    for (int i = 0; def && i < def->NumCols(); ++i)
        if (def->GetColDefs()[i]->m_hidden)
            return TRUE;
    return FALSE;
}

void PgTable::SetOrder(int direction) {
    FieldDefPtrs selected;
    GetSelectedCols(selected);
    FieldDefPtrs& order = Table()->m_orderBy;
    // A column already among the sort keys keeps its place and only changes direction; a new key
    // goes last, with the lowest priority. With A and B ascending, sorting B and C descending
    // gives A ascending, B descending, C descending.
    for (int i = 0; i < selected.GetSize(); ++i) {
        int at = -1;
        if (order.FindById(selected.GetAt(i)->GetId(), at)) {
            static_cast<FieldOrder*>(order.GetAt(at))->m_descending = direction;
            continue;
        }
        auto* key = new FieldOrder(selected.GetAt(i), 0);
        key->m_descending = direction;
        order.Add(key);
    }
    if (selected.GetSize() > 0)
        OnChanged();
}

void PgTable::OnOrderAscend() {
    SetOrder(0);
}

void PgTable::OnOrderDescend() {
    SetOrder(1);
}

void PgTable::OnOrderNone() {
    FieldDefPtrs selected;
    GetSelectedCols(selected);
    FieldDefPtrs& order = Table()->m_orderBy;
    BOOL deleted = FALSE;
    // The position is looked up anew for each column, because every deletion shifts the keys
    // behind it. Selected columns that are not sort keys are passed over, and with none deleted no
    // change is marked.
    for (int i = 0; i < selected.GetSize(); ++i) {
        int at = -1;
        if (order.FindById(selected.GetAt(i)->GetId(), at)) {
            order.DeleteAt(at);
            deleted = TRUE;
        }
    }
    if (deleted)
        OnChanged();
}

// ---- Popup menu

void PgTable::OnUpdateTableCommand(CCmdUI* command) {
    // The table carries these commands out, so the page has no ON_COMMAND handler for them. MFC's
    // command updating can disable items without a handler, hence the explicit enabling.
    command->Enable(TRUE);
}

// Loads the menu and removes the commands that do not apply at the moment, instead of greying
// them. The handle returned is a submenu owned by `menu`, so `menu` must outlive its use. Null
// means there is no menu to show.
HMENU PgTable::LoadPopupMenu(CMenu& menu) {
    if (!AfxFindResourceHandle(MAKEINTRESOURCE(kMenu), RT_MENU) || !menu.LoadMenu(kMenu))
        return nullptr;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return nullptr;
    FieldDefPtrs selected;
    GetSelectedCols(selected);
    auto drop = [popup](UINT command, BOOL when) {
        if (when)
            popup->DeleteMenu(command, MF_BYCOMMAND);
    };
    drop(kCmdProperties, selected.GetSize() != 1);
    drop(kCmdHide, selected.GetSize() == 0);
    drop(kCmdRemove, selected.GetSize() == 0);
    drop(kCmdShowAll, !EnableShowAll());
    drop(kCmdOrderNone, !EnableOrderNone());
    drop(kCmdAscend, !EnableOrderAscend());
    drop(kCmdDescend, !EnableOrderDescend());
    drop(ID_EDIT_CUT, TRUE); // the table's own keys cut and copy; the menu only pastes
    drop(ID_EDIT_COPY, TRUE);
    drop(ID_EDIT_PASTE, !EnablePaste());
    // Comes after all the removals, since only then is it known which separators have lost their
    // neighbours.
    TidySeparators(*popup);
    return *popup;
}

void PgTable::OnTableRMenu(NMHDR* record, LRESULT* result) {
    *result = 0;
    TableNotifyInfo& info = TableNotifyInfo::Of(record);
    CMenu menu;
    if (!Table() || !LoadPopupMenu(menu))
        return; // the table shows its own menu
    // TrackPopupMenu takes screen coordinates, so these two slots must hold them.
    const int x = (int)info.words[TableNotifyInfo::W14], y = (int)info.words[TableNotifyInfo::W18];
    // With TPM_RETURNCMD the choice comes back as the result and no WM_COMMAND is sent. The
    // message map entries do not fire, and the switch has to call the handlers itself.
    const UINT chosen = (UINT)menu.GetSubMenu(0)->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, this);
    LPARAM command = chosen;
    switch (chosen) {
    case kCmdOrderNone: OnOrderNone(); break;
    case kCmdAscend: OnOrderAscend(); break;
    case kCmdDescend: OnOrderDescend(); break;
    case kCmdRemove: OnRemoveField(); break;
    case kCmdProperties: OnColumnProperties(); break;
    case kCmdTableProps: command = kPopupProps; break;
    case kCmdHide: command = kPopupHideCols; break;
    case kCmdShowAll: command = kPopupShowAll; break;
    case ID_EDIT_CUT: OnEditCut(); break;
    case ID_EDIT_PASTE: OnEditPaste(); break;
    // Dismissing the menu gives 0, which lands here and is answered with 1, so the table has
    // nothing to carry out.
    default: command = kPopupNothing; break;
    }
    // The table reads its command from this slot. Its own commands are translated first: choosing
    // kCmdHide, 16901, is answered with 4700.
    info.words[TableNotifyInfo::W10] = command;
}
