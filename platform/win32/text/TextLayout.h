// DrawText's arrangement of text into lines: hard breaks, word breaks, tab expansion and the
// & prefix, measured with a caller's advance function so it stays free of any device.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zvr::win32 {

class TextLayout {
public:
    // The advance of one character in logical units, unrounded.
    using Advance = std::function<double(char32_t)>;

    // A piece of a line drawn at one x offset (tabs split a line into runs).
    struct Run {
        std::u32string text;
        int x = 0;
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0;
        // The prefixed (underlined) character: its offset and width, or width 0.
        int underlineX = 0;
        int underlineWidth = 0;
    };

    // maxWidth applies with DT_WORDBREAK; tabWidth is the distance between tab stops.
    TextLayout(std::u32string_view text, UINT format, int maxWidth, int tabWidth, const Advance& advance);

    const std::vector<Line>& Lines() const { return m_lines; }
    int Width() const; // the widest line

private:
    struct Span {
        std::size_t begin;
        std::size_t end;
    };

    void StripPrefixes(std::u32string_view text);
    std::vector<Span> HardLines() const;
    void BreakWords(Span line, int maxWidth);
    double Step(double x, char32_t c) const; // x after c, tabs expanded
    void AddLine(Span span);

    UINT m_format;
    double m_tabWidth;
    const Advance& m_advance;
    std::u32string m_text;
    std::size_t m_underline = std::u32string::npos; // index into m_text
    std::vector<Line> m_lines;
};

} // namespace zvr::win32
