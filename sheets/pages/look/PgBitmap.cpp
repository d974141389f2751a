/*
 * Takes a picture from a .bmp or .emf file or from the clipboard into the page's bitmap definition
 * and shows its details and a sample. Both sources end in a Loaded, made by FromDib or FromEmf,
 * that holds either copied bytes or the id of a refusing message. An accepted one goes to
 * TakePicture, which replaces the stored picture and then refreshes the palette and the texts, in
 * that order. The sample window keeps no picture of its own: when painting, it asks its parent
 * page for the definition and the palette. A timer enables the Paste button by what the clipboard
 * offers.
 */
#include "sheets/pages/look/PgBitmap.h"

#include "foundation/MBitmap.h"
#include "platform/datamodel/definitions/DefBitmap.h"
#include "platform/mfc/app/CWaitCursor.h"
#include "platform/mfc/dialogs/CFileDialog.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/metafile/EmfRecord.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_PREVIEW_PAGE(PgBitmap, 16550)
IMPLEMENT_DYNAMIC(BitmapSample, CWnd)

namespace {

constexpr int kOpen = 16571;
constexpr int kPaste = 16616;
constexpr int kBitmapSample = 16609;
constexpr int kFileName = 16579;
constexpr int kBitmapSize = 16588;
constexpr int kColours = 16595;
constexpr int kBitmapKind = 16599;

// The clipboard is looked at twice a second to offer Paste.
constexpr UINT_PTR kClipboardTimer = 100;
constexpr UINT kClipboardPeriod = 500; // ms

// Strings: messages, the file dialog's filter, the size's format (width, height) and the kinds' names.
constexpr UINT kCannotOpen = 16392; // takes the path
constexpr UINT kNoPicture = 16393;
constexpr UINT kSizeFormat = 16394;
constexpr UINT kFilter = 16395;
constexpr UINT kNegativeSize = 16396;
constexpr UINT kMetafileName = 16898;
constexpr UINT kBitmapName = 16899;

// A picture read and checked whole, or the message that refuses it.
struct Loaded {
    std::vector<BYTE> bytes;
    UINT refusal = 0;
};

// A packed DIB from a global block, checked as the bitmap reader checks a file's: exactly its header,
// colour table and rows. Top-down bitmaps are as good as bottom-up ones; no width or height below one
// passes the check.
Loaded FromDib(HGLOBAL block) {
    // The result starts as refused, so a path that does not pass the check returns the message.
    Loaded picture{{}, kNoPicture};
    const auto* p = block ? static_cast<const BYTE*>(GlobalLock(block)) : nullptr;
    if (!p)
        return picture;
    if (const auto layout = DibCheckLayout(p, GlobalSize(block))) {
        // Only the bytes the layout accounts for are copied: with BitsOffset() 40 and imageSize
        // 320 the picture is 360 bytes, even if GlobalSize reports a larger block.
        if (const size_t size = layout->BitsOffset() + layout->imageSize; size <= DefBitmap::MaxBytes)
            picture = Loaded{std::vector<BYTE>(p, p + size), 0};
    }
    // The block stays the caller's: OpenPictureFile frees its own, while one from the clipboard
    // belongs to the clipboard.
    GlobalUnlock(block);
    return picture;
}

// An enhanced metafile's bytes; one whose bounds reach below zero is refused.
Loaded FromEmf(HENHMETAFILE emf) {
    ENHMETAHEADER header{};
    if (!emf || !GetEnhMetaFileHeader(emf, sizeof header, &header))
        return {{}, kNoPicture};
    // Extent() uses right and bottom as width and height, so a negative one would give a rectangle
    // turned inside out when the sample is placed.
    if (header.rclBounds.right < 0 || header.rclBounds.bottom < 0)
        return {{}, kNegativeSize};
    // Called with no buffer, GetEnhMetaFileBits returns the size needed, which is tested against
    // MaxBytes before memory is allocated.
    const UINT size = GetEnhMetaFileBits(emf, 0, nullptr);
    if (size == 0 || size > DefBitmap::MaxBytes)
        return {{}, kNoPicture};
    Loaded picture{std::vector<BYTE>(size), 0};
    GetEnhMetaFileBits(emf, size, picture.bytes.data());
    return picture;
}

// A global block holding a copy of a picture's bytes, for the bitmap routines; freed with the object.
class GlobalCopy {
public:
    explicit GlobalCopy(const std::vector<BYTE>& bytes) : m_block(GlobalAlloc(GMEM_MOVEABLE, bytes.size())) {
        // If the allocation fails, the block is null and Get() returns null.
        if (void* p = m_block ? GlobalLock(m_block) : nullptr) {
            std::memcpy(p, bytes.data(), bytes.size());
            GlobalUnlock(m_block);
        }
    }
    ~GlobalCopy() {
        if (m_block)
            GlobalFree(m_block);
    }
    GlobalCopy(const GlobalCopy&) = delete;
    GlobalCopy& operator=(const GlobalCopy&) = delete;
    HGLOBAL Get() const { return m_block; }

private:
    HGLOBAL m_block;
};

// A metafile handle on a picture's bytes, deleted with the object.
class MetafileOf {
public:
    explicit MetafileOf(const std::vector<BYTE>& bytes)
        : m_emf(SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data())) {}
    ~MetafileOf() {
        if (m_emf)
            DeleteEnhMetaFile(m_emf);
    }
    MetafileOf(const MetafileOf&) = delete;
    MetafileOf& operator=(const MetafileOf&) = delete;
    HENHMETAFILE Get() const { return m_emf; }
    // The right and bottom of its bounds: the size it is shown at.
    CSize Extent() const {
        // A handle that Windows would not make gives 0 by 0. Bounds ending at right 199 and bottom
        // 99 give 199 by 99.
        ENHMETAHEADER header{};
        if (!m_emf || !GetEnhMetaFileHeader(m_emf, sizeof header, &header))
            return CSize(0, 0);
        return CSize(header.rclBounds.right, header.rclBounds.bottom);
    }

private:
    HENHMETAFILE m_emf;
};

