// Loads any bytes as the stored archive of one of the method table's classes (the first byte picks
// which). Whatever loads must store and load again to the same bytes, and be deleted without a leak.
#include "platform/datamodel/methods/MethodStore.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/StoredClasses.h"

#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace {

// What a plain object array or list holds, and what such elements hold in turn.
std::vector<CObject*> HeldByPlainContainers(CObject* top) {
    std::vector<CObject*> held;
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

// A plain object array or list owns nothing: what it holds is its loader's, who knows which of it
// is whose. This target does not, so it keeps those objects, and the leak checker counts them kept.
void Delete(CObject* object) {
    for (CObject* held : HeldByPlainContainers(object))
        __lsan_ignore_object(held);
    delete object;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const auto& classes = zvr::fuzz::StoredClasses();
    const CRuntimeClass* expected = classes[data[0] % classes.size()];
    CString error;
    CObject* object = MethodStore::FromArchive(std::vector<BYTE>(data + 1, data + size), expected, error);
    if (!object)
        return 0;
    Check(object->IsKindOf(expected));
    const std::vector<BYTE> stored = MethodStore::ToArchive(*object);
    CObject* again = MethodStore::FromArchive(stored, expected, error);
    Check(again != nullptr);
    Check(MethodStore::ToArchive(*again) == stored);
    Delete(again);
    Delete(object);
    return 0;
}
