// Report tables of the generation context: the paginator that cuts a table into blocks of
// columns and chunks of rows across pages, the hiding of blank columns, and the two ways
// groups hand their rows in.
#include "report/engine/RgAssist.h"

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/fields/EnumDefs.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "report/engine/RptRecords.h"
#include "report/tables/RptTableDrawInfo.h"
#include "table/drawing/TableDrawable.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

namespace {

constexpr UINT kTitleExtra = DT_EXPANDTABS | DT_NOPREFIX; // 0x840
constexpr int kChunkGap = 100;                            // between two chunks of one table
constexpr int kScreenSlack = 150; // on screen no chunk starts this close to the bottom
constexpr int kKeptRows = 2;      // data rows a table break leaves on either side

// The summary rows that end a report table's rows.
int SummaryRows(TableDrawable& td) {
    const auto* info = dynamic_cast<const RptTableDrawInfo*>(td.GetDrawInfo());
    return info && info->m_sums ? std::min(info->m_sums->GetSize(), td.NumRows()) : 0;
}

// The rows under the headings in `height`, as the drawable counts them: at least one.
int RowsThatFit(TableDrawable& td, CDC* dc, int height) {
    const int frameAndHead = td.MinTableHeight(dc) - td.RowHeight();
    return std::max(1, (height - frameAndHead) / std::max(1, td.RowHeight()));
}

// The last row of a chunk that starts at `first` where `fit` rows fit: a break leaves at least
// two data rows on either side and never parts the summary rows from the rows above them.
// first - 1 when no row should be drawn here.
int KeptChunkEnd(int first, int fit, int rows, int summaries) {
    const int last = rows - 1;
    const int end = first + fit - 1;
    if (end >= last)
        return last;
    const int kept = std::min(end, rows - summaries - 1 - kKeptRows);
    return kept - first + 1 >= kKeptRows ? kept : first - 1;
}

// The rows a table's first chunk holds at least: as KeptChunkEnd keeps them, all the rows of a table
// too short to part, else kKeptRows.
int FirstChunkRows(int rows, int summaries) {
    return rows - summaries >= 2 * kKeptRows ? kKeptRows : rows;
}

// The title font and colour with a transparent background, on whichever page is current;
// the DC in use at the end gets its own state back. A new page may come in the same CDC
// object and even under a handle of a closed page, so each new page is entered explicitly.
class TitleState {
public:
    TitleState(CDC* dc, DefTable& def) : m_def(def) { Enter(dc); }
    void Enter(CDC* dc) {
        if (m_scope)
            m_scope->Forget();
        m_scope.emplace(dc);
        m_scope->Save();
        m_font.DeleteObject();
        m_def.CreateFont(dc, m_font, DefTable::FontTitle);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(m_def.GetFontColor(DefTable::FontTitle));
        dc->SelectObject(&m_font);
    }

private:
    DefTable& m_def;
    CFont m_font;
    std::optional<DCScope> m_scope; // ends before the font
};

bool IsBlank(const CString& text) {
    return text.IsEmpty() || text == " ";
}

// The notice of a table without columns or rows, word-wrapped under the pen.
CDC* DrawEmptyNotice(RgAssist& assist, CDC* dc, TitleState& state, DefTable& def, CPoint& topLeft,
                     const CPoint& bottomRight) {
    const ColDef* first = def.NumCols() > 0 ? def.GetColDefs().GetAt(0) : nullptr;
    const bool noPlace =
        first && first->GetFieldDef() && first->GetFieldDef()->GetOffset() == FieldDef::NoStorage;
    CString notice;
    notice.Format(noPlace ? 16465 : 16466, (LPCTSTR)def.m_title);
    const CSize extent = dc->GetTextExtent(notice);
    const int pages = assist.NumPages();
    dc = assist.KeepHeadingsWith(dc, topLeft, extent.cy, extent.cy);
    if (!dc)
        return nullptr;
    if (assist.NumPages() != pages)
        state.Enter(dc);
    CRect rect(topLeft.x, topLeft.y, bottomRight.x + 20, bottomRight.y);
    // Only the height is taken from the measure, so the text wraps where it was measured.
    CRect measured = rect;
    dc->DrawText(notice, &measured, DT_WORDBREAK | DT_CALCRECT);
    rect.bottom = measured.bottom;
    dc->DrawText(notice, &rect, DT_WORDBREAK);
    topLeft.y = rect.bottom;
    return dc;
}

} // namespace

int RgAssist::HideBlankCols(TableDrawable& td) {
    DefTable* def = td.GetDefTable();
    if (!def || def->m_keepBlankCols || td.NumRows() == 0 || td.NumCols() == 0)
        return 0;
    TableDrawInfo* info = td.GetDrawInfo();
    int hidden = 0;
    for (int c = 0; c < td.NumCols(); ++c) {
        ColDef* column = td.GetCol(c);
        if (column->m_hidden)
            continue;
        bool blank = true;
        CString text;
        for (int r = 0; r < td.NumRows() && blank; ++r) {
            text.Empty();
            info->GetCellText(td.GetRows().GetAt(r), column, text);
            blank = IsBlank(text);
        }
        if (blank) {
            column->m_hidden = 1;
            hidden = 1;
        }
    }
    if (hidden)
        td.ColHeadSizeChanged(1);
    return hidden;
}

