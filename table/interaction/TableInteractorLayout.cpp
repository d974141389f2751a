// Layout of a table in its window: measures, scroll bars, scrolling, cell rectangles and
// invalidation.
#include "foundation/MTabWnd.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "table/drawing/TableDrawable.h"
#include "table/interaction/TableInteractor.h"

#include <algorithm>

namespace {

// Pens of a table in a window, by number.
constexpr int kGridPen = 0;         // the outer grid line
constexpr int kVertPen = 1;         // vertical lines
constexpr int kHorzPen = 2;         // horizontal lines
constexpr int kMaxScrollPasses = 8; // a scroll bar shown or hidden resizes the client area; enough to settle

} // namespace

// ---- Cached measures

int TableInteractor::MeasuredWidth() const {
    // The cached measures share one array: full width, full height, then the right and bottom
    // edges of the part in view. CalcTblSize fills them, and a negative edge means that it has to
    // be worked out again.
    return m_drawable.m_layout[0];
}

int TableInteractor::MeasuredHeight() const {
    return m_drawable.m_layout[1];
}

int& TableInteractor::FullWidth() {
    return m_drawable.m_layout[0];
}

int& TableInteractor::FullHeight() {
    return m_drawable.m_layout[1];
}

// A reference, so that callers can set it; -1 marks the edge as unknown after a scroll or a new
// window size.
int& TableInteractor::VisibleRight() {
    return m_drawable.m_layout[2];
}

int& TableInteractor::VisibleBottom() {
    return m_drawable.m_layout[3];
}

int TableInteractor::GridPen(CDC* dc) const {
    return m_drawable.GetDefTable()->GetPenWidth(dc, kGridPen);
}

// Empty until the window has been given a size, and without it nothing can be laid out.
BOOL TableInteractor::HasTableRect() const {
    return !m_drawable.m_boundingRect.IsRectEmpty();
}

int TableInteractor::FirstVisibleRow() const {
    // The vertical bar counts rows, not pixels, so its position is the index of the top row.
    // Without a window it counts as 0.
    return m_window.GetSafeHwnd() ? m_window.GetScrollPos(SB_VERT) : 0;
}

int TableInteractor::HScrollPos() const {
    // The horizontal bar counts pixels, and 0 puts the first column after the frozen ones at its
    // place.
    return m_window.GetSafeHwnd() ? m_window.GetScrollPos(SB_HORZ) : 0;
}

// The last position the bar's thumb can take (maximum - page + 1, at least 0); its page in *page.
int TableInteractor::ScrollMax(int bar, int* page) const {
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    const_cast<CWnd&>(m_window).GetScrollInfo(bar, &si);
    if (page) {
        *page = static_cast<int>(si.nPage);
    }
    // A maximum of 99 with a page of 20 gives 80, so positions 0 to 80 can be reached. A page of 0
    // counts as 1, and a page larger than the range gives 0.
    return std::max(0, si.nMax - std::max(static_cast<int>(si.nPage), 1) + 1);
}

void TableInteractor::SetScrollPosition(int bar, int pos) {
    // Moves the thumb alone; the callers shift the contents with DoVScroll or DoHScroll first.
    m_window.SetScrollPos(bar, pos, TRUE);
}

// The table's rows keep their positions in their indices, so a row is found at once.
int TableInteractor::RowIndex(const RowDef* row) const {
    // The stored index is trusted only if the row at that place is this very row. A null row, or
    // one that has left the table, gives -1.
    const RowDefs& rows = m_drawable.GetRows();
    return row && row->m_index >= 0 && row->m_index < rows.GetSize() && rows[row->m_index] == row
               ? row->m_index
               : -1;
}

BOOL TableInteractor::RowInTable(const RowDef* row) const {
    return RowIndex(row) >= 0;
}

CellDef TableInteractor::DataCell(int column, int row) const {
    // Both numbers count from 0 and are not checked, so the caller must have tested their range.
    return CellDef(m_drawable.GetRows()[row], m_drawable.GetCol(column), CellDef::Data, 0);
}

// ---- Measuring

