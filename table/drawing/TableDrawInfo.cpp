#include "table/drawing/TableDrawInfo.h"

#include "foundation/MBitmap.h"
#include "platform/mfc/app/AfxResource.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/CPrintInfo.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/win32/gdi/Icon.h"
#include "platform/win32/kernel/SplitRange.h"
#include "platform/win32/user/User.h"
#include "table/drawing/TableDrawable.h"

#include <algorithm>
#include <map>
#include <mutex>

IMPLEMENT_DYNAMIC(TableDrawInfo, CObject)

namespace {
// Room between blocks of a printed table, in the page's units.
constexpr int kBlockGap = 100;
// Rows of a column that a thread reads at least: fewer are read sooner than a thread starts.
constexpr int kLeastMeasuredRows = 2000;
// DrawText flags always added to the title's own: tabs expand, '&' prints as it is.
constexpr UINT kTitleFlags = DT_EXPANDTABS | DT_NOPREFIX;
} // namespace

TableDrawInfo::TableDrawInfo(TableDrawable* drawable) : m_drawable(drawable) {}

int TableDrawInfo::GetMaxColumnDataWidth(CDC* dc, const ColDef* column, CFontPenInfo& info) {
    DCScope scope(dc);
    scope.Select(info.Font(dc, DefTable::FontData));
    // The cells in the data font are measured first, on threads where the column is long and the
    // cells may be read there; nothing selects into the device context meanwhile. The few in other
    // fonts are measured after, each font selected where a pass down the column would select it.
    std::map<int, FontRuns> parts; // by first row
    std::mutex joining;
    const auto measure = [&](int begin, int end) {
        FontRuns part = MeasureDataFont(dc, column, begin, end);
        const std::lock_guard<std::mutex> lock(joining);
        parts[begin] = std::move(part);
    };
    OverRows(m_drawable->GetRows().GetSize(), measure);
    int widest = 0, selected = DefTable::FontData;
    CString text;
    for (const auto& [begin, part] : parts) {
        widest = std::max(widest, part.widest);
        for (const FontRun& run : part.runs) {
            if (run.font != selected) {
                dc->SelectObject(info.Font(dc, run.font));
                selected = run.font;
            }
            for (int row : run.rows) {
                GetCellText(m_drawable->GetRows()[row], column, text);
                widest = std::max(widest, static_cast<int>(dc->GetTextExtent(text).cx));
            }
        }
    }
    return widest;
}

void TableDrawInfo::OverRows(int count, const std::function<void(int begin, int end)>& work) const {
    if (CellQueriesOnThreads())
        zvr::win32::SplitRange(count, kLeastMeasuredRows, work);
    else
        work(0, count);
}

TableDrawInfo::FontRuns TableDrawInfo::MeasureDataFont(CDC* dc, const ColDef* column, int begin, int end) {
    const RowDefs& rows = m_drawable->GetRows();
    auto* col = const_cast<ColDef*>(column);
    FontRuns part;
    CString text;
    for (int r = begin; r < end; ++r) {
        RowDef* row = rows[r];
        if (!GetCellText(row, column, text) || text.IsEmpty()) {
            continue;
        }
        int font = DefTable::FontData;
        if (IsDataFaulted(row, col)) {
            font = DefTable::FontFaulted;
        } else if (IsDataHighlighted(CellDef(row, col, CellDef::Data, 0))) {
            font = DefTable::FontHighlighted;
        }
        if (part.runs.empty() || part.runs.back().font != font) {
            part.runs.push_back(FontRun{font, {}});
        }
        if (font == DefTable::FontData) {
            part.widest = std::max(part.widest, static_cast<int>(dc->GetTextExtent(text).cx));
        } else {
            part.runs.back().rows.push_back(r);
        }
    }
    return part;
}

BOOL TableDrawInfo::GetCellText(const RowDef* row, const ColDef* column, CString& text) {
    column->Get(row ? row->m_data : nullptr, text);
    return TRUE;
}

void TableDrawInfo::DrawCell(CDC* dc, RowDef* row, ColDef* column, const CRect& cell, CRect& content) {
    m_drawable->DrawCell(dc, row, column, cell, content);
}

BOOL TableDrawInfo::IsDataFaulted(RowDef*, ColDef*) {
    return FALSE;
}

BOOL TableDrawInfo::IsDataHighlighted(const CellDef&) {
    return FALSE;
}

void TableDrawInfo::ResetPrinting() {
    m_nextCol = 0;
    m_nextRow = 0;
    m_printRange = CRect(0, 0, m_drawable->NumCols() - 1, m_drawable->NumRows() - 1);
    m_pagesDone = 0;
}

void TableDrawInfo::OnBeginPrinting(CDC*, CPrintInfo*) {
    ResetPrinting();
}

void TableDrawInfo::OnEndPrinting(CDC*, CPrintInfo*) {
    ResetPrinting();
}

void TableDrawInfo::OnPrint(CDC* dc, CPrintInfo* info) {
    if (info->m_nCurPage <= m_pagesDone) {
        // A page asked for again: the blocks have moved on.
        info->m_bContinuePrinting = FALSE;
        return;
    }
    while (m_pagesDone < info->m_nCurPage) {
        ++m_pagesDone;
        if (!PrintPage(dc, info->m_rectDraw, m_pagesDone == info->m_nCurPage)) {
            info->m_bContinuePrinting = FALSE;
            return;
        }
    }
    info->m_bContinuePrinting = TRUE;
}

