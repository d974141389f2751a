// CommandLine: the options of zvr2-report, parsed and checked before anything is opened.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zvr::host {

// The kind of file written, from the output's extension.
enum class OutputFormat { None, Png, Pdf, Emf, Text };

struct CommandLine {
    bool help = false;
    std::string database;
    bool makeDemo = false;
    uint64_t seed = 1;
    bool list = false;
    unsigned resultId = 0; // one of resultId and chromId is set to draw
    unsigned chromId = 0;
    int rotation = 0;
    // What is drawn: "chrom" the chromatogram plot; of the run's 3-D data "3d" the 3-D plot,
    // "sticks" the 3-D stick plot of mass spectra, "contour" the contour map.
    // With objectId: a plot kind of PlotJobs of the object with that id.
    std::string plot = "chrom";
    unsigned objectId = 0;
    int width = 7500; // thousandths of an inch
    int height = 4500;
    int dpi = 150; // PNG only
    // The most pixels a PNG page may have: a legal-size page (8.5 by 14 inches) at the highest
    // --dpi, whose bitmap takes some 700 megabytes.
    static constexpr double kMaxPngPixels = 8.5 * 14 * 1200 * 1200;
    std::string output;
    OutputFormat format = OutputFormat::None;
    // A report method run on ids of one class (3 chromatograms, 4 results, 18 sample sets).
    std::string report;
    int idClass = 0;
    std::vector<unsigned> ids;
    // With a report method and no ids: the property sheet of its group `sheet` (from 1), as PNGs.
    int sheet = 0;
    // A report's progress goes to a terminal; with this also to a pipe or a file, one line a group.
    bool progress = false;
    // Whether ids given as @FILE are read; when not, such a list counts as given and is left for a
    // later parse to read (standard input can be read only once).
    bool readIdFiles = true;

    // Parses the arguments; on a usage error returns false with the reason in `error`.
    bool Parse(int argc, const char* const* argv, std::string& error);

    static const char* Usage();

private:
    bool HasIds() const { return !ids.empty() || m_idFileUnread; }
    bool CheckReport(std::string& error);
    bool CheckSheet(std::string& error);

    bool m_idFileUnread = false;
};

// Parses the arguments into `command` as zvr2-report does; false when there is no job to run: the
// usage is printed for --help (status 0), a usage error on the standard error (status 2).
bool ParseCommand(int argc, const char* const* argv, CommandLine& command, int& status);

// The format named by the file's extension (case-insensitive), None for any other.
OutputFormat FormatOfPath(const std::string& path);

// `text` as a message or a listing shows it: control characters (the bidirectional ones included)
// and bytes that are no UTF-8 are written as \xHH, byte by byte, so that a name given or stored
// cannot move the terminal's cursor, change its state or turn the text around it.
std::string Printable(std::string_view text);

} // namespace zvr::host
