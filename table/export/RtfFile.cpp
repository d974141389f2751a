/*
 * Turns table rows into RTF text and writes it to a CFile that it does not close. The calls run
 * Open, font table, colour table, then AddCell and WriteRow for each row, then Close. The order
 * matters because cells name fonts and colours by number, and font sizes and border colours are
 * looked up in what AddFont and AddColor recorded. AddCell gathers cells in memory because RTF
 * wants a row's cell definitions before the contents.
 */
#include "table/export/RtfFile.h"

#include "platform/mfc/objects/CFile.h"
#include "platform/win32/text/FontEngine.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Integer division drops the fraction: 150 gives 216 twips, and 10 gives 14 rather than 14.4.
int ToTwips(int thousandths) {
    return thousandths * 36 / 25;
}

// The high four bits name the family; the pitch in the low bits is masked off. 0x22 gives "swiss",
// which AddFont writes as \fswiss.
const char* FamilyName(BYTE pitchAndFamily) {
    switch (pitchAndFamily & 0xF0) {
    case 0x10: return "roman";
    case 0x20: return "swiss";
    case 0x30: return "modern";
    case 0x40: return "script";
    case 0x50: return "decor";
    default: return "nil";
    }
}

constexpr char kSides[] = {'l', 't', 'r', 'b'};
constexpr const char* kAlignments[] = {"\\ql", "\\qc", "\\qr"};

} // namespace

void CRtfCell::SetBorders(const CRtfFile& file, const LOGPEN* left, const LOGPEN* top, const LOGPEN* right,
                          const LOGPEN* bottom) {
    const LOGPEN* pens[4] = {left, top, right, bottom};
    for (int side = 0; side < 4; ++side) {
        if (!pens[side]) {
            m_borderWidth[side] = 0;
            m_borderColor[side] = -1;
            continue;
        }
        // A pen of width 0 still draws, because 0 in m_borderWidth is reserved for a side without
        // a border.
        m_borderWidth[side] = std::max(10, static_cast<int>(pens[side]->lopnWidth.x));
        // The colour table must be filled first; a colour not found gives -1 and the border goes
        // out without a colour of its own.
        m_borderColor[side] = file.FindColor(pens[side]->lopnColor);
    }
}

bool CRtfCell::HasBorder() const {
    return std::any_of(std::begin(m_borderWidth), std::end(m_borderWidth), [](int w) { return w > 0; });
}

BOOL CRtfFile::Open(CFile* file) {
    if (!file) {
        return FALSE;
    }
    m_file = file;
    m_cells.clear();
    m_fontSizes.clear();
    m_colors.clear();
    m_firstRow = 1;
    m_colorCount = 0;
    // The code page says what \\'hh means; characters past it go as Unicode escapes.
    Put("{\\rtf1\\ansi\\ansicpg1252");
    return TRUE;
}

BOOL CRtfFile::Close() {
    if (!m_file) {
        return FALSE;
    }
    // Put needs m_file, so the brace that matches Open's is written before the pointer is dropped.
    Put("\\pard\\par}");
    m_file = nullptr;
    return TRUE;
}

void CRtfFile::Put(const CString& text) {
    m_file->Write(static_cast<LPCTSTR>(text), static_cast<UINT>(text.GetLength()));
}

void CRtfFile::BeginFontTable() {
    Put("{\\fonttbl");
}

void CRtfFile::AddFont(int number, const LOGFONT& font) {
    Putf("{\\f%d\\f%s\\fcharset%d\\fprq%d %s;}", number, FamilyName(font.lfPitchAndFamily),
         static_cast<int>(font.lfCharSet), font.lfPitchAndFamily & 3,
         static_cast<const char*>(Escape(font.lfFaceName)));
    if (number < 0) {
        return;
    }
    if (static_cast<size_t>(number) >= m_fontSizes.size()) {
        m_fontSizes.resize(static_cast<size_t>(number) + 1, 0);
    }
    // A LOGFONT height may be negative (character height rather than cell height); the
    // size in RTF is always the magnitude.
    const long halfPoints = std::labs(static_cast<long>(font.lfHeight)) * 2;
    // The cap keeps the WORD from wrapping. A height of -10 is stored as 20 and reaches a cell as
    // \fs20.
    m_fontSizes[static_cast<size_t>(number)] = static_cast<WORD>(std::min(halfPoints, 0xFFFFL));
}

void CRtfFile::EndFontTable() {
    Put("}\\sectd");
}

void CRtfFile::BeginColorTable() {
    // The lone semicolon is entry 0, the automatic colour; without it, the indices that cells
    // write as ours plus one would be off by one.
    Put("{\\colortbl;");
}

int CRtfFile::AddColor(COLORREF color) {
    Putf("\\red%d\\green%d\\blue%d;", GetRValue(color), GetGValue(color), GetBValue(color));
    m_colors.push_back(color);
    return m_colorCount++;
}

