// The job of zvr2-report: it opens a database (making the demo database when asked), and draws the
// chromatogram plot of a result or a chromatogram, or the 3-D, contour or raster contour plot of
// its 3-D data, to a PNG, PDF or EMF page, or runs a report method.
#include "host/ReportRun.h"

#include "host/ChromPlotJob.h"
#include "host/CommandLine.h"
#include "host/DatabaseFiles.h"
#include "host/DatabaseList.h"
#include "host/HostResources.h"
#include "host/LibraryMessages.h"
#include "host/MapPlotJob.h"
#include "host/PageWriter.h"
#include "host/PlotJobs.h"
#include "host/PlotKinds.h"
#include "host/ReportJob.h"
#include "host/reportmethods/DemoSetup.h"
#include "host/sheets/SheetJob.h"
#include "platform/datamodel/definitions/DrawDef.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/schema/SchemaInstaller.h"
#include "platform/framework/database/ProjectContext.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/database/server/PgConnectAhead.h"
#include "platform/framework/ui/MsgBoard.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/kernel/files/OutputFile.h"
#include "platform/win32/kernel/files/TemporaryRecord.h"
#include "platform/win32/text/FontEngine.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <future>
#include <malloc.h>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

using namespace zvr::host;
using zvr::win32::OutputFile;

namespace {

constexpr int kFailure = 1;
constexpr int kIncomplete = 3;
// Fonts of a plot definition.
constexpr int kScaleFont = 2;
constexpr int kAxisTitleFont = 3;

// The database as given: what messages show of it is masked.
std::string g_database;

// Says why the job failed; after a cancel the failure is the cancel's (a wait on the database
// given up), which Ended says instead.
int Fail(const std::string& message) {
    if (!OutputFile::Cancelled())
        std::fprintf(stderr, "zvr2-report: %s\n",
                     Printable(SqlConnection::HideSecrets(message, g_database)).c_str());
    return kFailure;
}

// The job's status; a job that failed once cancelled says that it was cancelled and that what
// stood under its output's name stays, as a cancel anywhere else does.
int Ended(const CommandLine& command, int status) {
    if (status != kFailure || !OutputFile::Cancelled())
        return status;
    const char* job = command.sheet             ? "property sheet"
                      : !command.report.empty() ? "report"
                      : !command.output.empty() ? "plot"
                      : command.list            ? "listing"
                                                : "run";
    if (command.output.empty())
        std::printf("the %s was cancelled\n", job);
    else
        std::printf("the %s was cancelled: %s was left as it was\n", job, Printable(command.output).c_str());
    return kIncomplete;
}

// Loads the host's resources on a thread of its own, or on the caller's when no thread can start.
// The property sheets' dialogs and texts, three quarters of them, only for a job that draws a sheet:
// every other job waits for its resources once the database is open.
std::future<bool> LoadResources(HostResources& resources, const CommandLine& command, const char* argv0,
                                std::string& error) {
    const bool sheets = command.sheet != 0;
    const auto load = [&resources, argv0, &error, sheets] {
        ZvrTakeThreadData();
        return resources.Load(argv0, error, sheets);
    };
    try {
        return std::async(std::launch::async, load);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, load);
    }
}

// The database's name as messages give it: a connection string's password is masked.
std::string Shown(const CommandLine& command) {
    return Printable((LPCTSTR)SqlConnection::MaskedName(command.database.c_str()));
}

bool OnServer(const CommandLine& command) {
    return SqlConnection::NamesServer(command.database.c_str());
}

// Whether `path` names a regular file (through links); a path the file system refuses to look at
// (no permission, a link loop, a name too long) sets `error`.
bool IsRegularFile(const std::string& path, std::string& error) {
    std::error_code code;
    const std::filesystem::file_status status = std::filesystem::status(path, code);
    if (code && code != std::errc::no_such_file_or_directory && code != std::errc::not_a_directory)
        error = "cannot look at " + path + ": " + code.message();
    return !code && std::filesystem::is_regular_file(status);
}

