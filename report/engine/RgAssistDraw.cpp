// The shared drawing of the generation context: label and value fields, legends, section
// and error headings, plot titles and object headings, field, string and error-log blocks.
#include "report/engine/RgAssist.h"

#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/datamodel/methods/ChromSysConfig.h"
#include "platform/datamodel/methods/MethSet.h"
#include "platform/datamodel/results/TMDCompStatus.h"
#include "platform/datamodel/samples/InjectionDB.h"
#include "platform/datamodel/samples/SampleSetDB.h"
#include "platform/datamodel/samples/VialDB.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/datamodel/storage/Viewer.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "report/engine/LegendRows.h"
#include "report/engine/RptMethod.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// DT_NOPREFIX keeps an ampersand in a label or value as a character instead of turning it into an
// underline.
constexpr UINT kFieldFormat = DT_NOPREFIX | DT_EXPANDTABS;                      // 0x840
// The wrapping formats for drawing and for measuring differ only in DT_CALCRECT. They have to
// change together, or the heights that decide page breaks would no longer be those of the text
// drawn.
constexpr UINT kWrapFormat = DT_EXPANDTABS | DT_WORDBREAK;                      // 0x50
constexpr UINT kMeasureWrapFormat = DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK; // 0x450
// Lines of what follows a heading that must fit under it on its page (a section's heading and its
// first two rows, or a section's first three rows).
constexpr int kLinesKeptWithHeading = 3;

// The two stacked placements join with a newline, which breaks the line because DrawData draws
// without DT_SINGLELINE: label "Area" and value "12" at position 2 give "Area" over "12". A
// position outside the enumeration falls to the value alone.
CString Compose(const CString& label, const CString& value, int pos) {
    switch (pos) {
    case LabelValue: return label + " " + value;
    case ValueLabel: return value + " " + label;
    case LabelAbove: return label + "\n" + value;
    case ValueAbove: return value + "\n" + label;
    default: return value;
    }
}

// Font, transparent background and text colour selected for a block; restored on leaving.
class TextState {
public:
    TextState(CDC* dc, CFont* font, COLORREF color) { Enter(dc, font, color); }
    // Selects the same font and colours into the DC of a new page. The finished page has
    // nothing left to restore; the context may record the new page through the same CDC,
    // even under the same handle, so the caller tells of the new page, not the DC.
    void MoveTo(CDC* dc, CFont* font, COLORREF color) {
        // Forget has to come first: emplace destroys the old scope, which would otherwise put the
        // finished page's objects back into a DC that may already be recording the new page.
        m_scope->Forget();
        Enter(dc, font, color);
    }

private:
    void Enter(CDC* dc, CFont* font, COLORREF color) {
        m_scope.emplace(dc);
        m_scope->Select(font);
        m_scope->BkMode(TRANSPARENT);
        m_scope->TextColor(color);
    }

    std::optional<DCScope> m_scope;
};

// Only the pair "\r\n" parts lines; a lone "\n" stays inside its line. The result holds at least
// one string: an empty text gives one empty line, and a text ending in "\r\n" gives an empty last
// one.
std::vector<CString> SplitLines(const CString& text) {
    std::vector<CString> lines;
    int start = 0;
    for (;;) {
        const int at = text.Find("\r\n", start);
        if (at < 0) {
            lines.push_back(text.Mid(start));
            return lines;
        }
        lines.push_back(text.Mid(start, at - start));
        start = at + 2;
    }
}

// The field `id` of a method as text, empty when the method's field definitions have no such id,
// so that a heading can be formatted without a check.
CString MethodField(const Method& method, UINT id) {
    CString text;
    if (const FieldDef* field = Method::GetFieldDefs().GetDef(id))
        field->Get(&method, text);
    return text;
}

// The texts of an object heading: main line, left and right line under it. False for an
// object that has no heading.
bool HeadingTexts(CObject* object, CString& main, CString& left, CString& right) {
    // The first cast that succeeds decides, so a class derived from another one tested here must
    // be tested before it. Texts a branch does not set stay as the caller passed them, which is
    // why callers hand in fresh strings; only the first two kinds of method set the left line.
    if (auto* method = dynamic_cast<Method*>(object)) {
        const LPCTSTR name = method->m_name;
        if (dynamic_cast<ProcMeth*>(method)) {
            main.Format(16468, name);
            left.Format(16469, (LPCTSTR)MethodField(*method, 30057));
        } else if (dynamic_cast<RptMethod*>(method)) {
            main.Format(16572, name);
            left.Format(16469, (LPCTSTR)MethodField(*method, 30058));
        } else if (dynamic_cast<ExportMeth*>(method)) {
            main.Format(16814, name);
        } else if (dynamic_cast<InstMeth*>(method)) {
            main.Format(16512, name);
        } else if (dynamic_cast<MethSet*>(method)) {
            main.Format(16514, name);
        } else if (dynamic_cast<SampleSetMethod*>(method)) {
            main.Format(16516, name);
        }
        right.Format(16471, (LPCTSTR)MethodField(*method, 30055));
    } else if (auto* vial = dynamic_cast<VialDB*>(object)) {
        main.Format(16539, (LPCTSTR)vial->m_vial, (LPCTSTR)vial->m_sampleName);
    } else if (auto* sampleSet = dynamic_cast<SampleSetDB*>(object)) {
        main.Format(16549, (LPCTSTR)sampleSet->m_name);
    } else if (auto* config = dynamic_cast<ChromSysConfig*>(object)) {
        main.Format(16604, (LPCTSTR)config->m_name);
    } else if (auto* injection = dynamic_cast<InjectionDB*>(object)) {
        main.Format(16605, (LPCTSTR)injection->Label());
    } else if (auto* status = dynamic_cast<TMDCompStatus*>(object)) {
        main.Format(16027, (LPCTSTR)status->m_name);
        right.Format(16031, (LPCTSTR)status->m_state);
    } else {
        return false;
    }
    return true;
}

} // namespace

