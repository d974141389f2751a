// Window classes, the window tree, geometry, styles, text, visibility and destruction.
#include "platform/win32/user/DisplayBackEnd.h"
#include "platform/win32/user/WindowSystem.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace zvr::user {
namespace {

// Orders class names without regard to case, so "BUTTON" and "Button" are one key: either spelling
// finds the class, and registering the second after the first is refused.
struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

// The state behind the whole window system. Windows hold plain pointers to their class; the class
// records sit behind unique_ptr, so those pointers survive insertions into the map, and
// UnregisterClass refuses to erase a class that a window still uses.
struct Tables {
    std::map<std::string, std::unique_ptr<WindowClass>, NoCase> classes;
    std::map<HWND, std::unique_ptr<Window>> windows; // handles grow, so the map is in creation order
    // Raised by 4 before use, so the first window gets 0x10004. ResetWindows leaves it alone, so a
    // handle kept from before a reset does not name a newer window.
    UINT_PTR nextHandle = 0x10000;
    // Windows live on their thread; the lock only lets other threads find a window's queue safely.
    std::mutex windowsMutex;
    // Starts high but fits in 16 bits, so an atom passed in place of a name pointer is recognised
    // by IS_INTRESOURCE in ClassFromName.
    ATOM nextAtom = 0xC000;
    bool builtInsRegistered = false;
    bool registeringBuiltIns = false;
};

Tables& T() {
    static Tables tables;
    return tables;
}

// One hook per thread: it sees the windows created on the thread that set it.
thread_local CREATEHOOK t_createHook = nullptr;

// The flag is set before the registration, not after it: RegisterClass looks the name up through
// ClassFromName, which comes back here and would otherwise recurse without end. While
// registeringBuiltIns is set, RegisterClass marks what it adds as built in.
void EnsureBuiltIns() {
    if (!T().builtInsRegistered) {
        T().builtInsRegistered = true;
        T().registeringBuiltIns = true;
        RegisterBuiltInClasses();
        T().registeringBuiltIns = false;
    }
}

WindowClass* ClassFromName(LPCSTR name) {
    EnsureBuiltIns();
    if (!name)
        return nullptr;
    // The pointer value itself is the atom and must not be read as a string. The map is keyed by
    // name, so an atom needs a walk through it.
    if (IS_INTRESOURCE(name)) {
        for (auto& [key, cls] : T().classes)
            if (cls->atom == (ATOM)(ULONG_PTR)name)
                return cls.get();
        return nullptr;
    }
    auto it = T().classes.find(name);
    return it == T().classes.end() ? nullptr : it->second.get();
}

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// Takes the window out of its parent's list but leaves w.parent as it is; a caller that goes on
// using the window must set the new parent itself. Does nothing for a window without a parent.
void Unlink(Window& w) {
    if (Window* p = Find(w.parent)) {
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), w.hwnd), c.end());
    }
}

// Moves hwnd within its siblings: HWND_TOP, HWND_BOTTOM or after a given sibling.
void Reorder(Window& w, HWND after) {
    // The front of a parent's child list is the top of the z-order. Windows without a parent have
    // no such list, so this leaves them where they are; TopLevelWindows derives their order from
    // creation.
    Window* p = Find(w.parent);
    if (!p)
        return;
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), w.hwnd), c.end());
    if (after == HWND_BOTTOM)
        c.push_back(w.hwnd);
    else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST)
        c.insert(c.begin(), w.hwnd);
    else {
        // The search runs after the window itself was taken out, so the position is right in the
        // shortened list: moving A after B in [A, B, C] gives [B, C], then [B, A, C]. An unknown
        // sibling puts the window at the bottom.
        auto it = std::find(c.begin(), c.end(), after);
        c.insert(it == c.end() ? c.end() : it + 1, w.hwnd);
    }
}

// Lists a window before its descendants, so the root is at index 0, which EnumChildWindows relies
// on. The root is listed even if it does not exist.
void CollectTree(HWND hwnd, std::vector<HWND>& out) {
    out.push_back(hwnd);
    if (Window* w = Find(hwnd))
        for (HWND child : std::vector<HWND>(w->children))
            CollectTree(child, out);
}

// Parents hear WM_DESTROY before their children, while the records of the tree are still in place.
// The child list is copied because a handler may change it during the walk.
void SendDestroy(HWND hwnd) {
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    if (Window* w = Find(hwnd))
        for (HWND child : std::vector<HWND>(w->children))
            SendDestroy(child);
}

