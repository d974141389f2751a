// Reads any bytes as a .bmp file; whatever is accepted must paint, trim, write and read back the same.
#include "foundation/MBitmap.h"
#include "platform/mfc/drawing/CDC.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A 16 by 16 raster surface, made once.
CDC& Canvas() {
    static CDC dc;
    if (!dc.GetSafeHdc()) {
        dc.Attach(CreateCompatibleDC(nullptr));
        BITMAPINFO info{};
        info.bmiHeader = {40, 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        SelectObject(dc.GetSafeHdc(), CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0));
    }
    return dc;
}

std::vector<BYTE> Contents(CMemFile& file) {
    std::vector<BYTE> bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> input(data, data + size);
    CMemFile in(input.data(), static_cast<UINT>(input.size()));
    MBitmap bitmap;
    if (!bitmap.LoadFile(in))
        return 0;

    const CSize extent = bitmap.Size();
    Check(extent.cx > 0 && extent.cy > 0);
    bitmap.CreatePalette();
    if (int64_t(extent.cx) * extent.cy <= 1 << 16) {
        RECT dest{0, 0, 16, 16};
        RECT src{1, 1, extent.cx - 1, extent.cy + 3}; // partly outside on purpose
        bitmap.Paint(Canvas(), &dest, nullptr, nullptr, SRCCOPY);
        bitmap.Paint(Canvas(), &dest, &src, nullptr, SRCINVERT);
    }

    // What was read is written (core headers excepted) and read again unchanged.
    const bool core = bitmap.Lock()->bmiHeader.biSize == 12;
    bitmap.Unlock();
    CMemFile out;
    Check(bitmap.Store(out) == !core);
    if (!core) {
        std::vector<BYTE> written = Contents(out);
        CMemFile again(written.data(), static_cast<UINT>(written.size()));
        MBitmap reread;
        Check(reread.LoadFile(again));
        Check(reread.Size().cx == extent.cx && reread.Size().cy == extent.cy);
    }

    // Cropping with rectangles from the input, inside or not.
    LONG edges[4] = {};
    std::memcpy(edges, data, std::min(size, sizeof edges));
    bitmap.Trim(CRect(edges[0] % 64, edges[1] % 64, edges[2] % 64, edges[3] % 64));
    bitmap.Trim(CRect(0, 0, extent.cx / 2 + 1, extent.cy / 2 + 1));
    bitmap.AlterColor(RGB(0, 0, 0), RGB(255, 255, 255));
    CMemFile last;
    bitmap.Store(last);
    return 0;
}
