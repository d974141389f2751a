/*
 * Serves the sending side of a transfer: a source lists the formats it offers, holds blocks for
 * some and renders the others when asked. GetData is the common way out, used by a drag and by the
 * clipboard window, and hands over a copy or freshly rendered data that the receiver must free.
 * SetClipboard gives the source to a hidden window, which answers the system's render messages and
 * deletes it. DoDragDrop instead runs its own message loop, and a DragSession turns mouse events
 * into enter, over, leave and drop calls on the target under the pointer.
 */
#include "platform/mfc/transfer/COleDataSource.h"

#include "platform/mfc/objects/CFile.h"
#include "platform/mfc/transfer/COleDataObject.h"
#include "platform/mfc/transfer/COleDropTarget.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(COleDropSource, CCmdTarget)
IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

HGLOBAL ZvrCopyGlobal(HGLOBAL block) {
    const SIZE_T size = block ? ::GlobalSize(block) : 0;
    if (size == 0) {
        return nullptr;
    }
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, size);
    // Each lock is tried only if the step before it worked, so a non-null result in the end means
    // both blocks are locked, and the failure path undoes just what was done.
    const void* from = copy ? ::GlobalLock(block) : nullptr;
    void* to = from ? ::GlobalLock(copy) : nullptr;
    if (!to) {
        if (from) {
            ::GlobalUnlock(block);
        }
        if (copy) {
            ::GlobalFree(copy);
        }
        return nullptr;
    }
    std::memcpy(to, from, size);
    ::GlobalUnlock(copy);
    ::GlobalUnlock(block);
    return copy;
}

namespace {

// The metafile's handle is stored inside the block, so it must be deleted before the block is
// freed.
void FreePicture(HGLOBAL block) {
    if (const auto* picture = static_cast<const METAFILEPICT*>(::GlobalLock(block))) {
        ::DeleteMetaFile(picture->hMF);
        ::GlobalUnlock(block);
    }
    ::GlobalFree(block);
}

// A copy of a metafile picture with a copy of its metafile; null when either cannot be had.
HGLOBAL CopyPicture(HGLOBAL block) {
    HGLOBAL copy = ZvrCopyGlobal(block);
    auto* picture = copy && ::GlobalSize(copy) >= sizeof(METAFILEPICT)
                        ? static_cast<METAFILEPICT*>(::GlobalLock(copy))
                        : nullptr;
    if (!picture) {
        ::GlobalFree(copy);
        return nullptr;
    }
    // Until this line the copied block still names the source's metafile. The handle is replaced
    // by one to a copy, so that the two pictures can be freed independently; if that fails, only
    // the new block goes.
    picture->hMF = ::CopyMetaFile(picture->hMF, nullptr);
    const bool copied = picture->hMF != nullptr;
    ::GlobalUnlock(copy);
    if (!copied) {
        ::GlobalFree(copy);
        return nullptr;
    }
    return copy;
}

} // namespace

// Resetting the medium at the end leaves TYMED_NULL, so a second call frees nothing.
void ReleaseStgMedium(LPSTGMEDIUM medium) {
    if (!medium) {
        return;
    }
    switch (medium->tymed) {
    case TYMED_HGLOBAL: ::GlobalFree(medium->hGlobal); break;
    case TYMED_ENHMF: ::DeleteEnhMetaFile(medium->hEnhMetaFile); break;
    case TYMED_MFPICT: FreePicture(medium->hMetaFilePict); break;
    }
    *medium = STGMEDIUM{};
}

// The format decides what kind of handle data is; a format not named here is taken for a global
// block. The medium is written only on success, and the caller then owns the copy.
BOOL ZvrCopyClipboardData(CLIPFORMAT format, HANDLE data, LPSTGMEDIUM medium) {
    STGMEDIUM copy;
    switch (format) {
    case CF_ENHMETAFILE:
        copy.tymed = TYMED_ENHMF;
        copy.hEnhMetaFile = ::CopyEnhMetaFile(static_cast<HENHMETAFILE>(data), nullptr);
        break;
    case CF_METAFILEPICT:
        copy.tymed = TYMED_MFPICT;
        copy.hMetaFilePict = CopyPicture(static_cast<HGLOBAL>(data));
        break;
    default: copy.tymed = TYMED_HGLOBAL; copy.hGlobal = ZvrCopyGlobal(static_cast<HGLOBAL>(data));
    }
    // The handles share a union, so this test covers the enhanced metafile too.
    if (!copy.hGlobal) {
        return FALSE;
    }
    *medium = copy;
    return TRUE;
}