// Returns 0 when the report is to stop, 1 when there is nothing to draw, else the height that
// DrawText reports. On return `rect` is shrunk or grown to the measured text, so a caller can
// place the next thing by it.
int RgAssist::DrawData(CDC* dc, const CString& label, const CString& value, int pos, int align, CRect& rect) {
    if (!OkToContinue())
        return 0;
    if (label.IsEmpty() && value.IsEmpty())
        return 1;
    const CString text = Compose(label, value, pos);
    const UINT format = kFieldFormat | (align == AlignCenter  ? DT_CENTER
                                        : align == AlignRight ? DT_RIGHT
                                                              : DT_LEFT);
    // The copy is taken before measuring, because DT_CALCRECT overwrites `rect`; alignment must
    // work within the rectangle the caller gave, not within the text's own bounds.
    CRect draw = rect;
    draw.right += 20;
    dc->DrawText(text, &rect, format | DT_CALCRECT);
    return dc->DrawText(text, &draw, format);
}

// A bottom exactly on GetMaxY still fits. Null means that no new page could be started and the
// caller has to stop. The DC returned after a break may be the same object as before, so comparing
// pointers does not tell whether a break took place; the page count or the pen does.
CDC* RgAssist::BreakIfBelow(CDC* dc, int bottom, int& y) {
    if (m_allowPageBreak && dc->IsPrinting() && bottom > GetMaxY()) {
        if (CDC* next = StartNewPage(dc->GetSafeHdc())) {
            y = m_pen.y;
            return next;
        }
        return nullptr;
    }
    return dc;
}

// Nothing to draw and a stopped report both give back `dc`, not null; null is kept for a page that
// could not be started, and callers leave at once on it.
CDC* RgAssist::DrawSectionHeading(CDC* dc, const CString& text, CPoint& pt, DrawDef* def, int font) {
    if (!OkToContinue() || text.IsEmpty() || !def)
        return dc;
    CFont f;
    def->CreateFont(dc, f, font);
    return DrawLinedHeading(dc, text, pt, &f, def->GetFontColor(font));
}

// Takes font 0 and colour 0 of the report method instead of a definition's, so without a method
// there is no heading and the pen stays where it is.
CDC* RgAssist::DrawErrorHeading(CDC* dc, CPoint& pt) {
    if (!m_method)
        return dc;
    CString text;
    text.LoadString(16832);
    // The method's fonts are in page units already.
    CFont f;
    f.CreateFontIndirect(&m_method->m_fonts[0]);
    if (!OkToContinue() || text.IsEmpty())
        return dc;
    return DrawLinedHeading(dc, text, pt, &f, m_method->m_colors[0]);
}

// Draws the heading at once, or only measures and queues it when headings wait for their first
// lines. In both cases `pt` moves down by the height of the text, so the caller lays out what
// follows in the same way.
CDC* RgAssist::DrawLinedHeading(CDC* dc, const CString& text, CPoint& pt, CFont* font, COLORREF colour) {
    CString action;
    action.Format(16491, (LPCTSTR)text);
    SetGrpAction(action);
    if (HeadingsWait(dc)) {
        WaitingHeading heading;
        heading.text = text;
        // The queue keeps a LOGFONT, not the CFont: the font belongs to the calling method and is
        // gone by the time DrawWaitingHeadings draws the heading.
        font->GetLogFont(&heading.font);
        heading.colour = colour;
        TextState state(dc, font, colour);
        heading.height = dc->GetTextExtent(text).cy;
        return Wait(dc, pt, heading);
    }
    TextState state(dc, font, colour);
    const CSize extent = dc->GetTextExtent(text);
    const int pages = NumPages();
    CDC* next = BreakIfBelow(dc, pt.y + extent.cy, pt.y);
    if (!next)
        return nullptr;
    dc = next;
    if (NumPages() != pages)
        state.MoveTo(dc, font, colour);
    DrawHeadingLines(dc, text, pt, extent.cy);
    return dc;
}

// The width is measured here again, so the heading's font must be selected in `dc`. The two lines
// reach 75 past the text on either side: at x 0 with a text 1000 wide they run from 75 to 1225 and
// the text from 150 to 1150.
void RgAssist::DrawHeadingLines(CDC* dc, const CString& text, CPoint& pt, int height) {
    const int width = dc->GetTextExtent(text).cx;
    CRect r(pt.x + 75, pt.y, pt.x + width + 150 + 75, pt.y + height);
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.right, r.top);
    dc->TextOut(r.left + 75, r.top, text);
    dc->MoveTo(r.left, r.bottom);
    dc->LineTo(r.right, r.bottom);
    pt.y = r.bottom;
}

// Draws each non-empty line wrapped between the pen and the page's right limit, and leaves the pen
// under the last one. `dc` is passed by reference because a page break may replace it; it becomes
// null when no new page could be started. Empty strings take no room.
void RgAssist::LayOutLines(CDC*& dc, const CStringArray& lines, CPoint& pen, CFont* font, COLORREF color) {
    TextState state(dc, font, color);
    CRect line(pen.x, pen.y, GetMaxX(), GetMaxY());
    bool first = true;
    for (int i = 0; i < lines.GetSize() && dc; ++i) {
        const CString& text = lines[i];
        if (text.IsEmpty())
            continue;
        // DT_CALCRECT changes the rectangle it is given, so a copy is measured and `line` keeps
        // the full width for the next string.
        CRect measured = line;
        dc->DrawText(text, &measured, kMeasureWrapFormat);
        // The first line takes with it the headings that wait for it.
        CDC* next = first ? KeepHeadingsWith(dc, pen, measured.Height(), measured.Height())
                          : BreakIfBelow(dc, measured.bottom, pen.y);
        first = false;
        if (!next) {
            dc = nullptr;
            break;
        }
        // The same CDC may come back for a new page, so a pen that no longer stands at the
        // measured top also tells of a break. The font and colours must then be selected again and
        // the line measured again at its new place, under the limits of the new page.
        if (next != dc || measured.top != pen.y) {
            dc = next;
            state.MoveTo(dc, font, color);
            line = CRect(pen.x, pen.y, GetMaxX(), GetMaxY());
            measured = line;
            dc->DrawText(text, &measured, kMeasureWrapFormat);
        }
        CRect draw = measured;
        draw.right += 20;
        dc->DrawText(text, &draw, kWrapFormat);
        pen.y = measured.bottom;
        // Only the top moves on; left, right and bottom hold until the next page break.
        line.top = pen.y;
    }
}

