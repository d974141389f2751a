// Drawing of the table drawable: one pass over a record, the paged draw that cuts a table
// into blocks for paper and report pages, grid lines and frames.
#include "table/drawing/EmptyCellMark.h"
#include "table/drawing/TableDrawable.h"

#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CImageList.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/win32/gdi/SystemMetrics.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <span>
#include <string>

namespace {

// IntersectRect answers zero when the common area is empty, so rectangles that merely share an
// edge do not meet and an empty band is skipped.
bool Meets(const CRect& a, const CRect& b) {
    CRect both;
    return both.IntersectRect(&a, &b) != 0;
}

// A pass that carries its own column sizes, as the paged draw does, uses those; otherwise the size
// held in the column counts. Steps that place columns must take sizes from here, or headings,
// cells and grid lines would drift apart.
CSize SizeOf(const CTableRedraw& record, const ColDef* column, int i) {
    return record.m_colSizes ? record.m_colSizes[i] : column->m_size;
}

// Two device pixels in the DC's logical units.
CSize TwoPixels(CDC* dc) {
    CSize two(2, 2);
    dc->DPtoLP(&two);
    // The signs are dropped because a mapping mode may run an axis backwards, and InflateRect with
    // a negative amount would shrink the rectangle.
    return CSize(std::abs(two.cx), std::abs(two.cy));
}

// The top of a column heading's text: centred in a band taller than the heading.
int HeadingTop(const CRect& rect, CSize size) {
    return rect.Height() > size.cy ? rect.top + (rect.Height() - size.cy) / 2 : rect.top;
}

// Counts line breaks plus one: "a\nb" has 2 lines, and an empty heading still counts as 1.
int LineCount(const CString& text) {
    return static_cast<int>(
               std::count(static_cast<LPCTSTR>(text), static_cast<LPCTSTR>(text) + text.GetLength(), '\n')) +
           1;
}

// On a printed page, marks stand for the heading lines from `from` to `to` that a cell lacks, so
// that a page's text keeps each heading line, and the corner, in its column.
void HoldHeadingLines(CDC* dc, int left, int right, int top, int from, int to) {
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    CPoint below[2] = {CPoint(0, 0), CPoint(0, 1)};
    dc->LPtoDP(below, 2);
    const int step = below[1].y >= below[0].y ? tm.tmHeight : -tm.tmHeight;
    for (int line = from; line < to; ++line) {
        const int y = top + line * step;
        EmptyCellMark::Write(dc, CRect(left, y, right, y + step));
    }
}

// The characters of a fixed-point number's text from its decimal point on; 0 without a point or
// when what follows it is not all digits (an exponent, a text).
int TailLength(const CString& text) {
    // "12.50" has its point at index 2 of 5 characters and gives 3; "7." gives 1; "1.5e3" gives 0,
    // because the letter ends the test.
    const int point = text.Find('.');
    if (point < 0)
        return 0;
    for (int i = point + 1; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return 0;
    return text.GetLength() - point;
}

// The width of a tail of `length` characters in the DC's font: the point and that many digits less one.
int TailWidth(CDC* dc, int length) {
    if (length <= 0)
        return 0;
    // Zeros stand in for the digits, so a length of 3 measures ".00". The result depends on the
    // font selected in the DC.
    CString tail('0', length);
    tail.SetAt(0, '.');
    return dc->GetTextExtent(tail).cx;
}

} // namespace

// Columns of another type or alignment give equal tails of 0, which TailShift and TailRoom both
// take as nothing to line up. For the rest the first call reads the text of the rows and keeps the
// result under the column's address, so the entry has to be dropped when rows or columns change.
TableDrawable::DecimalTails TableDrawable::TailsOf(ColDef* column) {
    const int type = column->FieldType();
    if (column->m_alignment != ColDef::Right || (type != FieldDef::Float && type != FieldDef::Double))
        return {};
    const auto [at, added] = m_decimalTails.try_emplace(column);
    if (added) {
        DecimalTails& tails = at->second;
        tails.shortest = INT_MAX;
        // Each range of rows gathers its extremes in locals and takes the lock once at the end to
        // merge them. The callback may therefore run for several ranges at the same time without a
        // lock for each cell.
        std::mutex joining;
        m_drawInfo->OverRows(NumRows(), [&](int begin, int end) {
            int longest = 0, shortest = INT_MAX;
            CString text;
            for (int r = begin; r < end; ++r) {
                // Cells without text, or with a single space, are left out; counted as tails of 0
                // they would make a column of equal tails look uneven.
                if (!m_drawInfo->GetCellText(m_rows[r], column, text) || text.IsEmpty() || text == " ")
                    continue;
                const int length = TailLength(text);
                longest = std::max(longest, length);
                shortest = std::min(shortest, length);
            }
            const std::lock_guard<std::mutex> lock(joining);
            tails.longest = std::max(tails.longest, longest);
            tails.shortest = std::min(tails.shortest, shortest);
        });
        // No cell had text: the shortest goes back to 0, equal to the longest, so that the column
        // counts as even.
        if (tails.shortest == INT_MAX)
            tails.shortest = 0;
    }
    return at->second;
}

// The shift is the width of the longest tail less that of the text's own tail. With "1.25" and "3"
// in a column the longest tail is 3 characters: "3" moves left by the width of ".00" and ends
// where the point of "1.25" stands, while "1.25" stays about where it is. Both widths are measured
// in the font selected now, so the font the cell is drawn in must already be in the DC.
int TableDrawable::TailShift(CDC* dc, ColDef* column, const CString& text) {
    const DecimalTails tails = TailsOf(column);
    if (tails.longest == tails.shortest)
        return 0;
    const int length = TailLength(text);
    return TailWidth(dc, tails.longest) - (length > 0 ? dc->GetTextExtent(text.Right(length)).cx : 0);
}

// The widest text may be the one with the shortest tail, and that one is moved furthest left. For
// "1000" beside "1.25" the column needs the width of "1000" plus that of ".00"; if the shortest
// tail were ".5", a tail of two characters would already be part of the text and is taken off.
int TableDrawable::TailRoom(CDC* dc, ColDef* column, CFontPenInfo& info) {
    const DecimalTails tails = TailsOf(column);
    if (tails.longest == tails.shortest)
        return 0;
    DCScope scope(dc);
    scope.Select(info.Font(dc, DefTable::FontData));
    return TailWidth(dc, tails.longest) - TailWidth(dc, tails.shortest);
}

// On screen, the scrolled columns are kept off the frozen ones: whether they are. Unscrolled, they
// stand beside the frozen ones already, and a clip for each row of a long table would cost its page a
// saved state and a clip region a row.
static bool ClipsScrolledColumns(const CTableRedraw& record) {
    // When the frozen columns end at or left of the area to paint, that area's own edge already
    // keeps the scrolled ones off them, so no further clip is needed.
    return record.m_flags == 0 && record.m_scrollX > 0 &&
           record.m_table.left + record.m_frozenX > record.m_clip.left;
}

static void ClipScrolledColumns(const CTableRedraw& record, CDC* dc) {
    // Intersecting can only narrow the clip region. The caller must have saved the DC beforehand,
    // or the frozen columns of the next row could no longer be drawn.
    dc->IntersectClipRect(record.m_table.left + record.m_frozenX, record.m_clip.top, record.m_clip.right,
                          record.m_clip.bottom);
}

// The columns of a pass from the left: the frozen ones where they are, the others moved
// left by the scroll offset. `visit(i, column, left, size)` answers false to stop.
template <class Visit>
static void WalkColumns(TableDrawable& table, const CTableRedraw& record, CDC* dc, bool clipScrolled,
                        Visit visit) {
    const DefTable* def = table.GetDefTable();
    int x = record.m_corner.right;
    const int frozenRight = record.m_table.left + record.m_frozenX;
    for (int i = 0; i < table.NumCols(); ++i) {
        // The shift comes before the test for hidden columns, so it also happens when the first
        // scrolling column is hidden. With the corner ending at 50, one frozen column of 100 and a
        // scroll of 80, the next column starts at 150 - 80 = 70.
        if (i == def->m_frozenCols) {
            x -= record.m_scrollX;
            if (clipScrolled && ClipsScrolledColumns(record))
                ClipScrolledColumns(record, dc);
        }
        ColDef* column = table.GetCol(i);
        // A hidden column takes no width: x stays where it is and the next column closes up.
        if (column->m_hidden) {
            continue;
        }
        if (x >= record.m_clip.right) {
            break;
        }
        const CSize size = SizeOf(record, column, i);
        const bool scrolled = i >= def->m_frozenCols;
        // Columns ending at or before the clip's left edge are passed over, and so are scrolled
        // ones lying wholly behind the frozen ones. With the frozen part ending at 150, a scrolled
        // column from 70 to 130 is skipped and the next, from 130 to 190, is visited although it
        // begins under the frozen part. Skipped columns still move x on.
        if (x + size.cx > record.m_clip.left && (!scrolled || x + size.cx > frozenRight)) {
            if (!visit(i, column, x, size)) {
                break;
            }
        }
        x += size.cx;
    }
}

// The order matters: the band behind the row headings is filled before DrawRows writes the labels
// on it, and the grid comes last so that no cell or band covers its lines. Each part is left out
// when it does not meet the clip. The record must already hold the measured sizes and the rows to
// draw.
void TableDrawable::Draw(CDC* dc, CTableRedraw& record) {
    // Text is drawn without a background box, so that it does not paint over the bands and fills
    // beneath it.
    dc->SetBkMode(TRANSPARENT);
    const CRect& t = record.m_table;
    const CRect rowHeads(t.left, record.m_corner.bottom, t.left + record.m_rowHeadWidth,
                         t.top + record.m_drawnHeight);
    const CRect colHeads(record.m_corner.right, t.top, record.m_corner.right + record.m_totalColWidth,
                         t.top + record.m_headHeight);
    const CRect data(t.left + record.m_rowHeadWidth, t.top + record.m_headHeight,
                     t.left + record.m_drawnWidth, t.top + record.m_drawnHeight);
    const CRect whole(t.left, t.top, t.left + record.m_drawnWidth, t.top + record.m_drawnHeight);
    if (Meets(record.m_corner, record.m_clip)) {
        m_drawInfo->DrawCorner(dc, record.m_corner);
    }
    // The row headings' band here, their labels with their rows.
    const bool heads = Meets(rowHeads, record.m_clip);
    if (heads) {
        DCScope scope(dc);
        scope.Save();
        dc->FillSolidRect(&rowHeads, m_def->HeadingColor());
    }
    if (Meets(colHeads, record.m_clip)) {
        DrawColHeadings(dc, record);
    }
    const bool cells = Meets(data, record.m_clip);
    if (heads || cells) {
        // One call serves both parts, as headings and cells are written together row by row; the
        // flags say which of them the clip touches.
        DrawRows(dc, record, heads, cells);
    }
    if (Meets(whole, record.m_clip)) {
        DrawGrid(dc, record);
    }
}

void TableDrawable::DrawRowHeading(CDC* dc, const CTableRedraw& record, int r, int frame) {
    const CRect& t = record.m_table;
    // The row numbered m_topRow lies directly under the corner, and the others follow at multiples
    // of the row height. DrawRowCells and DrawGrid place rows the same way and have to change
    // together with this.
    const int top = record.m_corner.bottom + (r - record.m_topRow) * record.m_rowHeight;
    const CRect cell(t.left + frame, top, t.left + record.m_rowHeadWidth, top + record.m_rowHeight);
    RowDef* row = m_rows[r];
    IMAGEINFO image{};
    // An image list whose image 0 can be read replaces the labels for the whole table; the row
    // then supplies the index of its picture.
    if (m_imageList && m_imageList->GetImageInfo(0, &image)) {
        const CSize size = m_imageList->ImageSize();
        const CPoint at(cell.left + (cell.Width() - size.cx) / 2, cell.top + (cell.Height() - size.cy) / 2);
        m_imageList->Draw(dc, row->m_image, at, ILD_TRANSPARENT);
    } else {
        CString label = row->m_label;
        if (label.IsEmpty()) {
            // A row without a label shows its position counted from 1, so row 0 reads "1".
            label = CString(std::to_string(r + 1));
        }
        CRect text = cell;
        dc->DrawText(label, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    Draw3DFrame(dc, cell, 0);
}

void TableDrawable::DrawColHeadings(CDC* dc, const CTableRedraw& record) {
    DCScope scope(dc);
    scope.Save();
    const CRect band(record.m_corner.right, record.m_table.top, record.m_table.left + record.m_drawnWidth,
                     record.m_table.top + record.m_headHeight);
    dc->FillSolidRect(&band, m_def->HeadingColor());
    CFont font;
    m_def->CreateFont(dc, font, DefTable::FontHeadings);
    dc->SelectObject(&font);
    dc->SetTextColor(m_def->TextColor(DefTable::FontHeadings));
    const bool printing = dc->IsPrinting() != 0;
    int lines = 1, firstTop = record.m_table.top;
    if (printing) {
        // A first walk finds the greatest number of lines among the headings of this pass and the
        // top of the first heading's text. Both are needed before anything is written, because the
        // marks for the corner come ahead of the headings.
        bool first = true;
        // Measuring only: a clip set here would hide the frozen headings drawn below.
        WalkColumns(*this, record, dc, false, [&](int, ColDef* column, int left, CSize size) {
            lines = std::max(lines, LineCount(column->Heading(1)));
            if (first)
                firstTop = HeadingTop(
                    CRect(left, record.m_table.top, left + size.cx, record.m_table.top + record.m_headHeight),
                    size);
            first = false;
            return true;
        });
        if (record.m_corner.Width() > 0)
            HoldHeadingLines(dc, record.m_corner.left, record.m_corner.right, firstTop, 0, lines);
    }
    WalkColumns(*this, record, dc, true, [&](int, ColDef* column, int left, CSize size) {
        const CRect rect(left, record.m_table.top, left + size.cx, record.m_table.top + record.m_headHeight);
        DrawColHeading(dc, rect, column, size);
        if (printing)
            HoldHeadingLines(dc, rect.left, rect.right, HeadingTop(rect, size), LineCount(column->Heading(1)),
                             lines);
        return true;
    });
}

void TableDrawable::DrawColHeading(CDC* dc, const CRect& rect, ColDef* column, CSize size) {
    CRect text = rect;
    if (rect.Height() > size.cy) {
        text.top = HeadingTop(rect, size);
        text.bottom = text.top + size.cy;
    }
    // Without DT_SINGLELINE the line breaks in the heading take effect, which is what LineCount
    // relies on; DT_NOPREFIX keeps an ampersand as a character.
    dc->DrawText(column->Heading(1), &text, DT_CENTER | DT_NOPREFIX);
    Draw3DFrame(dc, rect, 0);
}

void TableDrawable::DrawRows(CDC* dc, const CTableRedraw& record, bool heads, bool data) {
    DCScope scope(dc);
    scope.Save();
    auto info = MakeFontPenInfo(dc);
    dc->SelectObject(info->Font(dc, DefTable::FontData));
    std::vector<PlacedColumn> columns;
    if (data) {
        // The columns are placed once and reused for each row. No clip is set in this walk, since
        // it would also cut the row headings and frozen cells drawn later.
        WalkColumns(*this, record, dc, false, [&](int i, ColDef* column, int left, CSize size) {
            columns.push_back({column, left, size, i >= m_def->m_frozenCols});
            return true;
        });
    }
    // The walk delivers columns from the left, so the scrolled ones form the tail of the list and
    // one position splits it. When no clip is needed the split lies at the end: all cells go into
    // `fixed` and the rows need no saved state. The spans point into `columns`, which must not
    // grow from here on.
    const auto firstScrolled =
        ClipsScrolledColumns(record)
            ? std::find_if(columns.begin(), columns.end(), [](const PlacedColumn& p) { return p.scrolled; })
            : columns.end();
    const std::span<const PlacedColumn> fixed(columns.begin(), firstScrolled);
    const std::span<const PlacedColumn> scrolled(firstScrolled, columns.end());
    // The colours change only where a heading's differs from the data's: a long table's page would
    // otherwise hold two changes a row.
    const COLORREF headColor = m_def->TextColor(DefTable::FontHeadings);
    const COLORREF dataColor = m_def->TextColor(DefTable::FontData);
    const int frame = m_def->GetPenWidth(dc, DefTable::PenFrame);
    dc->SetTextColor(dataColor);
    // The test against NumRows keeps a record that reaches past the last row from indexing beyond
    // the rows.
    for (int r = record.m_firstRow; r <= record.m_lastRow && r < NumRows(); ++r) {
        DCScope rowScope(dc);
        // The clip set for the scrolled cells has to be gone before the next row's heading and
        // frozen cells, so the state is saved for each row in that case.
        if (!scrolled.empty())
            rowScope.Save();
        if (heads) {
            if (headColor != dataColor)
                dc->SetTextColor(headColor);
            DrawRowHeading(dc, record, r, frame);
            if (headColor != dataColor)
                dc->SetTextColor(dataColor);
        }
        DrawRowCells(dc, record, *info, r, fixed);
        if (!scrolled.empty()) {
            ClipScrolledColumns(record, dc);
            DrawRowCells(dc, record, *info, r, scrolled);
        }
    }
}

void TableDrawable::DrawRowCells(CDC* dc, const CTableRedraw& record, CFontPenInfo& info, int r,
                                 std::span<const PlacedColumn> columns) {
    const COLORREF dataColor = m_def->TextColor(DefTable::FontData);
    const COLORREF faultColor = m_def->TextColor(DefTable::FontFaulted);
    const int inset = info.LargerGridPen();
    const int top = record.m_table.top + record.m_headHeight + (r - record.m_topRow) * record.m_rowHeight;
    RowDef* row = m_rows[r];
    for (const PlacedColumn& placed : columns) {
        ColDef* column = placed.column;
        const CRect cell(placed.left, top, placed.left + placed.size.cx, top + record.m_rowHeight);
        // Half of the padding goes to each side, and the left and top also make room for the wider
        // of the two inner pens. With a horizontal padding of 10 and a pen of 1, a cell from 100
        // to 200 has its content from 106 to 195.
        CRect content(cell.left + info.m_colPadding.cx / 2, cell.top + info.m_rowPadding.cy / 2,
                      cell.right - info.m_colPadding.cx / 2, cell.bottom - info.m_rowPadding.cy / 2);
        content.left += inset;
        content.top += inset;
        // A faulted cell changes colour and font before it is drawn, so that text measured while
        // drawing uses the right font. Both are put back afterwards, because the next cell expects
        // the data font and colour.
        const bool faulted = m_drawInfo->IsDataFaulted(row, column) != 0;
        if (faulted) {
            dc->SetTextColor(faultColor);
            dc->SelectObject(info.Font(dc, DefTable::FontFaulted));
        }
        m_drawInfo->DrawCell(dc, row, column, cell, content);
        if (faulted) {
            dc->SetTextColor(dataColor);
            dc->SelectObject(info.Font(dc, DefTable::FontData));
        }
    }
}

void TableDrawable::DrawCell(CDC* dc, RowDef* row, ColDef* column, const CRect&, CRect& content) {
    CString text;
    // A cell for which the draw info has no text is left alone, without even the mark that an
    // empty text gets.
    if (!m_drawInfo->GetCellText(row, column, text)) {
        return;
    }
    const CSize two = TwoPixels(dc);
    CRect clip = content;
    // The text may run two device pixels past the content on each side before it is cut, at
    // whatever scale the DC has.
    clip.InflateRect(two.cx, two.cy);
    // An empty cell leaves its mark, so that a page's text keeps the cells after it in their columns.
    if (text.IsEmpty()) {
        EmptyCellMark::Write(dc, clip);
        return;
    }
    UINT align = TA_LEFT | TA_TOP;
    int x = content.left;
    if (column->m_alignment == ColDef::Centre) {
        align = TA_CENTER | TA_TOP;
        x = (content.left + content.right) / 2;
    } else if (column->m_alignment == ColDef::Right) {
        align = TA_RIGHT | TA_TOP;
        x = content.right - TailShift(dc, column, text);
    }
    // In the state DrawRows saved, which puts the alignment back: a cell changes it only where it
    // differs from the cell's before.
    if (dc->GetTextAlign() != align)
        dc->SetTextAlign(align);
    dc->ExtTextOut(x, content.top, ETO_CLIPPED, &clip, text, nullptr);
}

// Grid lines are drawn first, then the separators, then the frame, so that the later pens cover
// the ends of the earlier lines where they meet.
void TableDrawable::DrawGrid(CDC* dc, const CTableRedraw& record) {
    DCScope scope(dc);
    scope.Save();
    CPen pens[DefTable::PenCount];
    int widths[DefTable::PenCount];
    for (int i = 0; i < DefTable::PenCount; ++i) {
        m_def->GetPen(dc, pens[i], i);
        widths[i] = m_def->GetPenWidth(dc, i);
    }
    const CRect& t = record.m_table;
    const CRect whole(t.left, t.top, t.left + record.m_drawnWidth, t.top + record.m_drawnHeight);
    const int headBottom = t.top + record.m_headHeight;
    const int rowHeadRight = t.left + record.m_rowHeadWidth;
    const unsigned flags = m_gridFlags;

    // Grid lines lie inside the cell they close, on its right and bottom edges.
    dc->SelectObject(&pens[DefTable::PenGrid]);
    // The two row flags choose the ends separately. With neither set, start and end are both the
    // right edge of the row headings and no row lines are drawn; with just GridRowsFromLeft the
    // lines cross the headings and stop there.
    const int rowStart = flags & GridRowsFromLeft ? whole.left : rowHeadRight;
    const int rowEnd = flags & GridRowsToRight ? whole.right : rowHeadRight;
    const bool headSeparator = (flags & GridColHeadSep) != 0;
    if (rowStart != rowEnd) {
        for (int r = record.m_firstRow; r <= record.m_lastRow && r < NumRows(); ++r) {
            // This is the bottom edge of row r. With the corner ending at 20, rows 18 high and row
            // 0 on top, row 0 closes at 38 and its line is placed by pixel 37.
            const int y = record.m_corner.bottom + (r - record.m_topRow + 1) * record.m_rowHeight;
            if (y > whole.bottom) {
                break;
            }
            // A row line that would fall on the heading separator is left to the separator's own
            // pen.
            if (!(headSeparator && y == headBottom)) {
                DrawHorzLine(*dc, y - 1, rowStart, rowEnd, widths[DefTable::PenGrid], 8);
            }
        }
    }
    const int colStart = flags & GridColsFromTop ? whole.top : headBottom;
    const int colEnd = flags & GridColsToBottom ? whole.bottom : headBottom;
    if (colStart != colEnd) {
        // No clip is needed here: a scrolled column is visited only if its right edge lies beyond
        // the frozen part, and that edge is where its line goes.
        WalkColumns(*this, record, dc, false, [&](int, ColDef*, int left, CSize size) {
            DrawVertLine(*dc, left + size.cx - 1, colStart, colEnd, widths[DefTable::PenGrid], 2);
            return true;
        });
    }
    dc->SelectObject(&pens[DefTable::PenSeparator]);
    if (flags & GridRowHeadSep) {
        DrawVertLine(*dc, rowHeadRight - 1, whole.top, whole.bottom, widths[DefTable::PenSeparator], 2);
    }
    if (headSeparator) {
        DrawHorzLine(*dc, headBottom - 1, whole.left, whole.right, widths[DefTable::PenSeparator], 8);
    }
    if (flags & GridFrame) {
        dc->SelectObject(&pens[DefTable::PenFrame]);
        FrameRect(*dc, whole, widths[DefTable::PenFrame]);
    }
}

// `width` only places the line; its thickness comes from the selected pen, so the two must agree.
// With align 0, x is the line's left edge, with 2 its right edge, otherwise its middle. For a
// width of 3 at x = 10, align 0 centres on 11 and covers 10 to 12, while align 2 centres on 9 and
// covers 8 to 10.
void TableDrawable::DrawVertLine(CDC& dc, int x, int y1, int y2, int width, unsigned align) {
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    const int at = align == 0 ? x + width / 2 : align == 2 ? x - (width - 1) / 2 : x;
    dc.MoveTo(at, y1);
    dc.LineTo(at, y2);
}

void TableDrawable::DrawHorzLine(CDC& dc, int y, int x1, int x2, int width, unsigned align) {
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    // The same rule as for vertical lines, with 8 meaning that y is the bottom edge of the line.
    const int at = align == 0 ? y + width / 2 : align == 8 ? y - (width - 1) / 2 : y;
    dc.MoveTo(x1, at);
    dc.LineTo(x2, at);
}

// The whole width of the frame stays inside the rectangle. The right and bottom edges of a CRect
// are exclusive, hence the 1 taken off: with a bottom of 100 and a width of 3 the lower line
// covers 97 to 99.
void TableDrawable::FrameRect(CDC& dc, CRect rect, int width) {
    DrawHorzLine(dc, rect.top, rect.left, rect.right, width, 0);
    DrawVertLine(dc, rect.left, rect.top, rect.bottom, width, 0);
    DrawHorzLine(dc, rect.bottom - 1, rect.left, rect.right, width, 8);
    DrawVertLine(dc, rect.right - 1, rect.top, rect.bottom, width, 2);
}

void TableDrawable::Draw3DFrame(CDC* dc, const CRect& rect, int pressed) {
    // Without a bounding rectangle no raised edge is drawn, and headings are set off by the grid
    // lines alone.
    if (m_boundingRect.IsRectEmpty()) {
        return;
    }
    CPen shadow(PS_SOLID, 1, GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
    CPen highlight(PS_SOLID, 1, GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
    DCScope scope(dc);
    scope.Select(&shadow);
    // The edge is one continuous path: along the bottom and up the right side in the first pen,
    // then back along the top and down the left in the second. Changing the pen keeps the current
    // position, so the second part starts where the first ended.
    dc->MoveTo(rect.left + 1, rect.bottom - 1);
    dc->LineTo(rect.right - 1, rect.bottom - 1);
    dc->LineTo(rect.right - 1, rect.top + 1);
    dc->SelectObject(&highlight);
    dc->LineTo(rect.left + 1, rect.top + 1);
    dc->LineTo(rect.left + 1, rect.bottom - 1);
}

bool TableDrawable::OnEraseBkgnd(CDC* dc) {
    CRect box;
    dc->GetClipBox(&box);
    dc->FillSolidRect(&box, m_def->BackgroundColor());
    return true;
}

void TableDrawable::Draw(CDC* dc, CRect& rect, CRect& cells, int measureOnly, int gap, int flags) {
    // `rect` shrinks to the block drawn and `cells.bottom` is overwritten, but the block beside
    // this one needs the space and the last row originally asked for.
    const CRect given = rect;
    const int lastWanted = cells.bottom;
    CTableRedraw record;
    record.m_clip = rect;
    record.m_flags = flags;
    // The sizes must be in the record before any geometry is worked out: the row height is a
    // divisor below, and the column sizes are indexed without a test.
    FillPagedSizes(dc, record);
    const int frame = m_def->GetPenWidth(dc, DefTable::PenFrame);
    record.m_table = rect;
    record.m_corner = CRect(rect.left + frame - 1, rect.top + frame - 1, rect.left + record.m_rowHeadWidth,
                            rect.top + record.m_headHeight);

    // Rows: as many as fit under the headings, at least one.
    const int first = std::max(0, static_cast<int>(cells.top));
    const int rowsWanted = std::min(NumRows(), static_cast<int>(cells.bottom) - first);
    record.m_fullHeight = std::max(rowsWanted, 0) * record.m_rowHeight + record.m_headHeight + frame;
    record.m_fullWidth = record.m_totalColWidth + record.m_rowHeadWidth + frame;
    // With a height of 200, headings of 20, a frame of 2 and rows of 18, 178 / 18 gives 9 rows.
    // From row 0 the last is then row 8, and the block is 9 * 18 + 22 = 184 high.
    const int fit = std::max(1, (rect.Height() - record.m_headHeight - frame) / record.m_rowHeight);
    int last = std::min({first + fit - 1, NumRows() - 1, static_cast<int>(cells.bottom)});
    if (NumRows() == 0) {
        last = first - 1; // nothing to draw, and nothing left
    } else {
        // At least the first row wanted is taken even if it is too tall, so that a caller going on
        // from the last row drawn makes progress. The drawn height is capped at the given one,
        // which cuts such a row.
        last = std::max(last, first);
    }
    cells.bottom = last;
    const int rows = last - first + 1;
    record.m_drawnHeight = std::min(rows * record.m_rowHeight + record.m_headHeight + frame, rect.Height());
    rect.bottom = rect.top + record.m_drawnHeight;

    // Columns: the frozen ones, then from the first wanted as long as they fit.
    const int frozen = std::min(m_def->m_frozenCols, NumCols());
    // Frozen columns are repeated in each block, so the first scrolling column is looked for after
    // them even if `cells.left` names one of them.
    const int firstCol = std::max(static_cast<int>(cells.left), frozen);
    int scroll = 0;
    for (int i = frozen; i < firstCol && i < NumCols(); ++i) {
        scroll += record.m_colSizes[i].cx;
    }
    record.m_scrollX = scroll;
    // x counts the frame that closes the block as well as the row headings. With a frame of 2,
    // headings of 40 and three columns of 100 in a width of 300, x goes 42, 142, 242; the third
    // would reach 342 and is left for the next block. The columns themselves end at 240, which
    // becomes the clip's right edge.
    int x = frame + record.m_rowHeadWidth;
    int lastCol = -1;
    bool full = false;
    bool cut = false;
    for (int i = 0; i < frozen && !full; ++i) {
        const int w = record.m_colSizes[i].cx;
        if (GetCol(i)->m_hidden) {
            continue;
        }
        if (x + w > rect.Width()) {
            x = rect.Width(); // a frozen column that does not fit is cut
            full = true;
            cut = true;
        } else {
            x += w;
        }
        lastCol = i;
    }
    bool walkedFirst = false;
    for (int i = firstCol; i < NumCols() && !full; ++i) {
        const int w = record.m_colSizes[i].cx;
        if (GetCol(i)->m_hidden) {
            continue;
        }
        if (x + w > rect.Width()) {
            if (!walkedFirst) {
                x = rect.Width(); // the first column wanted is drawn cut
                lastCol = i;
                cut = true;
            }
            full = true;
            break;
        }
        x += w;
        lastCol = i;
        walkedFirst = true;
    }
    // A block always takes the first column wanted, so that printing moves on.
    lastCol = std::max(lastCol, std::min(static_cast<int>(cells.left), NumCols() - 1));
    // Hidden columns right after the last one drawn count as done. Otherwise a table ending in
    // hidden columns would seem unfinished, and no block could be set beside this one.
    while (lastCol + 1 < NumCols() && GetCol(lastCol + 1)->m_hidden) {
        ++lastCol;
    }
    if (lastCol < 0) {
        lastCol = NumCols() - 1;
    }
    cells.right = lastCol;
    // Columns stop at the last whole one (or the cut one); the frame closes the block after it.
    record.m_clip.right = rect.left + (cut ? x : x - frame);
    record.m_drawnWidth = x;
    rect.right = rect.left + x;

    if (!m_def->m_sysBkColor) {
        dc->FillSolidRect(&rect, m_def->m_bkColor);
    }
    // `rect` and `cells` have their final values for this block by now, so a measuring call
    // reports the same area as a drawing one.
    if (!measureOnly) {
        record.m_firstRow = first;
        record.m_lastRow = last;
        // The first row of the block goes directly under the headings, whatever its number.
        record.m_topRow = first;
        // A cut column ends at the block's edge.
        DCScope scope(dc);
        scope.Save();
        dc->IntersectClipRect(&rect);
        Draw(dc, record);
    }

    // Side by side: the rest of the rows in a block beside this one, while one fits.
    if (gap > 0 && cells.right >= NumCols() - 1 && last < NumRows() - 1 && last < lastWanted &&
        rect.right + gap + x <= given.right) {
        CRect beside(rect.right + gap, given.top, given.right, given.bottom);
        CRect besideCells(cells.left, last + 1, 0, lastWanted);
        Draw(dc, beside, besideCells, measureOnly, gap, 0);
        // The area grows to the right only. This block stopped because its height was used up, so
        // the ones beside it hold no more rows and `rect.bottom` still covers them.
        rect.right = beside.right;
        cells.bottom = besideCells.bottom;
    }
}