// The second pass of destruction, children before parents, so a child can still reach its parent's
// record while it goes. This is where the records are really erased.
void SendNcDestroy(HWND hwnd) {
    if (Window* w = Find(hwnd))
        for (HWND child : std::vector<HWND>(w->children))
            SendNcDestroy(child);
    // Timers, input state and clipboard ownership are dropped before the last message, while the
    // handle can still be found.
    KillTimersOf(hwnd);
    ForgetWindowInput(hwnd);
    ForgetClipboardOwner(hwnd);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    // Looked up again because the handler of WM_NCDESTROY has run in between.
    if (Window* w = Find(hwnd)) {
        // A top-level window takes its menu with it. For a child, the menu argument of creation
        // was an id, not a menu.
        if (w->menu && !(w->style & WS_CHILD))
            DestroyMenu(w->menu);
        Unlink(*w);
        ForgetStores(hwnd);
        // Other threads may be reading the map through QueueOf. The erase comes last, since it
        // frees the record that w points to.
        std::lock_guard lock(T().windowsMutex);
        T().windows.erase(hwnd);
    }
}

// A child's rect is already in its parent's client coordinates, so it can be passed on as it is.
// Call this before changing the rect, the parent or WS_VISIBLE: it must see the old place, and it
// ignores a hidden window.
void InvalidateParentArea(Window& w) {
    if (!(w.style & WS_VISIBLE))
        return;
    if (Window* p = Find(w.parent)) {
        InvalidateRect(p->hwnd, &w.rect, TRUE);
    }
}

} // namespace

// Takes no lock, so it is for the thread the windows live on. The pointer is good until the window
// is destroyed, and a message handler may do that: after a SendMessage, call Find again rather
// than trust an older pointer.
Window* Find(HWND hwnd) {
    if (!hwnd)
        return nullptr;
    auto it = T().windows.find(hwnd);
    return it == T().windows.end() ? nullptr : it->second.get();
}

// The lookup for other threads, hence the lock. The shared pointer keeps the queue alive even if
// the window is destroyed right after the lock is released.
std::shared_ptr<Queue> QueueOf(HWND hwnd) {
    std::lock_guard lock(T().windowsMutex);
    auto it = T().windows.find(hwnd);
    return it == T().windows.end() ? nullptr : it->second->queue;
}

// A snapshot of the handles in creation order, so a caller may destroy windows while it walks the
// list, provided it checks each handle with Find.
std::vector<HWND> AllWindows() {
    std::vector<HWND> all;
    for (auto& [hwnd, w] : T().windows)
        all.push_back(hwnd);
    return all;
}

// A child's rect is relative to its parent's client area, so this climbs to the top-level window,
// in turn with ClientOrigin. With a parent at (100, 50) whose client area starts at (4, 24), a
// child at (10, 10) is on the screen at (114, 84).
RECT ScreenRect(const Window& w) {
    RECT r = w.rect;
    if (Window* p = Find(w.parent); p && (w.style & WS_CHILD)) {
        POINT o = ClientOrigin(*p);
        r.left += o.x;
        r.right += o.x;
        r.top += o.y;
        r.bottom += o.y;
    }
    return r;
}

// The client rectangle is stored relative to the window's own top left corner, not to the screen
// or the parent.
POINT ClientOrigin(const Window& w) {
    RECT r = ScreenRect(w);
    return {r.left + w.client.left, r.top + w.client.top};
}

RECT ClientRectOf(const Window& w) {
    return {0, 0, Width(w.client), Height(w.client)};
}

// Cuts the text to fit and ends it with a zero; the count returned leaves the zero out. "Button"
// into a buffer of 4 gives "But" and 3.
int CopyText(const std::string& text, LPSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0)
        return 0;
    int n = std::min<int>((int)text.size(), maxCount - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return n;
}

void ResetWindows() {
    // The handles are gathered first because DestroyWindow erases from the map. An owned window
    // may already have gone with its owner by its turn; DestroyWindow then just returns FALSE.
    std::vector<HWND> tops;
    for (auto& [hwnd, w] : T().windows)
        if (!(w->style & WS_CHILD))
            tops.push_back(hwnd);
    for (HWND h : tops)
        DestroyWindow(h);
    // Locked only after the loop: SendNcDestroy takes this same mutex for each window, and a
    // std::mutex cannot be locked twice by one thread.
    std::lock_guard lock(T().windowsMutex);
    T().windows.clear();
}

} // namespace zvr::user

using namespace zvr::user;

// Returns the hook it replaces, so a caller can put that one back when done.
CREATEHOOK ZvrSetCreateHook(CREATEHOOK hook) {
    CREATEHOOK old = t_createHook;
    t_createHook = hook;
    return old;
}

// ---------------------------------------------------------------------------------------------------------
// Classes