// The header of the definition's bitmap when it holds a sound one; null otherwise. A stored picture comes
// from an archive and is checked before any routine reads its header.
const BYTE* DibHeader(const DefBitmap& def) {
    // The result points into m_picture and is good only until the picture is replaced.
    const std::vector<BYTE>& bytes = def.m_picture;
    if (def.m_kind != DefBitmap::PackedDib || !DibCheckLayout(bytes.data(), bytes.size()))
        return nullptr;
    return bytes.data();
}

void Tell(const CString& text) {
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

void Tell(UINT message) {
    CString text;
    text.LoadString(message);
    Tell(text);
}

// The client rectangle inside the sunken edge.
CRect InsideEdge(CWnd& window) {
    CRect r;
    window.GetClientRect(&r);
    r.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
    return r;
}

} // namespace

BEGIN_MESSAGE_MAP(PgBitmap, MPreviewPage)
ON_BN_CLICKED(kOpen, OnLoadBitmap)
ON_BN_CLICKED(kPaste, OnPasteBitmap)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

PgBitmap::~PgBitmap() = default;

DefBitmap* PgBitmap::Picture() const {
    return DYNAMIC_DOWNCAST(DefBitmap, m_pDef);
}

BOOL PgBitmap::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    // The sample is attached before UpdatePictureInfo, which redraws it only if it has a window.
    // For a picture already in the definition no file name is known here, so that field is left
    // empty.
    m_sample.SubclassDlgItem(kBitmapSample, this);
    m_paste.AutoLoad(kPaste, this);
    m_nTimer = SetTimer(kClipboardTimer, kClipboardPeriod, nullptr);
    if (const DefBitmap* def = Picture(); def && !def->m_picture.empty()) {
        InitPalette();
        UpdatePictureInfo("");
    }
    return TRUE;
}

BOOL PgBitmap::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

void PgBitmap::OnTimer(UINT_PTR) {
    // This only asks which formats are present and does not open the clipboard, so other programs
    // are not kept from it.
    const BOOL picture = ::IsClipboardFormatAvailable(CF_DIB) || ::IsClipboardFormatAvailable(CF_ENHMETAFILE);
    if (CWnd* paste = GetDlgItem(kPaste))
        paste->EnableWindow(picture);
}

