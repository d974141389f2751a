// Fonts and text output on a device context. Text is measured with the font engine in logical
// units; the back end gets one advance per character, so every device places glyphs alike.
#include "platform/win32/text/GdiText.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/text/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <vector>

using zvr::win32::DeviceContext;
using zvr::win32::ScaledFont;
using zvr::win32::SelectedScaledFont;

namespace {

std::string_view TextOf(LPCSTR text, int count) {
    if (!text)
        return {};
    return std::string_view(text, count < 0 ? std::strlen(text) : std::size_t(count));
}

// Texts of up to this many bytes, as nearly all are, are decoded and measured on the stack.
constexpr std::size_t kShortText = 64;

// Room for `count` values: on the stack up to kShortText, else on the heap.
template <class T> class TextRoom {
public:
    explicit TextRoom(std::size_t count) {
        if (count > kShortText) {
            m_long.resize(count);
            m_data = m_long.data();
        }
    }
    TextRoom(const TextRoom&) = delete;
    TextRoom& operator=(const TextRoom&) = delete;
    T* data() { return m_data; }

private:
    T m_short[kShortText];
    std::vector<T> m_long;
    T* m_data = m_short;
};

// Logical advances whose running sums are the rounded exact positions, so a text's advances add
// up to its measured extent; one for each character into `dx`.
void Advances(const ScaledFont& font, std::u32string_view text, INT* dx) {
    double position = 0;
    int previous = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        position += font.AdvanceDevice(font.Face().GlyphIndex(text[i]));
        int rounded = font.ToLogicalX(position);
        dx[i] = rounded - previous;
        previous = rounded;
    }
}

// TA_UPDATECP moves the current position to the far end of the text in reading direction
// (left-aligned), back past it (right-aligned), or leaves it (centred).
void UpdatePosition(DeviceContext& dc, const ScaledFont& font, int width) {
    UINT align = dc.Current().textAlign;
    if ((align & TA_CENTER) == TA_CENTER)
        return;
    double sign = (align & TA_RIGHT) ? -1.0 : 1.0;
    double angle = font.LogFont().lfEscapement * M_PI / 1800.0;
    double along = sign * width * std::fabs(dc.ScaleX()); // device units
    POINT p = dc.Current().position;
    p.x += LONG(std::lround(along * std::cos(angle) / dc.ScaleX()));
    p.y += LONG(std::lround(-along * std::sin(angle) / dc.ScaleY()));
    dc.SetPosition(p);
}

} // namespace

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font)
        return nullptr;
    return reinterpret_cast<HFONT>(
        zvr::win32::GdiObjectTable::Add(std::make_unique<zvr::win32::Font>(*font)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = BYTE(italic);
    lf.lfUnderline = BYTE(underline);
    lf.lfStrikeOut = BYTE(strikeOut);
    lf.lfCharSet = BYTE(charSet);
    lf.lfOutPrecision = BYTE(outPrecision);
    lf.lfClipPrecision = BYTE(clipPrecision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitchAndFamily);
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    return ExtTextOut(hdc, x, y, 0, nullptr, text, count < 0 ? 0 : UINT(count), nullptr);
}

// A caller's dx gives one advance per character (code point) of the text.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const INT* dx) {
    if (!text && count > 0)
        return FALSE;
    const std::string_view bytes = TextOf(text, int(count));
    TextRoom<char32_t> chars(bytes.size());
    const std::size_t decoded = zvr::win32::DecodeTextTo(bytes, chars.data());
    return zvr::win32::ExtTextOutDecoded(hdc, x, y, options, rect, bytes, {chars.data(), decoded}, dx);
}

BOOL zvr::win32::ExtTextOutDecoded(HDC hdc, int x, int y, UINT options, const RECT* rect,
                                   std::string_view utf8, std::u32string_view chars, const INT* dx) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return FALSE;
    auto font = SelectedScaledFont(*dc);
    if (!font)
        return FALSE;
    TextRoom<INT> measured(dx ? 0 : chars.size());
    if (!dx)
        Advances(*font, chars, measured.data());
    const std::span<const INT> advances(dx ? dx : measured.data(), chars.size());
    bool updateCp = dc->Current().textAlign & TA_UPDATECP;

    zvr::win32::TextCall call;
    call.origin = updateCp ? dc->Current().position : POINT{x, y};
    call.options = options & (ETO_OPAQUE | ETO_CLIPPED);
    call.rect = (call.options && rect) ? rect : nullptr;
    call.text = utf8;
    call.chars = chars;
    call.dx = advances;
    call.painter = &zvr::win32::TextRenderer::Instance();
    call.font = font.get();
    const bool drawn = dc->Backend().ExtTextOut(*dc, call);
    if (updateCp) {
        long width = 0;
        for (INT a : advances)
            width += a;
        UpdatePosition(*dc, *font, int(width));
    }
    return drawn ? TRUE : FALSE;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || !size || count < 0 || (!text && count > 0))
        return FALSE;
    auto font = SelectedScaledFont(*dc);
    if (!font)
        return FALSE;
    *size = font->Extent(TextOf(text, count));
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || !metrics)
        return FALSE;
    auto font = SelectedScaledFont(*dc);
    if (!font)
        return FALSE;
    *metrics = font->Metrics();
    metrics->tmDigitizedAspectX = dc->Caps(LOGPIXELSX);
    metrics->tmDigitizedAspectY = dc->Caps(LOGPIXELSY);
    return TRUE;
}

