#include "host/ReportJob.h"

#include "host/DatabaseList.h"
#include "host/PageWriter.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/kernel/OutputFile.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "platform/win32/user/User.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgProgressDlg.h"
#include "report/output/RgRepGen.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace zvr::host {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
constexpr double kHundredthsOfMmPerInch = 2540.0;

void OnInterrupt(int) {
    g_interrupted = 1;
    std::signal(SIGINT, SIG_DFL); // a second Ctrl-C ends the program
}

// The generation's progress dialog, shown on the terminal: after each progress message its
// group name, action and bars are written as a status line. Its parent is a hidden window
// that answers the dialog's cancel request by setting the generator's cancel flag; a Ctrl-C
// presses the dialog's cancel button.
class TerminalProgress : public RgProgressDlg {
public:
    explicit TerminalProgress(RgRepGen& gen) : m_gen(gen) {
        s_current = this;
        WNDCLASS wc{};
        wc.lpfnWndProc = &TerminalProgress::ParentProc;
        wc.lpszClassName = "ZvrReportProgressParent";
        RegisterClass(&wc);
        m_parent.Attach(CreateWindowEx(0, wc.lpszClassName, "report", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                       nullptr, nullptr));
        if (Create(IDD, &m_parent))
            gen.SetProgressWnd(this);
    }
    ~TerminalProgress() override {
        m_gen.SetProgressWnd(nullptr);
        if (GetSafeHwnd())
            DestroyWindow();
        if (HWND hwnd = m_parent.Detach())
            ::DestroyWindow(hwnd);
        s_current = nullptr;
        if (m_terminal)
            std::fputc('\n', stderr);
    }
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const LRESULT result = RgProgressDlg::WindowProc(message, wParam, lParam);
        if (message >= WM_RG_SETGRPNAME && message <= WM_RG_INCRPTBAR && GetSafeHwnd()) {
            ShowLine();
            if (g_interrupted && !m_gen.m_cancel)
                SendMessage(WM_COMMAND, IDCANCEL, 0);
        }
        return result;
    }

private:
    static LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_RG_CANCEL && s_current) {
            s_current->m_gen.m_cancel = 1;
            return 0;
        }
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }

    // A terminal gets a status line redrawn at every step; a pipe or a log gets one line a report
    // group, when the group starts, instead of thousands of redrawn lines.
    void ShowLine() {
        CString group, action;
        GetDlgItemText(IdGroupName, group);
        GetDlgItemText(IdGroupAction, action);
        if (m_terminal) {
            std::fprintf(stderr, "\r%s %s %-28.28s %-40.40s", Bar(IdReportBar).c_str(),
                         Bar(IdGroupBar).c_str(), (LPCTSTR)group, (LPCTSTR)action);
        } else if (group != m_shownGroup) {
            m_shownGroup = group;
            if (!group.IsEmpty())
                std::fprintf(stderr, "%s\n", (LPCTSTR)group);
        }
    }

    std::string Bar(int id) const {
        constexpr int width = 20;
        PBRANGE range{};
        ::SendDlgItemMessage(m_hWnd, id, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
        const long long pos = ::SendDlgItemMessage(m_hWnd, id, PBM_GETPOS, 0, 0) - range.iLow;
        const long long span = static_cast<long long>(range.iHigh) - range.iLow;
        const int filled = span > 0 ? static_cast<int>(std::clamp(pos * width / span, 0LL, 20LL)) : 0;
        return "[" + std::string(static_cast<size_t>(filled), '#') +
               std::string(static_cast<size_t>(width - filled), '.') + "]";
    }

    static inline TerminalProgress* s_current = nullptr;
    RgRepGen& m_gen;
    CWnd m_parent;
    const bool m_terminal = isatty(STDERR_FILENO) != 0;
    CString m_shownGroup;
};

class Project : public ProjectBase {
public:
    explicit Project(const std::vector<int>& options) {
        m_name = "Demo";
        for (int option : options)
            m_options.insert(option);
        DbQuery query("SELECT id FROM project WHERE name = :name");
        query.In(":name", m_name).Out(m_id).First();
    }
};

