/*
 * Renders one plot in several clipboard and drag formats, on request. DelayRenderPlot announces
 * the formats; a later request arrives in OnRenderData, which has MakeMetaFile draw the plot once
 * and then derives the wanted format from that metafile. The drawable is used just for that first
 * drawing, so it must live until then, while a source built on a ready metafile does not need one.
 * A failing step makes the request return FALSE.
 */
#include "views/plot/PlotDataSource.h"

#include "graphics/drawing/PlotDrawable2D.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/kernel/files/PrivateTemp.h"
#include "report/output/RgRepGen.h"

#include <cstring>
#include <string>

namespace {

// The application's name and the plot string, each ending in a zero, and a closing zero.
std::string Description() {
    const CWinApp* app = AfxGetApp();
    CString title;
    title.LoadString(PlotDataSource::DescriptionString);
    std::string text = app && app->m_pszAppName ? app->m_pszAppName : "";
    // Appended as a character, so the zero becomes part of the string. Name "App" and string
    // "Plot" give App, zero, Plot, zero, and then the terminator.
    text += '\0';
    text += static_cast<LPCTSTR>(title);
    text += '\0';
    return text; // the string's own terminator is the closing zero
}

// The medium holds a block, or the request fails with the block freed.
BOOL GlobalMedium(HGLOBAL block, DWORD tymed, LPSTGMEDIUM medium) {
    if (!block)
        return FALSE;
    medium->tymed = tymed;
    medium->hGlobal = block;
    return TRUE;
}

} // namespace

PlotDataSource::PlotDataSource(PlotDrawable* drawable, int emf) : m_drawable(drawable), m_emf(emf) {}

PlotDataSource::PlotDataSource(HENHMETAFILE metafile) : m_metafile(metafile) {}

PlotDataSource::~PlotDataSource() {
    if (m_metafile)
        ::DeleteEnhMetaFile(m_metafile);
}

void PlotDataSource::DelayRenderPlot(BOOL drag) {
    FORMATETC format;
    format.tymed = TYMED_ENHMF;
    DelayRenderData(CF_ENHMETAFILE, &format);
    format.tymed = TYMED_MFPICT;
    DelayRenderData(CF_METAFILEPICT, &format);
    // These two are offered without a FORMATETC and so on the default medium, global memory, which
    // is what RenderDrop and RenderText deliver.
    if (drag) {
        DelayRenderData(CF_HDROP);
        DelayRenderData(CF_TEXT);
    }
}

void PlotDataSource::CopyToClipboard(PlotDrawable* drawable) {
    auto* source = new PlotDataSource(drawable, 1);
    source->DelayRenderPlot(FALSE);
    source->SetClipboard(); // the clipboard owns the source from here on
    // Flushing asks for both offered formats now, so OnRenderData runs while the drawable still
    // exists.
    COleDataSource::FlushClipboard();
}

BOOL PlotDataSource::MakeMetaFile() {
    // Later requests reuse the first drawing, so the formats of one source show the same plot.
    if (m_metafile)
        return TRUE;
    CDC screen;
    // The screen is the reference device of the recording. It is a borrowed DC, so it is detached
    // and released below before the CDC's destructor could delete it.
    screen.Attach(::GetDC(nullptr));
    CMetaFileDC dc;
    const std::string description = Description();
    const BOOL begun = dc.CreateEnhanced(&screen, nullptr, nullptr, description.c_str());
    ::ReleaseDC(nullptr, screen.Detach());
    if (!begun)
        return FALSE;
    MDrawable::OnPrepareDC(&dc);
    // The picture is the plot alone, laid out without the room of its view's scroll bars and read-out,
    // which it does not draw: else it pastes with blank bands around it. The screen's layout comes back.
    auto* plot = dynamic_cast<PlotDrawable2D*>(m_drawable);
    // Another kind of drawable is drawn in the layout it already has.
    if (plot) {
        plot->SetReporting(1);
        // The rectangle keeps its value; setting it again with the flag on and against the
        // metafile DC makes the layout for the picture.
        plot->SetBoundingRect(plot->GetBoundingRect(), &dc);
    }
    m_drawable->Draw(&dc);
    if (plot) {
        plot->SetReporting(0);
        // The flag is cleared first, then the same rectangle is set against a screen DC, so the
        // plot on the screen gets its room for bars and read-out back.
        CClientDC screen(nullptr);
        MDrawable::OnPrepareDC(&screen);
        plot->SetBoundingRect(plot->GetBoundingRect(), &screen);
    }
    // Closing ends the recording and yields the handle. If it is null, m_metafile stays null and
    // the next request draws again.
    m_metafile = dc.CloseEnhanced();
    return m_metafile != nullptr;
}

BOOL PlotDataSource::OnRenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium) {
    if (!m_metafile && !m_drawable)
        return FALSE;
    const CLIPFORMAT format = formatEtc->cfFormat;
    // Tested before the metafile is made, so that a request for a format not rendered here costs
    // no drawing.
    if (format != CF_ENHMETAFILE && format != CF_METAFILEPICT && format != CF_HDROP && format != CF_TEXT)
        return FALSE;
    if (!MakeMetaFile())
        return FALSE;
    switch (format) {
    case CF_TEXT: return RenderText(medium);
    case CF_ENHMETAFILE:
        // A copy: the receiver frees what it gets, the source keeps its own for the other formats.
        if (HENHMETAFILE copy = ::CopyEnhMetaFile(m_metafile, nullptr)) {
            medium->tymed = TYMED_ENHMF;
            medium->hEnhMetaFile = copy;
            return TRUE;
        }
        return FALSE;
    case CF_METAFILEPICT: return RenderPicture(medium);
    // The test above leaves CF_HDROP as the one format that can get here.
    default: return RenderDrop(medium);
    }
}