int TableDrawInfo::PrintTitle(CDC* dc, const CRect& page, int y, bool draw) {
    DefTable* def = m_drawable->GetDefTable();
    if (m_drawable->GetPrintTitle().IsEmpty()) {
        m_drawable->SetPrintTitleText(def->m_title);
    }
    const CString& title = m_drawable->GetPrintTitle();
    if (title.IsEmpty()) {
        return y;
    }
    CFont font;
    def->CreateFont(dc, font, DefTable::FontTitle);
    DCScope scope(dc);
    scope.BkMode(TRANSPARENT);
    scope.TextColor(def->TextColor(DefTable::FontTitle));
    scope.Select(&font);
    CRect rect(page.left, y, page.right, page.bottom);
    const int height =
        dc->DrawText(title, &rect, def->m_titleFormat | kTitleFlags | (draw ? 0 : DT_CALCRECT));
    return y + height;
}

BOOL TableDrawInfo::PrintPage(CDC* dc, const CRect& page, bool draw) {
    int y = PrintTitle(dc, page, page.top, draw);
    bool placed = false;
    while (m_drawable->MinTableHeight(dc) <= page.bottom - y) {
        CRect rect(page.left, y, page.right, page.bottom);
        CRect cells(m_nextCol, m_nextRow, m_printRange.right, m_printRange.bottom);
        m_drawable->Draw(dc, rect, cells, draw ? 0 : 1, kBlockGap, 0);
        placed = true;
        y = rect.bottom + kBlockGap;
        if (cells.bottom >= m_printRange.bottom) {
            if (cells.right >= m_printRange.right) {
                return FALSE;
            }
            m_nextCol = cells.right + 1;
            m_nextRow = m_printRange.top;
        } else {
            m_nextRow = cells.bottom + 1;
        }
    }
    // A page that takes no block at all would be followed by endless empty pages.
    return placed ? TRUE : FALSE;
}

namespace {

// The table glyph in the corner of a table on screen, and its natural size.
constexpr int kCornerIcon = 4118;
constexpr int kIconSize = 32;
// Room the shrunk icon leaves for the corner's frame.
constexpr int kIconInset = 2;

// The icon shrunk into the largest square centred in the rectangle inside the frame, drawn on the
// corner's colour in a memory bitmap first.
void DrawShrunkIcon(CDC* dc, HICON icon, const CRect& rect, COLORREF background) {
    CRect inner(rect);
    inner.DeflateRect(kIconInset, kIconInset);
    const int side = std::min(inner.Width(), inner.Height());
    CDC memory;
    CBitmap bitmap;
    if (side <= 0 || !memory.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, side, side)) {
        return;
    }
    DCScope scope(&memory);
    scope.Select(&bitmap);
    memory.FillSolidRect(0, 0, side, side, background);
    ::DrawIconEx(memory.GetSafeHdc(), 0, 0, icon, side, side, 0, nullptr, DI_NORMAL);
    dc->BitBlt(inner.left + (inner.Width() - side) / 2, inner.top + (inner.Height() - side) / 2, side, side,
               &memory, 0, 0, SRCCOPY);
}

// The corner's icon inside its frame: at its own size where it fits, else shrunk on a screen-like mapping.
void DrawCornerIcon(CDC* dc, const CRect& rect, COLORREF background) {
    const HICON icon = TableDrawInfo::LoadIcon(kCornerIcon);
    if (!icon) {
        return;
    }
    const int mode = dc->GetMapMode();
    if (rect.Width() >= kIconSize + kIconInset && rect.Height() >= kIconSize + kIconInset) {
        ::DrawIconEx(dc->GetSafeHdc(), rect.left + (rect.Width() - kIconSize) / 2,
                     rect.top + (rect.Height() - kIconSize) / 2, icon, kIconSize, kIconSize, 0, nullptr,
                     DI_NORMAL);
    } else if (mode == MM_TEXT || mode == MM_ANISOTROPIC) {
        DrawShrunkIcon(dc, icon, rect, background);
    }
    ::DestroyIcon(icon);
}

} // namespace

void TableDrawInfo::DrawCorner(CDC* dc, const CRect& rect) const {
    DCScope scope(dc);
    scope.Save();
    const COLORREF colour = m_drawable->GetDefTable()->HeadingColor();
    MBitmap pixel;
    if (pixel.CreateOnePixel(colour)) {
        pixel.Paint(dc, rect, nullptr, nullptr, SRCCOPY);
    }
    m_drawable->Draw3DFrame(dc, rect, 0);
    if (!dc->IsPrinting()) {
        DrawCornerIcon(dc, rect, colour);
    }
}

HICON TableDrawInfo::LoadIcon(int id) {
    const LPCSTR name = MAKEINTRESOURCE(id);
    const HINSTANCE module = AfxFindResourceHandle(name, RT_ICON);
    return module ? ::LoadIcon(module, name) : nullptr;
}