// Queues or draws the heading, measures the whole block, lets KeepHeadingsWith choose the page,
// and then has LayOutLines draw. No headings wait after that choice, so the test LayOutLines makes
// for its first line is then an ordinary page break test.
CDC* RgAssist::DrawStrings(CDC* dc, const CString& heading, const CStringArray* lines, CPoint& pen,
                           DrawDef* def, int headFont, int textFont) {
    if (!lines || lines->GetSize() == 0 || !def || !OkToContinue())
        return dc;
    dc = DrawSectionHeading(dc, heading, pen, def, headFont);
    if (!dc)
        return dc;
    CFont f;
    def->CreateFont(dc, f, textFont);
    int block = 0, start = 0;
    {
        // The font is selected for measuring only and put back at the end of this block, before
        // KeepHeadingsWith may end the page on this DC.
        DCScope scope(dc);
        scope.Select(&f);
        for (int i = 0; i < lines->GetSize(); ++i) {
            if (lines->GetAt(i).IsEmpty())
                continue;
            CRect line(pen.x, 0, GetMaxX(), GetMaxY());
            dc->DrawText(lines->GetAt(i), &line, kMeasureWrapFormat);
            block += line.Height();
            // `start` grows with the block over the first three strings and then stands still: ten
            // lines of 150 give a block of 1500 and a start of 450. An empty string among the
            // first three uses up its place without adding height.
            start = i < kLinesKeptWithHeading ? block : start;
        }
    }
    // A block that fits on a page is not parted from its heading; a longer one starts where its
    // heading and first lines fit.
    dc = KeepHeadingsWith(dc, pen, block, start);
    if (!dc)
        return dc;
    LayOutLines(dc, *lines, pen, &f, def->GetFontColor(textFont));
    return dc;
}

// Prints the logged messages in font 0 of the method, the heading in colour 0 and the lines in
// colour 1. Without messages or without a method nothing is drawn.
CDC* RgAssist::DrawErrorStrings(CDC* dc, CPoint& pen) {
    if (m_errorLog.GetSize() == 0 || !m_method || !OkToContinue())
        return dc;
    dc = DrawErrorHeading(dc, pen);
    if (!dc)
        return dc;
    CFont f;
    f.CreateFontIndirect(&m_method->m_fonts[0]);
    CStringArray lines;
    // A copy is walked, since messages posted while the report is generated go into the log itself
    // and would change the list in the middle of the drawing.
    lines.Copy(m_errorLog);
    LayOutLines(dc, lines, pen, &f, m_method->m_colors[1]);
    // Draws a heading still queued because every message was empty and LayOutLines never reached a
    // first line; otherwise the queue is empty by now and this does nothing.
    if (dc)
        DrawWaitingHeadings(dc);
    return dc;
}

// Lists the fields of `object` as name and value in one or more columns. It reads and measures all
// texts, fixes the column width, runs through the layout once without drawing to learn the block's
// height, settles heading and page, and then draws. The dry run and the drawing loop must fill
// columns by the same rule, or the height used for the page choice is wrong.
CDC* RgAssist::DrawFields(CDC* dc, const CString& heading, const FieldDefs* fields, const void* object,
                          CPoint& pen, DrawDef* def, int headFont, int textFont) {
    if (!fields || !object || !def || !OkToContinue())
        return dc;
    CFont f;
    def->CreateFont(dc, f, textFont);
    const COLORREF color = def->GetFontColor(textFont);
    // Held by pointer: an optional here draws a false warning from the optimiser.
    auto state = std::make_unique<TextState>(dc, &f, color);
    // One row's height, used for empty values and for the rows kept with the heading; the sample
    // has letters that reach above and below the line.
    const int h = dc->GetTextExtent(CString("pQ")).cy;
    const int right = pen.x + def->m_size.cx;
    const int n = fields->GetSize();
    std::vector<CString> names(static_cast<size_t>(n)), values(static_cast<size_t>(n));
    int w1 = 0, w2 = 0;
    for (int i = 0; i < n; ++i) {
        const FieldDef* field = fields->GetAt(i);
        field->GetName(names[i], 1);
        w1 = std::max(w1, static_cast<int>(dc->GetTextExtent(names[i]).cx));
        field->Get(object, values[i]);
        values[i].TrimLeft();
        if (!field->GetUnit().IsEmpty())
            values[i] += "(" + field->GetUnit() + ")";
    }
    for (int i = 0; i < n; ++i)
        if (!values[i].IsEmpty()) {
            CRect m(w1 + 100, 0, right, 0);
            dc->DrawText(values[i], &m, kMeasureWrapFormat);
            w2 = std::max(w2, m.Width());
        }
    // Column pitch: widest name, 100 to the value, widest value, and 300 to the next column. With
    // names up to 600 and values up to 1000 the pitch is 2000.
    const int c = w1 + w2 + 400;
    int perColumn = n;
    // Up to five fields stay in one column. Beyond that the fields are shared among the columns
    // that fit, with `perColumn` at least 5: a pitch of 2000 in a width of 6500 gives 3 columns,
    // so 20 fields give perColumn 6, and as a column takes one more than that, they stand 7, 7 and
    // 6.
    if (n > 5) {
        const int columns = std::max((right - pen.x) / std::max(c, 1), 1);
        perColumn = std::max(n / columns, 5);
    }
    // A value's rectangle in a column starting at x0, from y down; an empty value takes a row.
    const auto place = [&](int i, int x0, int y) {
        CRect m(x0 + w1 + 100, y, right, GetMaxY());
        if (!values[i].IsEmpty())
            dc->DrawText(values[i], &m, kMeasureWrapFormat);
        if (values[i].IsEmpty() || m.Height() == 0)
            m.bottom = y + h;
        return m;
    };
    const int top = pen.y;
    int blockBottom = pen.y;
    // The dry run: the columns are filled as below but without page breaks, and the deepest column
    // gives the height of the block. Only the difference to `top` is used later, so it holds
    // wherever the heading and page choice move the pen.
    for (int i = 0, x0 = pen.x, y = pen.y; i < n; ++i) {
        if (i > 0 && i % (perColumn + 1) == 0) { // a column holds perColumn + 1 fields
            x0 += c;
            y = pen.y;
        }
        y = place(i, x0, y).bottom;
        blockBottom = std::max(blockBottom, y);
    }
    // The font and colour are put back before the heading is handled, because that may end the
    // page on this DC; they are selected again once the page is settled.
    state.reset();
    dc = DrawSectionHeading(dc, heading, pen, def, headFont);
    // A heading over no fields heads what follows it, and waits for that.
    if (!dc || n == 0)
        return dc;
    // A block that fits on a page is not parted from its heading: it starts a new page whole. A longer
    // one starts where its heading and first rows fit.
    dc = KeepHeadingsWith(dc, pen, blockBottom - top, kLinesKeptWithHeading * h);
    if (!dc)
        return dc;
    state = std::make_unique<TextState>(dc, &f, color);
    int x0 = pen.x, y0 = pen.y, y = pen.y, lowest = pen.y, row = 0;
    CPen rule;
    rule.CreatePen(PS_SOLID, 0, RGB(0xC0, 0xC0, 0xC0));
    // Goes back to the top of the block on this page, one pitch to the right.
    auto nextColumn = [&] {
        x0 += c;
        y = y0;
        row = 0;
    };
    for (int i = 0; i < n && dc; ++i) {
        // True once perColumn + 1 fields stand in the column, the same limit as the modulo in the
        // dry run. A grey rule is drawn 150 before the next column, from half a row below the top
        // to half a row above the lowest field so far.
        if (row > perColumn) {
            DCScope scope(dc);
            scope.Select(&rule);
            dc->MoveTo(x0 + c - 150, y0 + h / 2);
            dc->LineTo(x0 + c - 150, lowest - h / 2);
            nextColumn();
        }
        const CRect m = place(i, x0, y);
        // A field that would pass the page's foot goes to the next column if that column lies
        // fully before `right`, else to a new page. With pitch 2000 and right at 6500, columns
        // starting at 0 and 2000 can move on, the one at 4000 cannot. Stepping `i` back makes the
        // loop place the same field again at the new position.
        if (m_allowPageBreak && dc->IsPrinting() && m.bottom > GetMaxY()) {
            if (x0 + 2 * c < right) {
                nextColumn();
                --i;
                continue;
            }
            // The rest of a block longer than a page goes on under its heading again.
            state.reset();
            dc = StartNewPage(dc->GetSafeHdc());
            if (dc) {
                pen.y = m_pen.y;
                dc = DrawSectionHeading(dc, heading, pen, def, headFont);
            }
            if (!dc)
                break;
            // The repeated heading is drawn at once instead of waiting, since the field that
            // forced the break follows directly under it.
            DrawWaitingHeadings(dc);
            state = std::make_unique<TextState>(dc, &f, color);
            // All positions start anew under the repeated heading; values left from the old page
            // would put the next column and the rule at the wrong height.
            y0 = y = lowest = pen.y;
            x0 = pen.x;
            row = 0;
            --i;
            continue;
        }
        dc->TextOut(x0, y, names[i]);
        CRect draw = m;
        draw.right += 20;
        dc->DrawText(values[i], &draw, kWrapFormat);
        y = m.bottom;
        lowest = std::max(lowest, y);
        // The pen follows the deepest column, not the last one, so that what comes next clears the
        // whole block.
        pen.y = std::max(static_cast<int>(pen.y), y);
        ++row;
    }
    return dc;
}

