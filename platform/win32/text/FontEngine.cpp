#include "platform/win32/text/FontEngine.h"

#include "platform/win32/kernel/Kernel.h"

#include <algorithm>
#include <cairo-ft.h>
#include <cairo.h>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

namespace zvr::win32 {

namespace {

// A face with no usable size or glyphs would divide by zero later.
constexpr int kFallbackUnitsPerEm = 2048;
// lfHeight 0: a 12-point character height on a 96 dpi device.
constexpr double kDefaultEmDevice = 16.0;
// The largest em and average character width, in logical units. A height or width from a damaged
// file would otherwise overflow the metrics and every sum of them.
constexpr double kMaxFontSize = 1 << 20;
// Faces hold a font's tables. Enumerating every family, or faces named in damaged files, must not
// keep them all for good: past this many the cache starts afresh (faces in use live on with their holders).
constexpr std::size_t kMaxCachedFaces = 128;

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string FaceName(const LOGFONT& lf) {
    const auto* end = std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, '\0');
    return std::string(lf.lfFaceName, end);
}

const char* LanguageFor(BYTE charSet) {
    switch (charSet) {
    case SHIFTJIS_CHARSET: return "ja";
    case HANGUL_CHARSET: return "ko";
    case GB2312_CHARSET: return "zh-cn";
    case CHINESEBIG5_CHARSET: return "zh-tw";
    case GREEK_CHARSET: return "el";
    case TURKISH_CHARSET: return "tr";
    case HEBREW_CHARSET: return "he";
    case ARABIC_CHARSET: return "ar";
    case RUSSIAN_CHARSET: return "ru";
    case THAI_CHARSET: return "th";
    default: return nullptr;
    }
}

// The average width of lowercase text, weighted by letter frequency as the first OS/2 table
// versions defined xAvgCharWidth. Later table versions average all glyphs instead, which
// makes the metric-compatible faces report wider averages than the faces they stand in for.
int WeightedAverageWidth(const std::unordered_map<char32_t, std::uint32_t>& cmap,
                         const std::vector<std::uint16_t>& advances) {
    static constexpr int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                         56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
    long sum = 0;
    for (int i = 0; i < 27; ++i) {
        auto it = cmap.find(i < 26 ? char32_t('a' + i) : U' ');
        if (it == cmap.end() || it->second >= advances.size())
            return -1;
        sum += long(advances[it->second]) * kWeights[i];
    }
    return int(sum / 1000);
}

struct FtLibrary {
    FT_Library lib = nullptr;
    std::mutex mutex; // an FT_Library is not safe across threads
    FtLibrary() { FT_Init_FreeType(&lib); }
    ~FtLibrary() { FT_Done_FreeType(lib); }
};

FtLibrary& FreeType() {
    static FtLibrary library;
    return library;
}

// Design-unit metrics from the OS/2, hhea and post tables, as GDI takes them.
FontFace::Metrics ReadMetrics(FT_Face face) {
    FontFace::Metrics m;
    m.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : kFallbackUnitsPerEm;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    int hheaAscent = hhea ? hhea->Ascender : face->ascender;
    int hheaDescent = hhea ? -hhea->Descender : -face->descender;
    int hheaGap = hhea ? hhea->Line_Gap : std::max(0, face->height - hheaAscent - hheaDescent);
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        m.winAscent = os2->usWinAscent;
        m.winDescent = os2->usWinDescent;
        m.avgCharWidth = os2->xAvgCharWidth;
        m.strikeoutPosition = os2->yStrikeoutPosition;
        m.strikeoutSize = os2->yStrikeoutSize;
    } else {
        m.winAscent = hheaAscent;
        m.winDescent = hheaDescent;
        m.strikeoutPosition = m.unitsPerEm * 3 / 10;
        m.strikeoutSize = m.unitsPerEm / 20;
    }
    // The part of the typographic line gap the win ascent and descent do not already hold.
    m.lineGap = std::max(0, hheaGap - ((m.winAscent + m.winDescent) - (hheaAscent + hheaDescent)));
    m.maxCharWidth = hhea ? hhea->advance_Width_Max : int(face->max_advance_width);
    m.underlinePosition = post ? post->underlinePosition : face->underline_position;
    m.underlineThickness = post ? post->underlineThickness : face->underline_thickness;
    if (m.underlineThickness <= 0)
        m.underlineThickness = m.unitsPerEm / 20;
    if (m.strikeoutSize <= 0)
        m.strikeoutSize = m.underlineThickness;
    m.fixedPitch = FT_IS_FIXED_WIDTH(face);
    if (os2 && os2->version != 0xFFFF) {
        int familyClass = os2->sFamilyClass >> 8;
        m.family = familyClass >= 1 && familyClass <= 7 ? FF_ROMAN
                   : familyClass == 10                  ? FF_SCRIPT
                   : familyClass == 12                  ? FF_DECORATIVE
                                                        : FF_SWISS;
    }
    if (m.fixedPitch)
        m.family = FF_MODERN;
    return m;
}