// The user who runs the report: the login's name, or the account's when no login names it.
std::string UserName() {
    if (const char* user = std::getenv("USER"); user && *user)
        return user;
    const passwd* account = getpwuid(getuid());
    return account && account->pw_name ? account->pw_name : "";
}

// The page played onto a white bitmap at `dpi`, the page's size rounded to whole pixels, and
// written as a PNG that says that resolution, so that it prints at the page's size.
bool WritePng(RgRepGen& gen, int page, const std::string& path, int dpi, std::string& error) {
    HENHMETAFILE emf = gen.ResolvePgNum(page);
    if (!emf)
        return false;
    CRect frame;
    CSize size;
    gen.GetEMFBounds(emf, frame, size);
    // From the frame itself: the size in whole thousandths of an inch may fall short of it.
    const auto pixels = [dpi](long hundredthsOfMm) {
        return std::max(static_cast<int>(std::lround(hundredthsOfMm * dpi / kHundredthsOfMmPerInch)), 1);
    };
    const int width = pixels(frame.Width()), height = pixels(frame.Height());
    bool saved = false;
    if (double(width) * height > CommandLine::kMaxPngPixels) {
        error = "the PNG would be too large: lower --dpi";
    } else {
        HBITMAP bitmap = PageWriter::PlayOnWhite(emf, width, height);
        saved = bitmap && zvr::win32::SaveBitmapAsPng(bitmap, path.c_str(), dpi);
        if (bitmap)
            DeleteObject(bitmap);
    }
    DeleteEnhMetaFile(emf);
    return saved;
}

// One PNG per page: FILE.png for a single page, else FILE-1.png to FILE-N.png. The pages of an
// earlier, longer report under these names are removed, so that the files that stand there
// are this report's pages alone; `wrote` names the files written.
bool WritePngPages(RgRepGen& gen, const std::string& output, int dpi, std::string& wrote,
                   std::string& error) {
    const int pages = gen.NumPages();
    for (int page = 1; page <= pages; ++page) {
        const std::string path = PageWriter::PagePath(output, page, pages);
        if (!WritePng(gen, page, path, dpi, error)) {
            if (error.empty())
                error = "cannot write " + path;
            return false;
        }
    }
    // Page names of a report of more than one page, whatever this one's count.
    const int several = 0;
    for (int page = pages == 1 ? 1 : pages + 1;; ++page) {
        const std::string stale = PageWriter::PagePath(output, page, several);
        if (zvr::win32::OutputFile::IsProtected(stale) || ::unlink(stale.c_str()) != 0)
            break;
    }
    wrote = pages == 1 ? output
                       : PageWriter::PagePath(output, 1, pages) + " to " +
                             PageWriter::PagePath(output, pages, pages);
    return true;
}

// Ids of the report's class that are stored nowhere, said as such ("there is no result 999"):
// the report would only leave them out as if they had left the project. Empty when all are
// stored, or for a class checked elsewhere.
std::string Unstored(int dbClass, const std::vector<unsigned>& ids) {
    static const struct {
        int dbClass;
        const char* name;
        const char* names;
        const char* table;
    } kKinds[] = {{DbResult, "result", "results", "result"},
                  {DbChromatogram, "chromatogram", "chromatograms", "chromatogram"},
                  {DbLibrary, "library", "libraries", "zelvar.library"},
                  {DbMethod, "method", "methods", "method"}};
    const auto* kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                    [dbClass](const auto& k) { return k.dbClass == dbClass; });
    if (kind == std::end(kKinds))
        return "";
    const CString sql = CString("SELECT count(*) FROM ") + kind->table + " WHERE id = :id";
    std::string missing;
    int count = 0;
    for (unsigned id : ids) {
        int found = 0;
        if (DbQuery(sql).In(":id", id).Out(found).First() && found == 0) {
            missing += (missing.empty() ? "" : ", ") + std::to_string(id);
            ++count;
        }
    }
    if (count == 0)
        return "";
    return count == 1 ? "there is no " + std::string(kind->name) + " " + missing
                      : "there are no " + std::string(kind->names) + " " + missing;
}

