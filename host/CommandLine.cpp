/*
 * Turns the program's arguments into a checked CommandLine. ParseCommand calls Parse, which reads
 * the options in order, stops at the first bad one, and then checks that they fit together; report
 * commands go on to CheckReport, and those with a sheet to CheckSheet. A zero id or sheet and an
 * empty string mean that the option was not given, so the number parsers refuse 0 for these.
 * Errors travel as text up to ParseCommand, which passes them through Printable, since they may
 * quote the arguments, and sets the exit status.
 */
#include "host/CommandLine.h"

#include "host/PlotKinds.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

namespace zvr::host {

namespace {

constexpr int kMinSize = 500;   // thousandths of an inch
constexpr int kMaxSize = 40000; // a large plotter page

bool ParseUnsigned(const char* text, uint64_t max, uint64_t& value) {
    // strtoull would skip leading blanks and take a sign, turning -1 into the largest value, so
    // the first character must be a digit.
    if (!std::isdigit(static_cast<unsigned char>(*text)))
        return false;
    // Only errno tells an overflow from a true maximum, and strtoull does not clear it on success:
    // a value left by an earlier call would look like a failure.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    // The test of end refuses trailing characters, as in 12a. value is written only on success.
    if (errno != 0 || *end != '\0' || v > max)
        return false;
    value = v;
    return true;
}

// One side of --size: up to 100 (or with a decimal point) in inches, else in thousandths.
bool ParseLength(const std::string& text, int& thousandths) {
    // The first character keeps out blanks, signs and the words inf and nan, which strtod would
    // accept; an overflow such as 1e999 is caught by isfinite below.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.'))
        return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v))
        return false;
    // 8 gives 8000 and 7.5 gives 7500, while 7500 is taken as it stands; 600.0 counts as inches
    // because of its point and is then too large.
    const bool inches = v <= 100.0 || text.find('.') != std::string::npos;
    const double t = inches ? v * 1000.0 : v;
    // The limits apply before rounding: 0.4999 inches is 499.9 and refused, though it would round
    // to 500.
    if (t < kMinSize || t > kMaxSize)
        return false;
    thousandths = static_cast<int>(std::lround(t));
    return true;
}