BOOL TableInteractor::CalcTblSize(CDC* dc) {
    if (!HasTableRect()) {
        return FALSE;
    }
    // Taken from the editor once, while both parts are still 0, so that cells are measured with
    // the room the editor needs inside them.
    if (m_drawable.m_colPaddingMin == CSize(0, 0)) {
        CSize padding;
        m_editor.GetMinCellPadding(padding);
        m_drawable.m_colPaddingMin = padding;
        m_drawable.m_rowPaddingMin = padding;
    }
    BOOL changed = FALSE;
    // A negative measure means "not known". Rows and columns are measured here before the sums
    // below use them.
    if (m_drawable.RowHeadWidth() < 0) {
        m_drawable.CalcRowSize(dc);
        changed = TRUE;
    }
    if (m_drawable.TotalColWidth() < 0 || m_drawable.FrozenX() < 0) {
        m_drawable.CalcColSize(dc);
        changed = TRUE;
    }
    const int pen = GridPen(dc);
    // With row headings of 40, columns of 300 and a grid line of 1, the full width is 341. Ten
    // rows of 18 under a heading of 20 give a full height of 201.
    const int fullWidth = m_drawable.RowHeadWidth() + m_drawable.TotalColWidth() + pen;
    const int fullHeight = NumRows() * m_drawable.RowHeight() + m_drawable.HeadHeight() + pen;
    if (fullWidth != FullWidth() || fullHeight != FullHeight()) {
        FullWidth() = fullWidth;
        FullHeight() = fullHeight;
        changed = TRUE;
    }
    // Setting one bar can resize the client area, which marks both bars again, so the two are
    // worked out in turn until neither is marked or the passes run out.
    for (int pass = 0; (m_hRecalc || m_vRecalc) && pass < kMaxScrollPasses; ++pass) {
        if (m_hRecalc) {
            CalcHScroll(dc);
        }
        // A resize caused by the horizontal bar may have dropped the column measures, and the
        // steps after this need them.
        if (m_drawable.TotalColWidth() < 0 || m_drawable.FrozenX() < 0) {
            m_drawable.CalcColSize(dc);
        }
        if (m_vRecalc) {
            CalcVScroll(dc);
        }
    }
    if (VisibleRight() < 0 || VisibleBottom() < 0) {
        const CRect& table = m_drawable.m_boundingRect;
        // The bottom of the last row, measured from the top of the window: with 10 rows of 18, the
        // row at index 4 on top and a heading of 20, it is 6 * 18 + 20 = 128.
        m_rowsBottom = (NumRows() - FirstVisibleRow()) * m_drawable.RowHeight() + m_drawable.HeadHeight();
        VisibleBottom() =
            m_styles & TS_FULLHEIGHT ? table.Height() : std::min(m_rowsBottom + pen, table.Height());
        const int right = m_drawable.RowHeadWidth() + m_drawable.TotalColWidth() - HScrollPos();
        // Frozen columns stay in view however far the others are scrolled, so the edge can't fall
        // left of FrozenX(). The table's width limits it on the other side.
        VisibleRight() = std::min(std::max(right, m_drawable.FrozenX()) + pen, table.Width());
    }
    if (m_styles & TS_EXPANDCOLS) {
        // Comes after the visible edges are known, since the free space is taken from
        // VisibleRight().
        changed |= ExpandColSizes(dc);
    }
    // The host is told once, at the end, when the sums and edges agree with each other.
    if (changed) {
        m_notify->OnTableSized();
    }
    return changed;
}

BOOL TableInteractor::ExpandColSizes(CDC* dc) {
    const DefTable* def = m_drawable.GetDefTable();
    int visible = 0;
    for (int i = 0; i < NumCols(); ++i) {
        visible += m_drawable.GetCol(i)->m_hidden ? 0 : 1;
    }
    const int tableWidth = m_drawable.m_boundingRect.Width();
    // Without a visible column, or with no free space left, there is nothing to hand out.
    if (visible == 0 || VisibleRight() >= tableWidth) {
        return FALSE;
    }
    int free = tableWidth - VisibleRight();
    const int minimum = std::max(def->GetPenWidth(dc, kVertPen), def->GetPenWidth(dc, kHorzPen));
    int total = m_drawable.TotalColWidth();
    int frozenX = m_drawable.FrozenX();
    for (int i = 0, left = visible; i < NumCols(); ++i) {
        ColDef* column = m_drawable.GetCol(i);
        if (column->m_hidden) {
            continue;
        }
        // Dividing what is left by the columns still to come uses up the remainders: 10 pixels
        // over 3 columns give 3, 3 and 4, so no pixel stays free.
        const int share = free / left--;
        free -= share;
        const int width = column->m_size.cx + share;
        column->SetWidth(dc, width, minimum);
        // Set here as well, so that the width agrees with the sums kept below.
        column->m_size.cx = width;
        total += share;
        VisibleRight() += share;
        FullWidth() += share;
        // Growth of a frozen column also pushes the start of the scrolling part to the right.
        if (i < def->m_frozenCols) {
            frozenX += share;
        }
    }
    // Stores the new sums directly, so that the columns needn't be measured again, which would
    // undo the expansion.
    m_drawable.SetMeasuredColumns(total, frozenX);
    return TRUE;
}

