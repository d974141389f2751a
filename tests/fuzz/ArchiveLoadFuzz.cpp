// Loads any bytes as the stored archive of one of the method table's classes (the first byte picks
// which). Whatever loads must store and load again to the same bytes, and be deleted without a leak.
#include "platform/datamodel/methods/MethodStore.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/LoadedObjects.h"
#include "tests/fuzz/StoredClasses.h"

#include <cstdint>
#include <vector>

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
    DeleteLoaded(again);
    DeleteLoaded(object);
    return 0;
}
