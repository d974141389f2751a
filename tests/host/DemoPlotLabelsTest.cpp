// Every plot kind of the demo's report methods that places labels, printed as its report prints it on
// the data the report is meant for, writes each label where the page holds nothing drawn before it: no
// letter of a label covers a curve, bar, marker, frame or other label, no leader runs along or across
// one (where it would read as data), and no library structure covers one either.
#include "graphics/labels/PlotLabels.h"
#include "host/sheets/StoredMethod.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "report/output/RgRepGen.h"
#include "tests/graphics/support/RasterTarget.h"
#include "tests/host/support/DemoMethodsSuite.h"
#include "tests/report/support/TestProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using zvr::host::StoredMethod;

namespace {

// A plot of a stored report method and the data it is printed on.
struct PlotKind {
    const char* name;   // of the case
    const char* method; // the stored report method
    int index;          // of the plot in the method's body
    int dbClass;
    const char* ids; // the query that gives the ids of that class
};

void PrintTo(const PlotKind& kind, std::ostream* out) {
    *out << kind.method << ", plot " << kind.index;
}

constexpr const char* kFirstResultQuery = "SELECT min(id) FROM result";
constexpr const char* kAssayResults =
    "SELECT id FROM result WHERE name LIKE 'Standard%' OR name LIKE 'Sample%' ORDER BY id";
constexpr const char* kPdaResult = "SELECT min(r.id) FROM result r JOIN chromatogram c ON c.id = r.chrom_id "
                                   "WHERE c.type = 3";
constexpr const char* kMsResult = "SELECT min(r.id) FROM result r JOIN chromatogram c ON c.id = r.chrom_id "
                                  "WHERE c.type = 4";
constexpr const char* kGpcResults = "SELECT DISTINCT res_id FROM peakgpc ORDER BY res_id";
constexpr const char* kSuitability = "SELECT id FROM result WHERE name LIKE 'Suitability%' ORDER BY id";
constexpr const char* kPatternResult = "SELECT min(result_id) FROM sweep";

// One plot of each kind whose labels or structures the plot places (the calibration, %RSD, dissolution and
// extracted chromatogram plots of the demo place none, nor do its other mass-spectral and distribution
// overlays; the suitability peak plot places its block of values itself, which its own tests look under).
const PlotKind kPlotKinds[] = {
    {"Chromatogram", "Chromatogram report", 1, DbResult, kFirstResultQuery},
    {"Overlay", "Overlay report", 0, DbResult, kAssayResults},
    {"RunsOverlay", "Overlay report", 0, DbResult, "SELECT id FROM result ORDER BY id LIMIT 3"},
    {"UvLibraryOverlay", "Spectra report", 0, DbLibrary, "SELECT 1"},
    {"MassLibraryOverlay", "Spectra report", 0, DbLibrary, "SELECT 2"},
    {"MassLibrarySpectrum", "Spectra report", 1, DbLibrary, "SELECT 2"},
    {"Purity", "Diode-array report", 2, DbResult, kPdaResult},
    {"LibraryMatch", "Diode-array report", 3, DbResult, kPdaResult},
    {"Distribution", "Distribution report", 1, DbResult, kGpcResults},
    {"Pattern", "Pattern match report", 0, DbResult, kPatternResult},
    {"DiodeArraySpectrumIndex", "Spectrum index report", 0, DbResult, kPdaResult},
    {"MassSpectrumIndex", "Spectrum index report", 0, DbResult, kMsResult},
    {"TriplePlot", "Triple plot report", 0, DbResult, kPdaResult},
    {"SuitabilitySummary", "Suitability summary report", 0, DbResult, kSuitability},
    {"SuitabilityTrend", "Suitability summary report", 1, DbResult, kSuitability},
    {"ExtractedSpectra", "Extract report", 1, DbResult, kPdaResult},
    {"ExtractedMassSpectra", "Extract report", 1, DbResult, kMsResult},
};

// Pages are looked at at this resolution: enough for a label's letters to hold pixels.
constexpr int kDotsPerInch = 100;
// A pixel shows something when a channel lies this far below white: the faint edge of a letter or of a
// line beside it does not.
constexpr int kShown = 96;

// While the report is generated, each label leaves a comment in its page just before its text: its box
// in the page's reference-device units, then its text. Each leader and each structure leaves one
// before it is drawn: the leader's two ends, or the structure's box.
constexpr DWORD kLabelNote = 0x4C42414C;  // "LABL"
constexpr DWORD kLeaderNote = 0x4441454C; // "LEAD"
constexpr DWORD kFigureNote = 0x52474946; // "FIGR"
struct LabelNote {
    DWORD identifier = kLabelNote;
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The reference-device point of a logical point of `dc`.
struct ToReference {
    POINT windowOrg{}, viewportOrg{};
    SIZE windowExt{}, viewportExt{};
    explicit ToReference(CDC* dc) {
        ::GetWindowOrgEx(dc->m_hDC, &windowOrg);
        ::GetWindowExtEx(dc->m_hDC, &windowExt);
        ::GetViewportOrgEx(dc->m_hDC, &viewportOrg);
        ::GetViewportExtEx(dc->m_hDC, &viewportExt);
    }
    double X(long v) const {
        return (v - windowOrg.x) * double(viewportExt.cx) / windowExt.cx + viewportOrg.x;
    }
    double Y(long v) const {
        return (v - windowOrg.y) * double(viewportExt.cy) / windowExt.cy + viewportOrg.y;
    }
};

void Note(CDC* dc, DWORD identifier, CPoint a, CPoint b, const CString& text = CString()) {
    const ToReference to(dc);
    const LabelNote note{identifier, to.X(a.x), to.Y(a.y), to.X(b.x), to.Y(b.y)};
    std::vector<BYTE> bytes(sizeof note + static_cast<size_t>(text.GetLength()));
    std::memcpy(bytes.data(), &note, sizeof note);
    std::memcpy(bytes.data() + sizeof note, static_cast<LPCTSTR>(text),
                static_cast<size_t>(text.GetLength()));
    ::GdiComment(dc->m_hDC, static_cast<UINT>(bytes.size()), bytes.data());
}

void NoteLabel(CDC* dc, const CRect& box, const CString& text) {
    Note(dc, kLabelNote, box.TopLeft(), box.BottomRight(), text);
}
void NoteLeader(CDC* dc, CPoint tip, CPoint end) {
    Note(dc, kLeaderNote, tip, end);
}
void NoteFigure(CDC* dc, const CRect& box) {
    Note(dc, kFigureNote, box.TopLeft(), box.BottomRight());
}

// A leader leaves its point within this many pixels of its tip (a curve's own ink is as wide there), and
// meets its label within a few at its end.
constexpr double kLeaderLeaving = 6.0, kLeaderMeeting = 2.0;

// A page played onto a raster record by record; each label's text, announced by its comment, is played
// over a copy of what its box held, to see whether its letters cover anything. Each leader's way and
// each structure's box are looked at before they are drawn.
struct PageLook {
    zvr::test::RasterTarget* raster = nullptr;
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0; // reference-device units to pixels
    std::optional<CRect> pending;                            // the box of the label whose text comes next
    std::string text;
    int labels = 0;
    std::vector<std::string> crowded; // the labels whose letters cover something drawn before them