// A comma-separated list of ids, each above 0.
bool ParseIds(const char* text, std::vector<unsigned>& ids) {
    std::string s(text);
    size_t start = 0;
    // The <= gives a trailing comma one more pass with an empty element, so that "3," fails just
    // as "3,,5" does.
    while (start <= s.size()) {
        const size_t comma = s.find(',', start);
        const std::string one =
            s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        uint64_t id = 0;
        if (!ParseUnsigned(one.c_str(), UINT32_MAX, id) || id == 0)
            return false;
        // Order and duplicates are kept. Ids found before a bad one stay in the vector, but Parse
        // then fails as a whole.
        ids.push_back(static_cast<unsigned>(id));
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
    return false;
}

// The most characters of one id in an ids file: the largest id has 10 digits; leading zeros
// beyond these make no id users write.
constexpr size_t kLongestId = 20;

// `word` as a message shows it: what does not print as '?', and cut after kLongestId.
std::string ShownWord(const std::string& word) {
    std::string shown;
    for (char c : word.substr(0, kLongestId))
        shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    return word.size() > kLongestId ? shown + "..." : shown;
}

// The ids of @FILE (@-: standard input), separated by commas, blanks or new lines; lists
// longer than one argument can carry come this way. The file is read as it comes, a word at a
// time, so that an endless or binary one (/dev/zero) fails at its first bad word.
bool ReadIds(const std::string& file, std::vector<unsigned>& ids, std::string& error) {
    std::FILE* in = file == "-" ? stdin : std::fopen(file.c_str(), "r");
    if (!in) {
        error = "cannot read the ids in " + file + ": " + std::strerror(errno);
        return false;
    }
    constexpr std::string_view kSeparators = ", \t\n\v\f\r";
    std::string word;
    // Ends the current word: on success its id is appended and the word emptied for the next one,
    // on failure the message is set and the reading stops.
    const auto take = [&]() {
        uint64_t value = 0;
        if (word.size() > kLongestId || !ParseUnsigned(word.c_str(), UINT32_MAX, value) || value == 0) {
            error = "bad id '" + ShownWord(word) + "' in " + file;
            return false;
        }
        ids.push_back(static_cast<unsigned>(value));
        word.clear();
        return true;
    };
    bool ok = true;
    // c is an int so that EOF stays distinct from the byte 0xff.
    for (int c; ok && (c = std::getc(in)) != EOF;) {
        if (kSeparators.find(static_cast<char>(c)) == std::string_view::npos) {
            word += static_cast<char>(c);
            // The first character past kLongestId makes take fail at once, so a word never grows
            // beyond 21 characters, however long the input runs on.
            ok = word.size() <= kLongestId || take();
        } else if (!word.empty()) {
            ok = take();
        }
    }
    // The last word may end with the file, without a separator after it.
    ok = ok && (word.empty() || take());
    // getc returns EOF for a read error as well as for the end, so the two are told apart here;
    // without this, a list cut short would pass as complete.
    if (ok && std::ferror(in)) {
        error = "cannot read the ids in " + file + ": " + std::strerror(errno);
        ok = false;
    }
    // Standard input was not opened here and stays open.
    if (in != stdin)
        std::fclose(in);
    if (ok && ids.empty()) {
        error = "there are no ids in " + file;
        ok = false;
    }
    return ok;
}

// The plots of a result's or a chromatogram's run: its chromatogram or one of its 3-D data.
bool IsRunPlot(const std::string& plot) {
    return plot == "chrom" || plot == "3d" || plot == "sticks" || plot == "contour" || plot == "raster";
}

bool ParseSize(const char* text, int& width, int& height) {
    const std::string s(text);
    // 7.5x4.5 splits into 7500 and 4500. A missing side reaches ParseLength as an empty string and
    // fails there.
    const size_t x = s.find_first_of("xX");
    return x != std::string::npos && ParseLength(s.substr(0, x), width) &&
           ParseLength(s.substr(x + 1), height);
}

// UTF-8 lead bytes, with the length of their sequence and the range of its second byte: the
// ranges rule out overlong forms, surrogates, code points past U+10FFFF and the C1 controls
// (C2 80 to C2 9F).
struct Utf8Lead {
    unsigned first, last;
    size_t length;
    unsigned low, high;
};
constexpr Utf8Lead kUtf8Leads[] = {
    {0xc2, 0xc2, 2, 0xa0, 0xbf}, {0xc3, 0xdf, 2, 0x80, 0xbf}, {0xe0, 0xe0, 3, 0xa0, 0xbf},
    {0xe1, 0xec, 3, 0x80, 0xbf}, {0xed, 0xed, 3, 0x80, 0x9f}, {0xee, 0xef, 3, 0x80, 0xbf},
    {0xf0, 0xf0, 4, 0x90, 0xbf}, {0xf1, 0xf3, 4, 0x80, 0xbf}, {0xf4, 0xf4, 4, 0x80, 0x8f}};

// The bidirectional controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) in
// UTF-8: each may make a terminal show the text around it in another order than it stands.
bool IsBidiControl(std::string_view sequence) {
    constexpr std::string_view kControls[] = {"\u061c", "\u200e", "\u200f", "\u202a", "\u202b", "\u202c",
                                              "\u202d", "\u202e", "\u2066", "\u2067", "\u2068", "\u2069"};
    // Compares the whole sequence, so the caller has to pass exactly one character.
    return std::find(std::begin(kControls), std::end(kControls), sequence) != std::end(kControls);
}

// The length of the UTF-8 sequence of a character that prints, at `text[at]`; 0 for a control
// character (C0, DEL, C1, bidirectional) or a byte that starts no whole sequence.
size_t PrintingSequence(std::string_view text, size_t at) {
    // Past the end it yields 0, which is below every lower bound used here, so a sequence cut off
    // by the end of the text is refused without a length test.
    const auto byte = [&text](size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    const unsigned lead = byte(at);
    if (lead < 0x80)
        return lead >= 0x20 && lead != 0x7f ? 1 : 0;
    // The bytes c3 a9 match the second form, a9 lying in 80 to bf, and give 2. Continuation bytes,
    // c0, c1 and f5 to ff match no form and give 0.
    for (const Utf8Lead& form : kUtf8Leads) {
        if (lead < form.first || lead > form.last)
            continue;
        if (byte(at + 1) < form.low || byte(at + 1) > form.high)
            return 0;
        for (size_t i = 2; i < form.length; ++i)
            if (byte(at + i) < 0x80 || byte(at + i) > 0xbf)
                return 0;
        // U+202E, bytes e2 80 ae, is well formed and gets this far; only this test makes it 0.
        return IsBidiControl(text.substr(at, form.length)) ? 0 : form.length;
    }
    return 0;
}

} // namespace

OutputFormat FormatOfPath(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    // A slash after the last dot means that the dot belongs to a folder, as in out.d/plot, and
    // that the file has no extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return OutputFormat::None;
    std::string ext = path.substr(dot + 1);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char above 7f may be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "png")
        return OutputFormat::Png;
    if (ext == "pdf")
        return OutputFormat::Pdf;
    if (ext == "emf")
        return OutputFormat::Emf;
    if (ext == "txt")
        return OutputFormat::Text;
    return OutputFormat::None;
}