// Whether the database is there: a file (its system schema is looked at later), or a server
// database with the schema installed (`db` is then open on it).
bool HasDatabase(const CommandLine& command, SqlConnection& db, std::string& error) {
    if (OnServer(command))
        return db.IsOpen() && zvr::schema::InstalledVersion(db) > 0;
    return IsRegularFile(command.database, error);
}

// Refuses, before anything is made, an output that is the database or its system schema (or
// leads there by links), and one that cannot be written; records in `record` the folder of one
// that is a file, for a later run to tidy should this one be killed, or refuses it when it cannot.
bool CheckOutput(const CommandLine& command, zvr::win32::TemporaryRecord& record, std::string& error) {
    ProtectDatabaseFiles(command.database);
    if (command.output.empty())
        return true;
    if (IsDatabaseFile(command.output, error))
        return false;
    OutputFile::RemoveStale(command.output);
    if (!OutputFile::CanWrite(command.output, error))
        return false;
    return OutputFile::IsDevice(command.output) || record.Note(command.output, error);
}

// Whether the current database's system schema holds its tables: an empty or damaged one opens
// as well, and would pass its missing libraries off as none.
bool HasSystemTables() {
    int libraries = 0;
    return DbQuery("SELECT count(*) FROM zelvar.library").Out(libraries).First();
}

// Makes the demo database unless a database is there; false with the reason in `error`.
bool MakeDemo(const CommandLine& command, SqlConnection& db, bool& made, std::string& error) {
    made = !HasDatabase(command, db, error);
    if (!error.empty())
        return false;
    if (!made) {
        std::printf("using the existing database %s\n", Shown(command).c_str());
        return true;
    }
    std::printf("making the demo database %s (seed %llu)\n", Shown(command).c_str(),
                static_cast<unsigned long long>(command.seed));
    zvr::demo::DemoOptions options;
    options.seed = command.seed;
    options.cancelled = [] { return OutputFile::Cancelled(); };
    return MakeDemoDatabase(command.database, options, error);
}

// Writes the page that `job` draws, calling `drawn` once it is drawn.
template <class Job>
int WritePage(const CommandLine& command, Job& job, const PageWriter::Drawn& drawn = {}) {
    std::string error;
    const PageWriter writer(command.width, command.height, command.dpi, (LPCTSTR)job.Describe());
    if (!writer.Write(
            command.format, command.output, [&job](CDC* dc, const CRect& page) { job.Draw(dc, page); }, error,
            drawn)) {
        if (!OutputFile::Cancelled())
            return Fail(error);
        std::printf("the plot was cancelled: %s was left as it was\n", Printable(command.output).c_str());
        return kIncomplete;
    }
    std::printf("wrote %s\n", Printable(command.output).c_str());
    return 0;
}

int DrawMap(const CommandLine& command) {
    const MapPlotJob::Kind kind = command.plot == "3d"       ? MapPlotJob::Kind::Plot3D
                                  : command.plot == "sticks" ? MapPlotJob::Kind::Sticks
                                  : command.plot == "raster" ? MapPlotJob::Kind::RasterContour
                                                             : MapPlotJob::Kind::Contour;
    MapPlotJob job(kind);
    std::string error;
    const bool loaded =
        command.resultId ? job.LoadResult(command.resultId, error) : job.LoadChrom(command.chromId, error);
    if (!loaded)
        return Fail(error + " in " + Shown(command));
    std::printf("drawing %s, %.3f x %.3f in\n", Printable((LPCTSTR)job.Describe()).c_str(),
                command.width / 1000.0, command.height / 1000.0);
    return WritePage(command, job);
}

