// PgTreePick: what the list pages do with the items of their field or summary-function trees: the
// item a page may take (an element of the page's list kind whose usable flag is set), dragging it out
// as a one-element list of the page's format, and renaming a summary function in place.
#pragma once

#include "platform/win32/user/TreeView.h"
#include "sheets/fields/RptGrpList.h"

class CTreeCtrl;
class EnumDefs;
struct NMHDR;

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
    // TVN_ENDLABELEDIT of a summary-function tree: the function's text in `functions` becomes the
    // edited one. -1 when taken; 0, with a beep, for a cancelled edit or an item of another kind.
    static LRESULT EndLabelEdit(NMHDR* record, EnumDefs& functions);
    // The texts of the summary functions as the sheets show them, from the host's strings while empty.
    // Renaming one renames it for every table edited in this session; the texts are not stored.
    static EnumDefs& SumFunctions();
};