std::unordered_map<char32_t, std::uint32_t> ReadCharMap(FT_Face face) {
    std::unordered_map<char32_t, std::uint32_t> cmap;
    bool symbol = FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0;
    if (symbol && FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) != 0)
        return cmap;
    FT_UInt glyph = 0;
    for (FT_ULong ch = FT_Get_First_Char(face, &glyph); glyph != 0; ch = FT_Get_Next_Char(face, ch, &glyph)) {
        cmap.emplace(char32_t(ch), glyph);
        // Symbol faces map their characters into the private area; text addresses them by byte.
        if (symbol && ch >= 0xF000 && ch <= 0xF0FF)
            cmap.emplace(char32_t(ch & 0xFF), glyph);
    }
    return cmap;
}

std::vector<std::uint16_t> ReadAdvances(FT_Face face) {
    std::vector<FT_Fixed> raw(face->num_glyphs > 0 ? std::size_t(face->num_glyphs) : 0);
    std::vector<std::uint16_t> advances(raw.size());
    if (!raw.empty() && FT_Get_Advances(face, 0, FT_UInt(raw.size()), FT_LOAD_NO_SCALE, raw.data()) == 0)
        std::transform(raw.begin(), raw.end(), advances.begin(),
                       [](FT_Fixed a) { return std::uint16_t(std::clamp<FT_Fixed>(a, 0, 0xFFFF)); });
    return advances;
}

// The pattern Cairo opens the face from: the file, unhinted outlines, and the synthetic
// bold or slant fontconfig chose for a style the family lacks.
cairo_font_face_t* CreateCairoFace(FcPattern* match, const FcChar8* file, int index) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, file);
    FcPatternAddInteger(pattern, FC_INDEX, index);
    FcPatternAddBool(pattern, FC_HINTING, FcFalse);
    FcPatternAddInteger(pattern, FC_HINT_STYLE, FC_HINT_NONE);
    FcPatternAddBool(pattern, FC_ANTIALIAS, FcTrue);
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
        FcPatternAddBool(pattern, FC_EMBOLDEN, embolden);
    FcMatrix* matrix = nullptr;
    if (FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch)
        FcPatternAddMatrix(pattern, FC_MATRIX, matrix);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    return face;
}

// fontconfig reads its configuration on the first match, which takes some milliseconds; the
// faces opened from their files (LiberationFile) never need it.
FcPattern* MatchFamily(const std::string& family, const LOGFONT& lf) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    int weight = lf.lfWeight > 0 ? std::clamp<int>(lf.lfWeight, 1, 1000) : FW_NORMAL;
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (const char* lang = LanguageFor(lf.lfCharSet))
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