BOOL TableInteractor::CalcHScroll(CDC* dc, SCROLLINFO& si) {
    const int pen = GridPen(dc);
    // The room for scrolling columns, between the frozen part and the outer grid line.
    const int available = m_drawable.m_boundingRect.right - m_drawable.FrozenX() - pen;
    // FrozenX() includes the row headings, so they are taken off first. Headings of 40, FrozenX()
    // at 100 and columns of 500 in total leave 440 to scroll.
    const int scrolling = m_drawable.TotalColWidth() - (m_drawable.FrozenX() - m_drawable.RowHeadWidth());
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    // With 440 to scroll and room for 200, the maximum is 439 and the page 200, so ScrollMax gives
    // 240, exactly the part that doesn't fit. If the columns do fit, range and page are equal and
    // Windows shows no bar.
    si.nMax = scrolling > available ? scrolling - 1 : available - 1;
    si.nPage = static_cast<UINT>(std::max(available, 0));
    return scrolling > available;
}

BOOL TableInteractor::CalcHScroll(CDC* dc) {
    // Above 0 for as long as the bar is being set, since SetScrollInfo can send a resize back into
    // this object before it returns.
    ++m_scrollNesting;
    SCROLLINFO si{};
    const BOOL needed = CalcHScroll(dc, si);
    m_hRecalc = FALSE; // setting the bar may resize the window, which marks it again
    // A tab window's shared bar belongs to the page shown; the other pages leave it alone.
    const auto* tabs = DYNAMIC_DOWNCAST(MTabWnd, m_window.GetParent());
    const bool otherPage = !(m_window.GetStyle() & WS_HSCROLL) && tabs && tabs->HasHScroll() &&
                           static_cast<const CWnd*>(tabs->GetCurrentView()) != &m_window;
    if (!otherPage) {
        m_window.SetScrollInfo(SB_HORZ, &si, TRUE);
    }
    --m_scrollNesting;
    return needed;
}

BOOL TableInteractor::CalcVScroll(CDC* dc, SCROLLINFO& si) {
    // The page depends on the heading and row heights, so missing measures are made up for first.
    if (m_drawable.RowHeadWidth() < 0) {
        m_drawable.CalcRowSize(dc);
    }
    if (m_drawable.HeadHeight() < 0) {
        m_drawable.CalcColSize(dc);
    }
    const CRect& table = m_drawable.m_boundingRect;
    // At least 1, so that a table without a row height doesn't divide by zero.
    const int rowHeight = std::max(m_drawable.RowHeight(), 1);
    // Only whole rows count: a height of 201 less a heading of 20 and a grid line of 1 leaves 180,
    // which is 10 rows of 18. A partly visible row is not in the page.
    const int page = (table.Height() - m_drawable.HeadHeight() - table.top - GridPen(dc)) / rowHeight;
    // With TS_APPENDROWS there is one more position, which leaves room below the last row.
    const int rows = NumRows() + (m_styles & TS_APPENDROWS ? 1 : 0);
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    si.nMax = rows - 1;
    si.nPage = static_cast<UINT>(std::max(page, 0));
    return rows > page;
}

BOOL TableInteractor::CalcVScroll(CDC* dc) {
    // A vertical bar that comes or goes resizes the window as a horizontal one does.
    ++m_scrollNesting;
    SCROLLINFO si{};
    const BOOL needed = CalcVScroll(dc, si);
    // Cleared before the bar is set; cleared afterwards, it would wipe out a mark made by the
    // resize.
    m_vRecalc = FALSE;
    m_window.SetScrollInfo(SB_VERT, &si, TRUE);
    --m_scrollNesting;
    return needed;
}

void TableInteractor::VerifyColSizes(void*) {
    if (!m_window.GetSafeHwnd()) {
        return;
    }
    CClientDC dc(&m_window);
    for (int i = 0; i < NumCols(); ++i) {
        ColDef* column = m_drawable.GetCol(i);
        // Hidden columns need no room, and unmeasured ones get their width at the next measuring.
        if (column->m_hidden || column->m_size.cx < 0) {
            continue;
        }
        if (column->m_size.cx < m_drawable.SizeNeededForCol(&dc, column, 1, 0).cx) {
            // One column that is too narrow resets the sizes of the table, so the search can stop
            // there.
            ResetSizes(TRUE);
            return;
        }
    }
}