// A plot of a kind of PlotJobs, by kind and object id.
int DrawPlot(const CommandLine& command) {
    const PlotKind* kind = FindPlotKind(command.plot);
    std::unique_ptr<PlotJob> job = MakePlotJob(command.plot);
    if (!kind || !job)
        return Fail("unknown plot kind '" + command.plot + "' (see zvr2-report --help)");
    std::string error;
    if (!job->Load(command.objectId, error))
        return Fail(error + " in " + Shown(command));
    std::printf("drawing the %s plot of %s, rotation %d, %.3f x %.3f in\n", kind->name,
                Printable((LPCTSTR)job->Describe()).c_str(), command.rotation, command.width / 1000.0,
                command.height / 1000.0);
    // The page writer draws with (dc, page).
    struct Turned {
        PlotJob& job;
        int rotation;
        void Draw(CDC* dc, const CRect& page) { job.Draw(dc, page, rotation); }
        CString Describe() const { return job.Describe(); }
    } turned{*job, command.rotation};
    return WritePage(command, turned);
}

int Draw(const CommandLine& command) {
    if (command.objectId)
        return DrawPlot(command);
    if (command.plot != "chrom")
        return DrawMap(command);
    ChromPlotJob job;
    std::string error;
    const bool loaded =
        command.resultId ? job.LoadResult(command.resultId, error) : job.LoadChrom(command.chromId, error);
    if (!loaded)
        return Fail(error + " in " + Shown(command));
    job.SetRotation(command.rotation);
    std::printf("drawing %s, rotation %d, %.3f x %.3f in\n", Printable((LPCTSTR)job.Describe()).c_str(),
                command.rotation, command.width / 1000.0, command.height / 1000.0);
    return WritePage(command, job, [&job] { job.FreeCurve(); });
}

int Report(const CommandLine& command, LibraryMessages& messages) {
    std::string error;
    const ReportJob::Status status =
        ReportJob(command.dpi, &messages, command.progress)
            .Run(command.report, command.idClass, command.ids, command.output, command.format, error);
    if (!error.empty())
        Fail(error); // a failure, or an incomplete report that was not written
    return status;
}

int Sheet(const CommandLine& command) {
    SheetJob job;
    std::string error;
    if (!job.Load(command.report, command.sheet, error))
        return Fail(error);
    std::printf("drawing the property sheet of %s\n", Printable((LPCTSTR)job.Describe()).c_str());
    std::vector<std::string> foreign;
    if (!job.Write(command.output, {command.idClass, command.ids}, foreign, error))
        return Fail(error);
    return PageWriter::SayLeft(foreign) ? kIncomplete : 0;
}

// The command runs one job and ends. Memory the job frees is kept for its later allocations,
// including the large ones that would otherwise be mapped afresh each time, rather than handed
// back to the system, which would zero new pages for them again: ending a PDF page (its content
// stream and the outlines of its strokes, grown and freed in turn) takes some two hundred page
// faults fewer.
void KeepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

// What a thread of the job did not catch: memory that ran out there ends the job as it would
// on the main thread, with the message and the failure's exit status, not an abort. What stood
// under the output's name stays: the files being written have no name yet.
[[noreturn]] void EndOnFailureOfAThread() {
    try {
        if (const std::exception_ptr failure = std::current_exception())
            std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        constexpr char kMessage[] = "zvr2-report: there is not enough memory for this request\n";
        [[maybe_unused]] const ssize_t said = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
        std::_Exit(kFailure);
    } catch (...) {
    }
    std::abort();
}