bool CommandLine::Parse(int argc, const char* const* argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Help ends the parsing with success: later arguments are not read, and the checks below,
        // such as the one for --db, are skipped.
        if (option == "--help" || option == "-h") {
            help = true;
            return true;
        }
        if (option == "--make-demo") {
            makeDemo = true;
            continue;
        }
        if (option == "--list") {
            list = true;
            continue;
        }
        if (option == "--progress") {
            progress = true;
            continue;
        }
        // The options without a value are done with, so from here on each needs a next argument. A
        // last argument that starts with -- gets the message about the missing value, whether the
        // option is known or not.
        if (i + 1 >= argc) {
            error = option.rfind("--", 0) == 0 ? "option " + option + " needs a value"
                                               : "unknown argument '" + option + "'";
            return false;
        }
        // Consumes the next argument whatever it looks like; one that begins with -- is still
        // taken as the value.
        const char* value = argv[++i];
        uint64_t number = 0;
        bool ok = true;
        if (option == "--db") {
            database = value;
        } else if (option == "--out") {
            output = value;
        } else if (option == "--seed") {
            ok = ParseUnsigned(value, UINT64_MAX, seed);
        } else if (option == "--result" || option == "--chrom") {
            // 0 is refused because the checks after the loop read it as not given. When an option
            // is repeated, the last one counts.
            ok = ParseUnsigned(value, UINT32_MAX, number) && number > 0;
            (option == "--result" ? resultId : chromId) = static_cast<unsigned>(number);
        } else if (option == "--plot") {
            plot = value;
            ok = IsRunPlot(plot) || FindPlotKind(plot);
        } else if (option == "--id") {
            ok = ParseUnsigned(value, UINT32_MAX, number) && number > 0;
            objectId = static_cast<unsigned>(number);
        } else if (option == "--rotation") {
            ok = ParseUnsigned(value, 3, number);
            rotation = static_cast<int>(number);
        } else if (option == "--dpi") {
            ok = ParseUnsigned(value, 1200, number) && number >= 24;
            dpi = static_cast<int>(number);
        } else if (option == "--report") {
            report = value;
        } else if (option == "--results" || option == "--chroms" || option == "--sample-sets" ||
                   option == "--libraries" || option == "--methods") {
            idClass = option == "--results"     ? 4
                      : option == "--chroms"    ? 3
                      : option == "--libraries" ? 22
                      : option == "--methods"   ? 17
                                                : 18;
            // A later option of this group replaces the ids as well as idClass, so that ids of two
            // classes never mix.
            ids.clear();
            // With readIdFiles off, @FILE is only noted and ids stays empty; CheckSheet then
            // refuses it. ReadIds sets its own message, so its failure returns directly instead of
            // through the general one below.
            m_idFileUnread = value[0] == '@' && !readIdFiles;
            if (value[0] != '@')
                ok = ParseIds(value, ids);
            else if (readIdFiles && !ReadIds(value + 1, ids, error))
                return false;
        } else if (option == "--sheet") {
            ok = ParseUnsigned(value, INT32_MAX, number) && number > 0;
            sheet = static_cast<int>(number);
        } else if (option == "--size") {
            ok = ParseSize(value, width, height);
        } else {
            error = "unknown argument '" + option + "'";
            return false;
        }
        if (!ok) {
            error = "bad value '" + std::string(value) + "' for " + option;
            return false;
        }
    }
    if (database.empty()) {
        error = "--db PATH is required";
        return false;
    }
    const bool runPlot = IsRunPlot(plot);
    // Valid are a run plot without --id and another kind with it. chrom with --id 5 compares true
    // with true, and another kind without --id false with false; both are errors.
    if (runPlot == (objectId != 0)) {
        error = "--plot KIND and --id ID go together";
        return false;
    }
    // Reports leave here, before the checks for drawing a plot. Ids without --report come this way
    // too, so that CheckReport can ask for the name.
    if (!report.empty() || HasIds())
        return CheckReport(error);
    const bool draw = resultId || chromId || objectId;
    if (resultId && chromId) {
        error = "give either --result or --chrom, not both";
        return false;
    }
    if (objectId && (resultId || chromId)) {
        error = "give either --plot or --result and --chrom, not both";
        return false;
    }
    if (!draw && !list && !makeDemo) {
        error = "nothing to do: give --result ID or --chrom ID with --out FILE, or --list";
        return false;
    }
    // Both or neither: drawing without a file fails, and so does --out when only --list or
    // --make-demo is given.
    if (draw != !output.empty()) {
        error = draw ? "--out FILE is required to draw" : "--out needs --result ID or --chrom ID";
        return false;
    }
    if (draw) {
        format = FormatOfPath(output);
        // FormatOfPath also knows .txt, which only CheckReport accepts.
        if (format == OutputFormat::None || format == OutputFormat::Text) {
            error = "unknown output extension of '" + output + "' (use .png, .pdf or .emf)";
            return false;
        }
        // 7500 by 4500 at 150 dpi gives 1125 x 675 = 759375 pixels. The product is taken in double
        // because the largest page, 40000 square at 1200 dpi, has 2304000000, more than a 32-bit
        // int holds.
        const double pixels = double(width) * dpi / 1000.0 * (double(height) * dpi / 1000.0);
        if (format == OutputFormat::Png && pixels > kMaxPngPixels) {
            error = "the PNG would be too large: lower --dpi or --size";
            return false;
        }
    }
    return true;
}

