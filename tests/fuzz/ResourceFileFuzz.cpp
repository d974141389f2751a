// Reads any text as a host resource file; what loads gives its strings, menus and binary resources.
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/User.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

namespace {

// The numbers that follow a line's first word: the ids the text may define.
std::set<UINT> IdsIn(const std::string& text) {
    std::set<UINT> ids;
    std::istringstream lines(text);
    std::string line, keyword, id;
    while (std::getline(lines, line) && ids.size() < 64) {
        std::istringstream words(line);
        if (words >> keyword >> id)
            ids.insert(static_cast<UINT>(std::strtoul(id.c_str(), nullptr, 0) & 0xFFFF));
    }
    return ids;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    HINSTANCE module = ResourceLoadModuleText(text, "fuzz", "", &error);
    Check((module != nullptr) == error.empty());
    if (!module)
        return 0;
    for (UINT id : IdsIn(text)) {
        char buffer[16];
        Check(LoadString(module, id, buffer, sizeof buffer) < int(sizeof buffer));
        if (HMENU menu = LoadMenu(module, MAKEINTRESOURCE(id)))
            DestroyMenu(menu);
        for (LPCSTR type : {RT_BITMAP, RT_CURSOR, RT_ICON})
            if (HRSRC found = FindResource(module, MAKEINTRESOURCE(id), type))
                Check(SizeofResource(module, found) == 0 ||
                      LockResource(LoadResource(module, found)) != nullptr);
    }
    ResourceFreeModule(module);
    return 0;
}