int Run(const CommandLine& command, const char* argv0) {
    // A plot's first texts are its axis titles and scales, in the definitions' default fonts:
    // their faces are read while the database opens.
    if (command.resultId || command.chromId) {
        const DrawDef defaults;
        const LOGFONT plotFonts[] = {defaults.m_fonts[kAxisTitleFont], defaults.m_fonts[kScaleFont]};
        zvr::win32::FontEngine::ResolveAhead(plotFonts);
    }
    HostResources resources;
    std::string resourcesError;
    std::future<bool> resourcesLoaded = LoadResources(resources, command, argv0, resourcesError);
    // Opening would create a missing system schema file; a database comes with its own.
    const std::string zelvar = command.database + ".zelvar";
    // A database that is there opens meanwhile. A job without its resources fails with that
    // alone, and says nothing of the database.
    LibraryMessages messages(command.database);
    // A project context, so that a property sheet asks its method's project for the options it shows.
    ProjectContext db;
    std::optional<int> opened;
    const bool server = OnServer(command);
    std::string unseen;
    if (server ||
        (!command.makeDemo && IsRegularFile(command.database, unseen) && IsRegularFile(zelvar, unseen)))
        opened = db.Open(command.database.c_str());
    if (!resourcesLoaded.get())
        return Fail(resourcesError);
    messages.Show();
    if (server && *opened != 0)
        return Fail("cannot open the database " + Shown(command));

    std::string error;
    bool madeDemo = false;
    if (command.makeDemo && !MakeDemo(command, db, madeDemo, error)) {
        if (!OutputFile::Cancelled())
            return Fail("cannot make the demo database: " + error);
        std::printf("making the demo database was cancelled: %s was not made\n", Shown(command).c_str());
        return kIncomplete;
    }
    if (server && !HasDatabase(command, db, error))
        return Fail("there is no schema in the database " + Shown(command));
    if (!server && !IsRegularFile(command.database, error))
        return Fail(error.empty() ? "there is no database " + Shown(command) : error);
    if (!server && !IsRegularFile(zelvar, error))
        return Fail(error.empty() ? "there is no system schema " + zelvar + " beside the database" : error);
    // Held to the end of the run, which may leave temporaries beside its output until then.
    zvr::win32::TemporaryRecord record;
    if (!CheckOutput(command, record, error))
        return Fail(error);

    if (!opened)
        opened = db.Open(command.database.c_str());
    if (*opened != 0)
        return Fail("cannot open the database " + Shown(command));
    SqlConnection::SetCurrent(&db);
    if (command.makeDemo && !madeDemo && !IsDemoDatabase())
        return Fail("the database " + Shown(command) +
                    " is not the demo database: it lacks its report methods");
    if (!HasSystemTables())
        return Fail((server ? "the schema zelvar in " + Shown(command) : "the system schema " + zelvar) +
                    " holds no system tables: it is empty or damaged");
    // Every page of the job agrees with every other, whatever writers do meanwhile: a report
    // keeps its own reads in agreement.
    const bool report = !command.report.empty() && !command.sheet;
    if ((!report || command.list) && db.BeginSnapshot() != 0)
        return Fail("cannot read the database " + Shown(command));
    int status = 0;
    if (command.list && !PrintDatabaseList(stdout))
        status = Fail("cannot read the database " + Shown(command));
    if (status == 0 && (command.resultId || command.chromId || command.objectId)) {
        // Damaged data are said as they are read; the page drawn without them is incomplete.
        const int failures = messages.Failures();
        status = Draw(command);
        if (status == 0 && messages.Failures() > failures) {
            std::printf("the plot is incomplete: its data could not all be read\n");
            status = kIncomplete;
        }
    }
    if (status == 0 && command.sheet)
        status = Sheet(command);
    db.EndSnapshot();
    if (status == 0 && report)
        status = Report(command, messages);
    SqlConnection::SetCurrent(nullptr);
    return status;
}

} // namespace

int zvr2_report_run(int argc, char** argv, zvr::sql::PgConnectionAhead* server) {
    KeepFreedMemory();
    std::set_terminate(EndOnFailureOfAThread);
    zvr::sql::OfferConnectionAhead(server); // the command's, which outlives the job
    CommandLine command;
    try {
        // The ids of a file are read here, as a stream; any length of them may run out of memory.
        int status = 0;
        if (!ParseCommand(argc, argv, command, status))
            return status;
        g_database = command.database;
        OutputFile::CancelOnSignal();
        // A signal ends a wait on the database too: for a lock of a file, for a server's answer.
        SqlConnection::CancelWaitsWhen(&OutputFile::Cancelled);
        // What a killed run left beside its output, wherever that was.
        zvr::win32::TemporaryRecord::RemoveLeftovers();
        return Ended(command, Run(command, argv[0]));
    } catch (const std::bad_alloc&) {
        return Ended(command, Fail("there is not enough memory for this request"));
    } catch (const std::exception& e) {
        return Ended(command, Fail(e.what()));
    }
}
