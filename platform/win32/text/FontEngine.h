// Resolving logical fonts to real faces (fontconfig) and measuring them (FreeType font units).
//
// Measuring works on the face's design units scaled to the real size, without hinting, so
// that screen, raster, PDF and metafile output agree to the unit whatever the resolution.
#pragma once

#include "platform/win32/text/GdiText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _cairo_font_face cairo_font_face_t;

namespace zvr::win32 {

// A resolved face with the tables measuring needs, in font design units. Immutable once made.
class FontFace {
public:
    struct Metrics {
        int unitsPerEm = 2048;
        int winAscent = 0;
        int winDescent = 0;
        int lineGap = 0; // hhea line gap beyond the win ascent and descent
        int avgCharWidth = 0;
        int maxCharWidth = 0;
        int underlinePosition = 0; // above the baseline, negative below
        int underlineThickness = 0;
        int strikeoutPosition = 0;
        int strikeoutSize = 0;
        bool fixedPitch = false;
        BYTE family = FF_SWISS; // FF_ROMAN, FF_SWISS, FF_MODERN, ...
    };

    FontFace(std::string file, const Metrics& metrics, std::unordered_map<char32_t, std::uint32_t> cmap,
             std::vector<std::uint16_t> advances, cairo_font_face_t* cairoFace);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& File() const { return m_file; }
    const Metrics& GetMetrics() const { return m_metrics; }
    // Inline, with what they call, as text is measured a character at a time.
    std::uint32_t GlyphIndex(char32_t ch) const {
        return ch < m_latin.size() ? m_latin[ch] : MappedGlyph(ch);
    }
    int Advance(std::uint32_t glyph) const { // design units
        if (m_advances.empty())
            return 0;
        // Glyphs past the last horizontal metric share its advance, as in the hmtx table.
        return m_advances[std::min<std::size_t>(glyph, m_advances.size() - 1)];
    }
    // Owned by the face; callers that keep it beyond the face take a reference.
    cairo_font_face_t* CairoFace() const { return m_cairoFace; }

private:
    std::uint32_t MappedGlyph(char32_t ch) const;

    std::string m_file;
    Metrics m_metrics;
    std::unordered_map<char32_t, std::uint32_t> m_cmap;
    // The glyphs of the first 256 characters, which nearly all text is made of, looked up at once.
    std::array<std::uint32_t, 256> m_latin{};
    std::vector<std::uint16_t> m_advances;
    cairo_font_face_t* m_cairoFace;
};

// The face a logical font resolves to. Resolving reads the face's file (and, but for the common
// Windows faces, asks fontconfig) and is slow, so faces are cached for the life of the process.
class FontEngine {
public:
    static FontEngine& Instance();

    // Resolves the fonts given on a thread of its own, as Resolve does and into the same cache,
    // for the texts that will ask for them first, while the process does other work. Later calls
    // do nothing.
    static void ResolveAhead(std::span<const LOGFONT> fonts);

    std::shared_ptr<const FontFace> Resolve(const LOGFONT& lf);
    // The family fontconfig is asked for: the metric-compatible face for the common Windows faces.
    static std::string FamilyFor(const LOGFONT& lf);
    // The installed scalable families with the character set (all for DEFAULT_CHARSET), sorted,
    // with the Windows faces that resolve to a metric-compatible family among them.
    static std::vector<std::string> Families(BYTE charSet);

    ~FontEngine();
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

private:
    class Ahead;

    FontEngine();
    std::shared_ptr<const FontFace> Load(const LOGFONT& lf);

    // The fields of a logical font that choose its face.
    struct Request {
        explicit Request(const LOGFONT& lf);
        bool operator==(const Request& other) const;
        char face[LF_FACESIZE];
        LONG weight;
        BYTE italic, charSet, pitchAndFamily;
    };
    // Resolve through the cache all threads share.
    std::shared_ptr<const FontFace> ResolveShared(const Request& request, const LOGFONT& lf);

    std::mutex m_mutex;
    std::unordered_map<std::string, std::shared_ptr<const FontFace>> m_cache;
    // The last face resolved: text runs mostly come one after another in the same font.
    std::optional<Request> m_lastRequest;
    std::shared_ptr<const FontFace> m_lastFace;
    // Last, so that its thread no longer reaches the cache when the cache goes.
    std::unique_ptr<Ahead> m_ahead;
};

// Text decoded to code points: UTF-8, with bytes that are not UTF-8 taken as Windows-1252.
std::u32string DecodeText(std::string_view text);
// The same into `out`, which has room for a character per byte of the text; the characters decoded.
std::size_t DecodeTextTo(std::string_view text, char32_t* out);
// The character that starts at `at` (inside the text), decoded as DecodeText does; `at` moves past it.
char32_t DecodeAt(std::string_view text, std::size_t& at);
// The Windows-1252 byte of a character, or -1 where that code page has none.
int ToWindows1252(char32_t c);
// Code points as UTF-8.
std::string EncodeText(std::u32string_view text);
// The same, appended to `out`.
void EncodeTextTo(std::u32string_view text, std::string& out);

// To the nearest whole unit, halves up, held in the int range however large the value.
inline int RoundToUnit(double v) {
    if (std::isnan(v))
        return 0;
    return int(std::clamp(std::floor(v + 0.5), double(INT32_MIN), double(INT32_MAX)));
}

// A logical font realised for one mapping: device units per logical unit in x and y (absolute).
// Device quantities are doubles; logical results are rounded to whole units.
class ScaledFont {
public:
    ScaledFont(std::shared_ptr<const FontFace> face, const LOGFONT& lf, double xScale = 1.0,
               double yScale = 1.0);

    const FontFace& Face() const { return *m_face; }
    const LOGFONT& LogFont() const { return m_lf; }
    // The em size in device units, and the horizontal stretch a nonzero lfWidth asks for.
    double EmDevice() const { return m_emDevice; }
    double Stretch() const { return m_stretch; }

    TEXTMETRIC Metrics() const; // logical units
    int Ascent() const;         // logical units, as Metrics gives them
    int Descent() const;
    int Height() const { return Ascent() + Descent(); }
    // The advance of a glyph in device units along the baseline.
    double AdvanceDevice(std::uint32_t glyph) const {
        return double(m_face->Advance(glyph)) * m_emDevice * m_stretch / m_face->GetMetrics().unitsPerEm;
    }
    SIZE Extent(std::u32string_view text) const; // logical units
    SIZE Extent(std::string_view text) const;
    int ToLogicalX(double device) const { return RoundToUnit(device / m_xScale); }
    int ToLogicalY(double device) const { return RoundToUnit(device / m_yScale); }

private:
    SIZE ExtentOf(long long designUnits) const; // of an advance in design units

    std::shared_ptr<const FontFace> m_face;
    LOGFONT m_lf;
    double m_xScale;
    double m_yScale;
    double m_emDevice = 0;
    double m_stretch = 1.0;
};

} // namespace zvr::win32
