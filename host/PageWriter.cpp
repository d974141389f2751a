#include "host/PageWriter.h"

#include "host/CommandLine.h"

#include "platform/mfc/drawing/CDC.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/png/PngResolution.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/kernel/LargePages.h"
#include "platform/win32/kernel/files/OutputFile.h"
#include "platform/win32/kernel/files/OutputPageSet.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zvr::host {

namespace {

int Scaled(int thousandths, int perInch) {
    return static_cast<int>(std::lround(thousandths * (perInch / 1000.0)));
}

// A drawing into a DC that is set up as a page, then `drawn` when given; the DC is detached, not
// deleted.
void DrawInto(HDC hdc, int width, int height, const PageWriter::DrawPage& draw,
              const PageWriter::Drawn& drawn) {
    zvr::win32::SetPageMapping(hdc);
    CDC dc;
    dc.Attach(hdc);
    draw(&dc, CRect(0, 0, width, height));
    dc.Detach();
    if (drawn)
        drawn();
}

// A white bitmap selected into a memory DC, ready to be played on.
struct Canvas {
    HBITMAP bitmap = nullptr;
    HDC hdc = nullptr;
    HGDIOBJ old = nullptr;
};

// A top-down 32-bit DIB section of width x height, all white; no DC when the bitmap cannot be made.
Canvas MakeWhiteCanvas(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    Canvas canvas;
    canvas.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (canvas.bitmap) {
        canvas.hdc = CreateCompatibleDC(nullptr);
        canvas.old = SelectObject(canvas.hdc, canvas.bitmap);
        PatBlt(canvas.hdc, 0, 0, width, height, WHITENESS);
    }
    return canvas;
}

// The canvas's bitmap with `emf` played over all of it, out of its DC; null, and nothing kept,
// when there is no page or no DC.
HBITMAP PlayOnto(Canvas canvas, HENHMETAFILE emf, int width, int height) {
    const bool play = emf && canvas.hdc;
    if (play) {
        const RECT rect{0, 0, width, height};
        PlayEnhMetaFile(canvas.hdc, emf, &rect);
    }
    if (canvas.hdc) {
        SelectObject(canvas.hdc, canvas.old);
        DeleteDC(canvas.hdc);
    }
    if (play)
        return canvas.bitmap;
    if (canvas.bitmap)
        DeleteObject(canvas.bitmap);
    return nullptr;
}

// The mark of the pages this program writes, the text of a PNG's Software keyword: only such
// pages of an earlier set are removed, never a file of another program under a page's name.
constexpr char kMarkKeyword[] = "Software";
constexpr char kOwnMark[] = "zvr2-report";
// Bytes of a PNG's start in which its mark is looked for, which comes after the signature, the
// header, the resolution and a palette of up to 256 colours with their transparency.
constexpr size_t kMarkedHead = 4096;

// Whether `path` is a page this program wrote: a file, not a link, whose PNG states the mark.
bool IsOwnPage(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    char head[kMarkedHead];
    const ssize_t got = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::read(fd, head, sizeof head) : -1;
    ::close(fd);
    return got > 0 && zvr::win32::PngText({head, static_cast<size_t>(got)}, kMarkKeyword) == kOwnMark;
}

// The numbers of the pages in the folder of `output` that are named as a set of several pages
// named after it is (PagePath), whatever their number and whatever numbers are missing between,
// each with its name, in order of number.
std::vector<std::pair<int, std::string>> NumberedPages(const std::string& output) {
    constexpr int kSeveral = 0; // any count but one
    constexpr size_t kLongestNumber = 9;
    const std::string folder = zvr::win32::OutputFile::FolderOf(output);
    const std::string first = PageWriter::PagePath(output, 1, kSeveral).substr(folder.size());
    const size_t number = first.rfind("-1") + 1; // where the number stands in a page's name
    const std::string_view before = std::string_view(first).substr(0, number);
    const std::string_view after = std::string_view(first).substr(number + 1);
    std::vector<std::pair<int, std::string>> pages;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return pages;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() <= before.size() + after.size() || !name.starts_with(before) ||
            !name.ends_with(after))
            continue;
        const std::string_view digits =
            name.substr(before.size(), name.size() - before.size() - after.size());
        if (digits.size() > kLongestNumber || digits.front() == '0' ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        const int page = std::stoi(std::string(digits));
        pages.emplace_back(page, folder + std::string(name));
    }
    ::closedir(dir);
    std::sort(pages.begin(), pages.end());
    return pages;
}

// The pages of an earlier set under the names of `output` that a set of `pages` pages lacks, and
// that this program wrote: the numbered ones beyond its last, whatever gaps lie between them, and
// the single page of one page beside numbered ones, or the other way round. The files under those
// names that it did not write go to `foreign`.
std::vector<std::string> EarlierPages(const std::string& output, int pages,
                                      std::vector<std::string>& foreign) {
    std::vector<std::string> earlier;
    const auto sort = [&](std::string name) {
        (IsOwnPage(name) ? earlier : foreign).push_back(std::move(name));
    };
    for (auto& [page, name] : NumberedPages(output))
        if (pages == 1 || page > pages)
            sort(std::move(name));
    struct stat st {};
    if (pages > 1 && ::lstat(output.c_str(), &st) == 0)
        sort(output);
    return earlier;
}

} // namespace

HBITMAP PageWriter::PlayOnWhite(HENHMETAFILE emf, int width, int height) {
    return PlayOnto(MakeWhiteCanvas(width, height), emf, width, height);
}