ATOM RegisterClass(const WNDCLASS* wc) {
    // The name must be a real string, since it becomes the key; an atom in its place is refused,
    // as is a class without a window procedure.
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc)
        return 0;
    // Refuses a name already taken, in whatever case. The lookup also brings in the built-in
    // classes first, so their names are taken before a program's own class is added.
    if (ClassFromName(wc->lpszClassName))
        return 0;
    auto cls = std::make_unique<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->style = wc->style;
    cls->proc = wc->lpfnWndProc;
    cls->classExtra = std::max(0, wc->cbClsExtra);
    cls->windowExtra = std::max(0, wc->cbWndExtra);
    cls->instance = wc->hInstance;
    cls->icon = wc->hIcon;
    cls->cursor = wc->hCursor;
    cls->background = wc->hbrBackground;
    cls->atom = T().nextAtom++;
    cls->builtIn = T().registeringBuiltIns;
    // Saved now because cls is empty after the move below.
    ATOM atom = cls->atom;
    T().classes[cls->name] = std::move(cls);
    return atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    WindowClass* cls = ClassFromName(className);
    if (!cls || cls->builtIn)
        return FALSE;
    // Windows keep a plain pointer to their class, so a class in use must stay.
    for (auto& [hwnd, w] : T().windows)
        if (w->cls == cls)
            return FALSE;
    T().classes.erase(cls->name);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wc) {
    WindowClass* cls = ClassFromName(className);
    if (!cls)
        return FALSE;
    // A null wc just asks whether the class exists.
    if (wc) {
        wc->style = cls->style;
        wc->lpfnWndProc = cls->proc;
        wc->cbClsExtra = cls->classExtra;
        wc->cbWndExtra = cls->windowExtra;
        wc->hInstance = cls->instance;
        wc->hIcon = cls->icon;
        wc->hCursor = cls->cursor;
        wc->hbrBackground = cls->background;
        wc->lpszMenuName = nullptr;
        // Points into the class record, so it holds until the class is unregistered.
        wc->lpszClassName = cls->name.c_str();
    }
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int maxCount) {
    Window* w = Find(hwnd);
    // Gives the name as it was registered, which may differ in case from the one the window was
    // created with.
    return w ? CopyText(w->cls->name, buffer, maxCount) : 0;
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GCL_STYLE: return w->cls->style;
    case GCLP_HCURSOR: return (ULONG_PTR)w->cls->cursor;
    case GCLP_HBRBACKGROUND: return (ULONG_PTR)w->cls->background;
    }
    return 0;
}

DWORD GetClassLong(HWND hwnd, int index) {
    return (DWORD)GetClassLongPtr(hwnd, index);
}

