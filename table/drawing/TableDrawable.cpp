/*
 * Holds a table's rows and column definition, and measures headings, columns and rows for a given
 * DC. A size of -1 means not computed: changes to rows or columns reset the sizes they affect, and
 * the measuring methods fill them in when they are next needed. Row sizes come before column
 * sizes, because the columns' positions start at the width of the row headings. Sizes for a paged
 * layout go to a CTableRedraw record and are cached in m_paged, which leaves the sizes kept in the
 * columns alone. Cell navigation and the print title build on the same rows, columns and
 * definition.
 */
#include "table/drawing/TableDrawable.h"

#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CImageList.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/user/User.h"

#include <algorithm>
#include <cstdarg>

namespace {

// Rounds a padding up to an even number, so that it splits evenly on both sides.
int Even(int v) {
    // Adding 1 and clearing the lowest bit turns 5 into 6 and leaves 6 as it is.
    return (v + 1) & ~1;
}

// The nominal padding is in thousandths of an inch and is converted for the DC; the minimum is
// compared with the result as it stands. A nominal size that converts to 3 with a minimum of 5
// gives 6.
CSize Padding(CDC* dc, CSize nominal, CSize minimum) {
    const CSize p = TableDrawable::ThousandToPixel(dc, nominal);
    return CSize(Even(std::max(p.cx, minimum.cx)), Even(std::max(p.cy, minimum.cy)));
}

// Logical units per inch of a DC, the key of measured sizes.
CSize UnitsPerInch(CDC* dc) {
    return TableDrawable::ThousandToPixel(dc, CSize(1000, 1000));
}

// A column's heading measured in the headings' font.
CSize HeadingSize(CDC* dc, ColDef* column, CFontPenInfo& info) {
    DCScope scope(dc);
    scope.Select(info.Font(dc, DefTable::FontHeadings));
    return column->GetHeadingSize(dc, 1);
}

} // namespace

// ---- Fonts, pens and paddings of one DC

CFontPenInfo::CFontPenInfo(CDC* dc, const DefTable* def, CSize enumPadding, CSize colPadding,
                           CSize rowPadding)
    : m_def(def), m_enumPadding(enumPadding), m_colPadding(colPadding), m_rowPadding(rowPadding) {
    for (int i = 0; i < DefTable::PenCount; ++i) {
        m_penWidths[i] = def->GetPenWidth(dc, i);
    }
}

// Each font is made on first use, for the DC of that call, and returned unchanged afterwards, so
// one object should serve one DC. A number outside 0 to 4 gets the data font. The font belongs to
// this object and the pointer is valid only as long as it lives.
CFont* CFontPenInfo::Font(CDC* dc, int n) {
    n = n >= 0 && n < 5 ? n : DefTable::FontData;
    if (!m_made[n]) {
        m_def->CreateFont(dc, m_fonts[n], n);
        m_made[n] = true;
    }
    return &m_fonts[n];
}

// ---- Construction and definition

TableDrawable::TableDrawable() : m_def(new DefTable), m_embeddedInfo(this), m_drawInfo(&m_embeddedInfo) {}

TableDrawable::~TableDrawable() {
    if (m_ownsDef) {
        delete m_def;
    }
}

// Ownership changes even when the same definition is passed again and FALSE is returned. The old
// flag is read first because it decides whether the former definition is deleted. A null
// definition is replaced by a new owned one, so m_def can be used without a test.
BOOL TableDrawable::SetDefTable(DefTable* def, int owns) {
    const BOOL ownedBefore = m_ownsDef;
    m_ownsDef = owns;
    if (def == m_def) {
        return FALSE;
    }
    if (ownedBefore) {
        delete m_def;
    }
    if (!def) {
        def = new DefTable;
        m_ownsDef = TRUE;
    }
    m_def = def;
    ColHeadSizeChanged(1);
    return TRUE;
}

void TableDrawable::SerializePrefs(CArchive& ar) {
    m_def->Serialize(ar);
    // Sizes measured with the former definition no longer apply after a load.
    if (ar.IsLoading()) {
        InitSizes();
    }
}