// Lends the handle without giving up ownership. Null, also for a medium of another type, tells the
// caller that nothing usable is there.
HANDLE ZvrHandleOf(const STGMEDIUM& medium) {
    switch (medium.tymed) {
    case TYMED_HGLOBAL:
    case TYMED_MFPICT: return medium.hGlobal;
    case TYMED_ENHMF: return medium.hEnhMetaFile;
    }
    return nullptr;
}

// The drag goes on while the left or right button is down, so releasing one of two held buttons
// does not drop.
COleDropSource::Answer COleDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
    if (escapePressed) {
        return Cancel;
    }
    return (keyState & (MK_LBUTTON | MK_RBUTTON)) ? Continue : Drop;
}

namespace {

// The hidden window that owns the clipboard for a data source: it renders the delayed formats and
// deletes the source once the clipboard has other contents, or once every format is rendered.
class ClipboardOwner : public CWnd {
public:
    explicit ClipboardOwner(COleDataSource* source) : m_source(source) {}
    ~ClipboardOwner() override { delete m_source; }

    // Every format was rendered: what the source renders nothing for stays without data, and the
    // source, which may refer to a window that goes before this one, is not asked again.
    void Release() {
        delete m_source;
        m_source = nullptr;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_RENDERFORMAT: Render(static_cast<CLIPFORMAT>(wParam)); return 0;
        case WM_RENDERALLFORMATS:
            // The clipboard is going away with this window: nothing is worth rendering for it then.
            if (!m_leaving && m_source) {
                for (const FORMATETC& format : m_source->GetFormats()) {
                    Render(format.cfFormat);
                }
            }
            return 0;
        case WM_DESTROYCLIPBOARD:
            // Set first, because destroying the window that owns the clipboard can bring
            // WM_RENDERALLFORMATS. PostNcDestroy deletes this object, so no member may be touched
            // after DestroyWindow.
            m_leaving = true;
            DestroyWindow();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

protected:
    void PostNcDestroy() override { delete this; }

private:
    void Render(CLIPFORMAT format) {
        STGMEDIUM medium;
        // Once SetClipboardData succeeds the system owns the handle, so it is released here only
        // on failure.
        if (m_source && m_source->GetData(format, &medium) &&
            !::SetClipboardData(format, ZvrHandleOf(medium))) {
            ReleaseStgMedium(&medium);
        }
    }

    COleDataSource* m_source;
    bool m_leaving = false;
};

// One drag over the registered drop targets.
class DragSession {
public:
    DragSession(COleDataSource* source, DWORD allowed) : m_allowed(allowed) { m_data.Attach(source); }

    // The drag moves to a screen point: the target under it hears of it.
    void Over(POINT screen, DWORD keys) { Track(screen, keys, true); }

    DROPEFFECT Drop(POINT screen, DWORD keys) {
        Track(screen, keys, false); // a drop never scrolls: the target says what it accepts there
        if (!m_target || m_effect == DROPEFFECT_NONE) {
            Leave();
            return DROPEFFECT_NONE;
        }
        CWnd* wnd = m_target->GetWindow();
        const CPoint point = ClientPoint(wnd, screen);
        DROPEFFECT result = m_target->OnDropEx(wnd, &m_data, m_effect, m_allowed, point);
        // A result of -1 from OnDropEx means that it did not handle the drop, and OnDrop is tried.
        // OnDrop reports just success, so the effect agreed on in Track stands for the result.
        if (result == static_cast<DROPEFFECT>(-1)) {
            result = m_target->OnDrop(wnd, &m_data, m_effect, point) ? m_effect : DROPEFFECT_NONE;
        }
        m_target = nullptr;
        return result;
    }

    void Leave() {
        if (m_target && m_entered) {
            m_target->OnDragLeave(m_target->GetWindow());
        }
        m_target = nullptr;
        m_entered = false;
        m_effect = DROPEFFECT_NONE;
    }

private:
    void Track(POINT screen, DWORD keys, bool mayScroll) {
        COleDropTarget* target = COleDropTarget::FindFor(::WindowFromPoint(screen));
        // The old target is left before the new one is recorded. Leave also clears m_entered, so
        // the new target gets OnDragEnter before OnDragOver.
        if (target != m_target) {
            Leave();
            m_target = target;
        }
        if (!m_target) {
            return;
        }
        CWnd* wnd = m_target->GetWindow();
        const CPoint point = ClientPoint(wnd, screen);
        const DROPEFFECT scroll = mayScroll ? m_target->OnDragScroll(wnd, keys, point) : DROPEFFECT_NONE;
        DROPEFFECT effect = scroll;
        if (!(scroll & DROPEFFECT_SCROLL)) {
            effect = m_entered ? m_target->OnDragOver(wnd, &m_data, keys, point)
                               : m_target->OnDragEnter(wnd, &m_data, keys, point);
        }
        m_entered = true;
        // Limits the answer to what the source allows: a target that asks for a move (2) where
        // only copying (1) is allowed gets 0, and a drop there is refused.
        m_effect = effect & m_allowed;
    }