bool PageWriter::Write(OutputFormat format, const std::string& path, const DrawPage& draw, std::string& error,
                       const Drawn& drawn) const {
    zvr::win32::OutputFile::ClearLastError();
    bool written = false;
    switch (format) {
    case OutputFormat::Emf:
        if (HENHMETAFILE emf = RecordForPrinter(path.c_str(), draw, drawn)) {
            DeleteEnhMetaFile(emf);
            written = true;
        }
        break;
    case OutputFormat::Pdf: written = WritePdf(path, draw, drawn); break;
    case OutputFormat::Png: written = WritePng(path, draw, drawn); break;
    case OutputFormat::None:
    case OutputFormat::Text: break;
    }
    if (!written)
        error = zvr::win32::OutputFile::LastReason(path);
    return written;
}

HENHMETAFILE PageWriter::Record(const char* path, const DrawPage& draw, const Drawn& drawn,
                                HDC reference) const {
    // The frame in hundredths of a millimetre, truncated.
    const RECT frame{0, 0, static_cast<LONG>(m_width * 2.54), static_cast<LONG>(m_height * 2.54)};
    HDC hdc = CreateEnhMetaFile(reference, path, &frame, "zvr2-report\0Chromatogram plot\0");
    if (!hdc)
        return nullptr;
    DrawInto(hdc, m_width, m_height, draw, drawn);
    return CloseEnhMetaFile(hdc);
}

bool PageWriter::WritePdf(const std::string& path, const DrawPage& draw, const Drawn& drawn) const {
    HDC hdc = zvr::win32::CreatePdfDC(path.c_str(), m_width * 0.072, m_height * 0.072, m_title.c_str());
    if (!hdc)
        return false;
    DrawInto(hdc, m_width, m_height, draw, drawn);
    EndPage(hdc);
    const bool ended = EndDoc(hdc) > 0;
    DeleteDC(hdc);
    return ended;
}

HENHMETAFILE PageWriter::RecordForPrinter(const char* path, const DrawPage& draw, const Drawn& drawn) const {
    // Recorded against a printer, not the screen, as a report's pages are, so that the plot's
    // device-unit positions keep a printer's precision wherever the page is played.
    HDC printer = zvr::win32::CreatePdfInfoDC(m_width * 0.072, m_height * 0.072);
    if (!printer)
        return nullptr;
    HENHMETAFILE emf = Record(path, draw, drawn, printer);
    DeleteDC(printer);
    return emf;
}

bool PageWriter::WritePng(const std::string& path, const DrawPage& draw, const Drawn& drawn) const {
    const int width = std::max(Scaled(m_width, m_dpi), 1), height = std::max(Scaled(m_height, m_dpi), 1);
    // The bitmap is made and painted white on a thread of its own, while the page is recorded or,
    // when the drawing holds large buffers that it lets go, once it has, so that the bitmap takes
    // their pages rather than fresh ones; the page is played there as soon as it is recorded, onto
    // pixels still in that core's cache.
    const bool wait = drawn && zvr::win32::LargeBytesHeld() > 0;
    std::promise<HENHMETAFILE> recorded;
    auto play = [width, height, page = recorded.get_future(), wait]() mutable {
        ZvrTakeThreadData();
        if (wait)
            page.wait();
        Canvas canvas = MakeWhiteCanvas(width, height);
        return PlayOnto(canvas, page.get(), width, height);
    };
    std::future<HBITMAP> played = std::async(std::launch::async | std::launch::deferred, std::move(play));
    HENHMETAFILE emf = nullptr;
    try {
        emf = RecordForPrinter(nullptr, draw, drawn);
    } catch (...) {
        recorded.set_value(nullptr); // the player frees its bitmap and ends before the error goes on
        throw;
    }
    recorded.set_value(emf);
    HBITMAP bitmap = played.get();
    const bool saved = bitmap && zvr::win32::SaveBitmapAsPng(bitmap, path.c_str(), m_dpi);
    if (bitmap)
        DeleteObject(bitmap);
    if (emf)
        DeleteEnhMetaFile(emf);
    return saved;
}

std::string PageWriter::PagePath(const std::string& output, int page, int pages) {
    if (pages == 1)
        return output;
    const size_t dot = output.find_last_of('.');
    return output.substr(0, dot) + "-" + std::to_string(page) + output.substr(dot);
}

bool PageWriter::SayLeft(const std::vector<std::string>& foreign) {
    for (const std::string& name : foreign)
        std::fprintf(stderr, "zvr2-report: %s is no page of an earlier report and was left as it was\n",
                     Printable(name).c_str());
    return !foreign.empty();
}

bool PageWriter::WritePages(const std::string& output, int pages, const MakeOnePage& make,
                            std::vector<std::string>& foreign, std::string& error) {
    using zvr::win32::OutputFile;
    zvr::win32::OutputPageSet set;
    for (int page = 1; page <= pages; ++page) {
        const std::string path = PagePath(output, page, pages);
        std::string bytes;
        if (!make(page, bytes, error)) {
            if (error.empty())
                error = OutputFile::ReasonFor(path, 0);
            return false;
        }
        zvr::win32::AddPngText(bytes, kMarkKeyword, kOwnMark);
        if (!set.Add(path, bytes, error))
            return false;
    }
    return set.Commit([&output, pages, &foreign] { return EarlierPages(output, pages, foreign); }, error);
}

} // namespace zvr::host
