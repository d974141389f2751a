// Feeds any bytes to the picture page's own loading paths: the first byte picks a .bmp file, an .emf file,
// a pasted bitmap or a pasted metafile, the rest are the picture. The page must take a sound picture whole
// and refuse any other with the old picture kept, and its sample must paint whatever it took.
#include "platform/datamodel/definitions/DefBitmap.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/MPreviewSheet.h"
#include "sheets/pages/look/PgBitmap.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

enum Path { BitmapFile, MetafileFile, PastedBitmap, PastedMetafile, PathCount };

bool LoadTemplates() {
    return ResourceLoadModule(ZVR_SOURCE "/host/zvr2-sheet-resources.txt") != nullptr;
}

std::string TempFile(const char* extension) {
    return (std::filesystem::temp_directory_path() /
            ("zvr-picture-fuzz-" + std::to_string(getpid()) + extension))
        .string();
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// The clipboard holds the bytes as a bitmap block, or as a metafile when the bytes make one.
void Put(UINT format, const uint8_t* data, size_t size) {
    ::OpenClipboard(nullptr);
    ::EmptyClipboard();
    if (format == CF_DIB) {
        if (HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size)) {
            if (size)
                std::memcpy(::GlobalLock(block), data, size);
            ::GlobalUnlock(block);
            ::SetClipboardData(CF_DIB, block);
        }
    } else if (HENHMETAFILE emf = ::SetEnhMetaFileBits(static_cast<UINT>(size), data)) {
        ::SetClipboardData(CF_ENHMETAFILE, emf);
    }
    ::CloseClipboard();
}

BOOL Load(PgBitmap& page, Path path, const uint8_t* data, size_t size) {
    switch (path) {
    case BitmapFile:
    case MetafileFile: {
        const std::string file = TempFile(path == BitmapFile ? ".bmp" : ".emf");
        Check(WriteFile(file, data, size));
        const BOOL taken = page.OpenPictureFile(file.c_str(), path == BitmapFile ? DefBitmap::PackedDib
                                                                                 : DefBitmap::EnhMetafile);
        std::filesystem::remove(file);
        return taken;
    }
    default: Put(path == PastedBitmap ? CF_DIB : CF_ENHMETAFILE, data, size); return page.PastePicture();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool templates = LoadTemplates();
    Check(templates);
    if (size < 1)
        return 0;
    const auto path = static_cast<Path>(data[0] % PathCount);
    DefBitmap def;
    def.m_picture = {1, 2, 3}; // the old picture: kept unless a sound one replaces it
    def.m_kind = DefBitmap::EnhMetafile;
    {
        MPreviewSheet sheet("Picture", nullptr, &def, 0, nullptr);
        Check(sheet.Create() != FALSE);
        auto* page = DYNAMIC_DOWNCAST(PgBitmap, sheet.GetActivePage());
        Check(page != nullptr);
        const BOOL taken = Load(*page, path, data + 1, size - 1);
        if (!taken)
            Check(def.m_picture == std::vector<BYTE>{1, 2, 3} && def.m_kind == DefBitmap::EnhMetafile);
        page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        sheet.DestroyWindow();
    }
    zvr::user::MessageBoxes().clear();
    return 0;
}