    static CPoint ClientPoint(CWnd* wnd, POINT screen) {
        CPoint point(screen);
        wnd->ScreenToClient(&point);
        return point;
    }

    COleDataObject m_data;
    DWORD m_allowed;
    COleDropTarget* m_target = nullptr;
    bool m_entered = false;
    DROPEFFECT m_effect = DROPEFFECT_NONE;
};

bool IsButtonRelease(UINT message) {
    return message == WM_LBUTTONUP || message == WM_RBUTTONUP;
}

DWORD KeysOf(const MSG& msg) {
    DWORD keys =
        static_cast<DWORD>(msg.wParam) & (MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL | MK_MBUTTON);
    // The button being released counts as up even if wParam still reports it, so QueryContinueDrag
    // can see that no button is held.
    if (msg.message == WM_LBUTTONUP) {
        keys &= ~MK_LBUTTON;
    } else if (msg.message == WM_RBUTTONUP) {
        keys &= ~MK_RBUTTON;
    }
    return keys;
}

POINT ScreenPointOf(const MSG& msg) {
    POINT point{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    if (msg.hwnd) {
        ::ClientToScreen(msg.hwnd, &point);
    }
    return point;
}

} // namespace

COleDataSource::~COleDataSource() {
    Empty();
}

void COleDataSource::Empty() {
    for (const Cached& cached : m_cached) {
        ::GlobalFree(cached.block);
    }
    m_cached.clear();
    m_formats.clear();
}

// Keeps one entry per format. Offering a format again replaces its description in place, so the
// order stays, and frees the block cached for it, which would otherwise answer for the new offer.
void COleDataSource::Offer(CLIPFORMAT format, LPFORMATETC formatEtc) {
    FORMATETC offered = formatEtc ? *formatEtc : FORMATETC{};
    offered.cfFormat = format;
    auto same = [format](const FORMATETC& f) { return f.cfFormat == format; };
    if (auto it = std::find_if(m_formats.begin(), m_formats.end(), same); it != m_formats.end()) {
        *it = offered;
    } else {
        m_formats.push_back(offered);
    }
    for (auto it = m_cached.begin(); it != m_cached.end(); ++it) {
        if (it->format == format) {
            ::GlobalFree(it->block);
            m_cached.erase(it);
            break;
        }
    }
}

// Takes over the block, which Empty or a later offer of the format frees. With a null block the
// format is offered as if its rendering were delayed.
void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block, LPFORMATETC formatEtc) {
    Offer(format, formatEtc);
    if (block) {
        m_cached.push_back({format, block});
    }
}

void COleDataSource::DelayRenderData(CLIPFORMAT format, LPFORMATETC formatEtc) {
    Offer(format, formatEtc);
}

void COleDataSource::DelayRenderFileData(CLIPFORMAT format, LPFORMATETC formatEtc) {
    Offer(format, formatEtc);
}

BOOL COleDataSource::HasFormat(CLIPFORMAT format) const {
    return std::any_of(m_formats.begin(), m_formats.end(),
                       [format](const FORMATETC& f) { return f.cfFormat == format; });
}

HGLOBAL COleDataSource::GetGlobalData(CLIPFORMAT format) {
    STGMEDIUM medium;
    if (!GetData(format, &medium)) {
        return nullptr;
    }
    if (medium.tymed != TYMED_HGLOBAL) {
        ReleaseStgMedium(&medium);
        return nullptr;
    }
    return medium.hGlobal;
}

// Cached data is copied and stays with the source, so it can be asked for repeatedly; rendered
// data passes to the caller without a copy.
BOOL COleDataSource::GetData(CLIPFORMAT format, LPSTGMEDIUM medium) {
    for (const Cached& cached : m_cached) {
        if (cached.format == format) {
            return ZvrCopyClipboardData(format, cached.block, medium);
        }
    }
    auto it = std::find_if(m_formats.begin(), m_formats.end(),
                           [format](const FORMATETC& f) { return f.cfFormat == format; });
    if (it == m_formats.end()) {
        return FALSE;
    }
    FORMATETC asked = *it;
    STGMEDIUM rendered;
    if (!OnRenderData(&asked, &rendered)) {
        return FALSE;
    }
    if (!ZvrHandleOf(rendered)) {
        ReleaseStgMedium(&rendered);
        return FALSE;
    }
    *medium = rendered;
    return TRUE;
}

BOOL COleDataSource::OnRenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium) {
    if (!(formatEtc->tymed & TYMED_HGLOBAL)) {
        return FALSE;
    }
    HGLOBAL block = nullptr;
    if (!OnRenderGlobalData(formatEtc, &block)) {
        CSharedFile file;
        if (!OnRenderFileData(formatEtc, &file)) {
            return FALSE;
        }
        block = file.Detach();
    }
    if (!block) {
        return FALSE;
    }
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    return TRUE;
}

