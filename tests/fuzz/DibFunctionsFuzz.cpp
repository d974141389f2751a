// Feeds any bytes to the DIB functions as header, colour table and bits. Each call gets what its
// contract promises and no more: the header argument of CreateDIBitmap is the header alone, the info
// argument holds the largest header with its largest table, and the bits are as many as the info
// describes.
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Dib.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace zvr::win32;

namespace {

constexpr size_t kLargestInfo = 124 + 256 * 4;

// A 16 by 16 raster surface, made once.
HDC Canvas() {
    static HDC dc = [] {
        HDC made = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader = {40, 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        SelectObject(made, CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0));
        return made;
    }();
    return dc;
}

} // namespace

// Input: a usage byte, a byte of placement, then the info (header and table) followed by the bits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const UINT usage = data[0] & 1 ? DIB_PAL_COLORS : DIB_RGB_COLORS;
    const int at = static_cast<int8_t>(data[1]);
    data += 2;
    size -= 2;
    std::vector<BYTE> infoBytes(kLargestInfo, 0);
    std::memcpy(infoBytes.data(), data, std::min(size, kLargestInfo));
    const auto* info = reinterpret_cast<const BITMAPINFO*>(infoBytes.data());
    const std::optional<DibFormat> format = ParseDib(info, kLargestInfo, usage);
    // Up to 64 KB of bits: every path is taken at that size, and larger images only take longer.
    if (!format || format->imageSize > (1u << 16))
        return 0;
    const size_t infoSize = format->InfoSize();
    std::vector<BYTE> bits(format->imageSize, 0);
    if (size > infoSize)
        std::memcpy(bits.data(), data + infoSize, std::min(size - infoSize, bits.size()));

    HDC dc = Canvas();
    const LONG w = format->width, h = format->height;
    StretchDIBits(dc, at, -at, 16, 16, at, at, w, h, bits.data(), info, usage, SRCCOPY);
    StretchDIBits(dc, 0, 0, -7, 9, -at, 0, w + at, -h, bits.data(), info, usage, SRCINVERT);
    SetDIBitsToDevice(dc, at, at, w, h, 0, 0, 0, static_cast<UINT>(h), bits.data(), info, usage);
    SetDIBitsToDevice(dc, 0, 0, w, h, at, -at, static_cast<UINT>(at & 7), 3, bits.data(), info, usage);

    // The header alone, exactly as long as it says.
    std::vector<BYTE> header(info->bmiHeader.biSize);
    std::memcpy(header.data(), infoBytes.data(), header.size());
    if (HBITMAP made = CreateDIBitmap(dc, reinterpret_cast<const BITMAPINFOHEADER*>(header.data()), CBM_INIT,
                                      bits.data(), info, usage)) {
        SetDIBits(dc, made, static_cast<UINT>(at & 3), 2, bits.data(), info, usage);
        std::vector<BYTE> outInfo(infoBytes);
        std::vector<BYTE> out(bits.size());
        GetDIBits(dc, made, 0, static_cast<UINT>(h), out.data(),
                  reinterpret_cast<BITMAPINFO*>(outInfo.data()), DIB_RGB_COLORS);
        DeleteObject(made);
    }

    void* sectionBits = nullptr;
    if (HBITMAP section = CreateDIBSection(dc, info, usage, &sectionBits, nullptr, 0)) {
        std::memcpy(sectionBits, bits.data(), bits.size());
        HDC source = CreateCompatibleDC(dc);
        SelectObject(source, section);
        BitBlt(dc, 0, 0, 16, 16, source, at, at, SRCCOPY);
        DeleteDC(source);
        DeleteObject(section);
    }
    return 0;
}
