// Tables keyed by a definition's exact run-time class: a row matches only the class record
// it names, never a class derived from it.
#pragma once

#include "platform/mfc/objects/CObject.h"

#include <span>

namespace zvr {

// The first row whose `cls` is `cls`; null for none (and for no class).
template <class Row> const Row* FindExactClass(std::span<const Row> rows, const CRuntimeClass* cls) {
    for (const Row& row : rows)
        if (row.cls == cls)
            return &row;
    return nullptr;
}

// The exact class of an object; null for no object.
inline const CRuntimeClass* ExactClass(const CObject* object) {
    return object ? object->GetRuntimeClass() : nullptr;
}

} // namespace zvr
