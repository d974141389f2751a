// Loads any bytes as the stored archive of a definition class (the first byte picks which, as for the
// archive target, whose seeds serve here too), builds its property pages through the factory for both
// sheet flags and shows each page in a headless preview sheet: the pages' first exchange reads what the
// archive held, and nothing may crash or leak.
#include "platform/datamodel/definitions/DrawDef.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/win32/kernel/Resource.h"
#include "sheets/MPreviewSheet.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/LoadedObjects.h"
#include "tests/fuzz/StoredClasses.h"

#include <cstdint>
#include <vector>

namespace {

// The pages' templates are the host's.
bool LoadTemplates() {
    return ResourceLoadModule(ZVR_SOURCE "/host/zvr2-sheet-resources.txt") != nullptr;
}

void ShowPages(DrawDef* def, int flag) {
    MPreviewSheet sheet("Properties", nullptr, def, flag, nullptr);
    if (sheet.GetPageCount() == 0)
        return;
    Check(sheet.Create() != FALSE);
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        sheet.SetActivePage(i);
    sheet.DestroyWindow();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool templates = LoadTemplates();
    Check(templates);
    if (size < 1)
        return 0;
    const auto& classes = zvr::fuzz::StoredClasses();
    const CRuntimeClass* expected = classes[data[0] % classes.size()];
    if (!expected->IsDerivedFrom(RUNTIME_CLASS(DrawDef)))
        return 0;
    CString error;
    CObject* object = MethodStore::FromArchive(std::vector<BYTE>(data + 1, data + size), expected, error);
    if (!object)
        return 0;
    for (int flag : {0, 1})
        ShowPages(static_cast<DrawDef*>(object), flag);
    DeleteLoaded(object);
    return 0;
}
