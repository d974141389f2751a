#include "host/view/window/ViewPrint.h"

#include "platform/mfc/drawing/CPrintJob.h"
#include "platform/mfc/windows/CView.h"
#include "platform/win32/kernel/Module.h"

#include <cerrno>
#include <cstdlib>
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

bool ViewPrint::ToFile(CView& view, const std::string& path, std::string& error) {
    if (view.PrintToFile(path.c_str()))
        return true;
    error = "cannot print into " + path;
    return false;
}

bool ViewPrint::ToPrinter(CView& view, std::string& error) {
    TemporaryFile pdf("/tmp/zvr2-print-XXXXXX.pdf", 4);
    if (pdf.Path().empty()) {
        error = "cannot make a temporary file to print";
        return false;
    }
    return ToFile(view, pdf.Path(), error) && RunPrintCommand(pdf.Path(), error);
}

} // namespace zvr::host
