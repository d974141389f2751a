// The PDF writer: each page is played into the PDF document as it is added, so no page is kept;
// the document's bytes are held until saved, then written beside the target and moved into place.
#include "platform/pdfwriter/IPdfMetafile.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <cstdio>
#include <string>

namespace {

class PdfMetafile final : public IPdfMetafile {
public:
    PdfMetafile() = default;
    PdfMetafile(const PdfMetafile&) = delete;
    PdfMetafile& operator=(const PdfMetafile&) = delete;
    ~PdfMetafile() {
        if (m_dc)
            DeleteDC(m_dc);
    }

    // Every page takes the first page's size.
    int AddPage(HENHMETAFILE page, int) override {
        if (!page || m_finished || !GetEnhMetaFileHeader(page, 0, nullptr))
            return 0;
        if (!m_dc) {
            m_size = PageSize(page);
            if (m_size.cx > 0 && m_size.cy > 0)
                m_dc = zvr::win32::CreatePdfStreamDC(m_document, m_size.cx * 0.072, m_size.cy * 0.072);
            if (!m_dc)
                return 0;
        }
        m_played = Play(page) && m_played;
        ++m_pages;
        return 1;
    }

    int PageCount() const override { return m_pages; }

    int Save(const char* path) override {
        if (!path || !*path || m_pages == 0)
            return 0;
        if (!m_finished) {
            m_played = EndDoc(m_dc) > 0 && m_played;
            m_finished = true;
        }
        const std::string part = std::string(path) + ".part";
        if (!m_played || !WriteFile(part.c_str()) || std::rename(part.c_str(), path) != 0) {
            std::remove(part.c_str());
            return 0;
        }
        return 1;
    }

private:
    // Thousandths of an inch of a frame in hundredths of a millimetre.
    static SIZE PageSize(HENHMETAFILE emf) {
        ENHMETAHEADER header{};
        if (!GetEnhMetaFileHeader(emf, sizeof header, &header))
            return SIZE{0, 0};
        return SIZE{static_cast<LONG>((header.rclFrame.right - header.rclFrame.left) / 2.54),
                    static_cast<LONG>((header.rclFrame.bottom - header.rclFrame.top) / 2.54)};
    }

    bool Play(HENHMETAFILE emf) {
        const int saved = SaveDC(m_dc);
        SetMapMode(m_dc, MM_HIENGLISH);
        SetMapMode(m_dc, MM_ANISOTROPIC);
        SIZE window, viewport;
        GetWindowExtEx(m_dc, &window);
        SetWindowExtEx(m_dc, window.cx, -window.cy, nullptr);
        GetViewportExtEx(m_dc, &viewport);
        SetViewportExtEx(m_dc, viewport.cx, viewport.cy, nullptr);
        const RECT rect{0, 0, m_size.cx, m_size.cy};
        const bool played = PlayEnhMetaFile(m_dc, emf, &rect);
        RestoreDC(m_dc, saved);
        EndPage(m_dc);
        return played;
    }

    bool WriteFile(const char* file) const {
        std::FILE* out = std::fopen(file, "wb");
        if (!out)
            return false;
        const bool written = std::fwrite(m_document.data(), 1, m_document.size(), out) == m_document.size();
        return std::fclose(out) == 0 && written;
    }

    std::string m_document; // the PDF as far as it is made
    HDC m_dc = nullptr;
    SIZE m_size{0, 0};
    int m_pages = 0;
    bool m_played = true;
    bool m_finished = false;
};

} // namespace

extern "C" __attribute__((visibility("default"))) IPdfMetafile* CreateIPdfMetafile() {
    return new PdfMetafile;
}

extern "C" __attribute__((visibility("default"))) void DeleteIPdfMetafile(IPdfMetafile* writer) {
    delete static_cast<PdfMetafile*>(writer);
}