void TableInteractor::ColHeadSizeChanged(BOOL columnsToo) {
    // Read before the drawable drops its measures, because the band on the screen still has the
    // old height.
    const int headHeight = m_drawable.HeadHeight();
    m_drawable.ColHeadSizeChanged(columnsToo);
    m_vRecalc = m_hRecalc = TRUE;
    if (!m_window.GetSafeHwnd()) {
        return;
    }
    // The heading was not measured before either, so the band is unknown and the whole window is
    // repainted.
    if (headHeight < 0) {
        m_window.Invalidate(TRUE);
        return;
    }
    CRect band(0, 0, m_drawable.m_boundingRect.Width(), headHeight);
    m_window.InvalidateRect(&band, TRUE);
}

void TableInteractor::RowHeadSizeChanged() {
    m_drawable.RowHeadSizeChanged();
    // The width of the row headings shifts the columns too, so both bars are marked and the whole
    // window is repainted, not just the heading strip.
    m_vRecalc = m_hRecalc = TRUE;
    if (m_window.GetSafeHwnd()) {
        m_window.Invalidate(TRUE);
    }
}

// ---- Scroll bars and scrolling

void TableInteractor::GetScrollRanges(Range& rows, Range& pixels) const {
    // The host can supply ranges of its own; the scroll bars are read only when it doesn't.
    if (m_notify->GetScrollRanges(rows, pixels)) {
        return;
    }
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    CWnd& window = const_cast<CWnd&>(m_window);
    if (window.GetSafeHwnd() && window.GetScrollInfo(SB_VERT, &si) && si.nPage > 0) {
        // The last row is included: position 5 with a page of 10 covers rows 5 to 14.
        rows = Range{si.nPos, si.nPos + static_cast<int>(si.nPage) - 1};
    } else {
        // Without a usable bar the table counts as showing all its rows.
        rows = Range{0, NumRows() - 1};
    }
    si = SCROLLINFO{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    if (window.GetSafeHwnd() && window.GetScrollInfo(SB_HORZ, &si) && si.nPage > 0) {
        pixels = Range{si.nPos, si.nPos + static_cast<int>(si.nPage) - 1};
    } else {
        pixels = Range{0, 1};
    }
}

BOOL TableInteractor::IsRowVisible(int row) const {
    Range rows, pixels;
    GetScrollRanges(rows, pixels);
    return row >= rows.first && row <= rows.last;
}

BOOL TableInteractor::MakeRowVisible(CDC* dc, RowDef* row) {
    const int index = RowIndex(row);
    if (index < 0 || !HasTableRect()) {
        return FALSE;
    }
    // The page comes from the scroll bar, so stale measures are brought up to date before it is
    // read.
    if (m_vRecalc || VisibleRight() < 0 || m_drawable.RowHeadWidth() < 0 || m_drawable.TotalColWidth() < 0) {
        CalcTblSize(dc);
    }
    int page = 0;
    ScrollMax(SB_VERT, &page);
    const int first = FirstVisibleRow();
    const int last = first + std::max(page, 1) - 1;
    // The shortest way into view: with rows 5 to 14 showing, row 17 needs 3 and row 2 needs -3,
    // while a row between them needs no scroll.
    const int delta = index < first ? index - first : index > last ? index - last : 0;
    if (delta == 0) {
        return FALSE;
    }
    // The contents move before the thumb does, since DoVScroll is given a distance and not a
    // position.
    DoVScroll(delta);
    SetScrollPosition(SB_VERT, first + delta);
    return TRUE;
}

BOOL TableInteractor::MakeColVisible(CDC* dc, ColDef* column) {
    if (!column || !HasTableRect()) {
        return FALSE;
    }
    CalcTblSize(dc);
    CRect clipped, full;
    CellDef heading;
    heading.Set(column, 0);
    // The unclipped rectangle is asked for as well: the clipped one starts at the frozen edge at
    // the earliest and so would hide how far the column is scrolled away. A hidden column fails
    // here.
    if (!CalcCellRect(dc, heading, clipped, &full, TRUE)) {
        return FALSE;
    }
    const int right = m_drawable.m_boundingRect.right - GridPen(dc);
    int delta = 0;
    // The right edge goes first: a column that ends 40 pixels too far right scrolls by 40. A
    // column cut off on the left is moved to the frozen edge, but a frozen one can't be scrolled
    // and is left alone.
    if (full.right > right) {
        delta = full.right - right;
    } else if (column->m_index >= m_drawable.GetDefTable()->m_frozenCols &&
               full.left < m_drawable.FrozenX()) {
        delta = full.left - m_drawable.FrozenX();
    }
    const int pos = HScrollPos();
    // Clamped to what the bar can reach, so a column near either end may move less than asked, or
    // not at all.
    const int target = std::clamp(pos + delta, 0, ScrollMax(SB_HORZ, nullptr));
    if (target == pos) {
        return FALSE;
    }
    DoHScroll(target - pos);
    SetScrollPosition(SB_HORZ, target);
    return TRUE;
}

void TableInteractor::VScroll(UINT code, UINT pos, CScrollBar*) {
    int page = 0;
    const int last = ScrollMax(SB_VERT, &page);
    const int now = FirstVisibleRow();
    int target = now;
    switch (code) {
    case SB_LINEUP: target = now - 1; break;
    case SB_LINEDOWN: target = now + 1; break;
    case SB_PAGEUP: target = now - std::max(page, 1); break;
    case SB_PAGEDOWN: target = now + std::max(page, 1); break;
    case SB_THUMBTRACK: target = static_cast<int>(pos); break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = last; break;
    // Other codes, such as the thumb's release, change nothing, as the rows have already followed
    // the thumb while it was dragged.
    default: return;
    }
    target = std::clamp(target, 0, last);
    if (target == now) {
        return;
    }
    if (m_editorMode == 1) {
        const int row = RowIndex(m_focus.m_row);
        // Tells the editor, before it is closed, whether its row will be off the page after the
        // scroll: with target 5 and a page of 10, rows 5 to 14 remain in scope.
        m_editor.SetOutOfScope(row < target || row >= target + std::max(page, 1));
    }
    // If the editor can't be closed the scroll is dropped, and contents and thumb stay together.
    if (CloseEditor(FALSE)) {
        DoVScroll(target - now);
        SetScrollPosition(SB_VERT, target);
    }
}

// Builds the positions where a horizontal scroll may rest, in rising order from the first column
// after the frozen ones. Columns of 100, 500 and 100 with a page of 200 and a last position of 500
// give the stops 0, 100, 300 and 500.
void TableInteractor::GetTabStops(CDWordArray& stops) const {
    stops.RemoveAll();
    int page = 0;
    const int last = ScrollMax(SB_HORZ, &page);
    page = std::max(page, 1);
    const DefTable* def = m_drawable.GetDefTable();
    int x = 0;
    for (int i = def->m_frozenCols; i < NumCols(); ++i) {
        const ColDef* column = m_drawable.GetCol(i);
        if (column->m_hidden) {
            continue;
        }
        // Cut at the last reachable position, so that the stops inside a wide column don't go past
        // it; a column that starts there or later ends the loop.
        const int width = std::min(static_cast<int>(column->m_size.cx), last - x);
        if (width <= 0) {
            break;
        }
        const int count = (width + page - 1) / page; // no step wider than a page
        for (int k = 0; k < count; ++k) {
            stops.Add(static_cast<DWORD>(x + k * width / count));
        }
        // Moves on by the full width and not the cut one, so the next column starts at its true
        // place.
        x += column->m_size.cx;
    }
    // Added in every case, so the list is never empty and its end can be reached.
    stops.Add(static_cast<DWORD>(last));
}

// Here x is counted from the left edge of the first column after the frozen ones, the same measure
// as the scroll position. To the right of the last column there is no match.
const ColDef* TableInteractor::FindCol(int x) const {
    const DefTable* def = m_drawable.GetDefTable();
    int left = 0;
    for (int i = def->m_frozenCols; i < NumCols(); ++i) {
        const ColDef* column = m_drawable.GetCol(i);
        if (column->m_hidden) {
            continue;
        }
        if (x < left + column->m_size.cx) {
            return column;
        }
        left += column->m_size.cx;
    }
    return nullptr;
}

// Gives the left edge of the column that holds x: with columns of 100 and 80, 130 gives 100. Past
// the end it gives the sum of the widths, 180.
int TableInteractor::AlignCol(int x) const {
    const DefTable* def = m_drawable.GetDefTable();
    int left = 0;
    for (int i = def->m_frozenCols; i < NumCols(); ++i) {
        const ColDef* column = m_drawable.GetCol(i);
        if (column->m_hidden) {
            continue;
        }
        if (x < left + column->m_size.cx) {
            return left;
        }
        left += column->m_size.cx;
    }
    return left;
}

void TableInteractor::HScroll(UINT code, UINT pos, CScrollBar*) {
    int page = 0;
    const int last = ScrollMax(SB_HORZ, &page);
    const int now = HScrollPos();
    CDWordArray stops;
    GetTabStops(stops);
    const int n = stops.GetSize();
    const auto stop = [&](int i) { return static_cast<int>(stops[i]); };
    // The index of the last stop at or before x (-1: none).
    const auto atOrBefore = [&](int x) {
        int found = -1;
        for (int i = 0; i < n && stop(i) <= x; ++i) {
            found = i;
        }
        return found;
    };
    int target = now;
    switch (code) {
    case SB_LINELEFT: {
        // Looks from one pixel to the left, so that a position already on a stop goes to the one
        // before it: with stops 0, 100, 300 and 500, 100 goes to 0 and 150 goes to 100.
        const int i = atOrBefore(now - 1);
        target = i >= 0 ? stop(i) : 0;
        break;
    }
    case SB_LINERIGHT: {
        // The first stop to the right of the position: 150 goes on to 300. Past the end of the
        // list the last position is used.
        const int i = atOrBefore(now) + 1;
        target = i < n ? stop(i) : last;
        break;
    }
    case SB_PAGELEFT: {
        int i = atOrBefore(now - page);
        if (i < 0) {
            target = 0;
            break;
        }
        // Rather than jump more than a page, it takes the next stop if that still lies to the
        // left. From 450 with a page of 200 the goal is 250, so 300 is chosen over 100.
        if (stop(i) < now - page && i + 1 < n && stop(i + 1) < now) {
            ++i;
        }
        target = stop(i);
        break;
    }
    case SB_PAGERIGHT: {
        // The furthest stop within one page, so nothing is skipped unseen: from 0 with a page of
        // 200 and stops 0, 100 and 300, the target is 100.
        const int i = atOrBefore(now + page);
        target = i >= 0 ? stop(i) : now;
        break;
    }
    case SB_THUMBPOSITION: {
        const int thumb = static_cast<int>(pos);
        int best = n > 0 ? stop(0) : now;
        for (int i = 1; i < n; ++i) {
            // The thumb snaps to the nearest stop. On a tie the earlier one stays: between 100 and
            // 300, a thumb at 200 goes to 100.
            if (std::abs(stop(i) - thumb) < std::abs(best - thumb)) {
                best = stop(i);
            }
        }
        target = best;
        break;
    }
    case SB_LEFT: target = 0; break;
    case SB_RIGHT: target = last; break;
    default: return; // thumb tracking waits for the release
    }
    target = std::clamp(target, 0, last);
    // The editor is asked to close only if the position really changes, and a refusal cancels the
    // scroll.
    if (target != now && CloseEditor(FALSE)) {
        DoHScroll(target - now);
        SetScrollPosition(SB_HORZ, target);
    }
}

CRect TableInteractor::DataArea(CDC* dc) {
    const int pen = GridPen(dc);
    // The area inside the outer grid line, up to the visible edges. While those are unknown (-1)
    // it is no usable rectangle, and the scroll methods then repaint the window instead.
    return CRect(pen, pen, VisibleRight() - pen, VisibleBottom() - pen);
}

void TableInteractor::DoVScroll(int rows) {
    if (!m_window.GetSafeHwnd()) {
        return;
    }
    CClientDC dc(&m_window);
    CRect area = DataArea(&dc);
    // The column headings stay in place, so the moving area starts below them.
    area.top = std::max(static_cast<int>(area.top), m_drawable.HeadHeight());
    // Going down the table moves the picture up: 3 rows of 18 give -54.
    const int dy = -rows * m_drawable.RowHeight();
    if (area.IsRectEmpty() || VisibleRight() < 0) {
        m_window.Invalidate(TRUE);
    } else if (std::abs(dy) < area.Height()) {
        // The pixels still needed are shifted, and Windows marks just the uncovered strip for
        // repainting. A shift as large as the area would keep nothing, so then the whole area is
        // repainted.
        m_window.ScrollWindow(0, dy, &area, &area);
    } else {
        m_window.InvalidateRect(&area, TRUE);
    }
    // Both edges depend on the scroll position, so they are forgotten here and worked out again by
    // CalcTblSize.
    VisibleRight() = VisibleBottom() = -1;
}

void TableInteractor::DoHScroll(int pixels) {
    if (!m_window.GetSafeHwnd()) {
        return;
    }
    CClientDC dc(&m_window);
    CRect area = DataArea(&dc);
    // Row headings and frozen columns stay in place, so the moving area starts to their right.
    area.left = std::max(static_cast<int>(area.left), m_drawable.FrozenX());
    if (area.IsRectEmpty() || VisibleRight() < 0) {
        m_window.Invalidate(TRUE);
    } else if (std::abs(pixels) < area.Width()) {
        m_window.ScrollWindow(-pixels, 0, &area, &area);
    } else {
        m_window.InvalidateRect(&area, TRUE);
    }
    VisibleRight() = VisibleBottom() = -1;
}

// ---- Cell rectangles

BOOL TableInteractor::CalcCellRect(CDC* dc, const CellDef& cell, CRect& rect, CRect* full, BOOL outer) const {
    // Nothing is measured here, as the method is const: the caller has to see to the measures
    // first, or gets FALSE.
    if (!HasTableRect() || m_drawable.RowHeadWidth() < 0 || m_drawable.HeadHeight() < 0) {
        return FALSE;
    }
    const DefTable* def = m_drawable.GetDefTable();
    CRect r;
    if (cell.m_position == CellDef::ColHeading || cell.m_position == CellDef::Corner || !cell.m_row) {
        r.top = 0;
        r.bottom = m_drawable.HeadHeight();
    } else {
        // A row above the top one comes out above the heading's lower edge, even negative: with
        // row 4 on top, a heading of 20 and rows of 18, row 2 starts at 20 - 36 = -16. Callers
        // that need a visible row must check for themselves.
        r.top = m_drawable.HeadHeight() + (RowIndex(cell.m_row) - FirstVisibleRow()) * m_drawable.RowHeight();
        r.bottom = r.top + m_drawable.RowHeight();
    }
    if (cell.m_position == CellDef::RowHeading || cell.m_position == CellDef::Corner || !cell.m_col) {
        r.left = 0;
        r.right = m_drawable.RowHeadWidth();
    } else {
        if (cell.m_col->m_hidden || cell.m_col->m_size.cx < 0) {
            return FALSE;
        }
        const int index = cell.m_col->m_index;
        const bool printing = dc && dc->IsPrinting();
        int x = m_drawable.RowHeadWidth();
        for (int i = 0; i <= index && i < NumCols(); ++i) {
            // The scroll offset is taken off once, at the first column after the frozen ones; the
            // loop includes the cell's own column so that this one gets it too. With headings of
            // 40, a frozen column of 60, a next one of 80 and a scroll of 50, the column at index
            // 2 starts at 40 + 60 - 50 + 80 = 130. On paper nothing is scrolled.
            if (i == def->m_frozenCols && !printing) {
                x -= HScrollPos();
            }
            const ColDef* column = m_drawable.GetCol(i);
            if (i < index && !column->m_hidden) {
                x += column->m_size.cx;
            }
        }
        r.left = x;
        r.right = x + cell.m_col->m_size.cx;
    }
    if (full) {
        *full = r;
    }
    // Done after the full rectangle is handed out: the part that lies behind the frozen columns is
    // cut off, so a column starting at 50 with FrozenX() at 100 begins at 100. If it lies wholly
    // behind them, the result is empty or inverted.
    if (cell.m_col && cell.m_col->m_index >= def->m_frozenCols) {
        r.left = std::max(static_cast<int>(r.left), m_drawable.FrozenX());
    }
    if (!outer) {
        r.top += def->GetPenWidth(dc, kHorzPen);
        r.left += def->GetPenWidth(dc, kVertPen);
    }
    // Written at the very end, so a failed call leaves the caller's rectangle alone.
    rect = r;
    return TRUE;
}

BOOL TableInteractor::GetRowHeadRect(CDC* dc, int row, CRect& rect) {
    if (row < 0 || row >= NumRows()) {
        return FALSE;
    }
    CellDef heading;
    heading.Set(m_drawable.GetRows()[row], 0);
    if (!CalcCellRect(dc, heading, rect, nullptr, TRUE)) {
        return FALSE;
    }
    // Also FALSE for a row scrolled out of view, although the rectangle has been filled in by
    // then; a row that shows only in part at the bottom still counts.
    return rect.top >= m_drawable.HeadHeight() && rect.top < m_drawable.m_boundingRect.bottom;
}

// ---- Invalidation

BOOL TableInteractor::InvalidateCell(const CellDef& cell, BOOL erase) {
    if (!m_window.GetSafeHwnd()) {
        return FALSE;
    }
    CClientDC dc(&m_window);
    CRect rect;
    if (!CalcCellRect(&dc, cell, rect, nullptr, TRUE)) {
        return FALSE;
    }
    // An editor lying over the cell would keep showing the old text, so it is hidden before the
    // cell is repainted.
    if (m_editorMode == 1 && m_editor.GetCell() == cell) {
        m_editor.Hide();
    }
    m_window.InvalidateRect(&rect, erase);
    return TRUE;
}

BOOL TableInteractor::InvalidateCell(const ColDef* column, const RowDef* row, BOOL erase) {
    return InvalidateCell(CellDef(const_cast<RowDef*>(row), const_cast<ColDef*>(column), CellDef::Data, 0),
                          erase);
}

BOOL TableInteractor::InvalidateCell(const FieldDef* field, const void* data, BOOL erase) {
    // Turns a field and a record into a column and a row. A field that is not shown, or a record
    // that is not in the table, ends in FALSE below.
    const ColDef* column = field ? m_drawable.FindColDefFromFieldId(field->GetId()) : nullptr;
    const RowDef* row = m_drawable.GetRows().FindData(data, nullptr);
    if (!column || !row) {
        return FALSE;
    }
    return InvalidateCell(column, row, erase);
}

void TableInteractor::InvalidateRows(CDC*, int first, int last, BOOL erase) {
    if (!m_window.GetSafeHwnd() || m_drawable.RowHeight() < 0 || m_drawable.HeadHeight() < 0) {
        return;
    }
    // The row numbers count from the top row in view and not from the start of the table. With a
    // heading of 20 and rows of 18, rows 2 to 3 cover 56 to 92.
    const int top = m_drawable.HeadHeight() + first * m_drawable.RowHeight();
    const int bottom = m_drawable.HeadHeight() + (last + 1) * m_drawable.RowHeight();
    // An unknown edge is replaced by the whole width, which repaints too much rather than too
    // little.
    const int right = VisibleRight() >= 0 ? VisibleRight() : m_drawable.m_boundingRect.Width();
    CRect band(0, top, right, bottom);
    m_window.InvalidateRect(&band, erase);
}

void TableInteractor::InvalidateRow(CDC* dc, void* data, BOOL erase) {
    int at = -1;
    if (m_drawable.GetRows().FindData(data, &at)) {
        // Turns the table index into the count from the top row that InvalidateRows expects: with
        // row 4 on top, index 6 becomes 2.
        const int relative = at - FirstVisibleRow();
        InvalidateRows(dc, relative, relative, erase);
    }
}

void TableInteractor::InvalidateRow(void* data, int erase) {
    if (!m_window.GetSafeHwnd()) {
        return;
    }
    CClientDC dc(&m_window);
    InvalidateRow(&dc, data, erase);
}

void TableInteractor::InvalidateColumn(CDC* dc, const ColDef* column, BOOL erase) {
    if (!column || !m_window.GetSafeHwnd()) {
        return;
    }
    CellDef heading;
    heading.Set(const_cast<ColDef*>(column), 0);
    CRect rect;
    if (!CalcCellRect(dc, heading, rect, nullptr, TRUE)) {
        return;
    }
    // The heading's rectangle gives left and right; from its lower edge down to the visible bottom
    // is the data part, so the heading itself isn't repainted.
    rect.top = rect.bottom;
    rect.bottom = VisibleBottom() >= 0 ? VisibleBottom() : m_drawable.m_boundingRect.Height();
    m_window.InvalidateRect(&rect, erase);
}

// ---- Window size

void TableInteractor::Size(UINT type, int cx, int cy) {
    // A minimized or empty window keeps its old layout, so nothing is lost by the time it is
    // restored.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !m_window.GetSafeHwnd()) {
        return;
    }
    CString kept;
    BOOL failed = FALSE;
    // An open edit is committed while the old layout still holds. If that fails, the typed text is
    // kept aside to be put back after the resize.
    if (m_editorMode == 1 && !CommitEdit(nullptr, FALSE)) {
        failed = TRUE;
        m_editor.GetValue(kept);
    }
    m_editor.Hide();
    // Expansion only widens columns, so the widths are reset before the new size is shared out;
    // otherwise the columns could not shrink with the window.
    if (m_styles & TS_EXPANDCOLS) {
        m_drawable.GetDefTable()->ResetSizes(0);
        m_drawable.ColHeadSizeChanged(FALSE);
    }
    VisibleRight() = VisibleBottom() = -1;
    m_drawable.SetBoundingRect(CRect(0, 0, cx, cy), nullptr);
    // Marks both bars, so the next CalcTblSize fits them to the new size. If setting a bar caused
    // this resize, its loop runs another pass.
    m_vRecalc = m_hRecalc = TRUE;
    if (failed) {
        m_window.UpdateWindow();
        CClientDC dc(&m_window);
        // The refused cell may lie outside the smaller window, so it is scrolled into view before
        // the editor opens on it.
        MakeRowVisible(&dc, m_focus.m_row);
        MakeColVisible(&dc, m_focus.m_col);
        // Cleared so that ShowEditor opens the editor afresh at the cell's new place.
        m_editorMode = 0;
        ShowEditor(0, 0);
        // Puts back what the user typed in place of the stored value, so the resize doesn't lose
        // it.
        m_editor.SetValue(kept);
        m_editor.SetFocus(FALSE);
        MessageBeep(MB_ICONEXCLAMATION);
        // Tries the same text again once the user has been beeped and the cell is in view.
        CommitEdit(nullptr, FALSE);
    }
}
