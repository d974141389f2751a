// PgFactory: what the property sheets know of every kind of definition. The report engine
// asks it for the type name of a definition, which the report-method listing prints above
// each group of a method; the sheets (sheets/PgFactory.h) ask it for their pages.
#pragma once

#include "platform/mfc/objects/CString.h"

class CObArray;
class CPropertyPage;
class DrawDef;
template <class BASE_CLASS, class TYPE> class CTypedPtrArray;

class PgFactory {
public:
    // The type name of the definition's exact class, from the host's strings; empty for a
    // class without one (and for no definition).
    static void GetDefTypeName(const DrawDef* def, CString& name);

    // Pages of the property sheets, by the definition's exact class (sheets/PgFactory.cpp).
    // Appends the pages of `def` for the sheet flag (1: a sheet of an interactive view, which
    // leaves some pages out; 0: every other) to `pages`, which owns them from then on; 1 when
    // `pages` then holds any page.
    static int GetPropertyPages(CTypedPtrArray<CObArray, CPropertyPage*>* pages, DrawDef* def, int flag);
    // 0 for a page, a table or a picture, whose sheets show no preview; 1 for every other.
    static int HasPreviewWindow(DrawDef* def);
};
