// PgFactory: what the property sheets know of every kind of definition. The report engine
// asks it for the type name of a definition, which the report-method listing prints above
// each group of a method.
#pragma once

#include "platform/mfc/objects/CString.h"

class DrawDef;

class PgFactory {
public:
    // The type name of the definition's exact class, from the host's strings; empty for a
    // class without one (and for no definition).
    static void GetDefTypeName(const DrawDef* def, CString& name);
};
