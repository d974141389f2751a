#include "host/PageWriter.h"

#include "platform/mfc/CDC.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <cmath>

namespace zvr::host {

namespace {

int Scaled(int thousandths, int perInch) {
    return static_cast<int>(std::lround(thousandths * (perInch / 1000.0)));
}

// A drawing into a DC that is set up as a page; the DC is detached, not deleted.
void DrawInto(HDC hdc, int width, int height, const PageWriter::DrawPage& draw) {
    CDC dc;
    dc.Attach(hdc);
    PageWriter::SetUpPage(&dc);
    draw(&dc, CRect(0, 0, width, height));
    dc.Detach();
}

} // namespace

void PageWriter::SetUpPage(CDC* dc) {
    dc->SetMapMode(MM_HIENGLISH);
    dc->SetMapMode(MM_ANISOTROPIC);
    const CSize window = dc->GetWindowExt();
    dc->SetWindowExt(window.cx, -window.cy);
    dc->SetViewportExt(dc->GetViewportExt());
}

bool PageWriter::Write(OutputFormat format, const std::string& path, const DrawPage& draw,
                       std::string& error) const {
    bool written = false;
    switch (format) {
    case OutputFormat::Emf:
        if (HENHMETAFILE emf = Record(path.c_str(), draw, nullptr)) {
            DeleteEnhMetaFile(emf);
            written = true;
        }
        break;
    case OutputFormat::Pdf:
        written = WritePdf(path, draw);
        break;
    case OutputFormat::Png:
        written = WritePng(path, draw);
        break;
    case OutputFormat::None:
    case OutputFormat::Text:
        break;
    }
    if (!written)
        error = "cannot write " + path;
    return written;
}

HENHMETAFILE PageWriter::Record(const char* path, const DrawPage& draw, HDC reference) const {
    // The frame in hundredths of a millimetre, truncated.
    const RECT frame{0, 0, static_cast<LONG>(m_width * 2.54), static_cast<LONG>(m_height * 2.54)};
    HDC hdc = CreateEnhMetaFile(reference, path, &frame, "zvr2-report\0Chromatogram plot\0");
    if (!hdc)
        return nullptr;
    DrawInto(hdc, m_width, m_height, draw);
    return CloseEnhMetaFile(hdc);
}

bool PageWriter::WritePdf(const std::string& path, const DrawPage& draw) const {
    HDC hdc = zvr::win32::CreatePdfDC(path.c_str(), m_width * 0.072, m_height * 0.072);
    if (!hdc)
        return false;
    DrawInto(hdc, m_width, m_height, draw);
    EndPage(hdc);
    const bool ended = EndDoc(hdc) > 0;
    DeleteDC(hdc);
    return ended;
}

bool PageWriter::WritePng(const std::string& path, const DrawPage& draw) const {
    // Recorded against a printer, not the screen, so that the plot's device-unit positions keep
    // a printer's precision when the page is played at the PNG's resolution.
    HDC printer = zvr::win32::CreatePdfInfoDC(m_width * 0.072, m_height * 0.072);
    HENHMETAFILE emf = printer ? Record(nullptr, draw, printer) : nullptr;
    if (printer)
        DeleteDC(printer);
    if (!emf)
        return false;
    const int width = std::max(Scaled(m_width, m_dpi), 1), height = std::max(Scaled(m_height, m_dpi), 1);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool saved = false;
    if (bitmap) {
        HDC hdc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(hdc, bitmap);
        PatBlt(hdc, 0, 0, width, height, WHITENESS);
        const RECT rect{0, 0, width, height};
        PlayEnhMetaFile(hdc, emf, &rect);
        SelectObject(hdc, old);
        DeleteDC(hdc);
        saved = zvr::win32::SaveBitmapAsPng(bitmap, path.c_str(), m_dpi);
        DeleteObject(bitmap);
    }
    DeleteEnhMetaFile(emf);
    return saved;
}

} // namespace zvr::host