    PageLook(zvr::test::RasterTarget& target, HENHMETAFILE page) : raster(&target) {
        ENHMETAHEADER h{};
        ::GetEnhMetaFileHeader(page, sizeof h, &h);
        // As the player maps the frame (0.01 mm) onto the raster.
        const double mmX = h.szlMicrometers.cx > 0 ? h.szlMicrometers.cx / 1000.0 : h.szlMillimeters.cx;
        const double mmY = h.szlMicrometers.cy > 0 ? h.szlMicrometers.cy / 1000.0 : h.szlMillimeters.cy;
        const double left = h.rclFrame.left * h.szlDevice.cx / (mmX * 100);
        const double right = h.rclFrame.right * h.szlDevice.cx / (mmX * 100);
        const double top = h.rclFrame.top * h.szlDevice.cy / (mmY * 100);
        const double bottom = h.rclFrame.bottom * h.szlDevice.cy / (mmY * 100);
        scaleX = target.Width() / (right - left);
        scaleY = target.Height() / (bottom - top);
        offsetX = -left * scaleX;
        offsetY = -top * scaleY;
    }

    double X(double v) const { return v * scaleX + offsetX; }
    double Y(double v) const { return v * scaleY + offsetY; }
    // The note's box in pixels, widened by `by` and cut to the page.
    CRect Box(const LabelNote& note, int by) const {
        CRect d(static_cast<int>(X(note.left)), static_cast<int>(Y(note.top)),
                static_cast<int>(X(note.right)), static_cast<int>(Y(note.bottom)));
        d.NormalizeRect();
        d.InflateRect(by, by);
        d.IntersectRect(&d, CRect(0, 0, raster->Width(), raster->Height()));
        return d;
    }

