// Invalidation, WM_PAINT, window DCs, the frame and the saving of a window as a picture.
//
// Every window keeps its own raster store of its client area (and one of its frame when it has one), so a
// window's pixels never depend on the order in which it and its siblings paint. A picture of a window is
// composed from the stores: frame, client, then the children from the bottom of the z-order up.
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Rect.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/files/OutputFile.h"
#include "platform/win32/user/DisplayBackEnd.h"
#include "platform/win32/user/WindowSystem.h"

#include <algorithm>

namespace zvr::user {

// Records invalid areas per window and turns them into painting. RedrawWindow and its shorthands
// reach Redraw, which puts rectangles and the erase and frame marks on the Window;
// NextPaintMessage or UpdateNow then delivers WM_PAINT. BeginPaint takes the marks over, has frame
// and background drawn and hands out a DC on the client store; EndPaint and ReleaseDC delete the
// DC and tell the display what changed. Compose only reads the stores, so WindowPng repaints
// before it composes. A sent message may destroy the window, hence the repeated Find after
// sending.
void DrawWindowScrollBars(HWND hwnd, HDC windowDC);

namespace {

struct Store {
    HBITMAP bits = nullptr;
    SIZE size{0, 0};
};

// Both maps own their bitmaps: DCOn replaces one when the window's size changes, ForgetStores
// deletes them. An entry can have null bits, because Compose looks windows up with operator[];
// Blit then draws nothing.
std::map<HWND, Store> g_client;
std::map<HWND, Store> g_frame;

bool Empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return Empty(r) ? RECT{0, 0, 0, 0} : r;
}

// The smallest rectangle around all of them: {0,0,10,10} and {20,5,30,40} give {0,0,30,40}. An
// empty list gives an empty rectangle, from which GetUpdateRect concludes that nothing is invalid.
RECT Bounds(const std::vector<RECT>& rects) {
    RECT b{0, 0, 0, 0};
    for (const RECT& r : rects) {
        if (Empty(b))
            b = r;
        else
            b = {std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
                 std::max(b.bottom, r.bottom)};
    }
    return b;
}

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A 32-bit top-down raster the size of a window's area.
HBITMAP NewStore(int width, int height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = std::max(width, 1);
    // The negative height makes the rows run top down. A collapsed window still gets one pixel,
    // since a DIB section cannot have a zero dimension.
    bi.bmiHeader.biHeight = -std::max(height, 1);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
}

// Returns a new DC that draws straight into the window's store; the caller must delete it. A store
// of another size is thrown away with its pixels, so a resized window shows plain ground until it
// paints again.
HDC DCOn(std::map<HWND, Store>& stores, HWND hwnd, SIZE size) {
    Store& s = stores[hwnd];
    if (!s.bits || s.size.cx != size.cx || s.size.cy != size.cy) {
        if (s.bits)
            DeleteObject(s.bits);
        s.bits = NewStore(size.cx, size.cy);
        // The size asked for, not the one NewStore may have raised to 1, so that an empty window's
        // store is not rebuilt on every call.
        s.size = size;
        // Until the window paints, it shows the ground of a dialog (a child) or of a window.
        HDC fresh = zvr::win32::CreateScreenDC(s.bits);
        RECT all{0, 0, size.cx, size.cy};
        FillRect(
            fresh, &all,
            GetSysColorBrush((GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) ? COLOR_BTNFACE : COLOR_WINDOW));
        DeleteDC(fresh);
    }
    return zvr::win32::CreateScreenDC(s.bits);
}

// Adds a rectangle, or the whole client area for null, clipped to the client. The list never holds
// a rectangle inside another: a covered newcomer is dropped, and a newcomer evicts those it
// covers.
void AddUpdate(Window& w, const RECT* rect) {
    RECT client = ClientRectOf(w);
    RECT r = rect ? Intersect(*rect, client) : client;
    if (Empty(r))
        return;
    for (const RECT& have : w.update)
        if (Contains(have, r))
            return;
    std::erase_if(w.update, [&](const RECT& have) { return Contains(r, have); });
    w.update.push_back(r);
    // Bounds the work per invalidation: the 17th rectangle collapses the list into one, which may
    // cover pixels that were still valid.
    if (w.update.size() > 16)
        w.update = {Bounds(w.update)};
}

void Validate(Window& w, const RECT* rect) {
    if (!rect) {
        w.update.clear();
        w.erase = false;
        return;
    }
    // Rectangles are never cut: one that is only partly validated stays whole, so too much may be
    // painted but never too little.
    std::erase_if(w.update, [&](const RECT& have) { return Contains(*rect, have); });
    if (w.update.empty())
        w.erase = false;
}

// An explicit flag decides, RDW_ALLCHILDREN before RDW_NOCHILDREN. Without either, a window that
// clips its children leaves them out.
bool ChildrenIncluded(const Window& w, UINT flags) {
    if (flags & RDW_ALLCHILDREN)
        return true;
    if (flags & RDW_NOCHILDREN)
        return false;
    return !(w.style & WS_CLIPCHILDREN);
}

// Only marks windows and sends nothing. The same flags go down the tree, and each level asks
// ChildrenIncluded again with its own style.
void Redraw(HWND hwnd, const RECT* rect, UINT flags) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    if (flags & RDW_INVALIDATE) {
        AddUpdate(*w, rect);
        if (flags & RDW_ERASE)
            w->erase = true;
        if (flags & RDW_FRAME)
            w->frame = true;
    }
    if (flags & RDW_VALIDATE) {
        Validate(*w, rect);
        if (flags & RDW_NOFRAME)
            w->frame = false;
    }
    if (!ChildrenIncluded(*w, flags))
        return;
    for (HWND child : std::vector<HWND>(w->children)) {
        Window* c = Find(child);
        if (!c)
            continue;
        RECT childArea;
        if (rect) {
            RECT hit = Intersect(*rect, c->rect);
            if (Empty(hit))
                continue;
            // From the parent's client coordinates to the child's: with the child at x 50 and its
            // client 2 further in, a hit at 60 becomes 8. A hit on the child's frame alone falls
            // outside its client and AddUpdate drops it, but RDW_FRAME still gets the frame
            // redrawn.
            childArea = {hit.left - c->rect.left - c->client.left, hit.top - c->rect.top - c->client.top,
                         hit.right - c->rect.left - c->client.left, hit.bottom - c->rect.top - c->client.top};
            Redraw(child, &childArea, flags | ((flags & RDW_INVALIDATE) ? RDW_FRAME : 0));
        } else {
            Redraw(child, nullptr, flags | ((flags & RDW_INVALIDATE) ? RDW_FRAME : 0));
        }
    }
}

