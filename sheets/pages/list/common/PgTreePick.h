// PgTreePick: what the list pages do with the items of their field or summary-function trees: the
// item a page may take (an element of the page's list kind whose usable flag is set), dragging it out
// as a one-element list of the page's format, taking such a list where it is dropped on the page's
// table, and renaming a summary function in place.
#pragma once

#include "platform/win32/user/TreeView.h"
#include "sheets/fields/RptGrpList.h"

class CPoint;
class CTreeCtrl;
class EnumDefs;
class FieldDefs;
class TableControl;
struct NMHDR;
struct TableNotifyInfo;

// A drag with the right button, where the tree control reports one.
#ifndef TVN_BEGINRDRAG
#define TVN_BEGINRDRAG (TVN_FIRST - 8)
#endif

class PgTreePick {
public:
    // The object when it is an element of the kind (or derived from one) that may be used; else null.
    static CObject* Usable(CObject* object, RptGrpList::Kind kind);
    // Usable() of the tree's selected item.
    static CObject* Selected(CTreeCtrl& tree, RptGrpList::Kind kind);
    // Drags the item of a TVN_BEGINDRAG record as a one-element list of the kind; nothing for an
    // item the page may not take.
    static void BeginDrag(NMHDR* record, RptGrpList::Kind kind);
    // TN_WILLACCEPT of a table: it takes what is dragged over it when `open` and the data offers a
    // list of the kind.
    static void WillAccept(TableNotifyInfo& record, RptGrpList::Kind kind, bool open);
    // TN_ONDROP of a table: the elements of the kind the dropped data holds, into `read`, and the
    // point they were dropped at in the table's logical units. False when the data holds none.
    static bool Dropped(TableNotifyInfo& record, TableControl& table, RptGrpList::Kind kind, MObArray& read,
                        CPoint& at);
    // TVN_ENDLABELEDIT of a summary-function tree: the function's text in `functions` becomes the
    // edited one. -1 when taken; 0, with a beep, for a cancelled edit or an item of another kind.
    static LRESULT EndLabelEdit(NMHDR* record, EnumDefs& functions);
    // The texts of the summary functions as the sheets show them, from the host's strings while empty.
    // Renaming one renames it for every table edited in this session; the texts are not stored.
    static EnumDefs& SumFunctions();
    // The columns of a table whose rows carry a summary function (summaries, legend fields): `fields`,
    // the column of `functionField` showing the function and offering it in place by its text in
    // SumFunctions(), a renamed one by its new text.
    static FieldDefs SumColumns(const FieldDefs& fields, UINT functionField);
};
