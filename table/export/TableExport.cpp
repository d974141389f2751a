/*
 * Exports a table's selection as tab-separated text, a WK1 worksheet or RTF. Each format looks for
 * selected rows first, then for a cell range clipped to the table; text alone goes on to selected
 * columns. Hidden columns are left out because the column lists come from VisibleColumns. Cell
 * text comes from the table's draw info, while worksheets take numbers from the row data. Measured
 * widths are kept in the object for the worksheet and RTF writers, so a later layout change does
 * not reach a width already measured.
 */
#include "table/export/TableExport.h"
#include "platform/framework/types/Missing.h"

#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/objects/CFile.h"
#include "table/export/RtfFile.h"
#include "table/export/WK1File.h"

#include <algorithm>

namespace {

// Colours of the RTF colour table, in the order they are added.
enum RtfColor { TextColors = 0, TableBackground = 5, HeadingBackground = 6, PenColors = 7 };

constexpr int DefaultWidth = 1000; // a column that has neither a stored nor a measured width
// A worksheet counts a column's width in characters of its standard font, about a tenth of an inch.
constexpr int ThousandthsPerCharacter = 100;

int Characters(int thousandths) {
    // Rounds to the nearest character: 1049 gives 10, 1050 gives 11.
    return (thousandths + ThousandthsPerCharacter / 2) / ThousandthsPerCharacter;
}

// The 96-per-inch screen that the interactive table measures on.
struct ScreenDC : CDC {
    ScreenDC() { CreateCompatibleDC(nullptr); }
};

} // namespace

TableExport::TableExport(TableDrawable& table, const RowDefs& selectedRows, const CRect& cellRange)
    : m_table(table), m_rows(selectedRows), m_range(cellRange) {}

CString TableExport::RowLabel(const RowDef& row) {
    // A row's own label wins; otherwise the row is numbered from 1, so index 0 reads "1".
    if (!row.m_label.IsEmpty()) {
        return row.m_label;
    }
    CString label;
    label.Format("%d", row.m_index + 1);
    return label;
}

bool TableExport::ClippedRange(CRect& range) const {
    // A negative left edge means no cell range, and `range` is then left untouched.
    if (m_range.left < 0) {
        return false;
    }
    // Both ends are inclusive. With 5 columns and 10 rows, columns 2 to 9 and rows 8 to 20 become
    // 2 to 4 and 8 to 9. An empty table has a last index of -1, so the test below fails.
    range.SetRect(std::max<int>(0, m_range.left), std::max<int>(0, m_range.top),
                  std::min<int>(m_range.right, m_table.NumCols() - 1),
                  std::min<int>(m_range.bottom, m_table.NumRows() - 1));
    return range.left <= range.right && range.top <= range.bottom;
}

std::vector<ColDef*> TableExport::VisibleColumns(int first, int last) const {
    std::vector<ColDef*> columns;
    for (int i = std::max(0, first); i <= last && i < m_table.NumCols(); ++i) {
        if (!m_table.GetCol(i)->m_hidden) {
            columns.push_back(m_table.GetCol(i));
        }
    }
    return columns;
}

CString TableExport::CellText(const RowDef* row, const ColDef* column) const {
    CString text;
    if (!m_table.GetDrawInfo()->GetCellText(row, column, text)) {
        text.Empty();
    }
    return text;
}

void TableExport::WriteText(CFile* file, const CString& text) {
    file->Write(static_cast<LPCTSTR>(text), static_cast<UINT>(text.GetLength()));
}

// Text.

void TableExport::CopySelToTextFile(CFile* file) {
    CRect range;
    // The first kind of selection found wins. With none, nothing at all is written, not even the
    // byte that the three writers add at the end.
    if (m_rows.GetSize() > 0) {
        CopySelRowsToTextFile(file);
    } else if (ClippedRange(range)) {
        CopySelCellsToTextFile(file);
    } else if (!SelectedColumns().empty()) {
        CopySelColsToTextFile(file);
    }
}

void TableExport::CopySelRowsToTextFile(CFile* file) {
    const std::vector<ColDef*> columns = VisibleColumns(0, m_table.NumCols() - 1);
    CString line;
    for (ColDef* column : columns) {
        CString name;
        column->GetName(name, 1);
        // The tab comes before each name, leaving the first field empty above the row labels.
        line += '\t';
        line += name;
    }
    line += "\r\n";
    WriteText(file, line);
    for (int i = 0; i < m_rows.GetSize(); ++i) {
        const RowDef* row = m_rows[i];
        line = RowLabel(*row);
        for (ColDef* column : columns) {
            line += '\t';
            line += CellText(row, column);
        }
        line += "\r\n";
        WriteText(file, line);
    }
    file->Write("", 1);
}