void TableDrawable::SetDrawInfo(TableDrawInfo* info) {
    // The object is borrowed: the destructor does not delete it, so it must stay alive while it is
    // set. Null brings back the built-in one.
    m_drawInfo = info ? info : &m_embeddedInfo;
    ForgetLayout();
}

// ---- MDrawable

CDC* TableDrawable::Draw(CDC* dc) {
    return dc;
}

int TableDrawable::SetBoundingRect(const CRect& rect, CDC*) {
    // A refused rectangle also clears the former one, and while it is empty HideCol and
    // ShowAllCols do nothing and return FALSE.
    if (rect.IsRectEmpty() || rect.left < 0 || rect.top < 0) {
        m_boundingRect.SetRectEmpty();
        return FALSE;
    }
    m_boundingRect = rect;
    return TRUE;
}

void TableDrawable::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    m_drawInfo->OnBeginPrinting(dc, info);
}

void TableDrawable::OnPrepareDC(CDC*, CPrintInfo*) {}

void TableDrawable::OnPrint(CDC* dc, CPrintInfo* info) {
    m_drawInfo->OnPrint(dc, info);
}

void TableDrawable::OnEndPrinting(CDC* dc, CPrintInfo* info) {
    m_drawInfo->OnEndPrinting(dc, info);
}

// ---- Rows

template <class Array> void TableDrawable::WrapRows(Array* objects) {
    // The former rows go first, so a null list leaves the table without rows.
    m_rows.DeleteAll();
    for (int i = 0; objects && i < objects->GetSize(); ++i) {
        m_rows.Add(new RowDef(objects->GetAt(i), 1, 0));
    }
    RowHeadSizeChanged();
}

void TableDrawable::SetRows(CObArray* objects) {
    WrapRows(objects);
}

void TableDrawable::SetRows(CPtrArray* objects) {
    WrapRows(objects);
}

void TableDrawable::InsertRow(int at, void* data, int flags, int image, int verify) {
    InsertRow(at, new RowDef(data, flags, image), verify);
}

void TableDrawable::InsertRow(int at, RowDef* row, int verify) {
    // The position is clamped, so one past the end appends instead of being ignored by the list.
    // The row sizes are forgotten before the columns are verified.
    m_rows.InsertAt(std::clamp(at, 0, NumRows()), row);
    RowHeadSizeChanged();
    if (verify) {
        VerifyColSizes();
    }
}

void TableDrawable::AppendRow(RowDef* row, int verify) {
    InsertRow(NumRows(), row, verify);
}

BOOL TableDrawable::RemoveRow(void* data, int count) {
    int at = -1;
    if (!m_rows.FindData(data, &at)) {
        return FALSE;
    }
    // Only the first row is looked up by its host object; the other count - 1 are simply those
    // that follow it.
    m_rows.DeleteAt(at, count);
    RowHeadSizeChanged();
    return TRUE;
}

// ---- Columns

void TableDrawable::SetCols(FieldDefs const* fields) {
    m_def->SetColumns(fields);
    ColHeadSizeChanged(1);
}

void TableDrawable::InsertCol(int at, FieldDef const* field, long width) {
    ColDefs& cols = m_def->GetColDefs();
    // A column of no width would be missing from the table and every report of it.
    cols.InsertAt(std::clamp(at, 0, cols.GetSize()), new ColDef(field, 1, 0, 0, width > 0 ? width : -1));
    ColHeadSizeChanged(1);
}

void TableDrawable::DeleteCol(unsigned fieldId) {
    int at = -1;
    if (m_def->GetColDefs().Find(fieldId, &at)) {
        m_def->GetColDefs().DeleteAt(at);
        ColHeadSizeChanged(1);
    }
}

BOOL TableDrawable::RemoveAllCols() {
    m_def->GetColDefs().DeleteAll();
    ColHeadSizeChanged(1);
    return TRUE;
}

