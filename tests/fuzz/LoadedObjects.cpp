/*
 * Walks from a loaded object through plain arrays and lists, has the leak checker ignore each
 * element found, then deletes only the object itself.
 */
#include "tests/fuzz/LoadedObjects.h"

#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/collections/CObList.h"

#include <sanitizer/lsan_interface.h>

#include <unordered_set>
#include <vector>

namespace {

// What a plain object array or list holds, and what such elements hold in turn.
std::vector<CObject*> HeldByPlainContainers(CObject* top) {
    std::vector<CObject*> held;
    // Seeding with top keeps it out of the result even if a container holds it; shared elements
    // are taken once and cycles end.
    std::unordered_set<CObject*> seen{top};
    std::vector<CObject*> open{top};
    const auto take = [&](CObject* element) {
        if (element != nullptr && seen.insert(element).second) {
            held.push_back(element);
            open.push_back(element);
        }
    };
    while (!open.empty()) {
        CObject* object = open.back();
        open.pop_back();
        // Exact class match: containers of derived classes are not opened.
        if (object->GetRuntimeClass() == RUNTIME_CLASS(CObArray)) {
            const auto* array = static_cast<CObArray*>(object);
            for (int i = 0; i < array->GetSize(); ++i)
                take(array->GetAt(i));
        } else if (object->GetRuntimeClass() == RUNTIME_CLASS(CObList)) {
            const auto* list = static_cast<CObList*>(object);
            for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
                take(list->GetNext(pos));
        }
    }
    return held;
}

} // namespace

void DeleteLoaded(CObject* object) {
    // The walk reads the object's elements, so it must come before the delete; object must not be
    // null.
    for (CObject* held : HeldByPlainContainers(object))
        __lsan_ignore_object(held);
    delete object;
}