void TableExport::CopySelCellsToTextFile(CFile* file) {
    CRect range;
    if (ClippedRange(range)) {
        const std::vector<ColDef*> columns = VisibleColumns(range.left, range.right);
        for (int r = range.top; r <= range.bottom; ++r) {
            CString line;
            for (size_t c = 0; c < columns.size(); ++c) {
                if (c > 0) {
                    line += '\t';
                }
                line += CellText(m_table.GetRows()[r], columns[c]);
            }
            // No line break follows the last row, so a single cell goes out without one.
            if (r < range.bottom) {
                line += "\r\n";
            }
            WriteText(file, line);
        }
    }
    file->Write("", 1);
}

std::vector<ColDef*> TableExport::SelectedColumns() const {
    std::vector<ColDef*> columns = VisibleColumns(0, m_table.NumCols() - 1);
    std::erase_if(columns, [](const ColDef* column) { return !column->m_selected; });
    return columns;
}

void TableExport::CopySelColsToTextFile(CFile* file) {
    const std::vector<ColDef*> columns = SelectedColumns();
    // `text` maps a column to its field, so the heading line and the data lines share one layout.
    // Unlike the cell range, the last line here ends in a line break.
    auto writeLine = [&](auto&& text) {
        CString line;
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) {
                line += '\t';
            }
            line += text(columns[c]);
        }
        line += "\r\n";
        WriteText(file, line);
    };
    writeLine([](const ColDef* column) {
        CString name;
        column->GetName(name, 1);
        return name;
    });
    for (int r = 0; r < m_table.NumRows(); ++r) {
        writeLine([&](const ColDef* column) { return CellText(m_table.GetRows()[r], column); });
    }
    file->Write("", 1);
}

// WK1.

int TableExport::CopySelToWk1File(CFile* file) {
    CRect range;
    // The result is the number of rows left out for lack of room. Zero also covers no usable
    // selection and a failed Begin, so it does not prove that something was written.
    if (m_rows.GetSize() > 0) {
        return CopySelRowsToWk1File(file);
    }
    if (ClippedRange(range)) {
        return CopySelCellsToWk1File(file);
    }
    return 0;
}

int TableExport::CopySelRowsToWk1File(CFile* file) {
    CWK1File wk1;
    if (!wk1.Begin(file)) {
        return 0;
    }
    const std::vector<ColDef*> columns = VisibleColumns(0, m_table.NumCols() - 1);
    wk1.WriteColumnWidth(0, Characters(RowHeadingWidth()));
    WriteColumnWidths(wk1, columns, 1);
    for (size_t c = 0; c < columns.size(); ++c) {
        CString name;
        columns[c]->GetName(name, 1);
        wk1.WriteLabel(0, static_cast<int>(c) + 1, name, CWK1File::Centre);
    }
    // Worksheet row 0 holds the headings, so the sheet takes one row less of the table.
    const int written = std::min(m_rows.GetSize(), CWK1File::MaxIndex);
    // Rows shift down by one for the headings. If MaxIndex were 99, 150 selected rows would fill
    // sheet rows 1 to 99 and 51 would be reported as left out.
    for (int i = 0; i < written; ++i) {
        RowDef* row = m_rows[i];
        wk1.WriteLabel(i + 1, 0, RowLabel(*row), CWK1File::Centre);
        for (size_t c = 0; c < columns.size(); ++c) {
            CopyOneCellToWk1File(wk1, row, columns[c], i + 1, static_cast<int>(c) + 1);
        }
    }
    wk1.End();
    return m_rows.GetSize() - written;
}

int TableExport::CopySelCellsToWk1File(CFile* file) {
    CWK1File wk1;
    CRect range;
    if (!ClippedRange(range) || !wk1.Begin(file)) {
        return 0;
    }
    const std::vector<ColDef*> columns = VisibleColumns(range.left, range.right);
    WriteColumnWidths(wk1, columns, 0);
    const int count = range.bottom - range.top + 1;
    // With no heading row, data starts at sheet row 0 and one more row fits than when whole rows
    // are exported.
    const int written = std::min(count, CWK1File::MaxIndex + 1);
    for (int i = 0; i < written; ++i) {
        RowDef* row = m_table.GetRows()[range.top + i];
        for (size_t c = 0; c < columns.size(); ++c) {
            CopyOneCellToWk1File(wk1, row, columns[c], i, static_cast<int>(c));
        }
    }
    wk1.End();
    return count - written;
}