// Whether the database server went away while the report was made: what was read of it is not
// the whole report.
bool DatabaseLost(std::string& error) {
    const SqlConnection* db = SqlConnection::Current();
    if (!db || !db->Lost())
        return false;
    error = "the connection to the database server was lost: the report is incomplete and was not written";
    return true;
}

} // namespace

ReportJob::Status ReportJob::Run(const std::string& methodName, int dbClass, const std::vector<unsigned>& ids,
                                 const std::string& output, OutputFormat format, std::string& error) {
    // The generator outlives the method: the method's groups use it when they are destroyed.
    RgRepGen gen;
    const int id = MethodStore::FindByName(methodName.c_str(), Method::Report);
    std::unique_ptr<RptMethod> method(
        id ? dynamic_cast<RptMethod*>(MethodStore::Fetch(id, RUNTIME_CLASS(RptMethod))) : nullptr);
    if (!method) {
        if (DatabaseLost(error))
            return Incomplete;
        error = UnknownReportMethod(methodName);
        return Failed;
    }
    if (error = Unstored(dbClass, ids); !error.empty())
        return Failed;
    Project project({1, 2, 3, 4, 5, 12, 13});
    gen.SetUserNameTypeProj(UserName().c_str(), "Analyst", &project, "");
    gen.m_dbClass = dbClass == DbSampleSet ? DbChromatogram : dbClass;
    for (unsigned one : ids) {
        if (dbClass == DbSampleSet) {
            Ids chroms;
            ChromDB::GetSampleSetOfChroms(one, chroms);
            gen.m_ids.Append(chroms);
        } else {
            gen.m_ids.Add(one);
        }
    }
    // A PDF is played while the report is generated; without its writer, the export below fails.
    if (format == OutputFormat::Pdf)
        gen.StartPdf();
    g_interrupted = 0;
    auto previous = std::signal(SIGINT, OnInterrupt);
    int result;
    {
        TerminalProgress progress(gen);
        result = gen.GenerateReport(method.get());
    }
    std::signal(SIGINT, previous);
    if (DatabaseLost(error))
        return Incomplete;
    if (result == RgRepGen::Empty || result == RgRepGen::NoIds || gen.NumPages() == 0) {
        error = result == RgRepGen::NoIds ? "none of the ids can be reported" : "the report method is empty";
        return Failed;
    }
    std::printf("generated %d page%s of \"%s\"%s\n", gen.NumPages(), gen.NumPages() == 1 ? "" : "s",
                methodName.c_str(), g_interrupted ? " (cancelled)" : "");
    const CStringArray& errors = gen.LastErrorLog();
    for (int i = 0; i < errors.GetSize(); ++i)
        std::fprintf(stderr, "zvr2-report: %s\n", (LPCTSTR)errors[i]);
    bool written = true;
    std::string wrote = output;
    switch (format) {
    case OutputFormat::Pdf: written = gen.SendToFile(output.c_str(), RgRepGen::Pdf) == 0; break;
    case OutputFormat::Emf: written = gen.SendToFile(output.c_str(), RgRepGen::Emf) == 0; break;
    case OutputFormat::Text: written = gen.SendToFile(output.c_str(), RgRepGen::Text) == 0; break;
    case OutputFormat::Png: written = WritePngPages(gen, output, m_dpi, wrote, error); break;
    case OutputFormat::None: written = false; break;
    }
    if (!written) {
        if (error.empty())
            error = "cannot write " + output;
        return Failed;
    }
    std::printf("wrote %s\n", wrote.c_str());
    if (g_interrupted) {
        std::printf("the report is incomplete: cancelled\n");
        return Incomplete;
    }
    if (errors.GetSize() > 0) {
        std::printf("the report is incomplete: %d message%s in its error log\n", errors.GetSize(),
                    errors.GetSize() == 1 ? "" : "s");
        return Incomplete;
    }
    return Complete;
}

} // namespace zvr::host