BOOL TableDrawable::HideCol(ColDef* column) {
    // FALSE also stands for a column that is hidden already, so TRUE means that the layout has
    // changed.
    if (m_boundingRect.IsRectEmpty() || !column || column->m_hidden) {
        return FALSE;
    }
    column->m_hidden = 1;
    ColHeadSizeChanged(1);
    return TRUE;
}

BOOL TableDrawable::HideCol(unsigned fieldId) {
    return HideCol(FindColDefFromFieldId(fieldId));
}

BOOL TableDrawable::ShowAllCols() {
    if (m_boundingRect.IsRectEmpty()) {
        return FALSE;
    }
    BOOL any = FALSE;
    for (int i = 0; i < NumCols(); ++i) {
        // The flag is read before it is cleared, and sizes are forgotten only if some column was
        // hidden.
        any |= GetCol(i)->m_hidden != 0;
        GetCol(i)->m_hidden = 0;
    }
    if (any) {
        ColHeadSizeChanged(1);
    }
    return any;
}

ColDef* TableDrawable::FindColDefFromFieldId(unsigned fieldId) const {
    return m_def->GetColDefs().Find(fieldId);
}

// ---- Forgetting sizes

void TableDrawable::ForgetLayout() {
    std::fill(std::begin(m_layout), std::end(m_layout), -1);
    m_paged.valid = false;
    m_decimalTails.clear();
}

void TableDrawable::ColHeadSizeChanged(int alsoFrozen) {
    m_totalColWidth = -1;
    m_headHeight = -1;
    // With 0 the x position where the scrolling columns start is kept; the widths and heading
    // height are forgotten either way.
    if (alsoFrozen) {
        m_frozenX = -1;
    }
    ForgetLayout();
}

void TableDrawable::RowHeadSizeChanged() {
    m_rowHeadWidth = -1;
    m_rowHeight = -1;
    // The frozen columns' edge is counted from the row headings' width, so it falls with it.
    m_frozenX = -1;
    ForgetLayout();
}

void TableDrawable::InitSizes() {
    ColHeadSizeChanged(1);
    RowHeadSizeChanged();
}

void TableDrawable::ResetSizes(int stored) {
    InitSizes();
    m_def->ResetSizes(stored);
}

void TableDrawable::SetRowHeight(CDC* dc, int height) {
    m_def->SetRowHeight(dc, height);
    RowHeadSizeChanged();
}

BOOL TableDrawable::SetImageList(CImageList* list, int resize) {
    if (list == m_imageList) {
        return FALSE;
    }
    m_imageList = list;
    // Without `resize` the row sizes stay as they were measured with the former list.
    if (resize) {
        RowHeadSizeChanged();
    }
    return TRUE;
}

// ---- Measuring

CSize TableDrawable::ThousandToPixel(CDC* dc, CSize size) {
    return DefTable::ThousandthsToLogical(dc, size);
}

CSize TableDrawable::GetRowPadding(CDC* dc) const {
    CSize p = Padding(dc, m_rowPadding, m_rowPaddingMin);
    // Hidden headings add no height to the rows; CalcRowSize leaves out their width as well.
    if (m_hideRowHeadings) {
        p.cy = 0;
    }
    return p;
}

CSize TableDrawable::GetColPadding(CDC* dc) const {
    return Padding(dc, m_colPadding, m_colPaddingMin);
}

CSize TableDrawable::GetEnumPadding(CDC*) const {
    // The width of a scroll bar with an edge on both sides: 17 and 2 pixels give 17 + 2 * 2 = 21.
    // These are screen metrics, whatever the DC.
    return CSize(GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE),
                 2 * GetSystemMetrics(SM_CYEDGE));
}

std::unique_ptr<CFontPenInfo> TableDrawable::MakeFontPenInfo(CDC* dc) const {
    return std::make_unique<CFontPenInfo>(dc, m_def, GetEnumPadding(dc), GetColPadding(dc),
                                          GetRowPadding(dc));
}

