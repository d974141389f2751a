#include "host/ReportJob.h"

#include "host/PageWriter.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "platform/win32/user/User.h"
#include "report/output/RgProgressDlg.h"
#include "report/output/RgRepGen.h"
#include "report/engine/RptMethod.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>

namespace zvr::host {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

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

    void ShowLine() {
        CString group, action;
        GetDlgItemText(IdGroupName, group);
        GetDlgItemText(IdGroupAction, action);
        std::fprintf(stderr, "\r%s %s %-28.28s %-40.40s", Bar(IdReportBar).c_str(), Bar(IdGroupBar).c_str(),
                     (LPCTSTR)group, (LPCTSTR)action);
    }

    std::string Bar(int id) const {
        constexpr int width = 20;
        PBRANGE range{};
        ::SendDlgItemMessage(m_hWnd, id, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
        const long long pos = ::SendDlgItemMessage(m_hWnd, id, PBM_GETPOS, 0, 0) - range.iLow;
        const long long span = static_cast<long long>(range.iHigh) - range.iLow;
        const int filled = span > 0 ? static_cast<int>(std::clamp(pos * width / span, 0LL, 20LL)) : 0;
        return "[" + std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(width - filled), '.') +
               "]";
    }

    static inline TerminalProgress* s_current = nullptr;
    RgRepGen& m_gen;
    CWnd m_parent;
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

// The page played onto a white bitmap at `dpi` and written as a PNG.
bool WritePng(RgRepGen& gen, int page, const std::string& path, int dpi) {
    HENHMETAFILE emf = gen.ResolvePgNum(page);
    if (!emf)
        return false;
    CRect frame;
    CSize size;
    gen.GetEMFBounds(emf, frame, size);
    const int width = std::max(size.cx * dpi / 1000, 1), height = std::max(size.cy * dpi / 1000, 1);
    HBITMAP bitmap = PageWriter::PlayOnWhite(emf, width, height);
    const bool saved = bitmap && zvr::win32::SaveBitmapAsPng(bitmap, path.c_str());
    if (bitmap)
        DeleteObject(bitmap);
    DeleteEnhMetaFile(emf);
    return saved;
}

std::string PagePath(const std::string& output, int page, int pages) {
    if (pages == 1)
        return output;
    const size_t dot = output.find_last_of('.');
    return output.substr(0, dot) + "-" + std::to_string(page) + output.substr(dot);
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
    const int id = MethodStore::FindByName(methodName.c_str(), Method::Report);
    std::unique_ptr<RptMethod> method(
        id ? dynamic_cast<RptMethod*>(MethodStore::Fetch(id, RUNTIME_CLASS(RptMethod))) : nullptr);
    if (!method) {
        if (DatabaseLost(error))
            return Incomplete;
        error = "there is no report method \"" + methodName + "\"";
        return Failed;
    }
    RgRepGen gen;
    Project project({1, 2, 3, 4, 5, 12, 13});
    gen.SetUserNameTypeProj(std::getenv("USER") ? std::getenv("USER") : "", "Analyst", &project, "");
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
    if (DatabaseLost(error))
        return Incomplete;
    bool written = true;
    switch (format) {
    case OutputFormat::Pdf: written = gen.SendToFile(output.c_str(), RgRepGen::Pdf) == 0; break;
    case OutputFormat::Emf: written = gen.SendToFile(output.c_str(), RgRepGen::Emf) == 0; break;
    case OutputFormat::Text: written = gen.SendToFile(output.c_str(), RgRepGen::Text) == 0; break;
    case OutputFormat::Png:
        for (int page = 1; page <= gen.NumPages() && written; ++page)
            written = WritePng(gen, page, PagePath(output, page, gen.NumPages()), 150);
        break;
    case OutputFormat::None: written = false; break;
    }
    if (!written) {
        error = "cannot write " + output;
        return Failed;
    }
    std::printf("wrote %s\n", output.c_str());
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