void UpdateNow(HWND hwnd, bool children) {
    Window* w = Find(hwnd);
    if (!w || !IsWindowVisible(hwnd))
        return;
    // A frame mark alone is enough for WM_PAINT, because BeginPaint is what sends WM_NCPAINT.
    if (!w->update.empty() || w->frame)
        SendMessage(hwnd, WM_PAINT, 0, 0);
    if ((w = Find(hwnd)) != nullptr && w->frame) {
        // The window painted its client without BeginPaint; its frame still needs drawing.
        w->frame = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
    }
    if (!children || !(w = Find(hwnd)))
        return;
    // A copy, since paint handlers may create or destroy children while the loop runs; the Find in
    // UpdateNow skips those that are gone.
    for (HWND child : std::vector<HWND>(w->children))
        UpdateNow(child, true);
}

// The client rectangle is relative to the window's top left corner, so a window without a frame
// has its client at 0, 0 with the window's full size.
bool HasFrame(const Window& w) {
    return w.client.left != 0 || w.client.top != 0 || w.client.right != w.rect.right - w.rect.left ||
           w.client.bottom != w.rect.bottom - w.rect.top;
}

void Blit(HDC dest, int x, int y, const Store& s) {
    if (!s.bits)
        return;
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, s.bits);
    BitBlt(dest, x, y, s.size.cx, s.size.cy, src, 0, 0, SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
}

bool SeeThrough(const Window& w) {
    return (w.exStyle & WS_EX_TRANSPARENT) ||
           (w.cls->name == "Button" && (w.style & BS_TYPEMASK) == BS_GROUPBOX);
}

