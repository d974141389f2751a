/*
 * Keeps track of which wrapper owns which GDI handle, and builds the pen, brush, font, bitmap,
 * region and palette calls on top. A created handle passes through AttachHandle and AttachCreated
 * to Attach, which enters the wrapper in a permanent map; the destructor goes through DeleteObject
 * and Detach, which take it out again. FromHandle goes through Wrap, which prefers the owner and
 * otherwise makes a temporary. Being in the permanent map is what ownership means here:
 * DeleteObject frees a handle only for the wrapper entered under it. One mutex guards both maps.
 */
#include "platform/mfc/drawing/CGdiObject.h"

#include "platform/mfc/drawing/CDC.h"
#include "platform/win32/gdi/Dib.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/Resource.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

// Each line pairs with a DECLARE_DYNAMIC in the header and must name the direct base, since
// run-time class checks climb along it.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

namespace {

// Wrappers by handle: the objects that own their handle, and the temporary ones FromHandle makes for
// handles owned elsewhere (the previous object SelectObject gives back, a stock object).
// A handle asked for as different classes gets one temporary of each, so no pointer handed out earlier
// dangles before DeleteTempMap.
struct HandleMaps {
    // Not recursive: a function holding it must not call Attach, Detach or DeleteObject, or
    // destroy a wrapper, as those lock it again.
    std::mutex mutex;
    // Plain pointers that own nothing. Detach removes the entry, and the destructor gets there
    // through DeleteObject, so an owner doesn't outlive its entry.
    std::unordered_map<HGDIOBJ, CGdiObject*> permanent;
    // Each wrapper is a separate heap object, so growth of the vector or a rehash leaves pointers
    // already handed out valid.
    std::unordered_map<HGDIOBJ, std::vector<std::unique_ptr<CGdiObject>>> temporary;
};

HandleMaps& GdiMaps() {
    static HandleMaps* maps = new HandleMaps; // wrappers may go after static destruction
    return *maps;
}

// Finds or makes a wrapper of class T for a handle, giving null for null. The result belongs to
// its owner or to the temporary map, so the caller must not delete it.
template <class T> T* Wrap(HGDIOBJ handle) {
    if (!handle) {
        return nullptr;
    }
    HandleMaps& maps = GdiMaps();
    std::lock_guard lock(maps.mutex);
    // The owner comes first, so callers get their own object back when they select it out again.
    // An owner of another class is passed over, and a temporary T is made beside it.
    if (auto it = maps.permanent.find(handle); it != maps.permanent.end()) {
        if (auto* object = dynamic_cast<T*>(it->second)) {
            return object;
        }
    }
    auto& wrappers = maps.temporary[handle];
    for (const auto& wrapper : wrappers) {
        // A derived wrapper also serves a request for its base. Asked for as CPen and then as
        // CGdiObject, a handle gets one temporary; in the opposite order it gets two.
        if (auto* object = dynamic_cast<T*>(wrapper.get())) {
            return object;
        }
    }
    auto object = std::make_unique<T>();
    object->m_hObject = handle; // not attached: a temporary wrapper never deletes its handle
    wrappers.push_back(std::move(object));
    return static_cast<T*>(wrappers.back().get());
}

} // namespace

// ---- CGdiObject

CGdiObject::~CGdiObject() {
    // The derived wrappers add no destructors, so this frees every kind. For an empty, detached or
    // temporary wrapper the call just returns FALSE.
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    // A wrapper that already holds a handle refuses another, since overwriting it would lose the
    // first. On FALSE the caller still owns hObject.
    if (!hObject || m_hObject) {
        return FALSE;
    }
    m_hObject = hObject;
    HandleMaps& maps = GdiMaps();
    std::lock_guard lock(maps.mutex);
    maps.permanent[hObject] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ handle = m_hObject;
    if (handle) {
        HandleMaps& maps = GdiMaps();
        std::lock_guard lock(maps.mutex);
        // A temporary for the same handle is not the one entered, so detaching it leaves the
        // owner's entry alone.
        if (auto it = maps.permanent.find(handle); it != maps.permanent.end() && it->second == this) {
            maps.permanent.erase(it);
        }
    }
    m_hObject = nullptr;
    // From here the caller is responsible for deleting the handle; null means there was none.
    return handle;
}