// Cuts a strip for the plot's title from one side of `rect` (0 top, 1 left, 2 bottom, 3 right) and
// draws the title in it. `rect` comes back smaller and is the room left for the rest of the plot;
// it is unchanged when there is no title.
CDC* RgAssist::DrawTitle(CDC* dc, CRect& rect, DrawDef2D* def) {
    if (!def || !OkToContinue() || def->m_title.IsEmpty())
        return dc;
    DCScope scope(dc);
    scope.Save();
    LOGFONT lf;
    def->GetLogFont(dc, lf, 0);
    CFont font;
    font.CreateFontIndirect(&lf);
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(def->GetFontColor(0));
    CRect measured = rect;
    dc->DrawText(def->m_title, &measured, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK | DT_CENTER);
    const int h = measured.Height();
    const int side = def->m_titleSide;
    CRect strip = rect;
    switch (side) {
    case 0:
        strip.bottom = rect.top + h;
        rect.top += h;
        break;
    case 1:
        strip.right = rect.left + h;
        rect.left += h;
        break;
    case 2:
        strip.top = rect.bottom - h;
        rect.bottom -= h;
        break;
    case 3:
        strip.left = rect.right - h;
        rect.right -= h;
        break;
    default: break;
    }
    if (!def->m_transparentTitle)
        dc->FillSolidRect(&strip, def->m_titleBackColor);
    // Clip regions are in device units, so the strip is converted from page units first. The
    // mapping may turn an axis round, which would leave the rectangle with swapped edges, hence
    // NormalizeRect.
    CRect clip = strip;
    ::LPtoDP(dc->m_hAttribDC, reinterpret_cast<POINT*>(&clip), 2);
    clip.NormalizeRect();
    CRgn region;
    region.CreateRectRgnIndirect(&clip);
    dc->SelectClipRgn(&region);
    // The values 0, 1 and 2 equal DT_LEFT, DT_CENTER and DT_RIGHT, so the alignment can go into
    // the DrawText format as it is.
    const int align = def->m_titleAlign;
    if (side == 0) {
        CRect draw = strip;
        draw.right += 20;
        dc->DrawText(def->m_title, &draw, static_cast<UINT>(align) | DT_WORDBREAK | DT_EXPANDTABS);
    } else if (side >= 1 && side <= 3) {
        // Angles are in tenths of a degree, anticlockwise: the left title reads upwards, the
        // bottom one is upside down and the right one reads downwards.
        lf.lfEscapement = lf.lfOrientation = side == 1 ? 900 : side == 2 ? 1800 : 2700;
        CFont turned;
        turned.CreateFontIndirect(&lf);
        dc->SelectObject(&turned);
        // TextOut places the top left corner of the text, and that corner turns with the font. The
        // top of the letters faces left at 90 degrees, down at 180 and right at 270, so the lines
        // start at that edge of the strip and advance away from it by their height.
        int x = side == 1 ? strip.left : strip.right, y = strip.bottom;
        for (const CString& line : SplitLines(def->m_title)) {
            const CSize e = dc->GetTextExtent(line);
            if (side == 1) {
                // The text runs upwards from y, so alignment 0 starts at the bottom. Centred, a
                // text 1000 long in a strip from 0 to 4000 starts at 2500 and ends at 1500.
                y = align == 0   ? strip.bottom
                    : align == 1 ? strip.bottom - ((strip.bottom - e.cx) - strip.top) / 2
                                 : strip.top + e.cx;
                dc->TextOut(x, y, line);
                x += e.cy;
            } else if (side == 2) {
                const int tx = align == 0   ? strip.right
                               : align == 1 ? strip.right - ((strip.right - e.cx) - strip.left) / 2
                                            : strip.left + e.cx;
                dc->TextOut(tx, y, line);
                y -= e.cy;
            } else {
                const int ty = align == 0   ? strip.top
                               : align == 1 ? strip.top + ((strip.bottom - e.cx) - strip.top) / 2
                                            : strip.bottom - e.cx;
                dc->TextOut(x, ty, line);
                x -= e.cy;
            }
        }
    }
    // Back before the fonts made here end.
    scope.Restore();
    return dc;
}