// The faces every layout is measured with, Arial, Times New Roman and Courier New among them: the
// metric-compatible Liberation faces of Debian's fonts-liberation, opened from that package's folder.
// Other versions of the same families (fonts-liberation2, which office suites and plotting libraries
// bring) have other widths, so fontconfig's choice among them would change every layout with what else
// the machine has installed.
constexpr const char* kLiberationFolder = "/usr/share/fonts/truetype/liberation/";

// The file of a face of the three Liberation families, or an empty string for any other family.
// fontconfig's weights decide bold as its matching does: the nearer of regular (80) and bold (200).
std::string LiberationFile(const std::string& family, const LOGFONT& lf) {
    static constexpr std::pair<const char*, const char*> kFiles[] = {{"Liberation Sans", "LiberationSans"},
                                                                     {"Liberation Serif", "LiberationSerif"},
                                                                     {"Liberation Mono", "LiberationMono"}};
    auto it =
        std::find_if(std::begin(kFiles), std::end(kFiles), [&](const auto& f) { return family == f.first; });
    if (it == std::end(kFiles))
        return {};
    int weight = lf.lfWeight > 0 ? std::clamp<int>(lf.lfWeight, 1, 1000) : FW_NORMAL;
    bool bold = FcWeightFromOpenType(weight) > (FC_WEIGHT_REGULAR + FC_WEIGHT_BOLD) / 2;
    const char* style = bold ? (lf.lfItalic ? "BoldItalic" : "Bold") : (lf.lfItalic ? "Italic" : "Regular");
    return std::string(kLiberationFolder) + it->second + '-' + style + ".ttf";
}

// A match that names the file alone, for a face opened from a known place.
FcPattern* FilePattern(const std::string& file) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, 0);
    return pattern;
}

std::shared_ptr<const FontFace> LoadMatch(FcPattern* match) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch)
        return nullptr;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);

    FtLibrary& library = FreeType();
    std::lock_guard lock(library.mutex);
    FT_Face ft = nullptr;
    if (!library.lib || FT_New_Face(library.lib, reinterpret_cast<const char*>(file), index, &ft) != 0)
        return nullptr;
    FontFace::Metrics metrics = ReadMetrics(ft);
    auto cmap = ReadCharMap(ft);
    auto advances = ReadAdvances(ft);
    FT_Done_Face(ft);
    if (advances.empty())
        return nullptr;
    int weighted = WeightedAverageWidth(cmap, advances);
    if (weighted > 0)
        metrics.avgCharWidth = weighted;
    cairo_font_face_t* cairoFace = CreateCairoFace(match, file, index);
    return std::make_shared<FontFace>(reinterpret_cast<const char*>(file), metrics, std::move(cmap),
                                      std::move(advances), cairoFace);
}

// A degenerate mapping measures as one device unit per logical unit rather than dividing by zero.
double UsableScale(double scale) {
    scale = std::fabs(scale);
    return scale > 0 && std::isfinite(scale) ? scale : 1.0;
}

} // namespace

// The faces the first texts will ask for, resolved on a thread of its own into the engine's cache
// while the process does other work. The engine's lock makes a resolution of the same face on
// another thread take turns with it, and the later finds the face in the cache.
//
// An engine that goes (a process that ends) before the thread is done does not wait for it: the
// thread is left to finish on its own, and from then on it no longer reaches the engine.
class FontEngine::Ahead {
public:
    Ahead() = default;
    Ahead(const Ahead&) = delete;
    Ahead& operator=(const Ahead&) = delete;

    ~Ahead() {
        if (!m_thread.joinable())
            return;
        {
            // Waits for a face being resolved, which uses the engine.
            std::lock_guard lock(m_shared->mutex);
            m_shared->left = true;
        }
        m_thread.detach();
    }