    void Announce(const LabelNote& note, std::string label) {
        pending = Box(note, 1);
        text = std::move(label);
        ++labels;
    }

    // Whether the page shows anything along the leader's way, beyond its tip and short of its label.
    void LookAlongLeader(const LabelNote& note) {
        const double x0 = X(note.left), y0 = Y(note.top), x1 = X(note.right), y1 = Y(note.bottom);
        const double length = std::hypot(x1 - x0, y1 - y0);
        for (double at = kLeaderLeaving; at < length - kLeaderMeeting; at += 0.5) {
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * at / length));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * at / length));
            if (x >= 0 && y >= 0 && x < raster->Width() && y < raster->Height() &&
                Shows(raster->Pixels()[y * raster->Width() + x])) {
                crowded.push_back("the leader from " + std::to_string(x) + "," + std::to_string(y));
                return;
            }
        }
    }

    // Whether the page shows anything inside the structure's box.
    void LookUnderFigure(const LabelNote& note) {
        bool covers = false;
        ForBox(Box(note, -1), [&](uint32_t& pixel) { covers = covers || Shows(pixel); });
        if (covers)
            crowded.push_back("the structure at " + std::to_string(static_cast<int>(X(note.left))) + "," +
                              std::to_string(static_cast<int>(Y(note.top))));
        ++labels;
    }

    // Calls f(pixel) for each pixel of the box.
    template <class F> void ForBox(const CRect& box, F f) {
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                f(raster->Pixels()[y * raster->Width() + x]);
    }

    // Whether a pixel shows more than the faint edge of something.
    static bool Shows(uint32_t pixel) {
        for (int shift : {0, 8, 16})
            if (0xFF - int((pixel >> shift) & 0xFF) >= kShown)
                return true;
        return false;
    }

    // Plays the label's text alone on white to see its letters, then puts them over what the box held;
    // whether a letter covered a pixel drawn before.
    void PlayText(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, UINT handles) {
        const CRect box = *pending;
        pending.reset();
        std::vector<uint32_t> before;
        ForBox(box, [&](uint32_t& pixel) {
            before.push_back(pixel);
            pixel = 0xFFFFFFFF;
        });
        ::PlayEnhMetaFileRecord(dc, table, record, handles);
        size_t i = 0;
        bool covers = false;
        ForBox(box, [&](uint32_t& pixel) {
            const uint32_t under = before[i++];
            covers = covers || (Shows(pixel) && Shows(under));
            if ((pixel & 0xFFFFFF) == 0xFFFFFF)
                pixel = under;
        });
        if (covers)
            crowded.push_back(text);
    }
};

int PlayAndLook(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int handles, LPARAM data) {
    auto& look = *reinterpret_cast<PageLook*>(data);
    const auto* bytes = reinterpret_cast<const BYTE*>(record);
    DWORD identifier = 0;
    if (record->iType == EMR_GDICOMMENT && record->nSize >= 12 + sizeof(LabelNote))
        std::memcpy(&identifier, bytes + 12, sizeof identifier);
    LabelNote note;
    if (identifier == kLabelNote || identifier == kLeaderNote || identifier == kFigureNote)
        std::memcpy(&note, bytes + 12, sizeof note);
    if (identifier == kLabelNote) {
        DWORD size = 0;
        std::memcpy(&size, bytes + 8, sizeof size);
        look.Announce(
            note, std::string(reinterpret_cast<const char*>(bytes + 12 + sizeof note), size - sizeof note));
    } else if (identifier == kLeaderNote) {
        look.LookAlongLeader(note);
    } else if (identifier == kFigureNote) {
        look.LookUnderFigure(note);
    } else if (look.pending && record->iType == EMR_EXTTEXTOUTW) {
        look.PlayText(dc, table, record, static_cast<UINT>(handles));
    } else {
        ::PlayEnhMetaFileRecord(dc, table, record, static_cast<UINT>(handles));
    }
    return 1;
}