void PgBitmap::OnDestroy() {
    // The timer belongs to the window, so it is stopped while the window still exists.
    if (m_nTimer)
        KillTimer(m_nTimer);
    m_nTimer = 0;
    MPreviewPage::OnDestroy();
}

void PgBitmap::OnLoadBitmap() {
    CString filter;
    filter.LoadString(kFilter);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    if (dialog.DoModal() != IDOK)
        return;
    // The extension names the kind, exactly as written.
    const CString extension = dialog.GetFileExt();
    if (extension == "bmp")
        OpenPictureFile(dialog.GetPathName(), DefBitmap::PackedDib);
    else if (extension == "emf")
        OpenPictureFile(dialog.GetPathName(), DefBitmap::EnhMetafile);
}

BOOL PgBitmap::OpenPictureFile(LPCTSTR path, int kind) {
    CString cannotOpen;
    cannotOpen.Format(kCannotOpen, path);
    CFile file;
    // TakePicture uses the definition without a test, so a page without one is turned away here.
    if (!Picture() || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        Tell(cannotOpen);
        return FALSE;
    }
    Loaded picture;
    try {
        CWaitCursor wait;
        // An oversized file is refused by its length, before any of it is read.
        if (file.GetLength() > DefBitmap::MaxBytes) {
            picture.refusal = kNoPicture;
        } else if (kind == DefBitmap::PackedDib) {
            // FromDib copies what it accepts, so the block is freed here whether or not the
            // picture was taken; a null block comes back as a refusal.
            HDIB dib = DibReadFile(file);
            picture = FromDib(dib);
            if (dib)
                GlobalFree(dib);
        } else {
            // GetEnhMetaFile opens the path itself, so the file is closed first.
            file.Close();
            HENHMETAFILE emf = GetEnhMetaFile(path);
            picture = FromEmf(emf);
            if (emf)
                DeleteEnhMetaFile(emf);
        }
    } catch (CFileException* e) {
        // MFC throws file exceptions as pointers that the catcher must delete. Abort closes the
        // file without throwing again.
        e->Delete();
        file.Abort();
        Tell(cannotOpen);
        return FALSE;
    }
    if (picture.refusal) {
        Tell(picture.refusal);
        return FALSE;
    }
    TakePicture(kind, picture.bytes, path);
    return TRUE;
}

void PgBitmap::OnPasteBitmap() {
    PastePicture();
}

BOOL PgBitmap::PastePicture() {
    if (!Picture())
        return FALSE;
    int kind = DefBitmap::PackedDib;
    Loaded picture;
    // A bitmap is preferred when the clipboard holds both. The handles stay the clipboard's, so
    // the bytes are copied before CloseClipboard and nothing is freed.
    if (::IsClipboardFormatAvailable(CF_DIB) && ::OpenClipboard(m_hWnd)) {
        CWaitCursor wait;
        picture = FromDib(::GetClipboardData(CF_DIB));
        ::CloseClipboard();
    } else if (::IsClipboardFormatAvailable(CF_ENHMETAFILE) && ::OpenClipboard(m_hWnd)) {
        CWaitCursor wait;
        kind = DefBitmap::EnhMetafile;
        picture = FromEmf(static_cast<HENHMETAFILE>(::GetClipboardData(CF_ENHMETAFILE)));
        ::CloseClipboard();
    } else {
        return FALSE;
    }
    // The message waits until the clipboard is closed, so that the clipboard is not held while the
    // box is open.
    if (picture.refusal) {
        Tell(picture.refusal);
        return FALSE;
    }
    TakePicture(kind, picture.bytes, "");
    return TRUE;
}

void PgBitmap::TakePicture(int kind, std::vector<BYTE>& bytes, LPCTSTR fileName) {
    DefBitmap* def = Picture();
    def->CleanUpBitmap();
    // The swap avoids a copy but leaves the caller's vector with the definition's former contents,
    // so it must not be used as the picture afterwards. The kind is set before InitPalette because
    // DibHeader tests it.
    def->m_picture.swap(bytes);
    def->m_kind = kind;
    InitPalette();
    UpdatePictureInfo(fileName);
}