// ---------------------------------------------------------------------------------------------------------
// Creation and destruction

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    // Creation sends, in order, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE and, for a
    // child, WM_PARENTNOTIFY, and shows the window last. A handler may destroy the window at any
    // of these, so it is looked up again between them.
    WindowClass* cls = ClassFromName(className);
    if (!cls)
        return nullptr;
    bool child = style & WS_CHILD;
    // A child needs a living parent. Other windows may have none, but a handle that is given must
    // be valid.
    if (child && !Find(parent))
        return nullptr;
    if (!child && parent && !Find(parent))
        return nullptr;
    // Defaults apply to top-level windows alone. A default x also overrides y, and a default width
    // overrides the height: both become 400 by 300.
    if (!child) {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = 400, height = 300;
    }

    auto record = std::make_unique<Window>();
    Window& w = *record;
    w.hwnd = (HWND)(T().nextHandle += 4);
    w.cls = cls;
    w.proc = cls->proc;
    // Created hidden whatever was asked. ShowWindow at the end then sees a real change, and so
    // sends WM_SHOWWINDOW and sets the bit.
    w.style = style & ~WS_VISIBLE;
    w.exStyle = exStyle;
    // One argument with two meanings: the control id of a child, the menu of another window.
    w.id = child ? (LONG_PTR)menu : 0;
    w.menu = child || !IsMenu(menu) ? nullptr : menu;
    w.instance = instance;
    w.rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
    // Until WM_NCCALCSIZE is answered, the client area is the whole window.
    w.client = {0, 0, Width(w.rect), Height(w.rect)};
    w.extra.assign(cls->windowExtra, 0);
    w.queue = ThisQueue();
    if (child)
        w.parent = parent;
    else if (parent)
        w.owner = GetAncestorTopLevel(parent);
    HWND hwnd = w.hwnd;
    {
        // The window must be in the table before the first message, because handlers reach it
        // through its handle.
        std::lock_guard lock(T().windowsMutex);
        T().windows[hwnd] = std::move(record);
    }
    // A new child goes to the bottom of the z-order, under its older siblings; SetParent, by
    // contrast, puts a window on top.
    if (child)
        Find(parent)->children.push_back(hwnd);

    // Filled by position: height comes before width and y before x. The style is the one asked
    // for, WS_VISIBLE included, though the window itself does not have that bit yet.
    CREATESTRUCT cs{param, instance, menu,        parent,     Height(w.rect),    Width(w.rect),
                    y,     x,        (LONG)style, windowName, cls->name.c_str(), exStyle};
    // Runs once the handle is valid and before the first message, so a hook that replaces the
    // window procedure here catches WM_NCCREATE too.
    if (t_createHook)
        t_createHook(hwnd, &cs);
    // A refusal here skips WM_DESTROY: the window gets WM_NCDESTROY alone. A refusal of WM_CREATE
    // further down goes through the whole of DestroyWindow.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, (LPARAM)&cs)) {
        SendNcDestroy(hwnd);
        return nullptr;
    }
    if (!Find(hwnd))
        return nullptr;
    // The handler shrinks the window rectangle to the client area in the same coordinates, and the
    // result is stored relative to the window. A window {100, 50, 500, 350} answered with {104,
    // 74, 496, 346} gets the client {4, 24, 396, 296}. The max calls keep a frame larger than the
    // window from giving a negative size.
    RECT calc = Find(hwnd)->rect;
    SendMessage(hwnd, WM_NCCALCSIZE, FALSE, (LPARAM)&calc);
    Window* calced = Find(hwnd);
    if (!calced)
        return nullptr;
    calced->client = {calc.left - calced->rect.left, calc.top - calced->rect.top,
                      std::max(calc.left, calc.right) - calced->rect.left,
                      std::max(calc.top, calc.bottom) - calced->rect.top};
    if (SendMessage(hwnd, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    Window* created = Find(hwnd);
    if (!created)
        return nullptr;
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Width(created->client), Height(created->client)));
    // WM_MOVE carries the corner of the client area, not of the window: in the parent's client
    // coordinates for a child, on the screen otherwise.
    if ((created = Find(hwnd)) != nullptr)
        SendMessage(
            hwnd, WM_MOVE, 0,
            MAKELPARAM(created->rect.left + created->client.left, created->rect.top + created->client.top));
    if (child && !(exStyle & WS_EX_NOPARENTNOTIFY) && Find(hwnd))
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, (WORD)(UINT_PTR)menu), (LPARAM)hwnd);
    if ((style & WS_VISIBLE) && Find(hwnd))
        ShowWindow(hwnd, SW_SHOW);
    return Find(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance,
                          param);
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    // A second call for a window already on its way out, say from its own WM_DESTROY handler,
    // stops here.
    if (!w || w->destroying)
        return FALSE;
    std::vector<HWND> tree;
    CollectTree(hwnd, tree);
    // The whole tree is marked before the first message goes out, so a handler cannot start a
    // second destruction of a window in it. No message was sent since the list was made, so each
    // handle is still found.
    for (HWND h : tree)
        Find(h)->destroying = true;

    // Owned windows go first.
    for (HWND other : AllWindows())
        if (Window* o = Find(other); o && o->owner == hwnd)
            DestroyWindow(other);

    if ((w = Find(hwnd)) == nullptr)
        return TRUE;
    InvalidateParentArea(*w);
    if ((w->style & WS_CHILD) && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, (WORD)w->id), (LPARAM)hwnd);
    // Focus anywhere in the tree is given up while its window can still be told.
    if (std::find(tree.begin(), tree.end(), GetFocus()) != tree.end())
        SetFocus(nullptr);
    if (GetActiveWindow() == hwnd) {
        // The owner takes over, as it does when a dialog ends, unless it cannot take the keys.
        Window* owner = Find(w->owner);
        // A modal loop has to enable the owner before it destroys its window, or the activation
        // goes to no window.
        bool takes = owner && !owner->destroying && IsWindowVisible(w->owner) && IsWindowEnabled(w->owner);
        SetActiveWindow(takes ? w->owner : nullptr);
    }
    // Two passes: WM_DESTROY goes down from the parent while the tree still stands, then
    // WM_NCDESTROY comes up from the children and erases the records.
    SendDestroy(hwnd);
    SendNcDestroy(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return Find(hwnd) != nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// The tree

HWND GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    // For a window that is not a child this is the owner, or null if it has none.
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

// Climbs through child windows only, so neither ownership nor the window itself counts.
BOOL IsChild(HWND parent, HWND hwnd) {
    for (Window* w = Find(hwnd); w && (w->style & WS_CHILD); w = Find(w->parent))
        if (w->parent == parent)
            return TRUE;
    return FALSE;
}

HWND GetAncestorTopLevel(HWND hwnd) {
    Window* w = Find(hwnd);
    // A window that is already top-level gives itself; a handle that is not a window gives null.
    while (w && (w->style & WS_CHILD) && Find(w->parent))
        w = Find(w->parent);
    return w ? w->hwnd : nullptr;
}

HWND SetParent(HWND hwnd, HWND newParent) {
    Window* w = Find(hwnd);
    // The IsChild test keeps a window from being put under its own descendant, which would make a
    // loop in the tree.
    if (!w || (newParent && !Find(newParent)) || hwnd == newParent || IsChild(hwnd, newParent))
        return nullptr;
    // Null is returned both on failure and when the window had no parent before. The rect keeps
    // its numbers, which are now read against the new parent. WS_CHILD is cleared when there is no
    // new parent but not set when there is one: that is left to the caller.
    HWND old = w->parent;
    InvalidateParentArea(*w);
    Unlink(*w);
    w->parent = newParent;
    if (Window* p = Find(newParent))
        p->children.insert(p->children.begin(), hwnd);
    else
        w->style &= ~WS_CHILD;
    InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

static std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> tops;
    for (HWND h : AllWindows())
        if (Window* o = Find(h); o && !(o->style & WS_CHILD))
            tops.push_back(h);
    std::reverse(tops.begin(), tops.end()); // newest top-level window on top
    return tops;
}

// A copy of the list, topmost first, that holds the window itself as well.
static std::vector<HWND> Siblings(const Window& w) {
    if (Window* p = Find(w.parent); p && (w.style & WS_CHILD))
        return p->children;
    return TopLevelWindows();
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    if (cmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (cmd == GW_OWNER)
        return w->owner;
    // Next means further down the z-order, previous further up; the ends give null.
    std::vector<HWND> sib = Siblings(*w);
    auto it = std::find(sib.begin(), sib.end(), hwnd);
    switch (cmd) {
    case GW_HWNDFIRST: return sib.front();
    case GW_HWNDLAST: return sib.back();
    case GW_HWNDNEXT: return (it == sib.end() || it + 1 == sib.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == sib.end() || it == sib.begin()) ? nullptr : *(it - 1);
    }
    return nullptr;
}

HWND GetTopWindow(HWND hwnd) {
    return hwnd ? GetWindow(hwnd, GW_CHILD) : nullptr;
}

HWND GetDesktopWindow() {
    // There is no desktop window. MapWindowPoints takes null to mean the screen.
    return nullptr;
}

HWND FindWindowEx(HWND parent, HWND after, LPCSTR className, LPCSTR windowName) {
    // Children are searched from the top of the z-order down, top-level windows from the oldest to
    // the newest.
    std::vector<HWND> list;
    if (Window* p = Find(parent))
        list = p->children;
    else
        for (HWND h : AllWindows())
            if (!(Find(h)->style & WS_CHILD))
                list.push_back(h);
    // With `after` given, the search begins behind it, so passing back the last result walks
    // through the matches. If `after` is not in the list, nothing is found.
    bool started = after == nullptr;
    for (HWND h : list) {
        if (!started) {
            started = h == after;
            continue;
        }
        Window* w = Find(h);
        // The class is compared without regard to case, the title exactly.
        if (className && strcasecmp(className, w->cls->name.c_str()) != 0)
            continue;
        if (windowName && w->text != windowName)
            continue;
        return h;
    }
    return nullptr;
}

HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
    Window* p = Find(parent);
    if (!p)
        return nullptr;
    // The point is in the parent's client coordinates and direct children alone are tested,
    // topmost first. Outside the client area the answer is null; inside it, but on no accepted
    // child, it is the parent itself.
    RECT client = ClientRectOf(*p);
    if (pt.x < client.left || pt.y < client.top || pt.x >= client.right || pt.y >= client.bottom)
        return nullptr;
    for (HWND h : p->children) {
        Window* c = Find(h);
        if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT))
            continue;
        if (pt.x >= c->rect.left && pt.x < c->rect.right && pt.y >= c->rect.top && pt.y < c->rect.bottom)
            return h;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
    return ChildWindowFromPointEx(parent, pt, CWP_ALL);
}

