// ViewPrint: how zvr2-view prints a view: as the PDF that the print job writes, handed to the system's
// print service (its `lp` command) or kept in a file the user names. A view is printed as a page of the
// program: within the page's margins, under a heading that names what it shows, as a report's pages are.
#pragma once

#include <string>

class CView;

namespace zvr::host {

// What a printed page's heading says: what the view shows (a result, a run, a sample set) on its left, the
// page's name on its right.
struct PageHeading {
    std::string what;
    std::string page;
};

class ViewPrint {
public:
    // Whether the PDF writer library loads: without it nothing can be printed.
    static bool CanWritePdf();
    // Whether the print service's `lp` command is on the PATH.
    static bool HasPrintService();

    // Prints `view` into the PDF file `path`; false with the reason in `error`.
    static bool ToFile(CView& view, const PageHeading& heading, const std::string& path, std::string& error);
    // Prints `view` through `lp`; false with the reason (the command's own words when it refused) in `error`.
    static bool ToPrinter(CView& view, const PageHeading& heading, std::string& error);
};

} // namespace zvr::host