CSize TableDrawable::CalcRowSize(CDC* dc) {
    CSize text(0, 0);
    IMAGEINFO image{};
    // The first image's size stands for all of them, and row numbers and labels are then not
    // measured.
    if (m_imageList && m_imageList->GetImageInfo(0, &image)) {
        text = CSize(image.rcImage.right - image.rcImage.left, image.rcImage.bottom - image.rcImage.top);
    } else {
        // The widest row number and the widest label, in the data font.
        CFont font;
        m_def->CreateFont(dc, font, DefTable::FontData);
        // Declared after the font, so the scope ends before the font is destroyed.
        DCScope scope(dc);
        scope.Select(&font);
        CString widest;
        // The last row's number stands for all: 250 rows are measured by the text "250". Labels
        // can widen the heading but not raise the row.
        widest.Format("%d", NumRows());
        text = dc->GetTextExtent(widest);
        for (int i = 0; i < NumRows(); ++i) {
            if (!m_rows[i]->m_label.IsEmpty()) {
                text.cx = std::max(text.cx, dc->GetTextExtent(m_rows[i]->m_label).cx);
            }
        }
    }
    const CSize padding = GetRowPadding(dc);
    const int frame = m_def->GetPenWidth(dc, DefTable::PenFrame);
    m_rowHeadWidth = (m_hideRowHeadings ? 0 : text.cx + padding.cx) + frame;
    const int fixed = m_def->GetRowHeight(dc);
    // A height set in the definition replaces the measured one. Otherwise a text of 16, a padding
    // of 4 and a thicker pen of 1 give 21.
    m_rowHeight = fixed >= 1 ? fixed
                             : text.cy + padding.cy +
                                   std::max(m_def->GetPenWidth(dc, DefTable::PenSeparator),
                                            m_def->GetPenWidth(dc, DefTable::PenGrid));
    return CSize(m_rowHeadWidth, m_rowHeight);
}

CSize TableDrawable::SizeNeededForCol(CDC* dc, ColDef* column, int force, int store) {
    // Builds fonts, pens and paddings for this one call; a loop over columns should make them once
    // and use the other overload.
    return SizeNeededForCol(dc, column, *MakeFontPenInfo(dc), force, store);
}

CSize TableDrawable::SizeNeededForCol(CDC* dc, ColDef* column, CFontPenInfo& info, int force, int store) {
    if (!column || column->m_hidden) {
        return CSize(0, 0);
    }
    CSize size = column->m_size;
    // Kept apart from the test below: when only the height is missing, the known width is kept and
    // the cells are not read.
    const bool widthNeeded = size.cx < 0 || force;
    if (size.cx < 0 || size.cy < 0 || force) {
        const CSize heading = HeadingSize(dc, column, info);
        size.cy = heading.cy;
        if (widthNeeded) {
            const int pen = info.LargerGridPen();
            const int stored = column->GetWidth(dc);
            // A stored width wins even with `force`, unless the definition takes widths from the
            // content: 80 with a pen of 1 gives 81.
            if (!m_def->m_widthFromContent && stored >= 0) {
                size.cx = stored + pen;
            } else {
                // A heading of 40 and data of 55 with a tail of 3 give max(40, 58) = 58; a padding
                // of 6 and a pen of 1 make it 65. Enumerations and columns with a special editor
                // then get the extra room of GetEnumPadding.
                size.cx = std::max(heading.cx, m_drawInfo->GetMaxColumnDataWidth(dc, column, info) +
                                                   TailRoom(dc, column, info)) +
                          info.m_colPadding.cx + pen;
                if (column->FieldType() == FieldDef::Enumeration || column->m_editKind != ColDef::EditPlain) {
                    size.cx += info.m_enumPadding.cx;
                }
                if (store) {
                    column->SetWidth(dc, size.cx, pen);
                }
            }
        }
    }
    return size;
}