// The heading is first made into texts and fonts that no longer need `object` or `def`. It is then
// drawn directly or, when headings wait, only measured and queued through Wait. An object without
// a heading leaves the pen and the DC as they are.
CDC* RgAssist::DrawTitle(CDC* dc, CObject* object, CPoint& pen, DrawDef* def, int mainFont, int subFont) {
    if (!OkToContinue() || !object || !def)
        return dc;
    ForgetObjectHeading(); // a page this heading starts repeats no other
    ObjectHeading heading;
    if (!MakeObjectHeading(dc, object, def, mainFont, subFont, pen.x, heading))
        return dc;
    if (!HeadingsWait(dc)) {
        DrawObjectHeading(dc, heading, pen, true);
        return dc;
    }
    CPoint measured = pen;
    WaitingHeading waiting;
    waiting.height = DrawObjectHeading(dc, heading, measured, false);
    waiting.object = heading;
    return Wait(dc, pen, waiting);
}

bool RgAssist::MakeObjectHeading(CDC* dc, CObject* object, DrawDef* def, int mainFont, int subFont, int x,
                                 ObjectHeading& heading) const {
    if (!HeadingTexts(object, heading.main, heading.left, heading.right))
        return false;
    CFont f1, f2;
    def->CreateFont(dc, f1, mainFont);
    def->CreateFont(dc, f2, subFont);
    // The fonts made here end with this method, so their descriptions are kept, already scaled for
    // `dc` by the definition.
    f1.GetLogFont(&heading.mainFont);
    f2.GetLogFont(&heading.subFont);
    heading.mainColour = def->GetFontColor(mainFont);
    heading.subColour = def->GetFontColor(subFont);
    heading.x = x;
    // Besides telling that the heading is filled, this flag is how DrawWaitingHeadings tells an
    // object's heading from a section's text.
    heading.set = true;
    return true;
}

// Measuring and drawing share this method so that the height given to Wait is exactly the height
// later drawn. With `draw` false it returns before touching the pen or the remembered heading.
int RgAssist::DrawObjectHeading(CDC* dc, const ObjectHeading& heading, CPoint& pen, bool draw) {
    CFont f1, f2;
    f1.CreateFontIndirect(&heading.mainFont);
    f2.CreateFontIndirect(&heading.subFont);
    TextState state(dc, &f1, heading.mainColour);
    const CSize s1 = dc->GetTextExtent(heading.main);
    dc->SelectObject(&f2);
    const CSize s3 = dc->GetTextExtent(heading.left), s2 = dc->GetTextExtent(heading.right);
    dc->SelectObject(&f1);
    // The 250 is made up of 100 above the main line, 50 between the two lines and 100 below them:
    // lines of 200 and 150 give a heading 600 high.
    const int height = s1.cy + s2.cy + 250;
    if (!draw)
        return height;
    // Wide enough for the main line, or for the left and right texts side by side with 100 between
    // them. The block adds 250 on either side, which DeflateRect takes off again for the second
    // line.
    const int width = std::max(s1.cx, s2.cx + s3.cx + 100);
    CRect block(pen.x + 250, pen.y + 100, pen.x + width + 500 + 250, pen.y + height);
    CRect text = block;
    text.right += 20;
    dc->DrawText(heading.main, &text, DT_CENTER | DT_SINGLELINE);
    block.top += s1.cy + 50;
    block.DeflateRect(250, 0);
    dc->SelectObject(&f2);
    dc->SetTextColor(heading.subColour);
    text = block;
    text.right += 20;
    // With a left text the two stand at the opposite ends of the line; without one the right text
    // is centred under the main line.
    if (!heading.left.IsEmpty()) {
        dc->DrawText(heading.left, &text, DT_SINGLELINE);
        dc->DrawText(heading.right, &text, DT_SINGLELINE | DT_RIGHT);
    } else {
        dc->DrawText(heading.right, &text, DT_CENTER | DT_SINGLELINE);
    }
    pen.y += height;
    // Remembered only while printing, for the pages started before the object's listing ends.
    if (dc->IsPrinting())
        m_objectHeading = heading;
    return height;
}

// Queues a heading without drawing it. The pen moves as if it were drawn, so further headings and
// the first lines are placed under it.
CDC* RgAssist::Wait(CDC* dc, CPoint& pen, WaitingHeading heading) {
    if (pen.y + heading.height > GetMaxY()) {
        dc = MoveWaitingHeadings(dc, pen);
        if (!dc)
            return dc;
    }
    // Set only after a possible move, so the heading stands under those that went to the new page
    // with it.
    heading.at = pen;
    pen.y += heading.height;
    m_waiting.push_back(heading);
    return dc;
}