BOOL COleDataSource::OnRenderGlobalData(LPFORMATETC, HGLOBAL*) {
    return FALSE;
}

BOOL COleDataSource::OnRenderFileData(LPFORMATETC, CFile*) {
    return FALSE;
}

// The source must have been created with new, and the caller must not use it afterwards: the
// window's object deletes it, also when creating the window or opening the clipboard fails.
void COleDataSource::SetClipboard() {
    auto* owner = new ClipboardOwner(this);
    if (!owner->CreateEx(0, AfxDefaultWindowClass(), "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr)) {
        delete owner;
        return;
    }
    // Opening with this window makes it the owner when the clipboard is emptied, so render
    // messages come to it. Emptying also sends WM_DESTROYCLIPBOARD to the former owner.
    if (!::OpenClipboard(owner->m_hWnd)) {
        owner->DestroyWindow();
        return;
    }
    ::EmptyClipboard();
    for (const FORMATETC& format : m_formats) {
        // A null handle announces delayed rendering. A cached block is copied because the
        // clipboard takes ownership of what it is given, while the source frees its own.
        auto cached = std::find_if(m_cached.begin(), m_cached.end(),
                                   [&format](const Cached& c) { return c.format == format.cfFormat; });
        ::SetClipboardData(format.cfFormat,
                           cached == m_cached.end() ? nullptr : ZvrCopyGlobal(cached->block));
    }
    ::CloseClipboard();
}

void COleDataSource::FlushClipboard() {
    if (!::OpenClipboard(nullptr)) {
        return;
    }
    // Asking for a format makes the owner render it, so after the loop the contents no longer
    // depend on the source.
    for (UINT format = ::EnumClipboardFormats(0); format; format = ::EnumClipboardFormats(format)) {
        ::GetClipboardData(format);
    }
    ::CloseClipboard();
    if (auto* owner = dynamic_cast<ClipboardOwner*>(CWnd::FromHandlePermanent(::GetClipboardOwner()))) {
        owner->Release();
    }
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD allowedEffects, LPCRECT, COleDropSource* dropSource) {
    COleDropSource fallback;
    COleDropSource* source = dropSource ? dropSource : &fallback;
    DragSession session(this, allowedEffects);
    for (;;) {
        MSG msg;
        // Waits for the person's next move on a display; with scripted input, a script run out ends the
        // drag without a drop, as a real quit does (which the outer loop sees too).
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            if (msg.lParam == 0)
                ::PostQuitMessage(static_cast<int>(msg.wParam));
            session.Leave();
            return DROPEFFECT_NONE;
        }
        if (msg.message == WM_MOUSEMOVE || IsButtonRelease(msg.message)) {
            const DWORD keys = KeysOf(msg);
            const COleDropSource::Answer answer = IsButtonRelease(msg.message)
                                                      ? source->QueryContinueDrag(FALSE, keys)
                                                      : COleDropSource::Continue;
            if (answer == COleDropSource::Drop) {
                return session.Drop(ScreenPointOf(msg), keys);
            }
            if (answer == COleDropSource::Cancel) {
                session.Leave();
                return DROPEFFECT_NONE;
            }
            // A release that does not end the drag is passed on as a move with the new key state.
            session.Over(ScreenPointOf(msg), keys);
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            if (source->QueryContinueDrag(TRUE, 0) == COleDropSource::Cancel) {
                session.Leave();
                return DROPEFFECT_NONE;
            }
            continue;
        }
        // Messages that get past this test, such as painting and timers, are dispatched so that
        // windows stay alive during the drag.
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            continue; // presses and the wheel belong to the drag
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}