// Draws the window's stores at (x, y) of dest, clipped to clip (dest coordinates), then its children.
void Compose(HWND hwnd, HDC dest, int x, int y, RECT clip) {
    Window* w = Find(hwnd);
    if (!w || !(w->style & WS_VISIBLE))
        return;
    int saved = SaveDC(dest);
    // The clip only ever shrinks, so SaveDC and RestoreDC are needed to keep one window's clip
    // from cutting off the windows drawn after it.
    IntersectClipRect(dest, clip.left, clip.top, clip.right, clip.bottom);
    if (HasFrame(*w))
        Blit(dest, x, y, g_frame[hwnd]);
    RECT client{x + w->client.left, y + w->client.top, x + w->client.right, y + w->client.bottom};
    IntersectClipRect(dest, client.left, client.top, client.right, client.bottom);
    Blit(dest, client.left, client.top, g_client[hwnd]);
    RestoreDC(dest, saved);
    // Children are held to the visible part of this client area, so nothing deeper down can draw
    // over the frame or outside an ancestor.
    RECT inner = Intersect(clip, client);
    // Windows that paint only part of themselves (group boxes, transparent windows) go under their siblings.
    for (bool under : {true, false}) {
        // Backwards, because the list starts with the topmost child and later drawing covers
        // earlier.
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
            Window* c = Find(*it);
            if (c && SeeThrough(*c) == under)
                Compose(*it, dest, client.left + c->rect.left, client.top + c->rect.top, inner);
        }
    }
}

// A window class may give a system colour plus one in place of a brush handle: 16 stands for
// colour 15, COLOR_BTNFACE. Null stays null and means no background.
HBRUSH BackgroundBrush(HBRUSH b) {
    auto v = (ULONG_PTR)b;
    return (v > 0 && v <= 31) ? GetSysColorBrush((int)v - 1) : b;
}

} // namespace

void ForgetStores(HWND hwnd) {
    for (auto* stores : {&g_client, &g_frame}) {
        auto it = stores->find(hwnd);
        if (it == stores->end())
            continue;
        if (it->second.bits)
            DeleteObject(it->second.bits);
        stores->erase(it);
    }
}

// Only reports the need to paint and clears nothing: the same window is found again until
// BeginPaint or a validation removes its marks. Each thread sees just the windows of its own
// queue, and a filter also lets its descendants through.
bool NextPaintMessage(HWND filter, MSG* msg) {
    for (HWND hwnd : AllWindows()) {
        Window* w = Find(hwnd);
        if ((w->update.empty() && !w->frame) || w->queue != ThisQueue() || !IsWindowVisible(hwnd))
            continue;
        if (filter && hwnd != filter && !IsChild(filter, hwnd))
            continue;
        *msg = MSG{hwnd, WM_PAINT, 0, 0, Now(), {0, 0}};
        return true;
    }
    return false;
}

void DefaultNcCalcSize(HWND hwnd, RECT& r) {
    Window* w = Find(hwnd);
    RECT frame{0, 0, 0, 0};
    // Around an empty rectangle this yields the border widths, negative at left and top:
    // {-3,-22,3,3} moves the left edge 3 in and the top 22 down when subtracted.
    AdjustWindowRectEx(&frame, w->style, FALSE, w->exStyle);
    r.left -= frame.left;
    r.top -= frame.top;
    r.right -= frame.right;
    r.bottom -= frame.bottom;
    r.top += MenuBarHeight(*w);
    if (w->style & WS_VSCROLL)
        r.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (w->style & WS_HSCROLL)
        r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A window smaller than its frame gets an empty client area, never an inverted one.
    r.right = std::max(r.left, r.right);
    r.bottom = std::max(r.top, r.bottom);
}