bool CommandLine::CheckReport(std::string& error) {
    // A sheet has rules of its own, as its ids are optional.
    if (sheet)
        return CheckSheet(error);
    if (report.empty() || !HasIds() || output.empty()) {
        error = "a report needs --report NAME, the ids (--results, --chroms, --sample-sets, --libraries or "
                "--methods) "
                "and "
                "--out FILE";
        return false;
    }
    if (resultId || chromId || objectId) {
        error = "give either a report or a plot, not both";
        return false;
    }
    format = FormatOfPath(output);
    if (format == OutputFormat::None) {
        error = "unknown output extension of '" + output + "' (use .pdf, .emf, .txt or .png)";
        return false;
    }
    return true;
}

bool CommandLine::CheckSheet(std::string& error) {
    // The preview may be drawn on results or chromatograms given in the command.
    const bool previewIds = !m_idFileUnread && (ids.empty() || idClass == 3 || idClass == 4);
    // An empty id list is accepted here, but ids of classes other than 3 and 4, which Parse gives
    // to --chroms and --results, are refused, as is an id file that was not read. A missing --out
    // passes this test and fails the next, its format being None.
    if (report.empty() || !previewIds || resultId || chromId || objectId) {
        error = "--sheet N goes with --report NAME, --out FILE.png and --results or --chroms alone";
        return false;
    }
    format = FormatOfPath(output);
    if (format != OutputFormat::Png) {
        error = "a property sheet is written as PNGs: give --out FILE.png";
        return false;
    }
    return true;
}