void TableDrawable::MeasureColumns(CDC* dc, CFontPenInfo& info, int force, int store, CSize* sizes,
                                   int& total, int& height, int& frozenX) {
    // The caller must have measured the row headings already, or x would start at -1. `total`
    // covers the columns alone, while `frozenX` includes the row headings.
    int x = m_rowHeadWidth;
    total = 0;
    frozenX = -1;
    int tallest = 0;
    for (int i = 0; i < NumCols(); ++i) {
        // Noted before the first scrolling column is added: a row heading of 37 and two frozen
        // columns of 80 and 60 give 177.
        if (i == m_def->m_frozenCols) {
            frozenX = x;
        }
        ColDef* column = GetCol(i);
        const CSize size = SizeNeededForCol(dc, column, info, force, store);
        // With an array the columns themselves are not written. Without one, a hidden column keeps
        // its former size, though it counts as 0 in the sums.
        if (sizes) {
            sizes[i] = size;
        } else if (!column->m_hidden) {
            column->m_size = size;
        }
        total += size.cx;
        x += size.cx;
        tallest = std::max(tallest, static_cast<int>(size.cy));
    }
    // Reached when the frozen count covers all columns or more: the edge is then the right end of
    // the last column.
    if (frozenX < 0) {
        frozenX = x;
    }
    total = std::max(total, 0);
    height = tallest + info.m_penWidths[DefTable::PenFrame] + info.m_colPadding.cy;
    // Keeps room for a line of text, in the font the DC has selected, even when there are no
    // columns.
    height = std::max(height, static_cast<int>(dc->GetTextExtent("Pq", 2).cy));
}

void TableDrawable::CalcColSize(CDC* dc) {
    if (m_rowHeadWidth < 0) {
        CalcRowSize(dc);
    }
    auto info = MakeFontPenInfo(dc);
    // Widths measured without rows are the headings' alone, no widths for data to come: a table
    // without rows (a page that edits a definition's columns) keeps the stored widths as they are.
    MeasureColumns(dc, *info, 0, NumRows() > 0, nullptr, m_totalColWidth, m_headHeight, m_frozenX);
}

void TableDrawable::CalcColSize(CDC* dc, CTableRedraw& record) {
    if (m_rowHeadWidth < 0) {
        CalcRowSize(dc);
    }
    auto info = MakeFontPenInfo(dc);
    record.m_colSizes = std::make_unique<CSize[]>(static_cast<size_t>(std::max(NumCols(), 1)));
    // Forces a new measurement for this DC but stores nothing, so neither the columns nor the
    // definition's widths change. The array has at least one element, even for a table without
    // columns.
    MeasureColumns(dc, *info, 1, 0, record.m_colSizes.get(), record.m_totalColWidth, record.m_headHeight,
                   record.m_frozenX);
}

int TableDrawable::MinTableHeight(CDC* dc) {
    // Rows are measured before columns, since the columns need the row headings' width. The result
    // is the least room a printed block takes: frame, heading and one row, as in 1 + 20 + 21 = 42.
    if (m_rowHeight < 0) {
        CalcRowSize(dc);
    }
    if (m_headHeight < 0) {
        CalcColSize(dc);
    }
    return m_def->GetPenWidth(dc, DefTable::PenFrame) + m_rowHeight + m_headHeight;
}

void TableDrawable::FillPagedSizes(CDC* dc, CTableRedraw& record) {
    const CSize units = UnitsPerInch(dc);
    const BOOL printing = dc->IsPrinting();
    // Cached sizes hold for one resolution, one printing state and one number of columns. Other
    // changes must go through ForgetLayout, which clears the valid flag; a change that skips it
    // would leave old sizes in use.
    if (!m_paged.valid || m_paged.unitsX != units.cx || m_paged.unitsY != units.cy ||
        m_paged.printing != printing || static_cast<int>(m_paged.colSizes.size()) != NumCols()) {
        // Comes before CalcColSize, which measures the row headings only when their width is
        // unknown and would otherwise start from a width taken on another DC.
        m_paged.rowSize = CalcRowSize(dc);
        CalcColSize(dc, record);
        m_paged.totalColWidth = record.m_totalColWidth;
        m_paged.headHeight = record.m_headHeight;
        m_paged.frozenX = record.m_frozenX;
        m_paged.colSizes.assign(record.m_colSizes.get(), record.m_colSizes.get() + NumCols());
        m_paged.unitsX = units.cx;
        m_paged.unitsY = units.cy;
        m_paged.printing = printing;
        m_paged.valid = true;
    } else {
        // The record gets its own copy, so changes to it do not reach the cache.
        record.m_colSizes = std::make_unique<CSize[]>(static_cast<size_t>(std::max(NumCols(), 1)));
        std::copy(m_paged.colSizes.begin(), m_paged.colSizes.end(), record.m_colSizes.get());
        record.m_totalColWidth = m_paged.totalColWidth;
        record.m_headHeight = m_paged.headHeight;
        record.m_frozenX = m_paged.frozenX;
    }
    record.m_rowHeadWidth = m_paged.rowSize.cx;
    // Held to at least 1, so that no row counts as having no height.
    record.m_rowHeight = std::max(1, static_cast<int>(m_paged.rowSize.cy));
}