// With nothing waiting, `top` is the pen itself and the pen simply goes to the top of the new
// page. Null means that no page could be started; the headings taken from the queue are then
// dropped.
CDC* RgAssist::MoveWaitingHeadings(CDC* dc, CPoint& pen) {
    // The queue must be emptied before StartNewPage, because a page that ends draws the headings
    // still waiting on it and these would be printed on both pages.
    std::vector<WaitingHeading> moved = std::exchange(m_waiting, {});
    const int top = moved.empty() ? pen.y : moved.front().at.y;
    dc = StartNewPage(dc->GetSafeHdc());
    if (!dc)
        return dc;
    // One shift for all keeps their distances: with the first heading at 9000, the pen at 9600 and
    // the new page's top at 1000, the shift is -8000 and the pen lands at 1600.
    const int shift = m_pen.y - top;
    for (WaitingHeading& heading : moved)
        heading.at.y += shift;
    pen.y += shift;
    m_waiting = std::move(moved);
    return dc;
}

// Decides on which page a block starts and draws the headings waiting for it there. When headings
// do not wait, it returns `dc` and draws nothing. The caller must use the returned DC and the pen
// as changed here, and stop on null.
CDC* RgAssist::KeepHeadingsWith(CDC* dc, CPoint& pen, int block, int start) {
    if (!HeadingsWait(dc))
        return dc;
    // The height from the top of the first waiting heading to the pen, which is what has to travel
    // with the block.
    const int above = m_waiting.empty() ? 0 : pen.y - m_waiting.front().at.y;
    const int usable = UsableHeight();
    // With 600 of headings above and 9000 usable, a block of 2000 has to fit whole, while one of
    // 12000 needs only its start to fit. At pen 9800 and a limit of 10000 both go on to a new
    // page; a block that ends exactly on the limit stays.
    if (pen.y + (above + block <= usable ? block : start) > GetMaxY()) {
        // Headings go with the start of their block unless together they would not fit on a page.
        if (!m_waiting.empty() && above + start <= usable) {
            dc = MoveWaitingHeadings(dc, pen);
        } else {
            // The page that ends draws the headings where they stand on it.
            dc = StartNewPage(dc->GetSafeHdc());
            if (dc)
                pen.y = m_pen.y;
        }
        if (!dc)
            return dc;
    }
    // Reached whether or not the page changed, so the headings are drawn above the block on the
    // page it will start on.
    DrawWaitingHeadings(dc);
    return dc;
}

// Emptying the queue in the loop's head keeps each heading from being drawn twice should a page
// end meanwhile. Drawing advances only the copy `at`, since the pen already moved when the heading
// was queued.
void RgAssist::DrawWaitingHeadings(CDC* dc) {
    for (const WaitingHeading& heading : std::exchange(m_waiting, {})) {
        CPoint at = heading.at;
        if (heading.object.set) {
            DrawObjectHeading(dc, heading.object, at, true);
            continue;
        }
        CFont font;
        font.CreateFontIndirect(&heading.font);
        TextState state(dc, &font, heading.colour);
        DrawHeadingLines(dc, heading.text, at, heading.height);
    }
}

namespace {

// The legend line of the values of `wanted` in `row`: each field's caption, its unit when it has
// one, and its value followed by a space; the captions alone without a row.
LegendLine* LegendOfRow(const FieldDefPtrs& wanted, const void* row) {
    auto* line = new LegendLine;
    for (int i = 0; i < wanted.GetSize(); ++i) {
        const FieldDef* field = wanted.GetAt(i);
        CString value, label;
        // Caption "Area", unit "mm" and value "12" give "Area mm 12 "; the trailing space parts
        // this field from the next. Without a row the value stays empty and "Area mm " remains.
        if (row) {
            field->Get(row, value);
            value += " ";
        }
        field->GetName(label, 1);
        line->m_text += label;
        if (!field->GetUnit().IsEmpty())
            line->m_text += " " + field->GetUnit();
        line->m_text += " " + value;
    }
    return line;
}

} // namespace

// Uses the rows read ahead only when definition and class are those they were read for and the
// object is among them; otherwise it queries this one object. A null `def` goes straight to the
// query, and the test for it is needed because m_legendDef is null too when nothing is read ahead.
LegendLine* RgAssist::LegendFromFields(unsigned id, int dbClass, const DrawDef2D* def, FieldDefPtrs& wanted,
                                       int& found) {
    if (def && def == m_legendDef && dbClass == m_legendClass && m_legendRows && m_legendRows->Holds(id)) {
        SqlHelper::FigureOffsets(wanted); // as the rows were laid out
        return LegendOfRow(wanted, m_legendRows->First(id, found));
    }
    Ids ids;
    ids.Add(id);
    const LegendRows rows(ids, dbClass, wanted);
    return LegendOfRow(wanted, rows.First(id, found));
}

// Replaces the rows read before. The definition is recognised by its address alone, so its legend
// fields must not change until ForgetLegendRows: LegendFromFields works out offsets from the
// current fields, and the rows were laid out by the earlier ones.
void RgAssist::ReadLegendRows(const Ids& ids, int dbClass, DrawDef2D* def) {
    m_legendRows.reset();
    m_legendDef = def;
    m_legendClass = dbClass;
    if (!def)
        return;
    FieldDefPtrs wanted(def->m_legendFields);
    m_legendRows = std::make_unique<LegendRows>(ids, dbClass, wanted);
}

void RgAssist::ForgetLegendRows() {
    m_legendRows.reset();
    m_legendDef = nullptr;
}

// The caller owns the line, and gets an empty one even without a definition, so it need not test
// for null.
LegendLine* RgAssist::LoadLegendLine(unsigned id, int dbClass, DrawDef2D* def) {
    if (!def)
        return new LegendLine;
    FieldDefPtrs wanted(def->m_legendFields);
    int found = 0;
    LegendLine* line = LegendFromFields(id, dbClass, def, wanted, found);
    // An object should have exactly one row. None or several are reported as a debugging message
    // with the number found; id 0 and a definition without legend fields are exempt.
    if (id != 0 && wanted.GetSize() > 0 && found != 1)
        General(MsgBoard::Debugging, 16624, found, (LPCTSTR)def->m_name,
                m_method ? (LPCTSTR)m_method->m_name : "");
    line->m_text.TrimRight();
    return line;
}

// Passing no definition keeps the rows read ahead out of it, since their layout belongs to the
// definition's fields and not to these. The number of rows found is not reported here.
LegendLine* RgAssist::LoadLegendLine(unsigned id, int dbClass, FieldDefPtrs fields) {
    int found = 0;
    return LegendFromFields(id, dbClass, nullptr, fields, found);
}

