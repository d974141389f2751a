// Old-style metafiles: made from enhanced metafiles for receivers that want the old format.
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/files/OutputFile.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "platform/win32/metafile/WmfRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

using namespace zvr::win32;

namespace {

// Held whenever a handle is added to g_wmfMetafiles, looked up or erased.
std::mutex g_wmfMutex;
// A handle is the address of its vector. The unique_ptr keeps that address fixed when the map
// rehashes, and the entry lives until DeleteMetaFile erases it.
std::unordered_map<HMETAFILE, std::unique_ptr<std::vector<BYTE>>> g_wmfMetafiles;

HMETAFILE adopt(std::vector<BYTE> bytes) {
    auto owned = std::make_unique<std::vector<BYTE>>(std::move(bytes));
    HMETAFILE handle = reinterpret_cast<HMETAFILE>(owned.get());
    std::lock_guard lock(g_wmfMutex);
    g_wmfMetafiles.emplace(handle, std::move(owned));
    return handle;
}

// Null for an unknown handle. The vector stays the table's, so the pointer must not be used once
// the handle is deleted.
const std::vector<BYTE>* bytesOf(HMETAFILE mf) {
    std::lock_guard lock(g_wmfMutex);
    auto it = g_wmfMetafiles.find(mf);
    return it == g_wmfMetafiles.end() ? nullptr : it->second.get();
}

// The header's size in words, and every record inside it up to the closing EOF record.
std::optional<size_t> checkedSize(const BYTE* data, size_t size) {
    if (!data || size < 18)
        return std::nullopt;
    WORD type = emfGet16(data), headerWords = emfGet16(data + 2);
    // The header counts 16-bit words: 12 words are 24 bytes, the smallest size accepted, made of
    // the 18-byte header and a 6-byte EOF record. Bytes after the stated size are tolerated and
    // left out of the result.
    size_t total = size_t(emfGet32(data + 6)) * 2;
    if ((type != 1 && type != 2) || headerWords != 9 || total > size || total < 18)
        return std::nullopt;
    // `at` never passes total, so the subtraction cannot wrap.
    for (size_t at = 18; total - at >= 6;) {
        size_t recordSize = size_t(emfGet32(data + at)) * 2;
        // Six bytes hold a record's size and function. Without this lower bound a record of size
        // zero would keep the loop in place forever.
        if (recordSize < 6 || recordSize > total - at)
            return std::nullopt;
        if (emfGet16(data + at + 4) == 0)
            return at + recordSize == total ? std::optional<size_t>(total) : std::nullopt;
        at += recordSize;
    }
    return std::nullopt;
}

// Replays the metafile into a DC whose device is a WmfRecorder and returns what was recorded;
// empty when the header cannot be read or the playback fails.
std::vector<BYTE> convert(HENHMETAFILE emf, HDC hdcRef) {
    ENHMETAHEADER header{};
    if (GetEnhMetaFileHeader(emf, sizeof header, &header) == 0)
        return {};
    DeviceContext* reference = hdcRef ? DeviceContext::FromHandle(hdcRef) : nullptr;
    DeviceCapsTable caps{};
    for (int i = 0; i < static_cast<int>(caps.size()); ++i)
        caps[i] = reference ? reference->Caps(i) : ScreenDeviceCaps(i);
    // The picture in 0.01 mm, scaled down when it would not fit the format's 16-bit coordinates.
    double w = std::max(1L, long(header.rclFrame.right) - header.rclFrame.left);
    double h = std::max(1L, long(header.rclFrame.bottom) - header.rclFrame.top);
    // A frame of 65534 by 20000 gives k = 0.5 and a window of 32767 by 10000; a smaller frame
    // keeps k = 1. Both axes share k, so the proportions hold.
    double k = std::min(1.0, 32767.0 / std::max(w, h));
    SIZE window{static_cast<LONG>(std::max(1L, std::lround(w * k))),
                static_cast<LONG>(std::max(1L, std::lround(h * k)))};
    auto recorder = std::make_unique<WmfRecorder>(caps, window);
    // The DC takes ownership of the recorder, so this pointer is valid only until the DC is
    // deleted; Finish has to come before that.
    WmfRecorder* raw = recorder.get();
    HDC hdc = DeviceContext::Add(std::make_unique<DeviceContext>(std::move(recorder)));
    RECT rect{0, 0, window.cx, window.cy};
    BOOL played = PlayEnhMetaFile(hdc, emf, &rect);
    std::vector<BYTE> bytes = raw->Finish();
    DeviceContext::Delete(hdc);
    return played ? bytes : std::vector<BYTE>{};
}

} // namespace

// The conversion runs in full on each call, also when only the size is asked for. A buffer that is
// too small gets nothing written and the result is 0.
UINT GetWinMetaFileBits(HENHMETAFILE emf, UINT size, LPBYTE data, INT mapMode, HDC hdcRef) {
    std::vector<BYTE> bytes = convert(emf, hdcRef);
    if (bytes.empty() || (data && size < bytes.size()))
        return 0;
    if (data)
        std::memcpy(data, bytes.data(), bytes.size());
    return static_cast<UINT>(bytes.size());
}

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data) {
    std::optional<size_t> total = checkedSize(data, size);
    return total ? adopt(std::vector<BYTE>(data, data + *total)) : nullptr;
}

UINT GetMetaFileBitsEx(HMETAFILE mf, UINT size, LPVOID data) {
    const std::vector<BYTE>* bytes = bytesOf(mf);
    if (!bytes || (data && size < bytes->size()))
        return 0;
    if (data)
        std::memcpy(data, bytes->data(), bytes->size());
    return static_cast<UINT>(bytes->size());
}

HMETAFILE CopyMetaFile(HMETAFILE mf, LPCSTR fileName) {
    const std::vector<BYTE>* bytes = bytesOf(mf);
    if (!bytes)
        return nullptr;
    std::vector<BYTE> copy = *bytes;
    // The file is written before a handle is made, so a failed write returns null and leaves no
    // entry behind.
    if (fileName && !zvr::win32::OutputFile::WriteWhole(
                        fileName, {reinterpret_cast<const char*>(copy.data()), copy.size()}))
        return nullptr;
    return adopt(std::move(copy));
}

BOOL DeleteMetaFile(HMETAFILE mf) {
    std::lock_guard lock(g_wmfMutex);
    return g_wmfMetafiles.erase(mf) ? TRUE : FALSE;
}
