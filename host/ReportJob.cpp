#include "host/ReportJob.h"

#include "host/DatabaseList.h"
#include "host/LibraryMessages.h"
#include "host/PageWriter.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/kernel/files/OutputFile.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "platform/win32/user/User.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgProgressDlg.h"
#include "report/output/RgRepGen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <pwd.h>
#include <set>
#include <string>
#include <unistd.h>

namespace zvr::host {

namespace {

constexpr double kHundredthsOfMmPerInch = 2540.0;

// A held snapshot keeps the writers of a database file with a rollback journal waiting for as long
// as the report reads: such a report is read this many times without one, and kept when no other
// connection committed meanwhile, before it is read under the snapshot.
constexpr int kFreeReads = 2;

// The generation's progress dialog, shown on a terminal: after each progress message its
// group name, action and bars are written as a status line. Its parent is a hidden window
// that answers the dialog's cancel request by setting the generator's cancel flag; a Ctrl-C
// (or SIGTERM, SIGHUP) presses the dialog's cancel button.
class TerminalProgress : public RgProgressDlg {
public:
    // `elsewhere`: the progress is also written where the standard error is not a terminal.
    TerminalProgress(RgRepGen& gen, bool elsewhere) : m_gen(gen), m_elsewhere(elsewhere) {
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
            if (zvr::win32::OutputFile::Cancelled() && !m_gen.m_cancel)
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

    // A terminal gets a status line redrawn at every step; a pipe or a log, when asked, one line a
    // report group, when the group starts, instead of thousands of redrawn lines.
    void ShowLine() {
        CString group, action;
        GetDlgItemText(IdGroupName, group);
        GetDlgItemText(IdGroupAction, action);
        if (m_terminal) {
            std::fprintf(stderr, "\r%s %s %-28.28s %-40.40s", Bar(IdReportBar).c_str(),
                         Bar(IdGroupBar).c_str(), Printable((LPCTSTR)group).c_str(),
                         Printable((LPCTSTR)action).c_str());
        } else if (m_elsewhere && group != m_shownGroup) {
            m_shownGroup = group;
            if (!group.IsEmpty())
                std::fprintf(stderr, "%s\n", Printable((LPCTSTR)group).c_str());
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
    const bool m_elsewhere;
    CString m_shownGroup;
};

} // namespace

// The report's project, in a namespace of its own: the reading that holds it is declared in the header.
namespace reportjob_detail {

class Project : public ProjectBase {
public:
    explicit Project(const std::vector<int>& options) {
        for (int option : options)
            m_options.insert(option);
    }

    // Takes the id and the name, as stored, of the project of report method `method`, or where it
    // names none, of the database's first project.
    void Read(int method) {
        MethodStore::Entry entry;
        MethodStore::Describe(method, entry);
        DbQuery query("SELECT id, name FROM project ORDER BY id = :id DESC, id LIMIT 1");
        query.In(":id", entry.projectId).Out(m_id).Out(m_name).First();
    }
};

// The demo's project, with every option the demo's report methods use.
std::unique_ptr<Project> DemoProject() {
    using O = ProjectBase::Option;
    return std::make_unique<Project>(std::vector<int>{O::PhotodiodeArray, O::Suitability, O::SizeExclusion,
                                                      O::MultiDetectorSizeExclusion, O::MassSpectra,
                                                      O::DissolutionData, O::PatternMatch});
}

} // namespace reportjob_detail

namespace {

// The user who runs the report: the login's name, or the account's when no login names it.
std::string UserName() {
    if (const char* user = std::getenv("USER"); user && *user)
        return user;
    const passwd* account = getpwuid(getuid());
    return account && account->pw_name ? account->pw_name : "";
}

// The page played onto a white bitmap at `dpi`, the page's size rounded to whole pixels, as the
// bytes of a PNG that says that resolution, so that it prints at the page's size.
bool PagePng(RgRepGen& gen, int page, int dpi, std::string& png, std::string& error) {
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
    bool made = false;
    if (double(width) * height > CommandLine::kMaxPngPixels) {
        error = "the PNG would be too large: lower --dpi";
    } else {
        HBITMAP bitmap = PageWriter::PlayOnWhite(emf, width, height);
        made = bitmap && zvr::win32::BitmapAsPng(bitmap, png, dpi);
        if (bitmap)
            DeleteObject(bitmap);
    }
    DeleteEnhMetaFile(emf);
    return made;
}

// One PNG per page: FILE.png for a single page, else FILE-1.png to FILE-N.png, replacing the
// earlier report's pages together; `wrote` names the files written.
bool WritePngPages(RgRepGen& gen, const std::string& output, int dpi, std::string& wrote,
                   std::string& error) {
    const int pages = gen.NumPages();
    const auto make = [&gen, dpi](int page, std::string& png, std::string& failure) {
        return PagePng(gen, page, dpi, png, failure);
    };
    if (!PageWriter::WritePages(output, pages, make, error))
        return false;
    wrote = pages == 1 ? output
                       : PageWriter::PagePath(output, 1, pages) + " to " +
                             PageWriter::PagePath(output, pages, pages);
    return true;
}

// A cancelled report is not written: what stood under its name stays.
ReportJob::Status KeptOnCancel(const std::string& output) {
    std::printf("the report was cancelled: %s was left as it was\n", Printable(output).c_str());
    return ReportJob::Incomplete;
}

// A count with its thousands set apart: 99,990.
std::string WithThousands(size_t count) {
    std::string digits = std::to_string(count);
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

// Ids of the report's class that are stored nowhere: the report is made of the others and names
// them as such ("there is no result 999"), each once, the first kNamedIds of a long list and the
// count of the rest, where the generator would say they left the project. `message` stays empty
// when all are stored.
std::set<unsigned> Unstored(int dbClass, const std::vector<unsigned>& ids, std::string& message) {
    constexpr size_t kNamedIds = 10;
    static const struct {
        int dbClass;
        const char* name;
        const char* names;
        const char* table;
    } kKinds[] = {{DbResult, "result", "results", "result"},
                  {DbChromatogram, "chromatogram", "chromatograms", "chromatogram"},
                  {DbLibrary, "library", "libraries", "zelvar.library"},
                  {DbMethod, "method", "methods", "method"},
                  {DbSampleSet, "sample set", "sample sets", "sampleset"}};
    const auto* kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                    [dbClass](const auto& k) { return k.dbClass == dbClass; });
    std::set<unsigned> absent;
    if (kind == std::end(kKinds))
        return absent;
    const CString sql = CString("SELECT count(*) FROM ") + kind->table + " WHERE id = :id";
    std::set<unsigned> looked;
    std::string missing;
    for (unsigned id : ids) {
        int found = 0;
        if (!looked.insert(id).second || !DbQuery(sql).In(":id", id).Out(found).First() || found != 0)
            continue;
        absent.insert(id);
        if (absent.size() <= kNamedIds)
            missing += (missing.empty() ? "" : ", ") + std::to_string(id);
    }
    if (absent.size() > kNamedIds)
        missing += " and " + WithThousands(absent.size() - kNamedIds) + " more";
    if (!absent.empty())
        message = absent.size() == 1 ? "there is no " + std::string(kind->name) + " " + missing
                                     : "there are no " + std::string(kind->names) + " " + missing;
    return absent;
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

// One reading of the report. The generator outlives the method: the method's groups use it when
// they are destroyed.
struct ReportJob::Reading {
    Status status = Complete; // Failed or Incomplete: the report is not written
    std::unique_ptr<reportjob_detail::Project> project = reportjob_detail::DemoProject();
    RgRepGen gen;
    std::unique_ptr<RptMethod> method;
    // Ids stored nowhere and sample sets that give no chromatograms: the report lacks them, and
    // says so.
    std::vector<std::string> missing;
    int result = RgRepGen::Empty;
};

void ReportJob::Generate(Reading& reading, const std::string& methodName, int dbClass,
                         const std::vector<unsigned>& ids, OutputFormat format, std::string& error) {
    const int id = MethodStore::FindByName(methodName.c_str(), Method::Report);
    reading.method.reset(id ? dynamic_cast<RptMethod*>(MethodStore::Fetch(id, RUNTIME_CLASS(RptMethod)))
                            : nullptr);
    if (!reading.method) {
        if (DatabaseLost(error)) {
            reading.status = Incomplete;
        } else {
            error = UnknownReportMethod(methodName);
            reading.status = Failed;
        }
        return;
    }
    RgRepGen& gen = reading.gen;
    reading.project->Read(id);
    gen.SetUserNameTypeProj(UserName().c_str(), "Analyst", reading.project.get(), "");
    gen.m_dbClass = dbClass == DbSampleSet ? DbChromatogram : dbClass;
    std::vector<std::string>& missing = reading.missing;
    missing.resize(1);
    const std::set<unsigned> absent = Unstored(dbClass, ids, missing.front());
    if (missing.front().empty())
        missing.clear();
    std::set<unsigned> emptySets;
    for (unsigned one : ids) {
        if (absent.count(one))
            continue;
        if (dbClass == DbSampleSet) {
            Ids chroms;
            ChromDB::GetSampleSetOfChroms(one, chroms);
            if (chroms.GetSize() == 0 && emptySets.insert(one).second)
                missing.push_back("sample set " + std::to_string(one) + " has no chromatograms");
            gen.m_ids.Append(chroms);
        } else {
            gen.m_ids.Add(one);
        }
    }
    // A PDF is played while the report is generated, its failures from then on those of its
    // export; without its writer, the export below fails. Other pages wait in a temporary file, or
    // where it cannot be made, in memory.
    zvr::win32::OutputFile::ClearLastError();
    if (format == OutputFormat::Pdf)
        gen.StartPdf();
    else
        gen.PutPagesAside();
    {
        TerminalProgress progress(gen, m_progress);
        reading.result = gen.GenerateReport(reading.method.get());
    }
    if (DatabaseLost(error))
        reading.status = Incomplete;
}

std::unique_ptr<ReportJob::Reading> ReportJob::Read(const std::string& methodName, int dbClass,
                                                    const std::vector<unsigned>& ids, OutputFormat format,
                                                    std::string& error) {
    SqlConnection* db = SqlConnection::Current();
    const bool heldSnapshotWaits = db && db->SnapshotHoldsWriters();
    for (int read = 1;; ++read) {
        const bool free = heldSnapshotWaits && read <= kFreeReads;
        if (!free && db && db->BeginSnapshot() != 0) {
            error = "cannot read the database " + std::string(db->DisplayName());
            return nullptr;
        }
        const long long version = free ? db->DataVersion() : -1;
        if (free && m_messages)
            m_messages->HoldBack();
        auto reading = std::make_unique<Reading>();
        std::string failure;
        Generate(*reading, methodName, dbClass, ids, format, failure);
        const bool stood =
            !free || zvr::win32::OutputFile::Cancelled() || (version >= 0 && db->DataVersion() == version);
        if (free && m_messages)
            stood ? m_messages->Show() : m_messages->Drop();
        if (stood) {
            // All is read: writers waiting on the snapshot go on while the report is written.
            if (db)
                db->EndSnapshot();
            error = failure;
            return reading;
        }
        reading.reset();
        std::printf("the database changed while the report was read: reading it again\n");
    }
}

ReportJob::Status ReportJob::Run(const std::string& methodName, int dbClass, const std::vector<unsigned>& ids,
                                 const std::string& output, OutputFormat format, std::string& error) {
    const std::unique_ptr<Reading> reading = Read(methodName, dbClass, ids, format, error);
    if (!reading)
        return Failed;
    if (reading->status != Complete)
        return reading->status;
    return Write(*reading, methodName, output, format, error);
}

ReportJob::Status ReportJob::Write(Reading& reading, const std::string& methodName, const std::string& output,
                                   OutputFormat format, std::string& error) {
    RgRepGen& gen = reading.gen;
    if (zvr::win32::OutputFile::Cancelled())
        return KeptOnCancel(output);
    if (reading.result == RgRepGen::Empty || reading.result == RgRepGen::NoIds || gen.NumPages() == 0) {
        error = reading.result == RgRepGen::NoIds ? "none of the ids can be reported"
                                                  : "the report method is empty";
        for (const std::string& message : reading.missing)
            error += "; " + message;
        return Failed;
    }
    std::printf("generated %d page%s of \"%s\"\n", gen.NumPages(), gen.NumPages() == 1 ? "" : "s",
                Printable(methodName).c_str());
    const CStringArray& errors = gen.LastErrorLog();
    for (const std::string& message : reading.missing)
        std::fprintf(stderr, "zvr2-report: %s\n", Printable(message).c_str());
    for (int i = 0; i < errors.GetSize(); ++i)
        std::fprintf(stderr, "zvr2-report: %s\n", Printable((LPCTSTR)errors[i]).c_str());
    const int lacking = errors.GetSize() + static_cast<int>(reading.missing.size());
    bool written = true;
    std::string wrote = output;
    if (format != OutputFormat::Pdf) // begun with the report
        zvr::win32::OutputFile::ClearLastError();
    switch (format) {
    case OutputFormat::Pdf: written = gen.SendToFile(output.c_str(), RgRepGen::Pdf) == 0; break;
    case OutputFormat::Emf: written = gen.SendToFile(output.c_str(), RgRepGen::Emf) == 0; break;
    case OutputFormat::Text: written = gen.SendToFile(output.c_str(), RgRepGen::Text) == 0; break;
    case OutputFormat::Png: written = WritePngPages(gen, output, m_dpi, wrote, error); break;
    case OutputFormat::None: written = false; break;
    }
    if (!written && zvr::win32::OutputFile::Cancelled()) {
        return KeptOnCancel(output);
    }
    if (!written) {
        if (error.empty())
            error = zvr::win32::OutputFile::LastReason(output);
        return Failed;
    }
    std::printf("wrote %s\n", Printable(wrote).c_str());
    if (lacking > 0) {
        std::printf("the report is incomplete: %d message%s in its error log\n", lacking,
                    lacking == 1 ? "" : "s");
        return Incomplete;
    }
    return Complete;
}

} // namespace zvr::host
