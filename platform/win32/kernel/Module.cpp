/*
 * Loads shared libraries through dlopen, dlsym and dlclose behind the Windows calls. The handle
 * given out is the dlopen handle itself, so lookup and release only cast it back.
 */
#include "platform/win32/kernel/Module.h"

#include <dlfcn.h>
#include <string>

namespace {

// "Name.dll" gives "libName.so"; the ending is compared by case, so "Name.DLL" and a bare ".dll"
// stay as they are.
std::string SharedName(std::string name) {
    const std::string dll = ".dll";
    if (name.size() > dll.size() && name.compare(name.size() - dll.size(), dll.size(), dll) == 0)
        return "lib" + name.substr(0, name.size() - dll.size()) + ".so";
    return name;
}

std::string OwnFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&OwnFolder), &info) || !info.dli_fname)
        return {};
    const std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

HMODULE LoadLibrary(LPCSTR name) {
    if (!name || !*name)
        return nullptr;
    const std::string file = SharedName(name);
    void* handle = nullptr;
    // A name with a slash already says where the file is, so only a bare name is tried beside this
    // library.
    if (file.find('/') == std::string::npos)
        handle = dlopen((OwnFolder() + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    return reinterpret_cast<HMODULE>(handle);
}

void* GetProcAddress(HMODULE module, LPCSTR name) {
    return module && name ? dlsym(reinterpret_cast<void*>(module), name) : nullptr;
}

BOOL FreeLibrary(HMODULE module) {
    return module && dlclose(reinterpret_cast<void*>(module)) == 0;
}