// ---- Navigation and print title

BOOL TableDrawable::FindNextCell(UINT key, CellDef& cell) {
    if (NumRows() == 0 || NumCols() == 0) {
        return FALSE;
    }
    const auto visibleFrom = [this](int i, int step) {
        for (; i >= 0 && i < NumCols(); i += step) {
            if (!GetCol(i)->m_hidden) {
                return i;
            }
        }
        return -1;
    };
    // Without a current cell the key does not matter: the first row and first visible column are
    // taken, or column 0 if all are hidden.
    if (cell.IsEmpty()) {
        const int first = visibleFrom(0, 1);
        cell = CellDef(m_rows[0], GetCol(first < 0 ? 0 : first), CellDef::Data, 0);
        return TRUE;
    }
    // The indices serve as positions here, which holds because the owning list renumbers its rows.
    // A heading lacks a row or a column, and that one becomes -1.
    const int row = cell.m_row ? cell.m_row->m_index : -1;
    const int col = cell.m_col ? cell.m_col->m_index : -1;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT: {
        if (row < 0 || col < 0) {
            return FALSE;
        }
        const int step = key == VK_LEFT ? -1 : 1;
        int nextRow = row;
        int next = visibleFrom(col + step, step);
        // Past the edge the move continues in the neighbouring row: right from the last visible
        // column goes to the first one of the next row, and left does the reverse. At either end
        // of the table, or with all columns hidden, FALSE is returned and the cell is unchanged.
        if (next < 0) {
            nextRow = row + step;
            next = visibleFrom(step < 0 ? NumCols() - 1 : 0, step);
        }
        if (next < 0 || nextRow < 0 || nextRow >= NumRows()) {
            return FALSE;
        }
        cell = CellDef(m_rows[nextRow], GetCol(next), CellDef::Data, 0);
        return TRUE;
    }
    case VK_UP:
    case VK_DOWN: {
        const int nextRow = row + (key == VK_UP ? -1 : 1);
        // The row itself is tested too: from a column heading, down would turn -1 into 0 and pass
        // the other tests.
        if (row < 0 || nextRow < 0 || nextRow >= NumRows()) {
            return FALSE;
        }
        // Only the row changes, so the column may be hidden or absent, and a row heading moves to
        // the next row heading.
        cell.m_row = m_rows[nextRow];
        return TRUE;
    }
    default: return FALSE;
    }
}

BOOL TableDrawable::SetPrintTitle(char const* format, ...) {
    va_list args;
    va_start(args, format);
    const BOOL changed = _SetPrintTitle(format, args);
    va_end(args);
    return changed;
}

BOOL TableDrawable::SetPrintTitle(UINT formatStringId, ...) {
    CString format;
    format.LoadString(formatStringId);
    va_list args;
    va_start(args, formatStringId);
    const BOOL changed = _SetPrintTitle(format, args);
    va_end(args);
    return changed;
}

// Both SetPrintTitle overloads end here. The print title is replaced in every case; the result
// tells only whether the definition's title changed with it. A null format gives an empty title.
BOOL TableDrawable::_SetPrintTitle(char const* format, va_list args) {
    // Formatted whole, however long the title grows.
    m_printTitle.FormatV(format ? format : "", args);
    if (m_def->m_title == m_printTitle) {
        return FALSE;
    }
    m_def->m_title = m_printTitle;
    return TRUE;
}