BOOL PlotDataSource::RenderText(LPSTGMEDIUM medium) {
    RgRepGen generator;
    // The generator turns the metafile into a memory block; a null block makes the request fail.
    return GlobalMedium(generator.SendToClipboard(m_metafile), TYMED_HGLOBAL, medium);
}

BOOL PlotDataSource::RenderPicture(LPSTGMEDIUM medium) {
    ENHMETAHEADER header{};
    if (!::GetEnhMetaFileHeader(m_metafile, sizeof header, &header))
        return FALSE;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
    auto* picture = block ? static_cast<METAFILEPICT*>(::GlobalLock(block)) : nullptr;
    HMETAFILE old = picture ? CreateWinMetaFile(m_metafile) : nullptr;
    // One test covers three failures: no block, no lock and no old-style metafile, as each leaves
    // this null. The block is unlocked just when it was locked.
    if (!old) {
        if (picture)
            ::GlobalUnlock(block);
        ::GlobalFree(block);
        return FALSE;
    }
    picture->mm = MM_ANISOTROPIC;
    // The extents of this mapping mode and the metafile's frame are both in hundredths of a
    // millimetre, so values carry over as they are: 12000 stands for 120 mm.
    picture->xExt = header.rclFrame.right;
    picture->yExt = header.rclFrame.bottom;
    // From here on the old-style metafile belongs to the picture and goes to the receiver with the
    // block.
    picture->hMF = old;
    ::GlobalUnlock(block);
    return GlobalMedium(block, TYMED_MFPICT, medium);
}

BOOL PlotDataSource::RenderDrop(LPSTGMEDIUM medium) {
    CString path;
    if (!CreateTempFile(m_emf ? EmfFileName : WmfFileName, path))
        return FALSE;
    if (m_emf) {
        // The copy is written to the file at this path. Deleting the returned handle further down
        // frees the handle and leaves the file on disk for the receiver.
        HENHMETAFILE written = ::CopyEnhMetaFile(m_metafile, path);
        if (!written)
            return FALSE;
        ::DeleteEnhMetaFile(written);
    } else {
        HMETAFILE old = CreateWinMetaFile(m_metafile);
        HMETAFILE written = old ? ::CopyMetaFile(old, path) : nullptr;
        ::DeleteMetaFile(old);
        if (!written)
            return FALSE;
        ::DeleteMetaFile(written);
    }
    return GlobalMedium(CreateHDrop(path), TYMED_HGLOBAL, medium);
}

HMETAFILE PlotDataSource::CreateWinMetaFile(HENHMETAFILE const& metafile) {
    HDC screen = ::GetDC(nullptr);
    HMETAFILE old = nullptr;
    // The first call has no buffer and returns the size needed, 0 on failure; the second fills the
    // buffer.
    if (const UINT size = ::GetWinMetaFileBits(metafile, 0, nullptr, MM_ANISOTROPIC, screen)) {
        std::string bits(size, '\0');
        if (::GetWinMetaFileBits(metafile, size, reinterpret_cast<LPBYTE>(bits.data()), MM_ANISOTROPIC,
                                 screen))
            old = ::SetMetaFileBitsEx(size, reinterpret_cast<const BYTE*>(bits.data()));
    }
    ::ReleaseDC(nullptr, screen);
    return old;
}

BOOL PlotDataSource::CreateTempFile(const CString& name, CString& path) {
    const std::string folder = ZvrPrivateTempFolder();
    if (folder.empty() || name.IsEmpty())
        return FALSE;
    const std::string file = folder + static_cast<LPCTSTR>(name);
    // The file is made here, empty, and filled by the caller; the caller's path is set just when
    // this succeeds.
    if (!ZvrCreateEmptyFile(file))
        return FALSE;
    path = file.c_str();
    return TRUE;
}

HGLOBAL PlotDataSource::CreateHDrop(const CString& path) {
    // The block holds the header, the path and two zeros: a path of 30 characters takes 20 + 30 +
    // 2 = 52 bytes. One zero ends the path and the other ends the list of files.
    const size_t length = static_cast<size_t>(path.GetLength());
    HGLOBAL block =
        ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, sizeof(DROPFILES) + length + 2);
    auto* bytes = block ? static_cast<BYTE*>(::GlobalLock(block)) : nullptr;
    if (!bytes) {
        ::GlobalFree(block);
        return nullptr;
    }
    // The first field is the offset of the path from the start of the block, and the last says
    // that the path is in single-byte characters.
    const DROPFILES header{sizeof(DROPFILES), {0, 0}, FALSE, FALSE};
    std::memcpy(bytes, &header, sizeof header);
    std::memcpy(bytes + sizeof header, static_cast<LPCTSTR>(path), length); // both closing zeros stay
    ::GlobalUnlock(block);
    return block;
}
