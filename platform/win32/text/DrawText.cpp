// DrawText: formatted text in a rectangle, laid out by TextLayout and drawn line by line.
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/text/GdiText.h"
#include "platform/win32/text/TextLayout.h"
#include "platform/win32/text/TextRenderer.h"

#include <cmath>
#include <cstring>
#include <string>

using zvr::win32::DeviceContext;
using zvr::win32::ScaledFont;
using zvr::win32::TextLayout;

namespace {

// The underline under a prefixed character, in the text colour, as thick as the font's underline.
void DrawPrefixUnderline(HDC hdc, const ScaledFont& font, const TextLayout::Line& line, int x, int baseline,
                         int down) {
    const auto& m = font.Face().GetMetrics();
    double unit = font.EmDevice() / m.unitsPerEm;
    int offset = font.ToLogicalY(-m.underlinePosition * unit);
    int thickness = std::max(1, font.ToLogicalY(std::max(1.0, m.underlineThickness * unit)));
    int top = baseline + down * offset;
    RECT r{x + line.underlineX, top, x + line.underlineX + line.underlineWidth, top + down * thickness};
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    HBRUSH brush = CreateSolidBrush(GetTextColor(hdc));
    FillRect(hdc, &r, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

} // namespace

// Returns the height of the text; with DT_VCENTER or DT_BOTTOM, the distance from the rectangle's top
// to the bottom of the text. In mapping modes whose y axis points up, lines go down the page all the same.
int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || !rect || (!text && count != 0))
        return 0;
    auto font = zvr::win32::SelectedScaledFont(*dc);
    if (!font)
        return 0;
    std::u32string decoded =
        zvr::win32::DecodeText(std::string_view(text ? text : "", count < 0 ? std::strlen(text) : count));
    TEXTMETRIC tm = font->Metrics();
    int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    double xScale = std::fabs(dc->ScaleX());
    TextLayout::Advance advance = [&](char32_t c) {
        return font->AdvanceDevice(font->Face().GlyphIndex(c)) / xScale;
    };
    TextLayout layout(decoded, format, rect->right - rect->left, 8 * tm.tmAveCharWidth, advance);

    int down = dc->ScaleY() < 0 ? -1 : 1; // logical y step that goes down the device
    int height = int(layout.Lines().size()) * lineHeight;
    if (format & DT_CALCRECT) {
        rect->right = rect->left + layout.Width();
        rect->bottom = rect->top + down * height;
        return height;
    }
    int offset = 0;
    if (format & DT_SINGLELINE) {
        int available = (rect->bottom - rect->top) * down;
        offset = (format & DT_VCENTER)  ? (available - height) / 2
                 : (format & DT_BOTTOM) ? available - height
                                        : 0;
    }

    UINT oldAlign = dc->Current().textAlign;
    if (oldAlign != (TA_LEFT | TA_TOP))
        dc->SetTextAlign(TA_LEFT | TA_TOP);
    UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    int width = rect->right - rect->left;
    int y = rect->top + down * offset;
    for (const TextLayout::Line& line : layout.Lines()) {
        int x = rect->left;
        if (format & DT_CENTER)
            x += (width - line.width) / 2;
        else if (format & DT_RIGHT)
            x += width - line.width;
        for (const TextLayout::Run& run : line.runs) {
            std::string bytes = zvr::win32::EncodeText(run.text);
            ExtTextOut(hdc, x + run.x, y, options, rect, bytes.data(), UINT(bytes.size()), nullptr);
        }
        if (line.underlineWidth > 0)
            DrawPrefixUnderline(hdc, *font, line, x, y + down * tm.tmAscent, down);
        y += down * lineHeight;
    }
    if (oldAlign != (TA_LEFT | TA_TOP))
        dc->SetTextAlign(oldAlign);
    return offset + height;
}