// The order of the tests matters: outside and client are settled first, so the later tests only
// need to tell the parts of the frame apart. Right and bottom edges are exclusive.
LRESULT DefaultNcHitTest(HWND hwnd, POINT screen) {
    Window* w = Find(hwnd);
    RECT wr = ScreenRect(*w);
    if (screen.x < wr.left || screen.y < wr.top || screen.x >= wr.right || screen.y >= wr.bottom)
        return HTNOWHERE;
    POINT o = ClientOrigin(*w);
    RECT c{o.x, o.y, o.x + w->client.right - w->client.left, o.y + w->client.bottom - w->client.top};
    if (screen.x >= c.left && screen.y >= c.top && screen.x < c.right && screen.y < c.bottom)
        return HTCLIENT;
    if ((w->style & WS_VSCROLL) && screen.x >= c.right && screen.y >= c.top && screen.y < c.bottom)
        return HTVSCROLL;
    if ((w->style & WS_HSCROLL) && screen.y >= c.bottom && screen.x >= c.left && screen.x < c.right)
        return HTHSCROLL;
    if (MenuBarItemAt(hwnd, screen) >= 0)
        return HTMENU;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be compared. The caption
    // lies right above the menu bar: with the client at y 60, a menu of 20 and a caption of 19, it
    // takes 21 to 39.
    if ((w->style & WS_CAPTION) == WS_CAPTION && !FramedByDisplay(w->style) &&
        screen.y < c.top - MenuBarHeight(*w) &&
        screen.y >= c.top - MenuBarHeight(*w) - GetSystemMetrics(SM_CYCAPTION))
        return HTCAPTION;
    return HTBORDER;
}

void DefaultNcPaint(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !HasFrame(*w))
        return;
    HDC dc = GetWindowDC(hwnd);
    RECT r{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    const bool ownFrame = !FramedByDisplay(w->style); // else the window manager draws border and caption
    // BF_ADJUST shrinks r by the edge just drawn, as InflateRect does for the thin border, so that
    // the caption below starts inside it.
    if (ownFrame && (w->style & (WS_DLGFRAME | WS_THICKFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME)))
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    else if (ownFrame && (w->style & WS_BORDER)) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    if (ownFrame && (w->style & WS_CAPTION) == WS_CAPTION) {
        RECT cap{r.left, r.top, r.right, r.top + GetSystemMetrics(SM_CYCAPTION) - 1};
        FillRect(dc, &cap, GetSysColorBrush(COLOR_ACTIVECAPTION));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
        cap.left += 4;
        DrawText(dc, w->text.c_str(), -1, &cap, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (w->exStyle & WS_EX_CLIENTEDGE) {
        // The sunken edge lies outside the client area, two pixels wide here and one for the
        // static edge.
        RECT e{w->client.left - 2, w->client.top - 2, w->client.right + 2, w->client.bottom + 2};
        DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
    } else if (w->exStyle & WS_EX_STATICEDGE) {
        RECT e{w->client.left - 1, w->client.top - 1, w->client.right + 1, w->client.bottom + 1};
        DrawEdge(dc, &e, BDR_SUNKENOUTER, BF_RECT);
    }
    DrawWindowMenuBar(hwnd, dc);
    DrawWindowScrollBars(hwnd, dc);
    ReleaseDC(hwnd, dc);
}

// Returns FALSE when the class has no background brush; BeginPaint passes that on as fErase,
// leaving the background to the painting code.
BOOL DefaultEraseBackground(HWND hwnd, HDC dc) {
    Window* w = Find(hwnd);
    HBRUSH brush = BackgroundBrush(w->cls->background);
    if (!brush || !dc)
        return FALSE;
    RECT r = ClientRectOf(*w);
    FillRect(dc, &r, brush);
    return TRUE;
}

} // namespace zvr::user

using namespace zvr::user;

// A null window means every window that is not a child. A region counts only without a rectangle,
// and then by its bounding box, so more may be marked than the region holds.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags) {
    if (!hwnd) {
        for (HWND h : AllWindows())
            if (!(Find(h)->style & WS_CHILD))
                RedrawWindow(h, rect, rgn, flags);
        return TRUE;
    }
    if (!IsWindow(hwnd))
        return FALSE;
    RECT box;
    if (rgn && !rect) {
        if (GetRgnBox(rgn, &box) == 0)
            return FALSE;
        rect = &box;
    }
    Redraw(hwnd, rect, flags);
    // Both flags paint at once and in full; RDW_ERASENOW does not stop at the background.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        UpdateNow(hwnd, ChildrenIncluded(*Find(hwnd), flags));
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    RECT b = Bounds(w->update);
    if (rect)
        *rect = b;
    return !Empty(b);
}