// The face name the font asked for, or the family it resolved to when it named none. Returns the
// characters copied with the terminating null; with no buffer, the size a buffer needs.
int GetTextFace(HDC hdc, int count, LPSTR face) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return 0;
    const LOGFONT& lf = dc->SelectedFont().Log();
    std::string name(lf.lfFaceName, std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, '\0'));
    if (name.empty())
        name = zvr::win32::FontEngine::FamilyFor(lf);
    if (!face)
        return int(name.size()) + 1;
    if (count <= 0)
        return 0;
    std::size_t n = std::min(name.size(), std::size_t(count - 1));
    std::memcpy(face, name.data(), n);
    face[n] = '\0';
    return int(n) + 1;
}

namespace {

// The description of one family as enumeration hands it out: its regular face at a 16-unit em.
bool DescribeFamily(const std::string& family, BYTE charSet, ENUMLOGFONTEX& elf, NEWTEXTMETRICEX& ntm) {
    elf = {};
    ntm = {};
    LOGFONT& lf = elf.elfLogFont;
    std::strncpy(lf.lfFaceName, family.c_str(), LF_FACESIZE - 1);
    lf.lfHeight = -16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = charSet;
    auto face = zvr::win32::FontEngine::Instance().Resolve(lf);
    if (!face)
        return false;
    TEXTMETRIC tm = ScaledFont(face, lf).Metrics();
    lf.lfHeight = tm.tmHeight;
    lf.lfWidth = tm.tmAveCharWidth;
    lf.lfOutPrecision = OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    lf.lfPitchAndFamily = BYTE((tm.tmPitchAndFamily & 0xF0) |
                               ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH));
    std::strncpy(reinterpret_cast<char*>(elf.elfFullName), family.c_str(), LF_FULLFACESIZE - 1);
    std::strncpy(reinterpret_cast<char*>(elf.elfStyle), "Regular", LF_FACESIZE - 1);
    std::strncpy(reinterpret_cast<char*>(elf.elfScript), charSet == SHIFTJIS_CHARSET ? "Japanese" : "Western",
                 LF_FACESIZE - 1);
    static_cast<TEXTMETRIC&>(ntm.ntmTm) = tm;
    ntm.ntmTm.ntmFlags = NTM_REGULAR;
    ntm.ntmTm.ntmSizeEM = UINT(face->GetMetrics().unitsPerEm);
    ntm.ntmTm.ntmCellHeight = UINT(face->GetMetrics().winAscent + face->GetMetrics().winDescent);
    ntm.ntmTm.ntmAvgWidth = UINT(face->GetMetrics().avgCharWidth);
    return true;
}

template <class Call> int EnumFamilies(HDC hdc, const LOGFONT* font, Call call) {
    if (!DeviceContext::FromHandle(hdc) || !font)
        return 0;
    BYTE charSet = font->lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : font->lfCharSet;
    std::string wanted(font->lfFaceName, std::find(font->lfFaceName, font->lfFaceName + LF_FACESIZE, '\0'));
    int result = 1;
    for (const std::string& family : zvr::win32::FontEngine::Families(font->lfCharSet)) {
        if (!wanted.empty() && strcasecmp(wanted.c_str(), family.c_str()) != 0)
            continue;
        ENUMLOGFONTEX elf;
        NEWTEXTMETRICEX ntm;
        if (!DescribeFamily(family, charSet, elf, ntm))
            continue;
        result = call(elf, ntm);
        if (result == 0)
            break;
    }
    return result;
}

} // namespace

int EnumFontFamiliesEx(HDC hdc, LPLOGFONT font, FONTENUMPROCEX proc, LPARAM lParam, DWORD) {
    if (!proc)
        return 0;
    return EnumFamilies(hdc, font, [&](ENUMLOGFONTEX& elf, NEWTEXTMETRICEX& ntm) {
        return proc(&elf, &ntm, TRUETYPE_FONTTYPE, lParam);
    });
}

int EnumFontFamiliesEx(HDC hdc, LPLOGFONT font, FONTENUMPROC proc, LPARAM lParam, DWORD) {
    if (!proc)
        return 0;
    return EnumFamilies(hdc, font, [&](ENUMLOGFONTEX& elf, NEWTEXTMETRICEX& ntm) {
        return proc(&elf.elfLogFont, &ntm.ntmTm, TRUETYPE_FONTTYPE, lParam);
    });
}