BOOL CGdiObject::AttachCreated(HGDIOBJ handle) {
    if (Attach(handle)) {
        return TRUE;
    }
    // Attach fails for two reasons: creation gave null, with nothing to free, or the wrapper was
    // full and the new handle has no owner.
    if (handle) {
        ::DeleteObject(handle);
    }
    return FALSE;
}

BOOL CGdiObject::DeleteObject() {
    // Temporary wrappers hold their handle without owning it.
    {
        // The lock lives in this inner block because Detach below takes the same mutex; holding it
        // until then would deadlock.
        HandleMaps& maps = GdiMaps();
        std::lock_guard lock(maps.mutex);
        auto it = maps.permanent.find(m_hObject);
        if (!m_hObject || it == maps.permanent.end() || it->second != this) {
            return FALSE;
        }
    }
    // Detach empties the wrapper first, so it can be filled again whatever GDI answers.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
    return ::GetObject(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const {
    return static_cast<UINT>(::GetObjectType(m_hObject));
}

BOOL CGdiObject::CreateStockObject(int nIndex) {
    // Uses Attach, not AttachHandle: if the wrapper is full, a stock object, which is shared, must
    // not be deleted.
    return Attach(::GetStockObject(nIndex));
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
    // Any wrapper matches CGdiObject, so an owning CPen or CFont comes back as itself.
    return Wrap<CGdiObject>(hObject);
}

void CGdiObject::DeleteTempMap() {
    HandleMaps& maps = GdiMaps();
    decltype(maps.temporary) doomed;
    {
        std::lock_guard lock(maps.mutex);
        // Moves the wrappers out under the lock and destroys them after it is released, because
        // each destructor calls DeleteObject, which locks again.
        doomed.swap(maps.temporary);
    }
    for (auto& [handle, wrappers] : doomed) {
        for (auto& object : wrappers) {
            // Clears the handle before the wrapper dies, so its destructor finds nothing to
            // delete; the GDI object lives on with its owner.
            object->m_hObject = nullptr;
        }
    }
}

// ---- Pens

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
    // A constructor can't return the result, so after a failure the wrapper is simply empty; check
    // GetSafeHandle.
    CreatePen(nPenStyle, nWidth, crColor);
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    return AttachHandle(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lpLogPen) {
    return AttachHandle(::CreatePenIndirect(lpLogPen));
}

int CPen::GetLogPen(LOGPEN* pLogPen) const {
    return GetObject(sizeof(LOGPEN), pLogPen);
}

CPen* CPen::FromHandle(HPEN hPen) {
    return Wrap<CPen>(reinterpret_cast<HGDIOBJ>(hPen));
}

// ---- Brushes

CBrush::CBrush(COLORREF crColor) {
    CreateSolidBrush(crColor);
}

CBrush::CBrush(int nIndex, COLORREF crColor) {
    CreateHatchBrush(nIndex, crColor);
}

CBrush::CBrush(CBitmap* pBitmap) {
    CreatePatternBrush(pBitmap);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    return AttachHandle(::CreateSolidBrush(crColor));
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) {
    return AttachHandle(::CreateHatchBrush(nIndex, crColor));
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
    // A null bitmap gives FALSE and leaves the brush as it was.
    return pBitmap && AttachHandle(::CreatePatternBrush(*pBitmap));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) {
    return AttachHandle(::CreateBrushIndirect(lpLogBrush));
}

BOOL CBrush::CreateSysColorBrush(int nIndex) {
    return AttachHandle(::GetSysColorBrush(nIndex));
}

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const {
    return GetObject(sizeof(LOGBRUSH), pLogBrush);
}

CBrush* CBrush::FromHandle(HBRUSH hBrush) {
    return Wrap<CBrush>(reinterpret_cast<HGDIOBJ>(hBrush));
}

// ---- Fonts

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
    return AttachHandle(::CreateFontIndirect(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision,
                       BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename) {
    return AttachHandle(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                     cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality,
                                     nPitchAndFamily, lpszFacename));
}

int CFont::GetLogFont(LOGFONT* pLogFont) const {
    return GetObject(sizeof(LOGFONT), pLogFont);
}

CFont* CFont::FromHandle(HFONT hFont) {
    return Wrap<CFont>(reinterpret_cast<HGDIOBJ>(hFont));
}

// ---- Bitmaps

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    // Made to match the output DC. A fresh memory DC holds a monochrome bitmap, so pass the DC
    // being copied to if colour is wanted.
    return pDC && AttachHandle(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    const std::vector<BYTE>* packed = ResourceFindBitmap(nIDResource);
    // A missing resource and one that doesn't parse both end as an empty format, so packed is
    // known to be non-null after the check.
    const auto format = packed ? zvr::win32::ParsePackedDib(*packed) : std::nullopt;
    if (!format) {
        return FALSE;
    }
    HDC screen = ::CreateCompatibleDC(nullptr);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(packed->data());
    // The pixels follow the header and colour table, and InfoSize gives that distance: a 40-byte
    // header with 256 four-byte colours puts them at byte 1064. CBM_INIT has them copied into the
    // new bitmap.
    const HBITMAP bitmap = ::CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT,
                                            packed->data() + format->InfoSize(), info, DIB_RGB_COLORS);
    ::DeleteDC(screen);
    return AttachHandle(bitmap);
}

BOOL CBitmap::LoadOEMBitmap(UINT nIDBitmap) {
    // The null instance asks for the system's own bitmaps rather than the program's resources.
    return AttachHandle(::LoadBitmap(nullptr, MAKEINTRESOURCE(nIDBitmap)));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const {
    return GetObject(sizeof(BITMAP), pBitMap);
}

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) {
    return Wrap<CBitmap>(reinterpret_cast<HGDIOBJ>(hBitmap));
}

// ---- Regions

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) {
    return AttachHandle(::CreateRectRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) {
    return AttachHandle(::CreateRectRgnIndirect(lpRect));
}

// Reshapes the region already held; it creates none, so CreateRectRgn has to come first.
void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) {
    ::SetRectRgn(*this, x1, y1, x2, y2);
}