void PgBitmap::InitPalette() {
    // The old palette goes first, so a metafile or a bitmap without a colour table ends with none.
    m_palette.reset();
    const DefBitmap* def = Picture();
    const BYTE* header = def ? DibHeader(*def) : nullptr;
    if (!header || DibColorCount(header) == 0)
        return;
    // The palette routine takes a global block rather than a pointer, hence the temporary copy.
    GlobalCopy block(def->m_picture);
    auto palette = std::make_unique<CPalette>();
    if (DibMakePalette(block.Get(), palette.get()))
        m_palette = std::move(palette);
}

void PgBitmap::UpdatePictureInfo(LPCTSTR fileName) {
    const DefBitmap* def = Picture();
    // Texts left empty clear their fields: a metafile shows no colour count, and a bitmap that
    // fails the check shows no size, colours or kind.
    CString size, colours, kind;
    if (const BYTE* header = def ? DibHeader(*def) : nullptr) {
        size.Format(kSizeFormat, static_cast<int>(DibPixelWidth(header)),
                    static_cast<int>(DibPixelHeight(header)));
        colours.Format("%d", static_cast<int>(DibColorCount(header)));
        kind.LoadString(kBitmapName);
    } else if (def && def->m_kind == DefBitmap::EnhMetafile && !def->m_picture.empty()) {
        const CSize extent = MetafileOf(def->m_picture).Extent();
        size.Format(kSizeFormat, static_cast<int>(extent.cx), static_cast<int>(extent.cy));
        kind.LoadString(kMetafileName);
    }
    SetDlgItemText(kFileName, fileName);
    SetDlgItemText(kBitmapSize, size);
    SetDlgItemText(kColours, colours);
    SetDlgItemText(kBitmapKind, kind);
    UpdateData(TRUE);
    SetModified(TRUE);
    if (m_sample.m_hWnd)
        m_sample.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    UpdatePreview();
}

// ---- The sample

BEGIN_MESSAGE_MAP(BitmapSample, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL BitmapSample::OnEraseBkgnd(CDC* pDC) {
    CRect r;
    GetClientRect(&r);
    pDC->DrawEdge(&r, EDGE_SUNKEN, BF_RECT);
    const CRect inside = InsideEdge(*this);
    pDC->FillSolidRect(&inside, ::GetSysColor(COLOR_WINDOW));
    return TRUE;
}

void BitmapSample::OnPaint() {
    // This is constructed before any return, since its BeginPaint validates the window; without it
    // Windows would keep sending WM_PAINT for an empty sample.
    CPaintDC dc(this);
    const auto* page = DYNAMIC_DOWNCAST(PgBitmap, GetParent());
    const DefBitmap* def = page ? page->Picture() : nullptr;
    if (!def || def->m_picture.empty())
        return;
    const CRect inside = InsideEdge(*this);
    // At its natural size in the top-left corner, squeezed into the area when larger.
    const auto placed = [&inside](CSize natural) {
        // Each axis is limited by itself, so proportions may change: with an inside area from 2 to
        // 102 across and 2 to 82 down, a 300 by 40 picture gets right 102 and bottom 42, that is
        // 100 by 40.
        return CRect(inside.left, inside.top,
                     std::min(inside.left + static_cast<int>(natural.cx), inside.right),
                     std::min(inside.top + static_cast<int>(natural.cy), inside.bottom));
    };
    const int saved = dc.SaveDC();
    // A metafile can draw beyond its rectangle; the clip keeps it off the sunken edge, and
    // RestoreDC removes the clip afterwards.
    dc.IntersectClipRect(&inside);
    if (const BYTE* header = DibHeader(*def)) {
        const CRect dest =
            placed(CSize(static_cast<int>(DibPixelWidth(header)), static_cast<int>(DibPixelHeight(header))));
        GlobalCopy block(def->m_picture);
        DibPaintToDC(dc.GetSafeHdc(), &dest, block.Get(), nullptr, page->Palette());
    } else if (def->m_kind == DefBitmap::EnhMetafile) {
        MetafileOf emf(def->m_picture);
        const CRect dest = placed(emf.Extent());
        if (emf.Get())
            PlayEnhMetaFile(dc.GetSafeHdc(), emf.Get(), &dest);
    }
    dc.RestoreDC(saved);
}
