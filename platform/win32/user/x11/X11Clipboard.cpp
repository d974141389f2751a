// The clipboard on the display's CLIPBOARD selection. What our windows put on the clipboard is offered to
// other programs as text (UTF-8, and Latin-1 where STRING is asked for), rich text and a PNG picture,
// rendered when asked for; text that another program offers comes into our clipboard before ours is read.
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/kernel/Atom.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "platform/win32/text/FontEngine.h"
#include "platform/win32/user/x11/X11Connection.h"

#include <X11/Xatom.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <unistd.h>

namespace zvr::x11 {

namespace {

constexpr auto kFetchAgainAfter = std::chrono::milliseconds(300);
constexpr int kFetchTimeoutMs = 1000;

// Our text as UTF-8: it is UTF-8 already, save bytes typed or stored in an older code page, which
// are read as the text engine reads them.
std::string OurTextAsUtf8(const std::string& text) {
    return zvr::win32::EncodeText(zvr::win32::DecodeText(text));
}

// Our text as Latin-1, for the targets that carry it; characters beyond Latin-1 become '?'.
std::string OurTextAsLatin1(const std::string& text) {
    std::string out;
    for (char32_t c : zvr::win32::DecodeText(text))
        out += c < 0x100 ? (char)c : '?';
    return out;
}

// The bytes of a clipboard format up to its end (text stops at its terminating zero); empty when none.
std::string ClipboardBytes(UINT format, bool text) {
    std::string bytes;
    if (!OpenClipboard(nullptr))
        return bytes;
    if (HANDLE block = GetClipboardData(format)) {
        const auto* p = static_cast<const char*>(GlobalLock(block));
        size_t size = GlobalSize(block);
        if (p) {
            bytes.assign(p, text ? strnlen(p, size) : size);
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return bytes;
}

// A picture on the clipboard (a bitmap, or a metafile drawn at its size) as PNG bytes.
std::string ClipboardPng() {
    HBITMAP bitmap = nullptr;
    bool own = false;
    if (!OpenClipboard(nullptr))
        return {};
    if (auto b = (HBITMAP)GetClipboardData(CF_BITMAP)) {
        bitmap = b;
    } else if (auto emf = (HENHMETAFILE)GetClipboardData(CF_ENHMETAFILE)) {
        ENHMETAHEADER header{};
        GetEnhMetaFileHeader(emf, sizeof header, &header);
        RECT r{0, 0, header.rclBounds.right - header.rclBounds.left + 1,
               header.rclBounds.bottom - header.rclBounds.top + 1};
        if (r.right > 0 && r.bottom > 0 && r.right <= 16384 && r.bottom <= 16384) {
            HDC screen = GetDC(nullptr);
            bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
            ReleaseDC(nullptr, screen);
            HDC dc = zvr::win32::CreateScreenDC(bitmap);
            FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
            PlayEnhMetaFile(dc, emf, &r);
            DeleteDC(dc);
            own = true;
        }
    }
    std::string png;
    char path[] = "/tmp/zvr2-clipboard-XXXXXX";
    int fd = bitmap ? mkstemp(path) : -1;
    if (fd >= 0) {
        close(fd);
        if (zvr::win32::SaveBitmapAsPng(bitmap, path)) {
            std::ifstream in(path, std::ios::binary);
            png.assign(std::istreambuf_iterator<char>(in), {});
        }
        unlink(path);
    }
    if (own)
        DeleteObject(bitmap);
    CloseClipboard();
    return png;
}

} // namespace

void X11Display::ClipboardChanged() {
    Atom clipboard = m_x->Intern("CLIPBOARD");
    XSetSelectionOwner(m_x->display, clipboard, m_x->selectionWindow, CurrentTime);
    m_ownClipboard = XGetSelectionOwner(m_x->display, clipboard) == m_x->selectionWindow;
    XFlush(m_x->display);
    Log(m_ownClipboard ? "clipboard offered" : "clipboard not taken");
}

void X11Display::ServeSelection(const XEvent& event) {
    if (event.type == SelectionClear) {
        m_ownClipboard = false;
        return;
    }
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = request.property ? request.property : request.target;

    ::Display* d = m_x->display;
    Atom target = request.target;
    Atom utf8 = m_x->Intern("UTF8_STRING");
    const Atom texts[] = {utf8, m_x->Intern("text/plain;charset=utf-8"), XA_STRING, m_x->Intern("TEXT"),
                          m_x->Intern("text/plain")};
    const Atom rich[] = {m_x->Intern("text/rtf"), m_x->Intern("application/rtf"),
                         m_x->Intern("text/richtext")};
    Atom png = m_x->Intern("image/png");
    UINT rtfFormat = RegisterClipboardFormat("Rich Text Format");
    bool hasText = IsClipboardFormatAvailable(CF_TEXT);
    bool hasRich = IsClipboardFormatAvailable(rtfFormat);
    bool hasPicture = IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(CF_ENHMETAFILE);

    std::string bytes;
    Atom type = target;
    bool served = m_ownClipboard && request.selection == m_x->Intern("CLIPBOARD");
    if (served && target == m_x->Intern("TARGETS")) {
        std::vector<Atom> offered{m_x->Intern("TARGETS")};
        if (hasText)
            offered.insert(offered.end(), std::begin(texts), std::end(texts));
        if (hasRich)
            offered.insert(offered.end(), std::begin(rich), std::end(rich));
        if (hasPicture)
            offered.push_back(png);
        XChangeProperty(d, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered.data()), (int)offered.size());
        Log("clipboard asked for its targets");
    } else if (served) {
        const char* what = "";
        if (hasText && std::find(std::begin(texts), std::end(texts), target) != std::end(texts)) {
            // STRING is Latin-1; every other text target, TEXT included, gets UTF-8 as UTF8_STRING.
            bytes = ClipboardBytes(CF_TEXT, true);
            const bool latin1 = target == XA_STRING;
            bytes = latin1 ? OurTextAsLatin1(bytes) : OurTextAsUtf8(bytes);
            type = latin1 ? XA_STRING : (target == m_x->Intern("TEXT") ? utf8 : target);
            what = "text";
        } else if (hasRich && std::find(std::begin(rich), std::end(rich), target) != std::end(rich)) {
            bytes = ClipboardBytes(rtfFormat, true);
            what = "rich text";
        } else if (hasPicture && target == png) {
            bytes = ClipboardPng();
            what = "PNG";
        }
        // Larger than one request can carry: refused rather than sent in parts.
        long limit = XExtendedMaxRequestSize(d) ? XExtendedMaxRequestSize(d) : XMaxRequestSize(d);
        served = *what && !bytes.empty() && (long)bytes.size() < limit * 4 - 1024;
        if (served) {
            XChangeProperty(d, request.requestor, reply.property, type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(bytes.data()), (int)bytes.size());
            Log(std::string("clipboard gave ") + what + " (" + std::to_string(bytes.size()) + " bytes)");
        }
    }
    if (!served)
        reply.property = None;
    XSendEvent(d, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(d);
}

void X11Display::ClipboardWanted() {
    ::Display* d = m_x->display;
    Atom clipboard = m_x->Intern("CLIPBOARD");
    ::Window owner = XGetSelectionOwner(d, clipboard);
    if (owner == None || owner == m_x->selectionWindow)
        return;
    auto now = std::chrono::steady_clock::now();
    if (owner == m_fetchedFrom && now - m_fetched < kFetchAgainAfter)
        return;
    m_fetchedFrom = owner;
    m_fetched = now;
    Atom into = m_x->Intern("ZVR2_CLIPBOARD");
    XConvertSelection(d, clipboard, m_x->Intern("UTF8_STRING"), into, m_x->selectionWindow, CurrentTime);
    XFlush(d);
    XEvent event;
    auto until = now + std::chrono::milliseconds(kFetchTimeoutMs);
    while (!XCheckTypedWindowEvent(d, m_x->selectionWindow, SelectionNotify, &event)) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            Log("clipboard: the other program did not answer");
            return;
        }
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, (int)left.count());
    }
    if (event.xselection.property == None)
        return;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, m_x->selectionWindow, into, 0, LONG_MAX / 4, True, AnyPropertyType, &type,
                           &format, &count, &after, &data) != Success)
        return;
    // Text sent in parts (INCR) is beyond what one paste takes here.
    if (data && format == 8 && type != m_x->Intern("INCR")) {
        // Our text is UTF-8 too: it comes in as it is, up to a zero byte.
        std::string text(reinterpret_cast<const char*>(data),
                         strnlen(reinterpret_cast<const char*>(data), count));
        zvr::user::PutForeignClipboardText(text);
        Log("clipboard took text (" + std::to_string(text.size()) + " bytes)");
    }
    if (data)
        XFree(data);
}

} // namespace zvr::x11