    void Start(FontEngine& engine, std::span<const LOGFONT> fonts) {
        std::lock_guard lock(m_mutex);
        if (m_started || fonts.empty())
            return;
        m_started = true;
        try {
            m_thread =
                std::thread([shared = m_shared, &engine, fonts = std::vector(fonts.begin(), fonts.end())] {
                    ZvrTakeThreadData();
                    for (const LOGFONT& lf : fonts) {
                        std::lock_guard lock(shared->mutex);
                        if (shared->left)
                            return;
                        Warm(engine, lf);
                    }
                });
        } catch (const std::system_error&) {
            // No thread: the faces are loaded when texts ask for them.
        }
    }

private:
    // What the thread shares with the engine's side, and keeps after the engine has gone.
    struct Shared {
        std::mutex mutex;
        bool left = false; // the engine has gone
    };

    // A face that cannot be resolved now is loaded when a text asks for it.
    static void Warm(FontEngine& engine, const LOGFONT& lf) {
        try {
            engine.Resolve(lf);
        } catch (const std::exception&) {
        }
    }

    std::mutex m_mutex;
    bool m_started = false;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    std::thread m_thread;
};

FontFace::FontFace(std::string file, const Metrics& metrics, std::unordered_map<char32_t, std::uint32_t> cmap,
                   std::vector<std::uint16_t> advances, cairo_font_face_t* cairoFace)
    : m_file(std::move(file)), m_metrics(metrics), m_cmap(std::move(cmap)), m_advances(std::move(advances)),
      m_cairoFace(cairoFace) {
    for (const auto& [ch, glyph] : m_cmap)
        if (ch < m_latin.size())
            m_latin[ch] = glyph;
}

FontFace::~FontFace() {
    if (m_cairoFace)
        cairo_font_face_destroy(m_cairoFace);
}

std::uint32_t FontFace::MappedGlyph(char32_t ch) const {
    auto it = m_cmap.find(ch);
    return it == m_cmap.end() ? 0 : it->second;
}

// The FreeType library is made first, so that it outlives the engine and the faces its thread warms.
FontEngine::FontEngine() : m_ahead(std::make_unique<Ahead>()) {
    FreeType();
}

FontEngine::~FontEngine() = default;

FontEngine& FontEngine::Instance() {
    static FontEngine engine;
    return engine;
}

void FontEngine::ResolveAhead(std::span<const LOGFONT> fonts) {
    FontEngine& engine = Instance();
    engine.m_ahead->Start(engine, fonts);
}

std::string FontEngine::FamilyFor(const LOGFONT& lf) {
    std::string face = FaceName(lf);
    std::string key = Lower(face);
    if (key == "arial" || key == "helvetica" || key == "ms sans serif" || key == "ms shell dlg" ||
        key == "ms shell dlg 2" || key == "system")
        return "Liberation Sans";
    if (key == "times new roman" || key == "times" || key == "ms serif")
        return "Liberation Serif";
    if (key == "courier new" || key == "courier" || key == "terminal" || key == "fixedsys")
        return "Liberation Mono";
    if (!face.empty())
        return face;
    // No face: choose by the pitch and family the font asks for.
    if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN)
        return "Liberation Mono";
    if ((lf.lfPitchAndFamily & 0xF0) == FF_ROMAN)
        return "Liberation Serif";
    return "Liberation Sans";
}

std::vector<std::string> FontEngine::Families(BYTE charSet) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    const char* lang = charSet == ANSI_CHARSET ? "en" : LanguageFor(charSet);
    if (charSet != DEFAULT_CHARSET && lang) {
        FcLangSet* langs = FcLangSetCreate();
        FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(lang));
        FcPatternAddLangSet(pattern, FC_LANG, langs);
        FcLangSetDestroy(langs);
    }
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    std::vector<std::string> families;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            families.emplace_back(reinterpret_cast<const char*>(family));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    for (const char* windowsFace : {"Arial", "Times New Roman", "Courier New"}) {
        LOGFONT lf{};
        std::strncpy(lf.lfFaceName, windowsFace, LF_FACESIZE - 1);
        if (std::find(families.begin(), families.end(), FamilyFor(lf)) != families.end())
            families.emplace_back(windowsFace);
    }
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

