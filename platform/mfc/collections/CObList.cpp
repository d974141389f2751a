#include "platform/mfc/collections/CObList.h"

#include "platform/mfc/objects/CArchive.h"

IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)

void CObList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CList::Serialize(ar);
        return;
    }
    CObject::Serialize(ar);
    for (CObject* pOb : ar.ReadObjects(ar.ReadCount(), nullptr, false)) {
        AddTail(pOb);
    }
}