void CRgn::SetRectRgn(LPCRECT lpRect) {
    ::SetRectRgn(*this, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode) {
    // Null operands are passed on as null handles, which CopyRgn relies on for its unused second
    // region. This object receives the result and must already hold a region.
    return ::CombineRgn(*this, pRgn1 ? HRGN(*pRgn1) : nullptr, pRgn2 ? HRGN(*pRgn2) : nullptr, nCombineMode);
}

int CRgn::CopyRgn(const CRgn* pRgnSrc) {
    return CombineRgn(pRgnSrc, nullptr, RGN_COPY);
}

BOOL CRgn::EqualRgn(const CRgn* pRgn) const {
    // Null compares as unequal instead of being dereferenced.
    return pRgn && ::EqualRgn(*this, *pRgn);
}

int CRgn::OffsetRgn(int x, int y) {
    return ::OffsetRgn(*this, x, y);
}

int CRgn::OffsetRgn(POINT point) {
    return ::OffsetRgn(*this, point.x, point.y);
}

int CRgn::GetRgnBox(LPRECT lpRect) const {
    return ::GetRgnBox(*this, lpRect);
}

BOOL CRgn::PtInRegion(int x, int y) const {
    return ::PtInRegion(*this, x, y);
}

BOOL CRgn::PtInRegion(POINT point) const {
    return ::PtInRegion(*this, point.x, point.y);
}

BOOL CRgn::RectInRegion(LPCRECT lpRect) const {
    return ::RectInRegion(*this, lpRect);
}

CRgn* CRgn::FromHandle(HRGN hRgn) {
    return Wrap<CRgn>(reinterpret_cast<HGDIOBJ>(hRgn));
}

// ---- Palettes

BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette) {
    return AttachHandle(::CreatePalette(lpLogPalette));
}

int CPalette::GetEntryCount() const {
    WORD count = 0;
    // For a palette GetObject writes just a 16-bit entry count, hence the WORD. A palette of 16
    // entries gives 16, and a failed query gives 0.
    return GetObject(sizeof count, &count) ? count : 0;
}

UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, PALETTEENTRY* lpPaletteColors) const {
    return ::GetPaletteEntries(*this, nStartIndex, nNumEntries, lpPaletteColors);
}

UINT CPalette::GetNearestPaletteIndex(COLORREF crColor) const {
    return ::GetNearestPaletteIndex(*this, crColor);
}

CPalette* CPalette::FromHandle(HPALETTE hPalette) {
    return Wrap<CPalette>(reinterpret_cast<HGDIOBJ>(hPalette));
}
