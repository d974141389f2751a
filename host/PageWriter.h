// PageWriter: writes one drawing as a page file, PNG, PDF or EMF, in the report engine's page
// set-up: logical units of thousandths of an inch, y downwards, the origin at the top left.
#pragma once

#include "host/CommandLine.h"
#include "platform/win32/WinTypes.h"

#include <functional>
#include <string>
#include <utility>

class CDC;
class CRect;

namespace zvr::host {

class PageWriter {
public:
    // Draws the page into `dc`, whose logical rectangle `page` it fills.
    using DrawPage = std::function<void(CDC* dc, const CRect& page)>;
    // Lets go what only drawing the page needed (a plot's data), once it is drawn.
    using Drawn = std::function<void()>;

    // width, height: thousandths of an inch; dpi: the resolution of a PNG; title: what is drawn, the
    // title of a PDF.
    PageWriter(int width, int height, int dpi, std::string title = {})
        : m_width(width), m_height(height), m_dpi(dpi), m_title(std::move(title)) {}

    // False with the reason in `error` when the file cannot be written. `drawn`, when given, is
    // called as soon as the page is drawn; while the drawing holds large buffers, a PNG's bitmap
    // is made only after it, so that it takes the memory let go rather than fresh pages.
    bool Write(OutputFormat format, const std::string& path, const DrawPage& draw, std::string& error,
               const Drawn& drawn = {}) const;

    // A white top-down 32-bit bitmap of width x height with `emf` played over all of it; null, and
    // nothing kept, when there is no page or the bitmap cannot be made.
    static HBITMAP PlayOnWhite(HENHMETAFILE emf, int width, int height);

    // The file of page `page` (from 1) of `pages`: FILE-page.ext, or `output` itself for a single page.
    static std::string PagePath(const std::string& output, int page, int pages);

    // The bytes of page `page` (from 1) into `bytes`; false, with the reason in `error` when it
    // knows one, when it cannot make them.
    using MakeOnePage = std::function<bool(int page, std::string& bytes, std::string& error)>;
    // The page set of `pages` pages named after `output` (PagePath), replaced whole: the pages are
    // written first, unnamed, and only when all are there do they replace the earlier set, whose
    // pages beyond this one's (or whose single page, or whose several) are removed last, those of
    // them that this program wrote (its mark in the PNG; OutputPageSet says how a killed run's set is
    // finished). False, with the reason in `error` and the earlier set as it was, on any failure, a
    // cancel, or an earlier page that may not be replaced or removed (a read-only one, another
    // user's in a shared folder).
    static bool WritePages(const std::string& output, int pages, const MakeOnePage& make, std::string& error);

private:
    // The page recorded as an enhanced metafile, into the file `path` or, when null, in memory,
    // against the device `reference` (null: the screen).
    HENHMETAFILE Record(const char* path, const DrawPage& draw, const Drawn& drawn, HDC reference) const;
    // The page recorded against a printer of the page's size, into the file `path` or, when null,
    // in memory.
    HENHMETAFILE RecordForPrinter(const char* path, const DrawPage& draw, const Drawn& drawn) const;
    bool WritePdf(const std::string& path, const DrawPage& draw, const Drawn& drawn) const;
    // The recorded page played onto a bitmap at the PNG's resolution.
    bool WritePng(const std::string& path, const DrawPage& draw, const Drawn& drawn) const;

    int m_width;
    int m_height;
    int m_dpi;
    std::string m_title;
};

} // namespace zvr::host