FontEngine::Request::Request(const LOGFONT& lf)
    : weight(lf.lfWeight), italic(lf.lfItalic), charSet(lf.lfCharSet), pitchAndFamily(lf.lfPitchAndFamily) {
    std::memcpy(face, lf.lfFaceName, sizeof face);
}

bool FontEngine::Request::operator==(const Request& other) const {
    return std::strncmp(face, other.face, LF_FACESIZE) == 0 && weight == other.weight &&
           italic == other.italic && charSet == other.charSet && pitchAndFamily == other.pitchAndFamily;
}

std::shared_ptr<const FontFace> FontEngine::Resolve(const LOGFONT& lf) {
    const Request request(lf);
    // Each thread first looks at what it resolved last, without the lock: pages played on several
    // threads at once would otherwise queue for it on every text and undo each other's last face.
    struct Last {
        const FontEngine* engine = nullptr;
        std::optional<Request> request;
        std::shared_ptr<const FontFace> face;
    };
    thread_local Last last;
    if (last.engine == this && last.request == request)
        return last.face;
    std::shared_ptr<const FontFace> face = ResolveShared(request, lf);
    last = Last{this, request, face};
    return face;
}

std::shared_ptr<const FontFace> FontEngine::ResolveShared(const Request& request, const LOGFONT& lf) {
    {
        std::lock_guard lock(m_mutex);
        if (m_lastRequest == request)
            return m_lastFace;
    }
    std::string family = FamilyFor(lf);
    std::string key = Lower(family) + '\n' + std::to_string(lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL) +
                      '\n' + (lf.lfItalic ? "i" : "") + '\n' + std::to_string(lf.lfCharSet);
    std::lock_guard lock(m_mutex);
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        if (m_cache.size() >= kMaxCachedFaces)
            m_cache.clear();
        it = m_cache.emplace(key, Load(lf)).first;
    }
    m_lastRequest = request;
    m_lastFace = it->second;
    return it->second;
}

std::shared_ptr<const FontFace> FontEngine::Load(const LOGFONT& lf) {
    for (const std::string& family :
         {FamilyFor(lf), std::string("Liberation Sans"), std::string("sans-serif")}) {
        std::string file = LiberationFile(family, lf);
        FcPattern* match =
            !file.empty() && access(file.c_str(), R_OK) == 0 ? FilePattern(file) : MatchFamily(family, lf);
        if (!match)
            continue;
        auto face = LoadMatch(match);
        FcPatternDestroy(match);
        if (face)
            return face;
    }
    return nullptr;
}

namespace {
// Windows-1252 in 0x80..0x9F, where it differs from Latin-1; its five unused codes stay as they are.
constexpr char16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

char32_t FromWindows1252(unsigned char c) {
    return c >= 0x80 && c < 0xA0 ? kWindows1252High[c - 0x80] : c;
}

int ToWindows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    const auto* at = std::find(std::begin(kWindows1252High), std::end(kWindows1252High), c);
    return at == std::end(kWindows1252High) ? -1 : 0x80 + static_cast<int>(at - std::begin(kWindows1252High));
}

char32_t DecodeAt(std::string_view text, std::size_t& at) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    unsigned char c = p[at];
    int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = len > 0 && at + len <= n;
    for (int k = 1; ok && k < len; ++k) {
        ok = (p[at + k] & 0xC0) == 0x80;
        cp = (cp << 6) | (p[at + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    ok = ok && cp >= kMin[len] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    if (!ok) {
        ++at;
        return FromWindows1252(c);
    }
    at += len;
    return cp;
}

std::u32string DecodeText(std::string_view text) {
    // At most one character per byte: the room is made once, and cut to what was decoded.
    std::u32string out(text.size(), U'\0');
    out.resize(DecodeTextTo(text, out.data()));
    return out;
}

std::size_t DecodeTextTo(std::string_view text, char32_t* out) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();)
        out[count++] = DecodeAt(text, i);
    return count;
}