std::vector<unsigned> Ids(const char* sql) {
    std::vector<unsigned> ids;
    int id = 0;
    DbQuery query(sql);
    query.Out(id);
    if (query.Run())
        while (query.Next())
            ids.push_back(static_cast<unsigned>(id));
    return ids;
}

class DemoPlotLabelsTest : public zvr::test::DemoMethodsSuite,
                           public ::testing::WithParamInterface<PlotKind> {
protected:
    // The demo's project, with the options its report methods use.
    zvr::test::TestProject m_project{{ProjectBase::PhotodiodeArray, ProjectBase::Suitability,
                                      ProjectBase::SizeExclusion, ProjectBase::MultiDetectorSizeExclusion,
                                      ProjectBase::MassSpectra, ProjectBase::DissolutionData,
                                      ProjectBase::PatternMatch},
                                     "Demo",
                                     kDemoProject};
};

TEST_P(DemoPlotLabelsTest, NoLabelStandsOnWhatThePageHoldsBeforeIt) {
    const PlotKind& kind = GetParam();
    StoredMethod stored;
    std::string error;
    ASSERT_TRUE(stored.Load(kind.method, error)) << error;
    RptGrps& body = stored.Method().Groups(RptMethod::Body);
    ASSERT_LT(kind.index, body.GetSize());

    RgRepGen gen;
    gen.SetUserNameTypeProj("analyst", "Analyst", &m_project, "");
    gen.m_dbClass = kind.dbClass;
    for (unsigned id : Ids(kind.ids))
        gen.m_ids.Add(id);
    ASSERT_GT(gen.m_ids.GetSize(), 0) << kind.ids;
    RptMethod alone(kind.name);
    alone.Groups(RptMethod::Body).Add(body.GetAt(kind.index)->Clone());
    PlotLabels::s_watcher = NoteLabel;
    PlotLabels::s_leaderWatcher = NoteLeader;
    PlotLabels::s_figureWatcher = NoteFigure;
    const int generated = gen.GenerateReport(&alone);
    PlotLabels::s_watcher = nullptr;
    PlotLabels::s_leaderWatcher = nullptr;
    PlotLabels::s_figureWatcher = nullptr;
    ASSERT_EQ(generated, 0);

    int labels = 0;
    for (int p = 0; p < gen.NumPages(); ++p) {
        const CSize page = alone.GetPageSize();
        zvr::test::RasterTarget raster(page.cx * kDotsPerInch / 1000, page.cy * kDotsPerInch / 1000);
        raster.dc().PatBlt(0, 0, raster.Width(), raster.Height(), WHITENESS);
        PageLook look(raster, gen.Page(p));
        const RECT whole{0, 0, raster.Width(), raster.Height()};
        ::EnumEnhMetaFile(raster.dc().m_hDC, gen.Page(p), PlayAndLook, &look, &whole);
        if (const char* dir = std::getenv("ZVR_PLOT_PNG_DIR"))
            raster.SavePng(
                (std::string(dir) + "/" + kind.name + "-" + std::to_string(p + 1) + ".png").c_str());
        labels += look.labels;
        for (const std::string& text : look.crowded)
            ADD_FAILURE() << "page " << p + 1 << ": \"" << text << "\" covers what the page holds";
    }
    EXPECT_GE(labels, 1) << "the plot places its labels or structures";
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoPlotLabelsTest, ::testing::ValuesIn(kPlotKinds),
                         [](const ::testing::TestParamInfo<PlotKind>& info) { return info.param.name; });

} // namespace