// The deepest visible window under the point; a child that answers WM_NCHITTEST with HTTRANSPARENT (a group
// box, a plain static) lets the point through to what lies below it.
HWND WindowFromPoint(POINT screen) {
    for (HWND top : TopLevelWindows()) {
        Window* t = Find(top);
        RECT r = t->rect;
        if (!(t->style & WS_VISIBLE) || screen.x < r.left || screen.y < r.top || screen.x >= r.right ||
            screen.y >= r.bottom)
            continue;
        HWND found = top;
        // Each pass goes one level down, to the topmost child that accepts the point; when no
        // child does, next stays null and the loop ends.
        for (HWND next = found; next;) {
            found = next;
            next = nullptr;
            POINT local = screen;
            ScreenToClient(found, &local);
            RECT client = ClientRectOf(*Find(found));
            // The point is on the frame of this window, where no child can be, so the window
            // itself is the answer.
            if (local.x < 0 || local.y < 0 || local.x >= client.right || local.y >= client.bottom)
                break;
            // Copied, and each child looked up anew, because WM_NCHITTEST runs handlers that may
            // change the list.
            for (HWND h : std::vector<HWND>(Find(found)->children)) {
                Window* c = Find(h);
                if (!c || !(c->style & WS_VISIBLE) || local.x < c->rect.left || local.y < c->rect.top ||
                    local.x >= c->rect.right || local.y >= c->rect.bottom)
                    continue;
                if (SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT)
                    continue;
                next = h;
                break;
            }
        }
        return found;
    }
    return nullptr;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    std::vector<HWND> tree;
    CollectTree(parent, tree);
    // Starts at 1 to leave out the parent. The list was made beforehand, so a window that the
    // callback destroyed is skipped; a callback that returns FALSE ends the walk.
    for (size_t i = 1; i < tree.size(); ++i)
        if (IsWindow(tree[i]) && !proc(tree[i], lParam))
            return FALSE;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------------------
// Window longs and text

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_WNDPROC: return (LONG_PTR)w->proc;
    case GWL_HINSTANCE: return (LONG_PTR)w->instance;
    case GWL_HWNDPARENT: return (LONG_PTR)GetParent(hwnd);
    case GWL_ID: return w->id;
    case GWL_STYLE: return (LONG)w->style;
    case GWL_EXSTYLE: return (LONG)w->exStyle;
    case GWL_USERDATA: return w->userData;
    }
    // The value must lie wholly within the extra bytes: with 12 of them and an 8-byte LONG_PTR,
    // index 4 is accepted and 8 is not. It is copied with memcpy because the offset need not be
    // aligned.
    if (index < 0 || (size_t)index + sizeof(LONG_PTR) > w->extra.size())
        return 0;
    LONG_PTR v;
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_WNDPROC:
        // A null procedure is ignored, so the window keeps one that can be called.
        if (value)
            w->proc = (WNDPROC)value;
        return old;
    case GWL_HINSTANCE: w->instance = (HINSTANCE)value; return old;
    case GWL_HWNDPARENT:
        // The parent of a child does not change here; that takes SetParent.
        if (!(w->style & WS_CHILD))
            w->owner = (HWND)value;
        return old;
    case GWL_ID: w->id = value; return old;
    case GWL_USERDATA: w->userData = value; return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        // The handler of WM_STYLECHANGING may alter styleNew, and what it leaves there is stored.
        // The client area is not worked out again; for that, call SetWindowPos with
        // SWP_FRAMECHANGED.
        STYLESTRUCT ss{(DWORD)old, (DWORD)value};
        SendMessage(hwnd, WM_STYLECHANGING, index, (LPARAM)&ss);
        if ((w = Find(hwnd)) == nullptr)
            return old;
        (index == GWL_STYLE ? w->style : w->exStyle) = ss.styleNew;
        SendMessage(hwnd, WM_STYLECHANGED, index, (LPARAM)&ss);
        return old;
    }
    }
    if (index < 0 || (size_t)index + sizeof(LONG_PTR) > w->extra.size())
        return 0;
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
}

