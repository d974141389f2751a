// The PDF writer: pages kept as metafile bytes, played one after another into a PDF
// document written beside the target and moved into place once complete.
#include "platform/pdfwriter/IPdfMetafile.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

class PdfMetafile final : public IPdfMetafile {
public:
    PdfMetafile() = default;
    PdfMetafile(const PdfMetafile&) = delete;
    PdfMetafile& operator=(const PdfMetafile&) = delete;
    ~PdfMetafile() {
        for (HENHMETAFILE page : m_pages)
            DeleteEnhMetaFile(page);
    }

    // A copy of a metafile shares its bytes, so keeping one costs no copying.
    int AddPage(HENHMETAFILE page, int) override {
        HENHMETAFILE copy = page ? CopyEnhMetaFile(page, nullptr) : nullptr;
        if (!copy)
            return 0;
        m_pages.push_back(copy);
        return 1;
    }

    int PageCount() const override { return static_cast<int>(m_pages.size()); }

    int Save(const char* path) override {
        if (!path || !*path || m_pages.empty())
            return 0;
        const std::string part = std::string(path) + ".part";
        const bool written = Write(part.c_str());
        if (!written || std::rename(part.c_str(), path) != 0) {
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

    bool Write(const char* file) const {
        const SIZE size = PageSize(m_pages.front());
        HDC hdc = size.cx > 0 && size.cy > 0 ? zvr::win32::CreatePdfDC(file, size.cx * 0.072, size.cy * 0.072)
                                             : nullptr;
        if (!hdc)
            return false;
        bool ok = true;
        for (HENHMETAFILE emf : m_pages) {
            const int saved = SaveDC(hdc);
            SetMapMode(hdc, MM_HIENGLISH);
            SetMapMode(hdc, MM_ANISOTROPIC);
            SIZE window, viewport;
            GetWindowExtEx(hdc, &window);
            SetWindowExtEx(hdc, window.cx, -window.cy, nullptr);
            GetViewportExtEx(hdc, &viewport);
            SetViewportExtEx(hdc, viewport.cx, viewport.cy, nullptr);
            const RECT rect{0, 0, size.cx, size.cy};
            ok = PlayEnhMetaFile(hdc, emf, &rect) && ok;
            RestoreDC(hdc, saved);
            EndPage(hdc);
        }
        ok = EndDoc(hdc) > 0 && ok;
        DeleteDC(hdc);
        return ok;
    }

    std::vector<HENHMETAFILE> m_pages;
};

} // namespace

extern "C" __attribute__((visibility("default"))) IPdfMetafile* CreateIPdfMetafile() {
    return new PdfMetafile;
}

extern "C" __attribute__((visibility("default"))) void DeleteIPdfMetafile(IPdfMetafile* writer) {
    delete static_cast<PdfMetafile*>(writer);
}