void CRtfFile::EndColorTable() {
    Put("}");
}

int CRtfFile::FindColor(COLORREF color) const {
    const auto it = std::find(m_colors.begin(), m_colors.end(), color);
    return it == m_colors.end() ? -1 : static_cast<int>(it - m_colors.begin());
}

int CRtfFile::FontSize(int font) const {
    return font >= 0 && static_cast<size_t>(font) < m_fontSizes.size()
               ? m_fontSizes[static_cast<size_t>(font)]
               : 0;
}

namespace {

// One UTF-16 unit as RTF's signed 16-bit Unicode escape, with "?" for readers that know none.
void AppendUnicodeEscape(CString& out, char16_t unit) {
    CString escape;
    escape.Format("\\u%d?", static_cast<int>(static_cast<int16_t>(unit)));
    out += escape;
}

} // namespace

CString CRtfFile::Escape(char const* text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const std::string_view utf8 = text ? text : "";
    CString out;
    // No increment here: DecodeAt moves `at` past the character it reads.
    for (size_t at = 0; at < utf8.size();) {
        const char32_t c = zvr::win32::DecodeAt(utf8, at);
        // Just the backslash is added here; the character itself follows from the branch below
        // 0x80, so "{" becomes "\{".
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const int byte = zvr::win32::ToWindows1252(c); byte >= 0) {
            out += "\\'";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else if (c < 0x10000) {
            AppendUnicodeEscape(out, static_cast<char16_t>(c));
        } else {
            AppendUnicodeEscape(out, static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            AppendUnicodeEscape(out, static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

// The reference stays good while more cells are added, since the vector holds pointers, but
// WriteRow and ClearCells destroy the cell.
CRtfCell& CRtfFile::AddCell(char const* text, int width, int font, int textColor) {
    auto cell = std::make_unique<CRtfCell>();
    cell->m_text = Escape(text);
    cell->m_width = width;
    cell->m_font = font;
    cell->m_textColor = textColor;
    m_cells.push_back(std::move(cell));
    return *m_cells.back();
}

void CRtfFile::WriteCellDefinition(const CRtfCell& cell, int& x) {
    // The background as the cell's background pattern colour: readers agree on that, while a
    // full-strength foreground shading (\clcfpat with \clshdng10000) is drawn black by some.
    if (cell.m_background >= 0) {
        Putf("\\clcbpat%d ", cell.m_background + 1);
    }
    if (cell.HasBorder()) {
        for (int side = 0; side < 4; ++side) {
            if (cell.m_borderWidth[side] <= 0) {
                continue;
            }
            const int twips = ToTwips(cell.m_borderWidth[side]);
            // Thin borders are single lines of their width; thick ones are drawn double
            // width, so half is asked for.
            if (twips < 60) {
                // 41 thousandths make 59 twips and stay single; 42 make 60 and go out as
                // \brdrth\brdrw30.
                Putf("\\clbrdr%c\\brdr%s\\brdrw%d ", kSides[side], "s", twips);
            } else {
                Putf("\\clbrdr%c\\brdr%s\\brdrw%d ", kSides[side], "th", twips / 2);
            }
            if (cell.m_borderColor[side] >= 0) {
                Putf("\\brdrcf%d ", cell.m_borderColor[side] + 1);
            }
        }
    }
    // Each edge is converted from the running total in thousandths, so rounding does not add up.
    // Widths 1000 and 500 put the edges at 1075 and 1725, written as \cellx1548 and \cellx2484.
    x += CellGap / 2 + cell.m_width;
    Putf("\\cellx%d", ToTwips(x));
    x += CellGap / 2;
}

void CRtfFile::WriteRow() {
    Putf("\\trowd \\trgaph%d \\trleft-%d ", CellGap / 2, CellGap / 2);
    int x = 0;
    for (const auto& cell : m_cells) {
        WriteCellDefinition(*cell, x);
    }
    if (m_firstRow) {
        Put(" \\pard");
        Put("\\plain\\intbl ");
    } else {
        Put("\\intbl ");
    }
    for (const auto& cell : m_cells) {
        // An alignment outside the enum falls back to left, which keeps the index into kAlignments
        // in range.
        const int align = cell->m_alignment >= CRtfCell::Left && cell->m_alignment <= CRtfCell::Right
                              ? cell->m_alignment
                              : CRtfCell::Left;
        Putf("\\pard\\intbl\\f%d\\fs%d ", cell->m_font, FontSize(cell->m_font));
        Put(kAlignments[align]);
        Putf("{\\cf%d ", cell->m_textColor + 1);
        Put(cell->m_text);
        Put("}");
        Put("\\cell ");
    }
    Put("\\pard\\intbl \\row");
    m_firstRow = 0;
    ClearCells();
}