namespace {

// Room before an entry's text for its pen sample, and between the columns of a legend, along the
// legend's side.
constexpr int kLegendSample = 500;
constexpr int kLegendColumnGap = 250;
// What stands in a legend's last place when some entries find none.
constexpr UINT kLegendLeftOut = 16724;

// Where a legend's entries stand: in one column as deep as they are, or, where that passes the
// legend's room, in the fewest columns side by side that hold them all; where even the most
// columns that fit hold fewer, the last place says how many are left out.
struct LegendPlaces {
    int columns = 1;
    int pitch = 0;                   // from one column to the next, along the side
    int depth = 0;                   // across the side
    int shown = 0;                   // entries drawn, in order; those after them are left out
    std::vector<int> column, offset; // each entry's column and its distance from the legend's edge
};

// Entries of `depths` across the side and `widths` along it (an empty entry has depth 0) in a
// legend of `room` across and `along` along the side; `countWidth` is the width of the count that
// stands in the last place when some are left out.
LegendPlaces PlaceLegend(const std::vector<int>& depths, const std::vector<int>& widths, int room, int along,
                         int countWidth) {
    // Tries one column first, then more columns until all entries fit, and last a cut-off list
    // with a count. Each attempt overwrites the columns and offsets of the one before, so the last
    // one arranged is the result.
    LegendPlaces places;
    const int count = static_cast<int>(depths.size());
    places.shown = count;
    places.column.assign(depths.size(), 0);
    places.offset.assign(depths.size(), 0);
    int total = 0, deepest = 0, widest = 0, filled = 0;
    for (int i = 0; i < count; ++i) {
        places.offset[i] = total;
        total += depths[i];
        deepest = std::max(deepest, depths[i]);
        widest = std::max(widest, widths[i]);
        filled += depths[i] > 0 ? 1 : 0;
    }
    places.depth = std::min(total, room);
    // Fewer than two filled entries cannot be spread over columns, so they stay in one even when
    // it is too deep. This also keeps the upper bound of the clamp below at 2 or more; a bound
    // under 1 would be invalid.
    if (total <= room || filled < 2)
        return places;
    // The most columns of entries `width` wide that fit side by side.
    const auto most = [&](int width) {
        // Sets the pitch in the result as well as using it, so the last call decides the spacing.
        // The last column needs no gap after it, hence the gap added to `along`: width 1000 gives
        // pitch 1750, and 6500 along holds 6750 / 1750 = 3 columns.
        places.pitch = width + kLegendSample + kLegendColumnGap;
        return std::clamp((along + kLegendColumnGap) / places.pitch, 1, filled);
    };
    // Column-major, `perColumn` filled entries a column; the depth of the deepest column.
    const auto arrange = [&](int columns, int perColumn) {
        std::vector<int> depthOf(static_cast<size_t>(columns), 0);
        // Only filled entries take a slot; an empty one gets a column but adds no depth. Entries
        // beyond the last full column are put into the last one, so the index stays in range.
        for (int i = 0, slot = 0; i < count; ++i) {
            const int c = std::min(slot / perColumn, columns - 1);
            places.column[i] = c;
            places.offset[i] = depthOf[c];
            depthOf[c] += depths[i];
            slot += depths[i] > 0 ? 1 : 0;
        }
        places.columns = columns;
        return *std::max_element(depthOf.begin(), depthOf.end());
    };
    for (int columns = 2, fit = most(widest); columns <= fit; ++columns) {
        // Rounded up so that the columns hold every entry: 7 entries in 3 columns give 3 a column,
        // standing 3, 3 and 1.
        const int depth = arrange(columns, (filled + columns - 1) / columns);
        if (depth <= room) {
            places.depth = depth;
            return places;
        }
    }
    // No room for all: as many as the most columns hold, the last place kept for the count.
    const int columns = most(std::max(widest, countWidth));
    // Reckoned by the deepest entry, so a full column fits whatever entries it gets: a room of
    // 1000 and a deepest entry of 300 give 3 a column and a legend 900 deep. At least one is
    // placed even in no room, which also avoids dividing by zero in `arrange`.
    const int perColumn = std::max(room / std::max(deepest, 1), 1);
    arrange(columns, perColumn);
    places.depth = std::min(perColumn * deepest, room);
    // The entry that would take the last place is the first left out, and its place goes to the
    // count: 2 columns of 3 show five entries and the count in the sixth place.
    const int held = columns * perColumn;
    for (int i = 0, slot = 0; i < count; ++i) {
        if (depths[i] > 0 && ++slot == held) {
            places.shown = i;
            break;
        }
    }
    return places;
}

} // namespace