LONG GetWindowLong(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    // Extra bytes are read in the size of a LONG here, so slots 4 bytes apart work: with 8 extra
    // bytes both 0 and 4 are valid, while GetWindowLongPtr with an 8-byte value could use just 0.
    if (w && index >= 0) {
        if ((size_t)index + sizeof(LONG) > w->extra.size())
            return 0;
        LONG v;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
    }
    return (LONG)GetWindowLongPtr(hwnd, index);
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Window* w = Find(hwnd);
    if (w && index >= 0) {
        if ((size_t)index + sizeof(LONG) > w->extra.size())
            return 0;
        LONG old;
        std::memcpy(&old, w->extra.data() + index, sizeof old);
        // Writes just the size of a LONG, so the slot next to it is left untouched.
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
    }
    // Styles are 32-bit values: keep them unsigned when widened.
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        return (LONG)SetWindowLongPtr(hwnd, index, (LONG_PTR)(DWORD)value);
    return (LONG)SetWindowLongPtr(hwnd, index, value);
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? (int)w->id : 0;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount) {
    // Emptied first, so the caller has a valid string even if the window does not answer.
    if (buffer && maxCount > 0)
        buffer[0] = 0;
    return (int)SendMessage(hwnd, WM_GETTEXT, maxCount, (LPARAM)buffer);
}