std::string EncodeText(std::u32string_view text) {
    std::string out;
    EncodeTextTo(text, out);
    return out;
}

void EncodeTextTo(std::u32string_view text, std::string& out) {
    out.reserve(out.size() + text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        } else if (c < 0x10000) {
            out += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        } else {
            out += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
                    char(0x80 | (c & 0x3F))};
        }
    }
}

ScaledFont::ScaledFont(std::shared_ptr<const FontFace> face, const LOGFONT& lf, double xScale, double yScale)
    : m_face(std::move(face)), m_lf(lf), m_xScale(UsableScale(xScale)), m_yScale(UsableScale(yScale)) {
    const auto& m = m_face->GetMetrics();
    if (lf.lfHeight < 0)
        m_emDevice = -double(lf.lfHeight) * m_yScale;
    else if (lf.lfHeight > 0)
        m_emDevice = double(lf.lfHeight) * m_yScale * m.unitsPerEm / std::max(1, m.winAscent + m.winDescent);
    else
        m_emDevice = kDefaultEmDevice;
    m_emDevice = std::min(m_emDevice, kMaxFontSize * m_yScale);
    // A width asks for that average character width: the glyphs are stretched to it.
    double naturalWidth = double(m.avgCharWidth) * m_emDevice / m.unitsPerEm;
    if (lf.lfWidth != 0 && naturalWidth > 0)
        m_stretch = std::min(std::fabs(double(lf.lfWidth)), kMaxFontSize) * m_xScale / naturalWidth;
}

TEXTMETRIC ScaledFont::Metrics() const {
    const auto& m = m_face->GetMetrics();
    double unit = m_emDevice / m.unitsPerEm; // device units per design unit
    TEXTMETRIC tm{};
    tm.tmAscent = Ascent();
    tm.tmDescent = Descent();
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - ToLogicalY(m_emDevice));
    tm.tmExternalLeading = ToLogicalY(m.lineGap * unit);
    tm.tmAveCharWidth = ToLogicalX(m.avgCharWidth * unit * m_stretch);
    tm.tmMaxCharWidth = ToLogicalX(m.maxCharWidth * unit * m_stretch);
    tm.tmWeight = m_lf.lfWeight > 0 ? m_lf.lfWeight : FW_NORMAL;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = m_lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = m_lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = m_lf.lfStrikeOut ? 1 : 0;
    BYTE family = (m_lf.lfPitchAndFamily & 0xF0) ? (m_lf.lfPitchAndFamily & 0xF0) : m.family;
    tm.tmPitchAndFamily = BYTE(family | TMPF_VECTOR | TMPF_TRUETYPE | (m.fixedPitch ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = m_lf.lfCharSet;
    return tm;
}

int ScaledFont::Ascent() const {
    const auto& m = m_face->GetMetrics();
    return ToLogicalY(m.winAscent * (m_emDevice / m.unitsPerEm));
}

int ScaledFont::Descent() const {
    const auto& m = m_face->GetMetrics();
    return ToLogicalY(m.winDescent * (m_emDevice / m.unitsPerEm));
}

SIZE ScaledFont::Extent(std::u32string_view text) const {
    // Sum in design units first, so a long text carries no accumulated rounding.
    long long units = 0;
    for (char32_t ch : text)
        units += m_face->Advance(m_face->GlyphIndex(ch));
    return ExtentOf(units);
}

SIZE ScaledFont::Extent(std::string_view text) const {
    long long units = 0;
    for (std::size_t i = 0; i < text.size();)
        units += m_face->Advance(m_face->GlyphIndex(DecodeAt(text, i)));
    return ExtentOf(units);
}

SIZE ScaledFont::ExtentOf(long long units) const {
    const auto& m = m_face->GetMetrics();
    double device = double(units) * m_emDevice * m_stretch / m.unitsPerEm;
    return SIZE{ToLogicalX(device), Height()};
}

} // namespace zvr::win32