BOOL UpdateWindow(HWND hwnd) {
    if (!IsWindow(hwnd))
        return FALSE;
    UpdateNow(hwnd, false);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) {
        // One raster stands for the whole screen; it is made on first use and shared by all later
        // screen DCs.
        static HBITMAP screen = NewStore(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        return zvr::win32::CreateScreenDC(screen);
    }
    Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    return DCOn(g_client, hwnd, {w->client.right - w->client.left, w->client.bottom - w->client.top});
}

HDC GetWindowDC(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w)
        return GetDC(nullptr);
    return DCOn(g_frame, hwnd, {w->rect.right - w->rect.left, w->rect.bottom - w->rect.top});
}

// What was drawn goes to the display, if one shows the windows.
static void Drawn(HWND hwnd, const RECT& area) {
    if (DisplayBackEnd* display = Display())
        display->Drawn(hwnd, area);
}

int ReleaseDC(HWND hwnd, HDC dc) {
    if (!DeleteDC(dc))
        return 0;
    // A plain DC keeps no record of what was drawn, so the whole window is reported, in window
    // coordinates.
    if (Window* w = Find(hwnd))
        Drawn(hwnd, {0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top});
    return 1;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    Window* w = Find(hwnd);
    if (!w || !ps)
        return nullptr;
    *ps = PAINTSTRUCT{};
    // The frame comes first, and its mark is cleared before sending, so that a frame invalidated
    // meanwhile is not lost.
    if (w->frame) {
        w->frame = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        if ((w = Find(hwnd)) == nullptr)
            return nullptr;
    }
    // A WM_PAINT without invalid areas, as for a frame alone, paints the whole client.
    RECT paint = w->update.empty() ? ClientRectOf(*w) : Bounds(w->update);
    bool erase = w->erase;
    // Cleared before WM_ERASEBKGND goes out: whatever the handler invalidates then stays pending
    // for the next paint.
    w->update.clear();
    w->erase = false;
    HDC dc = GetDC(hwnd);
    IntersectClipRect(dc, paint.left, paint.top, paint.right, paint.bottom);
    ps->hdc = dc;
    ps->rcPaint = paint;
    // fErase: the background was to be erased and nobody did it.
    ps->fErase = erase && !SendMessage(hwnd, WM_ERASEBKGND, (WPARAM)dc, 0);
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps || !ps->hdc || !DeleteDC(ps->hdc))
        return TRUE;
    if (Window* w = Find(hwnd)) {
        RECT area = ps->rcPaint;
        // rcPaint is in client coordinates, but the display is told in window coordinates.
        OffsetRect(&area, w->client.left, w->client.top);
        Drawn(hwnd, area);
    }
    return TRUE;
}

