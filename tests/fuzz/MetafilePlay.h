// Plays metafile bytes everywhere a metafile goes: into a raster, into a new enhanced metafile (itself
// read back and converted to the old format) and onto a PDF page. Shared by the fuzz target and the
// tests that keep its findings playing.
#pragma once

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <vector>

namespace zvr::fuzz {

// Plays the metafile; false when what the recorder wrote of it is not read back.
inline bool PlayMetafileEverywhere(HENHMETAFILE emf) {
    using namespace zvr::win32;

    BITMAPINFO info{};
    info.bmiHeader = {40, 64, -64, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HBITMAP pixels = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HDC raster = CreateCompatibleDC(nullptr);
    SelectObject(raster, pixels);
    RECT page{0, 0, 64, 64};
    PlayEnhMetaFile(raster, emf, &page);
    // Also at the place and size the header gives, as a picture is played where it was drawn.
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(emf, sizeof header, &header);
    PlayEnhMetaFile(raster, emf, &header.rclBounds);
    DeleteDC(raster);
    DeleteObject(pixels);

    HDC recorder = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    PlayEnhMetaFile(recorder, emf, &page);
    HENHMETAFILE copy = CloseEnhMetaFile(recorder);
    std::vector<BYTE> bytes(GetEnhMetaFileBits(copy, 0, nullptr));
    GetEnhMetaFileBits(copy, static_cast<UINT>(bytes.size()), bytes.data());
    HENHMETAFILE again = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    const bool readBack = again != nullptr;
    DeleteEnhMetaFile(again);
    DeleteEnhMetaFile(copy);

    std::vector<BYTE> old(GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, nullptr));
    GetWinMetaFileBits(emf, static_cast<UINT>(old.size()), old.data(), MM_ANISOTROPIC, nullptr);

    HDC pdf = CreatePdfDC("/dev/null", 72, 72);
    StartPage(pdf);
    RECT points{0, 0, 72, 72};
    PlayEnhMetaFile(pdf, emf, &points);
    EndPage(pdf);
    EndDoc(pdf);
    DeleteDC(pdf);
    return readBack;
}

} // namespace zvr::fuzz
