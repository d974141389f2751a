#include "host/view/window/ViewPrint.h"

#include "platform/mfc/drawing/CPrintJob.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/mfc/windows/CView.h"
#include "platform/win32/kernel/Module.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zvr::host {

namespace {

constexpr const char* kPrintCommand = "lp";

// The heading of a printed view: its letters (points), and the room between its rule and the view.
constexpr int kHeadingPoints = 12;
constexpr int kHeadingGap = 150; // thousandths of an inch
constexpr int kPointsAnInch = 72;

// A view printed as a page of the program: its drawing moved into the page's margins below a heading, and
// held there. The view draws from its origin, or into the page's rectangle that it is given: either way
// within the margins, below the heading.
class HeadedPages : public CPrintJob::Pages {
public:
    HeadedPages(CView& view, const PageHeading& heading) : m_view(view), m_heading(heading) {}

    BOOL OnPreparePrinting(CPrintInfo* info) override { return m_view.OnPreparePrinting(info); }
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override { m_view.OnBeginPrinting(dc, info); }
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override {
        m_view.OnPrepareDC(dc, info);
        dc->SetViewportOrg(Body(*dc).TopLeft());
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override {
        DrawHeading(*dc);
        CRect body = Body(*dc);
        CRgn clip;
        clip.CreateRectRgnIndirect(&body);
        dc->SelectClipRgn(&clip);
        dc->DPtoLP(&body);
        info->m_rectDraw = body;
        m_view.OnPrint(dc, info);
        dc->SelectClipRgn(nullptr);
    }
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override { m_view.OnEndPrinting(dc, info); }

private:
    // Device units of a length down the page in thousandths of an inch.
    static int Down(const CDC& dc, int thousandths) {
        return thousandths * dc.GetDeviceCaps(LOGPIXELSY) / 1000;
    }
    // The heading's letters, and its line: the letters with room above and below them.
    static int HeadingHeight(const CDC& dc) {
        return kHeadingPoints * dc.GetDeviceCaps(LOGPIXELSY) / kPointsAnInch;
    }
    static int HeadingLine(const CDC& dc) { return HeadingHeight(dc) * 3 / 2; }
    // Where the view is printed: the printable page below the heading and its gap, in device units.
    static CRect Body(const CDC& dc) {
        CRect body = CPrintJob::Printable(dc);
        body.top += HeadingLine(dc) + Down(dc, kHeadingGap);
        return body;
    }
    // What the view shows on the left in bold, the page's name on the right, a rule under both.
    void DrawHeading(CDC& dc) const {
        DCScope scope(&dc);
        scope.SaveInDeviceUnits();
        scope.BkMode(TRANSPARENT);
        scope.TextColor(RGB(0, 0, 0));
        const CRect page = CPrintJob::Printable(dc);
        LOGFONT font{};
        font.lfHeight = -HeadingHeight(dc);
        std::strcpy(font.lfFaceName, "Arial");
        CRect line(page.left, page.top, page.right, page.top + HeadingLine(dc));
        scope.Select(font);
        dc.DrawText(m_heading.page.c_str(), -1, &line, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
        font.lfWeight = FW_BOLD;
        scope.Select(font);
        dc.DrawText(m_heading.what.c_str(), -1, &line, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        scope.Select(LOGPEN{PS_SOLID, {1, 0}, RGB(0, 0, 0)});
        dc.MoveTo(page.left, line.bottom);
        dc.LineTo(page.right, line.bottom);
    }

    CView& m_view;
    const PageHeading& m_heading;
};

// A file in the temporary folder that goes with this object.
class TemporaryFile {
public:
    explicit TemporaryFile(const char* pattern, int suffixLength) : m_path(pattern) {
        const int fd = mkstemps(m_path.data(), suffixLength);
        if (fd < 0)
            m_path.clear();
        else
            close(fd);
    }
    ~TemporaryFile() {
        if (!m_path.empty())
            unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Runs `lp FILE`; false with what the command said on its error output when it failed.
bool RunPrintCommand(const std::string& file, std::string& error) {
    TemporaryFile said("/tmp/zvr2-lp-XXXXXX.txt", 4);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    if (!said.Path().empty())
        posix_spawn_file_actions_addopen(&files, 2, said.Path().c_str(), O_WRONLY | O_TRUNC, 0);
    std::string command = kPrintCommand, endOfOptions = "--", path = file;
    char* argv[] = {command.data(), endOfOptions.data(), path.data(), nullptr};
    pid_t pid = -1;
    const int started = posix_spawnp(&pid, kPrintCommand, &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (started != 0) {
        error = "cannot run the print command '" + std::string(kPrintCommand) + "'";
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    std::ifstream in(said.Path());
    std::string words(std::istreambuf_iterator<char>(in), {});
    while (!words.empty() && (words.back() == '\n' || words.back() == ' '))
        words.pop_back();
    error = "the print service refused the job" + (words.empty() ? std::string() : ": " + words);
    return false;
}

} // namespace

bool ViewPrint::CanWritePdf() {
    HMODULE writer = ::LoadLibrary(CPrintJob::PdfLibrary);
    if (writer)
        ::FreeLibrary(writer);
    return writer != nullptr;
}

bool ViewPrint::HasPrintService() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + kPrintCommand).c_str(), X_OK) == 0)
            return true;
    return false;
}

bool ViewPrint::ToFile(CView& view, const PageHeading& heading, const std::string& path, std::string& error) {
    HeadedPages pages(view, heading);
    if (CPrintJob::Run(pages, path.c_str()))
        return true;
    error = "cannot print into " + path;
    return false;
}

bool ViewPrint::ToPrinter(CView& view, const PageHeading& heading, std::string& error) {
    TemporaryFile pdf("/tmp/zvr2-print-XXXXXX.pdf", 4);
    if (pdf.Path().empty()) {
        error = "cannot make a temporary file to print";
        return false;
    }
    return ToFile(view, heading, pdf.Path(), error) && RunPrintCommand(pdf.Path(), error);
}

} // namespace zvr::host