CDC* RgAssist::DrawTable(CDC* dc, TableDrawable& td, CPoint& topLeft, CPoint& bottomRight) {
    if ((!dc->IsPrinting() && topLeft.y > bottomRight.y) || !OkToContinue())
        return dc;
    DefTable& def = *td.GetDefTable();
    TitleState state(dc, def);
    const bool printing = dc->IsPrinting() != 0;
    if (printing) {
        if (m_exporting)
            bottomRight.x = GetMaxX();
        bottomRight.y = GetMaxY();
    }
    if (def.NumCols() == 0 || td.NumRows() == 0)
        return DrawEmptyNotice(*this, dc, state, def, topLeft, bottomRight);

    // Columns hidden here are shown again afterwards.
    std::vector<int> wasHidden(static_cast<size_t>(def.NumCols()));
    for (int c = 0; c < def.NumCols(); ++c)
        wasHidden[static_cast<size_t>(c)] = def.GetColDefs().GetAt(c)->m_hidden;
    const int hidBlanks = HideBlankCols(td);
    const UINT titleFormat = def.m_titleFormat | kTitleExtra;
    int col = 0, row = 0;
    int chunkBottom = topLeft.y;
    if (printing) {
        // The title, the headings and the first rows take with them the headings that wait above.
        CRect measured(topLeft.x, 0, bottomRight.x, 0);
        if (!def.m_title.IsEmpty())
            dc->DrawText(def.m_title, &measured, titleFormat | DT_CALCRECT);
        const int start = measured.Height() + td.MinTableHeight(dc) +
                          (FirstChunkRows(td.NumRows(), SummaryRows(td)) - 1) * td.RowHeight();
        const int pages = NumPages();
        dc = KeepHeadingsWith(dc, topLeft, start, start);
        if (!dc)
            return nullptr;
        if (NumPages() != pages) {
            state.Enter(dc);
            bottomRight.y = GetMaxY();
        }
    }
    for (bool more = true; more;) {
        if (!OkToContinue() || (!printing && chunkBottom + kScreenSlack > bottomRight.y))
            break;
        CRect title(topLeft.x, topLeft.y, bottomRight.x, topLeft.y);
        if (!def.m_title.IsEmpty())
            dc->DrawText(def.m_title, &title, titleFormat | DT_CALCRECT);
        title.right = bottomRight.x;
        const int needed = title.bottom + td.MinTableHeight(dc);
        if (!printing && needed > bottomRight.y)
            break;
        const bool breaks = printing && m_allowPageBreak;
        bool moved = false;
        const auto toNewPage = [&] {
            dc = StartNewPage(dc->GetSafeHdc());
            if (!dc)
                return false;
            state.Enter(dc);
            bottomRight.y = GetMaxY();
            title.OffsetRect(0, m_pen.y - title.top);
            topLeft.y = m_pen.y;
            moved = true;
            return true;
        };
        if (breaks && needed > GetMaxY() && !toNewPage())
            return nullptr;
        const auto keptEnd = [&] {
            return KeptChunkEnd(row, RowsThatFit(td, dc, bottomRight.y - title.bottom), td.NumRows(),
                                SummaryRows(td));
        };
        int end = breaks ? keptEnd() : INT_MAX;
        if (end < row && !moved) {
            if (!toNewPage())
                return nullptr;
            end = keptEnd();
        }
        if (end < row)
            end = INT_MAX; // not even a page of its own keeps the rule: as many rows as fit
        CString action;
        CString label;
        td.GetCol(col)->GetName(label, 1);
        action.Format(16493, (LPCTSTR)label, row + 1);
        SetGrpAction(action);

        // The title before its table, so that a page's text reads it first.
        if (!def.m_title.IsEmpty()) {
            CRect wide = title;
            wide.right += 20;
            dc->DrawText(def.m_title, &wide, titleFormat);
        }
        CRect rect(topLeft.x, title.bottom, bottomRight.x, bottomRight.y);
        CRect cells(col, row, INT_MAX, end);
        td.Draw(dc, rect, cells, 0, m_exporting ? 255 : 200, m_exporting);
        topLeft.y = chunkBottom = rect.bottom;
        if (cells.bottom < td.NumRows() - 1) {
            row = cells.bottom + 1;
        } else if (cells.right < td.NumCols() - 1) {
            col = cells.right + 1;
            row = 0;
        } else {
            more = false;
        }
        if (more)
            topLeft.y += kChunkGap;
    }
    if (hidBlanks) {
        for (int c = 0; c < def.NumCols(); ++c)
            def.GetColDefs().GetAt(c)->m_hidden = wasHidden[static_cast<size_t>(c)];
        td.ColHeadSizeChanged(1);
    }
    return dc;
}

CDC* RgAssist::DrawTable(CDC* dc, const FieldDefs* cols, CObArray& rows, CPoint& topLeft, CPoint& bottomRight,
                         DefTable& def) {
    TableDrawable td;
    td.SetDefTable(&def, 0);
    if (cols)
        td.SetCols(cols);
    td.SetRows(&rows);
    return DrawTable(dc, td, topLeft, bottomRight);
}

CDC* RgAssist::DrawTable(CDC* dc, CPtrArray& rows, FaultArray& faults, SumRows& sums, CPoint& topLeft,
                         CPoint& bottomRight, DefTable& def) {
    TableDrawable td;
    RptTableDrawInfo info(&td, &sums, &faults, m_exporting);
    td.SetDrawInfo(&info);
    td.SetDefTable(&def, 0);
    td.SetRows(&rows);
    if (sums.GetSize() > 0) {
        EnumDefs names;
        names.LoadFromResource(SumFuncNames);
        const int first = td.NumRows() - sums.GetSize();
        for (int i = 0; i < sums.GetSize() && first + i >= 0; ++i)
            td.GetRows().GetAt(first + i)->m_label = names.GetText(sums.GetAt(i)->m_function);
        td.RowHeadSizeChanged();
    }
    CDC* next = DrawTable(dc, td, topLeft, bottomRight);
    td.SetDrawInfo(nullptr);
    return next;
}