std::string Printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    // Each pass moves on by one printing character or one escaped byte, and after an escaped byte
    // the next is tried as a new start: e2 80 ae comes out as \xe2\x80\xae.
    for (size_t at = 0; at < text.size();) {
        if (const size_t length = PrintingSequence(text, at)) {
            shown.append(text.substr(at, length));
            at += length;
            continue;
        }
        // An escape takes four characters and the terminating zero, so it fits.
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[at++]));
        shown += escaped;
    }
    return shown;
}

bool ParseCommand(int argc, const char* const* argv, CommandLine& command, int& status) {
    constexpr int kUsageError = 2;
    std::string error;
    // Returning false tells the caller to stop with status; on true, status is left as it was.
    if (!command.Parse(argc, argv, error)) {
        std::fprintf(stderr, "zvr2-report: %s (see zvr2-report --help)\n", Printable(error).c_str());
        status = kUsageError;
        return false;
    }
    if (command.help) {
        std::puts(CommandLine::Usage());
        PrintPlotKinds(stdout);
        status = 0;
        return false;
    }
    return true;
}

// The ranges named in the text repeat those checked in Parse and ParseLength (0.5 to 40 inches, 24
// to 1200 dpi, rotation 0 to 3) and have to change with them. The text has no final newline, as
// the puts in ParseCommand adds one.
const char* CommandLine::Usage() {
    return "usage: zvr2-report --db PATH [--make-demo [--seed N]] [--list]\n"
           "                   [(--result ID | --chrom ID) --out FILE.png|pdf|emf\n"
           "                    [--plot chrom|3d|sticks|contour|raster]\n"
           "                   [--plot KIND --id ID --out FILE.png|pdf|emf]\n"
           "                    [--rotation 0-3] [--size WxH] [--dpi N]]\n"
           "                   [--report NAME (--results | --chroms | --sample-sets | --libraries |\n"
           "                    --methods) ID,...\n"
           "                    --out FILE.pdf|emf|txt|png [--progress]]\n"
           "                   [--report NAME --sheet N [--results IDS] --out FILE.png]\n"
           "\n"
           "Draws the chromatogram plot of a result (with its peaks) or of a chromatogram,\n"
           "with the gradient of its instrument method, as a report page holds it.\n"
           "\n"
           "  --db PATH       the database: a file (its system schema is PATH.zelvar beside it),\n"
           "                  or a PostgreSQL server's database as a connection string,\n"
           "                  postgresql://[USER@]HOST[:PORT]/NAME[?host=SOCKET-FOLDER]; give\n"
           "                  the password in PGPASSWORD or ~/.pgpass: one in the string is\n"
           "                  masked in messages, but other users may see it as the command starts.\n"
           "                  Connecting waits 30 seconds at most for the server: connect_timeout=N\n"
           "                  in the string (or PGCONNECT_TIMEOUT) waits N seconds, 0 for ever\n"
           "  --make-demo     first create the demo database at PATH when it does not exist\n"
           "                  (on a server: when the database has no schema yet; it is made in\n"
           "                  one transaction, so that one cut short or failed leaves nothing)\n"
           "  --seed N        the demo database's seed (default 1)\n"
           "  --list          list the results, chromatograms and report methods (with their\n"
           "                  groups counted as --sheet counts them) of the database\n"
           "  --result ID     draw result ID: its chromatogram and integrated peaks\n"
           "  --chrom ID      draw chromatogram ID without peaks\n"
           "  --out FILE      the file to write; its extension chooses PNG, PDF or EMF\n"
           "  --plot KIND     chrom: the chromatogram plot (default); of the run's photodiode-array\n"
           "                  or mass spectra: 3d the 3-D plot, sticks the 3-D stick plot of\n"
           "                  mass spectra, contour the contour map (traced iso-lines of\n"
           "                  photodiode-array data, a raster of mass spectra), raster the\n"
           "                  raster contour map of either; each with its level legend;\n"
           "                  with --id ID one of the kinds listed below of the object ID\n"
           "  --rotation N    quarter turns of the plot, 0 to 3 (default 0: time across)\n"
           "  --size WxH      the plot's size: up to 100 (or with a decimal point) in inches,\n"
           "                  else in thousandths of an inch; 0.5 to 40 inches (default 7.5x4.5)\n"
           "  --dpi N         resolution of a PNG, 24 to 1200 (default 150)\n"
           "  --report NAME   run the stored report method NAME on the ids given by\n"
           "  --results IDS   results, --chroms IDS chromatograms or --sample-sets IDS the\n"
           "                  chromatograms of sample sets, --libraries IDS the spectra of\n"
           "                  spectral libraries, --methods IDS stored methods (comma-separated\n"
           "                  ids, or @FILE: the ids in FILE, @- on standard input, separated\n"
           "                  by commas, blanks or new lines); --out FILE writes PDF, one\n"
           "                  EMF, text, or one PNG per page (FILE-1.png to FILE-N.png, or\n"
           "                  FILE.png when there is a single page); Ctrl-C cancels; exit\n"
           "                  status 3 when the report is incomplete\n"
           "  --progress      a report's progress, which goes to a terminal, also into a pipe\n"
           "                  or a file: the name of each report group as it starts\n"
           "  --sheet N       with --report NAME: the property sheet of the method's group N\n"
           "                  (its preview on the --results or --chroms IDS given)\n"
           "                  (counted from 1 through its body, page header, page footer,\n"
           "                  first-page header and first-page footer), each page with the\n"
           "                  group's live preview beside it, one PNG per page (as a report's)\n"
           "  --help          this text\n"
           "\n"
           "Every file is written whole or not at all: what stood under its name stays until\n"
           "the new file replaces it. An output that is the database, or one made read-only,\n"
           "is refused. PNG pages replace the earlier report's pages together, removing only\n"
           "pages that zvr2-report wrote (any other file under a page's name is left and named,\n"
           "exit 3); a second report to the same name waits for the first. A run killed\n"
           "outright leaves hidden .zvr2-* files beside its output or its demo database.\n"
           "Each run records the folder it writes in under ~/.local/state/zvr2 (one that\n"
           "cannot says so and writes nothing), so that the user's next run of any job,\n"
           "whatever its folder or TMPDIR (zvr2-report --db PATH --list will do), removes\n"
           "them, as does the user's next run into that folder; when the kill came while\n"
           "pages were put in place, it first puts the rest in place, so that the earlier\n"
           "pages or the new ones stand whole, unless a later run has replaced one of them\n"
           "since. A run holds a lock on what it leaves while it lives: nothing of a live\n"
           "run's is touched, whatever its process id or PID namespace.\n"
           "\n"
           "Exit status: 0 done, 1 failure (database, id, writing, memory), 2 usage error,\n"
           "3 done but incomplete (a report's error log, damaged data, cancelled, a file left\n"
           "under a page's name), or stopped\n"
           "because the database server was lost (then nothing is written).";
}

} // namespace zvr::host
