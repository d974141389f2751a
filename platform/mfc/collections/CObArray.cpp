/*
 * Defines the arrays' run-time class data and loads object arrays through ReadObjects.
 */
#include "platform/mfc/collections/CObArray.h"

#include "platform/mfc/objects/CArchive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CByteArray, CObject, 0)

void CObArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CArray::Serialize(ar);
        return;
    }
    CObject::Serialize(ar);
    // Read into a separate vector first, so an exception leaves the elements untouched. Replaced
    // pointers are dropped without deleting their objects.
    const std::vector<CObject*> read = ar.ReadObjects(ar.ReadCount(), nullptr, false);
    SetSize(static_cast<int>(read.size()));
    std::copy(read.begin(), read.end(), GetData());
}