int GetWindowTextLength(HWND hwnd) {
    return (int)SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    return (BOOL)SendMessage(hwnd, WM_SETTEXT, 0, (LPARAM)text);
}

// ---------------------------------------------------------------------------------------------------------
// Geometry

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = ScreenRect(*w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = ClientRectOf(*w);
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* w = Find(hwnd);
    if (!w || !point)
        return FALSE;
    POINT o = ClientOrigin(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* w = Find(hwnd);
    if (!w || !point)
        return FALSE;
    POINT o = ClientOrigin(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (Window* w = Find(from))
        a = ClientOrigin(*w);
    if (Window* w = Find(to))
        b = ClientOrigin(*w);
    // A null or unknown window counts as the screen, with its origin at (0, 0). From an origin at
    // (104, 74) to one at (114, 84) the shift is (-10, -10). It is also returned, x in the low
    // word and y in the high one, even when there are no points.
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG((WORD)(SHORT)dx, (WORD)(SHORT)dy);
}

bool zvr::user::FramedByDisplay(DWORD style) {
    const DisplayBackEnd* display = Display();
    // WS_CAPTION consists of two bits, WS_BORDER among them, so it has to be compared as a whole:
    // a popup with a plain border has no caption and keeps its own frame.
    const bool captionlessPopup = (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION;
    return display && display->DrawsFrames() && !(style & WS_CHILD) && !captionlessPopup;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect)
        return FALSE;
    // One kind of frame is chosen, the sizing frame before the dialog frame before the plain
    // border; the edge styles then add to it. If the dialog frame were 3 wide and the caption 18
    // high, a client area {0, 0, 200, 100} would become {-3, -21, 203, 103}.
    int b = 0;
    if (FramedByDisplay(style)) // the window manager's frame is outside the window
        b = 0;
    else if (style & WS_THICKFRAME)
        b += GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        b += GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        b += GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE)
        b += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE)
        b += GetSystemMetrics(SM_CXBORDER);
    int caption =
        (style & WS_CAPTION) == WS_CAPTION && !FramedByDisplay(style) ? GetSystemMetrics(SM_CYCAPTION) : 0;
    // The menu bar lies inside the window, so it is counted even when the display draws the frame.
    if (menu && !(style & WS_CHILD))
        caption += GetSystemMetrics(SM_CYMENU);
    rect->left -= b;
    rect->right += b;
    rect->top -= b + caption;
    rect->bottom += b;
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    // The two client bits are this system's own report to WM_WINDOWPOSCHANGED, so they are cleared
    // from the caller's flags and set again below if they apply.
    WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags & ~(kNoClientSize | kNoClientMove)};
    // Parts that are not to change are filled with the present values, so the handlers and the
    // code below see real numbers.
    if (flags & SWP_NOMOVE)
        wp.x = w->rect.left, wp.y = w->rect.top;
    if (flags & SWP_NOSIZE)
        wp.cx = Width(w->rect), wp.cy = Height(w->rect);
    if (!(flags & SWP_NOSENDCHANGING)) {
        // The handler may change the position and size in wp, for example to keep a minimum size;
        // the new rectangle is taken from there.
        SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, (LPARAM)&wp);
        if ((w = Find(hwnd)) == nullptr)
            return FALSE;
    }
    RECT old = w->rect;
    RECT oldClient = w->client;
    RECT now{wp.x, wp.y, wp.x + std::max(0, wp.cx), wp.y + std::max(0, wp.cy)};
    bool moved = now.left != old.left || now.top != old.top;
    bool sized = Width(now) != Width(old) || Height(now) != Height(old);
    bool redraw = !(flags & SWP_NOREDRAW) && (w->style & WS_VISIBLE);
    // The parent must repaint the old place, so this has to come before the rect is replaced.
    if (redraw && (moved || sized))
        InvalidateParentArea(*w);
    w->rect = now;
    if (sized || (flags & SWP_FRAMECHANGED)) {
        // The handler gets the new window, the old window and the old client rectangle, in that
        // order and in the same coordinates, and leaves the new client rectangle in the first.
        NCCALCSIZE_PARAMS p{{now,
                             old,
                             {old.left + oldClient.left, old.top + oldClient.top, old.left + oldClient.right,
                              old.top + oldClient.bottom}},
                            &wp};
        SendMessage(hwnd, WM_NCCALCSIZE, TRUE, (LPARAM)&p);
        if ((w = Find(hwnd)) == nullptr)
            return FALSE;
        RECT c = p.rgrc[0];
        c.right = std::max(c.left, c.right);
        c.bottom = std::max(c.top, c.bottom);
        w->client = {c.left - now.left, c.top - now.top, c.right - now.left, c.bottom - now.top};
    }
    if (!(flags & SWP_NOZORDER))
        Reorder(*w, insertAfter);
    // SW_SHOWNA, so showing a window this way does not activate it.
    if ((flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE))
        ShowWindow(hwnd, SW_SHOWNA);
    if ((flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE))
        ShowWindow(hwnd, SW_HIDE);
    if ((w = Find(hwnd)) == nullptr)
        return FALSE;
    if (redraw && (moved || sized || (flags & SWP_FRAMECHANGED)))
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    // The flags now tell what really happened: a call that asked for the place the window already
    // had is reported as no move.
    if (!moved)
        wp.flags |= SWP_NOMOVE;
    if (!sized)
        wp.flags |= SWP_NOSIZE;
    // Compares the client corner, not the window's: if the window goes 2 to the left while its
    // frame grows by 2, the client area has not moved.
    if (now.left + w->client.left == old.left + oldClient.left &&
        now.top + w->client.top == old.top + oldClient.top)
        wp.flags |= kNoClientMove;
    if (Width(w->client) == Width(oldClient) && Height(w->client) == Height(oldClient))
        wp.flags |= kNoClientSize;
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, (LPARAM)&wp);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // The null insertAfter has no effect because of SWP_NOZORDER.
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------------------------------------
// Visibility and enabling

BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    // The result is whether the window was visible before, not whether the call worked.
    bool was = w->style & WS_VISIBLE;
    bool show = cmd != SW_HIDE;
    if (cmd == SW_SHOWMAXIMIZED)
        w->style |= WS_MAXIMIZE;
    else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL)
        w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
    if (show != was) {
        // Sent before the bit changes, so a handler still sees the old state.
        SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
        if ((w = Find(hwnd)) == nullptr)
            return was;
        if (show) {
            w->style |= WS_VISIBLE;
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        } else {
            // Before the bit is cleared, since InvalidateParentArea ignores hidden windows.
            InvalidateParentArea(*w);
            w->style &= ~WS_VISIBLE;
        }
    }
    // Also applies to a window that was already visible, so showing it again activates it.
    // Children are not activated.
    bool activate = show && !(w->style & WS_CHILD) && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE &&
                    cmd != SW_SHOWMINNOACTIVE;
    if (activate && GetActiveWindow() != hwnd)
        SetActiveWindow(hwnd);
    return was;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = Find(hwnd);
    // A child shows only if its ancestors do; an owner does not count.
    for (; w; w = (w->style & WS_CHILD) ? Find(w->parent) : nullptr)
        if (!(w->style & WS_VISIBLE))
            return FALSE;
    // The loop also ends at once for a handle that is not a window, so this tells the two cases
    // apart.
    return Find(hwnd) != nullptr;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    bool wasDisabled = w->style & WS_DISABLED;
    // Nothing to do if the state is already the one asked for: no message, no repaint. The result
    // here and below is whether the window was disabled before.
    if (wasDisabled == !enable)
        return wasDisabled;
    if (enable)
        w->style &= ~WS_DISABLED;
    else {
        w->style |= WS_DISABLED;
        SendMessage(hwnd, WM_CANCELMODE, 0, 0); // ends what the mouse had begun (capture, tracking)
        if (!IsWindow(hwnd))
            return FALSE;
        if (GetFocus() == hwnd)
            SetFocus(nullptr);
        // The handler of WM_CANCELMODE may have left the capture in place, so it is checked once
        // more.
        if (GetCapture() == hwnd)
            ReleaseCapture();
    }
    SendMessage(hwnd, WM_ENABLE, enable, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    // Looks at the window's own bit; a disabled parent does not count.
    return w && !(w->style & WS_DISABLED);
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

BOOL IsIconic(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

// ---------------------------------------------------------------------------------------------------------
// Properties

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
    Window* w = Find(hwnd);
    if (!w || !name)
        return FALSE;
    // Replaces an earlier value of the same name. Destroying the window does not free what the
    // handle refers to here, so that stays with whoever set it.
    w->props[name] = data;
    return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
    Window* w = Find(hwnd);
    if (!w || !name)
        return nullptr;
    auto it = w->props.find(name);
    // Null means no such property, or one that was set to null.
    return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
    HANDLE old = GetProp(hwnd, name);
    if (old)
        Find(hwnd)->props.erase(name);
    return old;
}