// Returns a region kind: 0 for failure, 1 (NULLREGION) when there is nothing to scroll, else 2.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect, HRGN,
                   LPRECT updateRect, UINT flags) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    RECT area = scrollRect ? *scrollRect : ClientRectOf(*w);
    if (clipRect)
        area = Intersect(area, *clipRect);
    if (Empty(area))
        return 1;
    // Move the pixels that stay visible, then invalidate what the move uncovered.
    if (g_client[hwnd].bits) {
        HDC dc = GetDC(hwnd);
        HDC copy = CreateCompatibleDC(dc);
        int cw = area.right - area.left, ch = area.bottom - area.top;
        // Through a temporary bitmap, since source and destination overlap in most scrolls. The
        // clip set after the first copy keeps the moved pixels inside the area.
        HBITMAP tmp = CreateCompatibleBitmap(dc, cw, ch);
        HGDIOBJ old = SelectObject(copy, tmp);
        BitBlt(copy, 0, 0, cw, ch, dc, area.left, area.top, SRCCOPY);
        IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        BitBlt(dc, area.left + dx, area.top + dy, cw, ch, copy, 0, 0, SRCCOPY);
        SelectObject(copy, old);
        DeleteObject(tmp);
        DeleteDC(copy);
        ReleaseDC(hwnd, dc);
    }
    // Pending invalid areas move with the contents.
    for (RECT& r : w->update)
        OffsetRect(&r, dx, dy);
    // The strip the move uncovers: for an area from 0 to 100, dx 30 exposes 0 to 30 and dx -30
    // exposes 70 to 100. A move beyond the width exposes the whole area.
    RECT exposed = area;
    if (dx > 0)
        exposed.right = std::min(area.right, area.left + dx);
    else if (dx < 0)
        exposed.left = std::max(area.left, area.right + dx);
    RECT exposedY = area;
    if (dy > 0)
        exposedY.bottom = std::min(area.bottom, area.top + dy);
    else if (dy < 0)
        exposedY.top = std::max(area.top, area.bottom + dy);
    UINT inval = RDW_INVALIDATE | RDW_NOCHILDREN | ((flags & SW_ERASE) ? RDW_ERASE : 0);
    if (dx)
        RedrawWindow(hwnd, &exposed, nullptr, inval);
    if (dy)
        RedrawWindow(hwnd, &exposedY, nullptr, inval);
    if (updateRect)
        *updateRect = dx ? (dy ? Bounds({exposed, exposedY}) : exposed) : exposedY;
    if ((flags & SW_SCROLLCHILDREN) || !scrollRect) {
        for (HWND child : std::vector<HWND>(w->children)) {
            Window* c = Find(child);
            // Without redraw, because the children's pixels are in their own stores and only their
            // places change.
            SetWindowPos(child, nullptr, c->rect.left + dx, c->rect.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }
    return 2; // SIMPLEREGION
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect) {
    return ScrollWindowEx(hwnd, dx, dy, scrollRect, clipRect, nullptr, nullptr,
                          SW_INVALIDATE | SW_ERASE | (scrollRect ? 0 : SW_SCROLLCHILDREN)) != 0;
}

BOOL LockWindowUpdate(HWND) {
    return TRUE;
}

void zvr::user::ComposeWindow(HWND hwnd, HDC dest, const RECT& area) {
    Compose(hwnd, dest, 0, 0, area);
}

bool zvr::user::SaveWindowPng(HWND hwnd, const std::string& path, const std::vector<HWND>& over) {
    std::string png;
    return WindowPng(hwnd, png, over) && zvr::win32::OutputFile::WriteWhole(path, png);
}

bool zvr::user::WindowPng(HWND hwnd, std::string& png, const std::vector<HWND>& over) {
    Window* w = Find(hwnd);
    if (!w)
        return false;
    DWORD style = w->style;
    // UpdateNow and Compose both skip hidden windows, so the bit must be set before either runs.
    w->style |= WS_VISIBLE; // a hidden window can still be pictured
    RedrawWindow(hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if ((w = Find(hwnd)) == nullptr)
        return false;
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    HBITMAP picture = NewStore(width, height);
    HDC dc = zvr::win32::CreateScreenDC(picture);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    Compose(hwnd, dc, 0, 0, all);
    const RECT origin = ScreenRect(*Find(hwnd));
    for (HWND popup : over) {
        Window* p = Find(popup);
        if (!p || !(p->style & WS_VISIBLE))
            continue;
        RedrawWindow(popup, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        if ((p = Find(popup)) == nullptr)
            continue;
        const RECT at = ScreenRect(*p);
        // Popups are placed by their screen offset from the pictured window: one at 130, 80 over a
        // window at 100, 50 lands at 30, 30. Later ones cover earlier ones, and parts outside the
        // picture are cut off.
        Compose(popup, dc, at.left - origin.left, at.top - origin.top, all);
    }
    if ((w = Find(hwnd)) == nullptr)
        return false;
    // Puts back the visible bit alone, so that other style changes made while painting survive.
    w->style = (w->style & ~WS_VISIBLE) | (style & WS_VISIBLE);
    DeleteDC(dc);
    const bool ok = zvr::win32::BitmapAsPng(picture, png);
    DeleteObject(picture);
    return ok;
}
