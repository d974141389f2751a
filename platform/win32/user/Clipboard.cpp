// The clipboard, in-process: one list of formats in the order they were set, an owner that renders delayed
// formats on demand (WM_RENDERFORMAT), and the data handles owned by the clipboard once set.
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "platform/win32/user/DisplayBackEnd.h"
#include "platform/win32/user/WindowSystem.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zvr::user {
namespace {

struct ClipEntry {
    UINT format;
    HANDLE data; // null while a delayed format waits for its rendering
};

struct Clipboard {
    bool open = false;
    HWND opener = nullptr;
    HWND owner = nullptr;
    std::vector<ClipEntry> entries;
    bool changed = false; // set while open; the display hears of it on closing
};

Clipboard g_clipboard;

void FreeEntry(const ClipEntry& e) {
    if (!e.data)
        return;
    switch (e.format) {
    case CF_BITMAP:
    case CF_PALETTE: DeleteObject((HGDIOBJ)e.data); break;
    case CF_ENHMETAFILE: DeleteEnhMetaFile((HENHMETAFILE)e.data); break;
    case CF_METAFILEPICT:
        // The picture owns the old-style metafile it names.
        if (const auto* picture = (const METAFILEPICT*)GlobalLock(e.data)) {
            DeleteMetaFile(picture->hMF);
            GlobalUnlock(e.data);
        }
        GlobalFree(e.data);
        break;
    default: GlobalFree(e.data);
    }
}

ClipEntry* FindClipEntry(UINT format) {
    auto it = std::find_if(g_clipboard.entries.begin(), g_clipboard.entries.end(),
                           [format](const ClipEntry& e) { return e.format == format; });
    return it == g_clipboard.entries.end() ? nullptr : &*it;
}

void FreeAll() {
    for (const ClipEntry& e : g_clipboard.entries)
        FreeEntry(e);
    g_clipboard.entries.clear();
}

} // namespace

void ForgetClipboardOwner(HWND hwnd) {
    if (g_clipboard.owner != hwnd)
        return;
    bool delayed = std::any_of(g_clipboard.entries.begin(), g_clipboard.entries.end(),
                               [](const ClipEntry& e) { return !e.data; });
    if (delayed)
        SendMessage(hwnd, WM_RENDERALLFORMATS, 0, 0);
    std::erase_if(g_clipboard.entries, [](const ClipEntry& e) { return !e.data; });
    g_clipboard.owner = nullptr;
    if (g_clipboard.opener == hwnd)
        g_clipboard.opener = nullptr;
}

void PutForeignClipboardText(const std::string& text) {
    if (g_clipboard.open)
        return;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block)
        return;
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    FreeAll();
    g_clipboard.owner = nullptr;
    g_clipboard.entries.push_back({CF_TEXT, block});
}

// What another program put on the display's clipboard comes in before ours is read.
static void ClipboardWanted() {
    if (DisplayBackEnd* display = Display(); display && !g_clipboard.open)
        display->ClipboardWanted();
}

void ResetClipboard() {
    FreeAll();
    g_clipboard = Clipboard{};
}

} // namespace zvr::user

using namespace zvr::user;

BOOL OpenClipboard(HWND owner) {
    if (g_clipboard.open)
        return FALSE;
    ClipboardWanted();
    g_clipboard.open = true;
    g_clipboard.opener = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!g_clipboard.open)
        return FALSE;
    g_clipboard.open = false;
    if (std::exchange(g_clipboard.changed, false))
        if (DisplayBackEnd* display = Display())
            display->ClipboardChanged();
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!g_clipboard.open)
        return FALSE;
    if (g_clipboard.owner && g_clipboard.owner != g_clipboard.opener)
        SendMessage(g_clipboard.owner, WM_DESTROYCLIPBOARD, 0, 0);
    FreeAll();
    g_clipboard.owner = g_clipboard.opener;
    g_clipboard.changed = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    // The owner may render a delayed format while another caller has the clipboard open.
    bool rendering =
        !g_clipboard.open && g_clipboard.owner && FindClipEntry(format) && !FindClipEntry(format)->data;
    if ((!g_clipboard.open && !rendering) || format == 0)
        return nullptr;
    if (!data && !g_clipboard.owner)
        return nullptr;
    if (ClipEntry* e = FindClipEntry(format)) {
        if (e->data != data)
            FreeEntry(*e);
        e->data = data;
    } else {
        g_clipboard.entries.push_back({format, data});
    }
    g_clipboard.changed |= g_clipboard.open;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    if (!g_clipboard.open)
        return nullptr;
    ClipEntry* e = FindClipEntry(format);
    if (!e)
        return nullptr;
    if (!e->data && g_clipboard.owner) {
        // Let SetClipboardData in the owner's handler through while we hold the clipboard open.
        g_clipboard.open = false;
        SendMessage(g_clipboard.owner, WM_RENDERFORMAT, format, 0);
        g_clipboard.open = true;
        e = FindClipEntry(format);
    }
    return e ? e->data : nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    ClipboardWanted();
    return FindClipEntry(format) != nullptr;
}

UINT EnumClipboardFormats(UINT format) {
    if (!g_clipboard.open)
        return 0;
    auto& list = g_clipboard.entries;
    if (format == 0)
        return list.empty() ? 0 : list.front().format;
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (list[i].format == format)
            return list[i + 1].format;
    return 0;
}

int CountClipboardFormats() {
    return (int)g_clipboard.entries.size();
}
HWND GetClipboardOwner() {
    return g_clipboard.owner;
}
HWND GetOpenClipboardWindow() {
    return g_clipboard.open ? g_clipboard.opener : nullptr;
}