void TableExport::WriteColumnWidths(CWK1File& wk1, const std::vector<ColDef*>& columns, int first) {
    for (size_t c = 0; c < columns.size(); ++c)
        wk1.WriteColumnWidth(first + static_cast<int>(c), Characters(ColumnWidth(columns[c])));
}

void TableExport::CopyOneCellToWk1File(CWK1File& wk1, RowDef* row, ColDef* column, int wkRow, int wkColumn) {
    const FieldDef* field = column->GetFieldDef();
    // A cell goes out as a number when its field has one of the four numeric types and a
    // non-negative offset and the row has data; otherwise its displayed text is written as a
    // label.
    const bool numeric = field && field->GetOffset() >= 0 && row->m_data &&
                         (field->Type() == FieldDef::Short || field->Type() == FieldDef::Long ||
                          field->Type() == FieldDef::Float || field->Type() == FieldDef::Double);
    if (!numeric) {
        CString text;
        if (m_table.GetDrawInfo()->GetCellText(row, column, text) && !text.IsEmpty()) {
            wk1.WriteLabel(wkRow, wkColumn, text, CWK1File::Left);
        }
        return;
    }
    // A null number leaves the worksheet cell empty, where a written 0 would look like data.
    if (field->IsNull(row->m_data)) {
        return;
    }
    if (field->Type() == FieldDef::Short || field->Type() == FieldDef::Long) {
        int value = 0;
        field->Get(row->m_data, value);
        wk1.WriteValue(wkRow, wkColumn, value);
        return;
    }
    double value = kMissing;
    field->Get(row->m_data, value);
    wk1.WriteNumber(wkRow, wkColumn, value, static_cast<BYTE>(column->Precision() & 0x0F));
}

// RTF.

// A column without a width of its own takes the width it is shown with on screen; measured once
// per export, as measuring reads every row.
int TableExport::ColumnWidth(ColDef* column) {
    if (column->HasWidth()) {
        return static_cast<int>(column->StoredWidth());
    }
    // New slots start at -1, meaning not yet measured; existing ones keep their value. The
    // column's m_index must lie below NumCols.
    m_widths.resize(static_cast<size_t>(m_table.NumCols()), -1);
    int& width = m_widths[static_cast<size_t>(column->m_index)];
    if (width < 0) {
        ScreenDC dc;
        const int measured = m_table.SizeNeededForCol(&dc, column, 0, 0).cx;
        // A column that measures nothing gets DefaultWidth, which also keeps it from being
        // measured again.
        width = measured > 0 ? DefTable::LogicalToThousandths(&dc, CSize(measured, 0)).cx : DefaultWidth;
    }
    return width;
}

int TableExport::RowHeadingWidth() {
    // Cached like the column widths, negative until measured. The table's own row head width is
    // used unless it is negative; a width of 0 passes that test but ends as DefaultWidth.
    if (m_rowHeadWidth < 0) {
        ScreenDC dc;
        const int measured =
            m_table.RowHeadWidth() >= 0 ? m_table.RowHeadWidth() : m_table.CalcRowSize(&dc).cx;
        m_rowHeadWidth =
            measured > 0 ? DefTable::LogicalToThousandths(&dc, CSize(measured, 0)).cx : DefaultWidth;
    }
    return m_rowHeadWidth;
}

int TableExport::HeadingBackgroundIndex() const {
    // With m_sysHeadColor set, -1 makes the cell go out with no background entry, which leaves the
    // colour to the reader.
    return m_table.GetDefTable()->m_sysHeadColor ? -1 : HeadingBackground;
}

int TableExport::TableBackgroundIndex() const {
    return m_table.GetDefTable()->m_sysBkColor ? -1 : TableBackground;
}

int TableExport::PlaceOf(int i, int count) {
    // Index 0 is tested first because a single row is both first and last. Three rows give
    // FirstRow, MiddleRow, LastRow.
    if (i == 0) {
        return count == 1 ? OnlyRow : FirstRow;
    }
    return i == count - 1 ? LastRow : MiddleRow;
}

