/*
 * Turns a text into lines of positioned runs. The constructor does all the work: prefixes are
 * stripped into m_text, that is split at its hard breaks, and each piece goes to AddLine directly
 * or through BreakWords, which picks the spans that fit. Spans are index ranges into m_text, and
 * both passes measure from zero with Step, so a line is stored with the widths it was broken by.
 */
#include "platform/win32/text/TextLayout.h"

#include "platform/win32/text/FontEngine.h"

#include <algorithm>
#include <cmath>

namespace zvr::win32 {

namespace {

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}

} // namespace

TextLayout::TextLayout(std::u32string_view text, UINT format, int maxWidth, int tabWidth,
                       const Advance& advance)
    : m_format(format), m_tabWidth(std::max(1, tabWidth)), m_advance(advance) {
    // Must come first: HardLines and the spans index the stripped text, not the caller's.
    StripPrefixes(text);
    for (Span line : HardLines()) {
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
            BreakWords(line, maxWidth);
        else
            AddLine(line);
    }
}

int TextLayout::Width() const {
    int width = 0;
    for (const Line& line : m_lines)
        width = std::max(width, line.width);
    return width;
}

// "&&" stands for "&"; "&x" underlines x. A lone "&" at the end prefixes nothing.
void TextLayout::StripPrefixes(std::u32string_view text) {
    if (m_format & DT_NOPREFIX) {
        m_text = text;
        return;
    }
    m_text.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'&') {
            m_text.push_back(text[i]);
        } else if (i + 1 < text.size()) {
            ++i;
            // Only the first prefix counts: "a&b&c" becomes "abc" with m_underline at 1.
            if (text[i] != U'&' && m_underline == std::u32string::npos)
                m_underline = m_text.size();
            m_text.push_back(text[i]);
        }
    }
}

// CR LF, LF and CR end a line, unless the text is one line. A break at the very end opens no new line.
std::vector<TextLayout::Span> TextLayout::HardLines() const {
    std::vector<Span> lines;
    if (m_format & DT_SINGLELINE) {
        lines.push_back({0, m_text.size()});
        return lines;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        if (m_text[i] != U'\r' && m_text[i] != U'\n')
            continue;
        lines.push_back({start, i});
        if (m_text[i] == U'\r' && i + 1 < m_text.size() && m_text[i + 1] == U'\n')
            ++i;
        start = i + 1;
    }
    // An empty text thus gives no line here, but one empty line under DT_SINGLELINE.
    if (start < m_text.size())
        lines.push_back({start, m_text.size()});
    return lines;
}

// Greedy breaking at blanks. A word wider than the line stands alone on its line; the blanks
// where a line breaks belong to neither line.
void TextLayout::BreakWords(Span line, int maxWidth) {
    std::size_t lineStart = line.begin;
    std::size_t fitEnd = std::u32string::npos; // end of the last word that fits
    double x = 0;
    for (std::size_t i = line.begin; i < line.end;) {
        double xw = x;
        while (i < line.end && IsBlank(m_text[i]))
            xw = Step(xw, m_text[i++]);
        std::size_t wordStart = i;
        while (i < line.end && !IsBlank(m_text[i]))
            xw = Step(xw, m_text[i++]);
        // Only blanks were left; fitEnd still lies before them, so they add no width.
        if (wordStart == i)
            break;
        // With advances of 10 and maxWidth 50, "ab cd ef" reaches 50 after "cd", which fits, and
        // 80 after "ef", which starts a new line. Resetting fitEnd makes the second try accept the
        // word however wide, so the loop always moves on.
        if (xw > maxWidth && fitEnd != std::u32string::npos) {
            AddLine({lineStart, fitEnd});
            lineStart = i = wordStart;
            fitEnd = std::u32string::npos;
            x = 0;
            continue;
        }
        x = xw;
        fitEnd = i;
    }
    // A line that is empty or all blanks still adds an empty line.
    AddLine({lineStart, fitEnd == std::u32string::npos ? lineStart : fitEnd});
}

double TextLayout::Step(double x, char32_t c) const {
    // A tab always advances: with stops every 40, x = 35 goes to 40 and x = 40 to 80.
    if (c == U'\t' && (m_format & DT_EXPANDTABS))
        return (std::floor(x / m_tabWidth) + 1) * m_tabWidth;
    return x + m_advance(c);
}

void TextLayout::AddLine(Span span) {
    Line line;
    std::size_t runStart = span.begin;
    double runX = 0;
    double x = 0;
    for (std::size_t i = span.begin; i < span.end; ++i) {
        double before = x;
        x = Step(x, m_text[i]);
        if (i == m_underline) {
            line.underlineX = RoundToUnit(before);
            line.underlineWidth = RoundToUnit(x) - line.underlineX;
        }
        // Expanded tabs end a run and are left out of it; the next run starts at the stop.
        // Otherwise a tab stays in its run, measured by m_advance.
        if (m_text[i] == U'\t' && (m_format & DT_EXPANDTABS)) {
            if (i > runStart)
                line.runs.push_back({m_text.substr(runStart, i - runStart), RoundToUnit(runX)});
            runStart = i + 1;
            runX = x;
        }
    }
    if (span.end > runStart)
        line.runs.push_back({m_text.substr(runStart, span.end - runStart), RoundToUnit(runX)});
    // Rounded only here, so fractions of the advances don't add up to an error.
    line.width = RoundToUnit(x);
    m_lines.push_back(std::move(line));
}

} // namespace zvr::win32
