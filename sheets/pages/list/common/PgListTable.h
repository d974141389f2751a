// PgListTable: the table control of a page that edits a list of report-group elements (the summary
// functions of a column, sort keys, legend fields): one row per element, in list order, the element
// being the row's host object. The page owns the list; this keeps rows and list in step through adding,
// removing, moving and dropping, in one of the four report-group list formats.
//
// Rows go before what they hold: removing takes the rows out of the table first and frees only the
// elements whose rows are gone, so that a row the table keeps never points at a freed element.
#pragma once

#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/types/MObArray.h"
#include "sheets/fields/RptGrpList.h"
#include "table/windows/TableControl.h"

#include <initializer_list>
#include <type_traits>

class CWnd;
class FieldDefs;
struct TableNotifyInfo;

// Makes `to` an owning list of copies of `from`'s elements (each of class T or derived). What `to`
// held is freed when it owned it, and left to its owners when it only borrowed it.
template <class T> void CopyList(MObArray& to, const MObArray& from) {
    if (!to.OwnsElements())
        to.RemoveAll();
    to.SetOwnsElements(1);
    to.AssignClones<T>(from);
}

// Makes every element of the owning `list` a T (a legend field or a sort key). A stored list may hold
// plain fields, which lack the members that the table's columns read: each such element is replaced by a
// T made from it, keeping what it had.
template <class T> void ConformList(MObArray& list) {
    static_assert(std::is_base_of_v<FieldSum, T>);
    for (int i = 0; i < list.GetSize(); ++i) {
        CObject* element = list.GetAt(i);
        if (dynamic_cast<T*>(element))
            continue;
        auto* made = new T(dynamic_cast<FieldDef*>(element));
        if (const auto* sum = dynamic_cast<FieldSum*>(element))
            static_cast<FieldSum&>(*made) = *sum;
        list.SetAt(i, made);
        delete element;
    }
}

class PgListTable {
public:
    explicit PgListTable(RptGrpList::Kind kind) : m_kind(kind) {}
    PgListTable(const PgListTable&) = delete;
    PgListTable& operator=(const PgListTable&) = delete;

    TableControl& Control() { return m_table; }
    TableInteractor& Table() const { return *m_table.GetInteractor(); }
    RptGrpList::Kind Kind() const { return m_kind; }

    // Takes over the page's table item `itemId` with the given columns, adding `styles` to its style
    // word and setting its allowed states; with `images`, rows show the shared small images. FALSE
    // when the page has no such item.
    BOOL Attach(CWnd& page, UINT itemId, const FieldDefs& columns, UINT styles, UINT states, BOOL images);
    // Shows `list` (the page's, or null for none), one row per element.
    void SetList(MObArray* list);
    MObArray* List() const { return m_list; }
    // The image of an element's row: the database class of a field, 0 for a summary function.
    static int Image(const CObject* element);

    // Puts the element into the list and as a row at `index`, limited to the list's ends.
    void Insert(int index, CObject* element);
    void Append(CObject* element);
    // The host objects of the selected rows, in row order.
    int SelectedCount() const;
    // Removes the selected rows, then frees the elements whose rows went; the number freed.
    int RemoveSelected();

    // Table notifications, their answers written into the record: code 1 frees the row's element and
    // grants; code 22 moves the element where the row goes and grants; code 12 makes `element` the new
    // row's object, appended to the list; code 23 takes a copy of the list's format (the field trees
    // offer their items for copying only).
    // Each returns whether the list changed.
    BOOL OnDeleteRow(TableNotifyInfo& record);
    BOOL OnMoveRow(TableNotifyInfo& record);
    BOOL OnAppendRow(TableNotifyInfo& record, CObject* element);
    void OnWillAccept(TableNotifyInfo& record) const;
    // Code 25: the dropped elements go in before the row under the point (a row heading or data cell),
    // else at the end; the number inserted.
    int OnDrop(TableNotifyInfo& record);

private:
    // Inserts the elements read at `index` onward; the others are freed with `read`.
    int InsertRead(MObArray& read, int index);
    int IndexOf(const CObject* element) const;

    RptGrpList::Kind m_kind;
    TableControl m_table{0};
    MObArray* m_list = nullptr;
};