void TableExport::CopySelToRtfFile(CFile* file) {
    CRtfFile rtf;
    if (!rtf.Open(file)) {
        return;
    }
    DefTable& def = *m_table.GetDefTable();
    rtf.BeginFontTable();
    for (int font = DefTable::FontTitle; font <= DefTable::FontHighlighted; ++font) {
        LOGFONT lf;
        def.GetLogFont(nullptr, lf, font);
        rtf.AddFont(font, lf);
    }
    rtf.EndFontTable();
    rtf.BeginColorTable();
    // The order must match RtfColor: text colours from 0, the table background at 5, the heading
    // background at 6 and the pens from 7. AddColor does not merge equal colours, so the positions
    // hold.
    for (int font = DefTable::FontTitle; font <= DefTable::FontHighlighted; ++font) {
        rtf.AddColor(def.TextColor(font));
    }
    rtf.AddColor(def.BackgroundColor());
    rtf.AddColor(def.HeadingColor());
    for (int pen = 0; pen < DefTable::PenCount; ++pen) {
        rtf.AddColor(def.PenAt(pen).lopnColor);
    }
    rtf.EndColorTable();

    CRect range;
    const int count = m_rows.GetSize();
    // With neither rows nor a usable cell range the result is still a complete document, just
    // without table rows.
    if (count > 0) {
        CopyColHeadsToRtfFile(rtf, HeadingBackgroundIndex());
        for (int i = 0; i < count; ++i) {
            CopyRowToRtfFile(rtf, m_rows[i], 1, 0, m_table.NumCols() - 1, PlaceOf(i, count));
        }
    } else if (ClippedRange(range)) {
        // CRect::Height is bottom minus top, but the range is inclusive, hence the 1 added for
        // PlaceOf: rows 3 to 7 have height 4 and count 5.
        for (int r = range.top; r <= range.bottom; ++r) {
            CopyRowToRtfFile(rtf, m_table.GetRows()[r], 0, range.left, range.right,
                             PlaceOf(r - range.top, range.Height() + 1));
        }
    }
    rtf.Close();
}

void TableExport::CopyColHeadsToRtfFile(CRtfFile& rtf, int headingBackground) {
    DefTable& def = *m_table.GetDefTable();
    const int background = def.m_sysHeadColor ? -1 : headingBackground;
    // Pen 0 draws the outer edge, pen 1 the lines between headings and data, pen 2 the lines
    // inside. The local copies give SetBorders addresses to take.
    LOGPEN pens[DefTable::PenCount] = {def.PenAt(0), def.PenAt(1), def.PenAt(2)};
    CRtfCell& corner = rtf.AddCell("", RowHeadingWidth(), DefTable::FontHeadings, 1);
    corner.m_background = background;
    corner.SetBorders(rtf, &pens[0], &pens[0], &pens[1], &pens[1]);
    const std::vector<ColDef*> columns = VisibleColumns(0, m_table.NumCols() - 1);
    for (size_t c = 0; c < columns.size(); ++c) {
        CString name;
        columns[c]->GetName(name, 1);
        CRtfCell& cell = rtf.AddCell(name, ColumnWidth(columns[c]), DefTable::FontHeadings, 1);
        cell.m_alignment = CRtfCell::Centre;
        cell.m_background = background;
        const LOGPEN* left = c == 0 ? &pens[1] : &pens[2];
        const LOGPEN* right = c + 1 == columns.size() ? &pens[0] : &pens[2];
        cell.SetBorders(rtf, left, &pens[0], right, &pens[1]);
    }
    rtf.WriteRow();
}

void TableExport::CopyRowToRtfFile(CRtfFile& rtf, RowDef* row, int withRowHeading, int firstColumn,
                                   int lastColumn, int place) {
    DefTable& def = *m_table.GetDefTable();
    LOGPEN pens[DefTable::PenCount] = {def.PenAt(0), def.PenAt(1), def.PenAt(2)};
    // The first row takes pen 1 on top, even in a cell range that has no headings above it. The
    // last takes pen 0 below, and a lone row gets both.
    const bool first = place == FirstRow || place == OnlyRow;
    const bool last = place == LastRow || place == OnlyRow;
    const LOGPEN* top = first ? &pens[1] : &pens[2];
    const LOGPEN* bottom = last ? &pens[0] : &pens[2];
    if (withRowHeading) {
        CRtfCell& heading = rtf.AddCell(RowLabel(*row), RowHeadingWidth(), DefTable::FontData, 1);
        heading.m_background = HeadingBackgroundIndex();
        heading.SetBorders(rtf, &pens[0], top, &pens[1], bottom);
    }
    const std::vector<ColDef*> columns = VisibleColumns(firstColumn, lastColumn);
    for (size_t c = 0; c < columns.size(); ++c) {
        CRtfCell& cell =
            rtf.AddCell(CellText(row, columns[c]), ColumnWidth(columns[c]), DefTable::FontData, 2);
        cell.m_alignment = columns[c]->m_alignment;
        cell.m_background = TableBackgroundIndex();
        // `c` counts visible columns, so the edge pens land on the outermost shown column even
        // when the table's first or last one is hidden.
        const LOGPEN* left = c == 0 ? &pens[1] : &pens[2];
        const LOGPEN* right = c + 1 == columns.size() ? &pens[0] : &pens[2];
        cell.SetBorders(rtf, left, top, right, bottom);
    }
    rtf.WriteRow();
}