// Measures the entries, lets PlaceLegend arrange them, cuts a strip from `rect` and draws each
// text with its pen sample. `rect` returns as the room left for the plot. The sides are numbered
// differently from the title's: 0 bottom, 1 right, 2 top, 3 left.
CDC* RgAssist::DrawLegend(CDC* dc, CRect& rect, DrawDef2D* def, LegendLines& lines) {
    if (!def || lines.GetSize() == 0 || !OkToContinue())
        return dc;
    DCScope legendScope(dc);
    legendScope.Save();
    LOGFONT lf;
    def->GetLogFont(dc, lf, 1);
    const int side = def->m_legendSide;
    // Each step of the side turns the text by a further 90 degrees anticlockwise, so the right
    // legend reads upwards, the top one is upside down and the left one reads downwards.
    lf.lfEscapement = lf.lfOrientation = side * 900;
    CFont font;
    font.CreateFontIndirect(&lf);
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(def->GetFontColor(1));
    constexpr int sample = kLegendSample;
    const bool across = side == 0 || side == 2;
    // `extent` is the plot's size across the legend's side, which the legend takes from; `along`
    // is the length its columns share.
    const int extent = across ? rect.Height() : rect.Width();
    const int along = across ? rect.Width() : rect.Height();
    // The entries as they will be drawn, with what stands in the last place when some are left out.
    std::vector<CString> texts;
    std::vector<int> pens;
    for (int i = 0; i < lines.GetSize(); ++i) {
        texts.push_back(lines[i]->m_text);
        pens.push_back(lines[i]->m_pen);
    }
    // Gives the depth across the side and the width along it, both 0 for an empty text. Only the
    // bottom legend wraps, so its width is held to the room beside the sample. GetTextExtent
    // measures as if the text were not turned, so its height is the depth on the other sides.
    const auto measure = [&](const CString& text, int& depth, int& width) {
        depth = width = 0;
        if (text.IsEmpty())
            return;
        if (side == 0) {
            CRect m(rect.left + sample, 0, rect.right, 0);
            dc->DrawText(text, &m, DT_WORDBREAK | DT_EXTERNALLEADING | DT_CALCRECT);
            depth = m.Height();
        } else {
            depth = dc->GetTextExtent(text).cy;
        }
        const CSize e = dc->GetTextExtent(text);
        width = side == 0 ? std::min(static_cast<int>(e.cx), static_cast<int>(rect.Width()) - sample) : e.cx;
    };
    std::vector<int> depths(texts.size()), widths(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        measure(texts[i], depths[i], widths[i]);
    CString count;
    // The number left out is not known before the entries are placed, so the count is measured
    // with the number of all lines, which is never smaller.
    count.Format(kLegendLeftOut, lines.GetSize());
    int countDepth = 0, countWidth = 0;
    measure(count, countDepth, countWidth);
    // Holding back 750 means that the legend does not use up the plot; in a plot smaller than that
    // the room is 0.
    const LegendPlaces places = PlaceLegend(depths, widths, std::max(extent - 750, 0), along, countWidth);
    if (places.shown < static_cast<int>(texts.size())) {
        int left = 0;
        // Empty entries are not counted, as leaving them out loses nothing. With 20 filled entries
        // and 5 shown, the count says 15.
        for (size_t i = places.shown; i < texts.size(); ++i)
            left += texts[i].IsEmpty() ? 0 : 1;
        // The count takes the place of the first entry left out, together with the column and
        // offset worked out for it. It is measured again with its final number, and pen -1 gives
        // it no sample.
        texts.resize(places.shown + 1);
        pens.resize(places.shown + 1);
        texts.back().Format(kLegendLeftOut, left);
        pens.back() = -1;
        measure(texts.back(), depths[places.shown], widths[places.shown]);
    }
    const int depth = places.depth;
    CRect strip = rect;
    switch (side) {
    case 0:
        strip.top = rect.bottom - depth;
        rect.bottom -= depth;
        break;
    case 1:
        strip.left = rect.right - depth;
        rect.right -= depth;
        break;
    case 2:
        strip.bottom = rect.top + depth;
        rect.top += depth;
        break;
    default:
        strip.right = rect.left + depth;
        rect.left += depth;
        break;
    }
    CRect clip = strip;
    ::LPtoDP(dc->m_hAttribDC, reinterpret_cast<POINT*>(&clip), 2);
    clip.NormalizeRect();
    CRgn region;
    region.CreateRectRgnIndirect(&clip);
    dc->SelectClipRgn(&region);
    if (!def->m_transparentLegend)
        dc->FillSolidRect(&strip, def->m_legendBackColor);
    // Offsets run from `edge` in the direction `inward`: down from the strip's top, left from its
    // right edge, up from its bottom, or right from its left edge. This matches the way the turned
    // lines of text follow one another.
    const int edge = side == 0 ? strip.top : side == 1 ? strip.right : side == 2 ? strip.bottom : strip.left;
    const int inward = side == 0 || side == 3 ? 1 : -1;
    // Columns side by side stand centred along the side, each entry at its column's start.
    const int columnsStart =
        std::max((along - places.columns * places.pitch + kLegendColumnGap) / 2, 0) + sample;
    for (size_t i = 0; i < texts.size(); ++i) {
        const CString& text = texts[i];
        if (text.IsEmpty())
            continue;
        const int d = depths[i];
        const int at = edge + inward * places.offset[i];
        // When not printing, the first entry that does not fit whole in the strip ends the
        // drawing. When printing it is drawn all the same and the clip region cuts it at the
        // strip.
        if (!dc->IsPrinting() && d > (side == 0   ? strip.bottom - at
                                      : side == 1 ? at - strip.left
                                      : side == 2 ? at - strip.top
                                                  : strip.right - at))
            break;
        const int width = widths[i];
        // A single column centres each entry together with its sample: 6500 along and a text of
        // 1000 start at 3000. Columns side by side share fixed starts instead, so their entries
        // line up.
        const int start = places.columns > 1 ? columnsStart + places.column[i] * places.pitch
                                             : std::max((along - width - sample) / 2, 0) + sample;
        CPoint sampleFrom, sampleTo;
        if (side == 0) {
            CRect draw(strip.left + start, at, strip.right, at + d);
            draw.right += 20;
            dc->DrawText(text, &draw, DT_WORDBREAK | DT_EXTERNALLEADING);
            sampleFrom = CPoint(strip.left + start - sample + 100, at + d / 2);
            sampleTo = CPoint(strip.left + start - 100, at + d / 2);
        } else if (side == 1) {
            // The turned text hangs from the corner given to TextOut, so the entry's depth is
            // subtracted here and added on side 3 to keep the text between `at` and the next
            // entry.
            dc->TextOut(at - d, strip.bottom - start, text);
            sampleFrom = CPoint(at - d / 2, strip.bottom - start + sample - 100);
            sampleTo = CPoint(at - d / 2, strip.bottom - start + 100);
        } else if (side == 2) {
            dc->TextOut(strip.right - start, at, text);
            sampleFrom = CPoint(strip.right - start + sample - 100, at - d / 2);
            sampleTo = CPoint(strip.right - start + 100, at - d / 2);
        } else {
            dc->TextOut(at + d, strip.top + start, text);
            sampleFrom = CPoint(at + d / 2, strip.top + start - sample + 100);
            sampleTo = CPoint(at + d / 2, strip.top + start - 100);
        }
        // A negative pen number means no sample. The scope puts the former pen back after each
        // line, so that no pen of the definition stays selected.
        if (pens[i] >= 0) {
            DCScope scope(dc);
            scope.Select(def->Pen(pens[i]));
            dc->MoveTo(sampleFrom);
            dc->LineTo(sampleTo);
        }
    }
    // Back before the font made here ends.
    legendScope.Restore();
    return dc;
}
