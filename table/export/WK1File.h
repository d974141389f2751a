// CWK1File: writes a WK1 worksheet, record by record. Every record is a 16-bit type, a
// 16-bit body length and the body, all little-endian:
//
//   type  name       length  body
//      0  BOF           2    0x0406
//      6  RANGE         8    first column, first row, last column, last row
//     47  CALCCOUNT     1    50
//      2  CALCMODE      1    0xFF
//      4  SPLIT         1    0
//      5  SYNC          1    0
//      7  WINDOW1      31    cursor, format 0xF1, widths, screen sizes, borders
//    100  HIDVEC1      32    zeros
//     49  CURSORW12     1    1
//      8  COLW1         3    column, width in characters          } one per column, before
//                                                                  } the first cell
//     36  PROTEC        1    0          } the sheet settings, written once before the
//     38  HEADER        4    "|&A"      } first cell
//     37  FOOTER        8    "|Page #"  }
//     42  TITLES       16    eight words 0xFFFF
//     13  INTEGER       7    format, column, row, signed 16-bit value
//     14  NUMBER       13    format, column, row, IEEE double
//     15  LABEL     len+7    format, column, row, alignment prefix, text (code pages 437 and 850 alike), zero
//     11  NAME         24    16-byte name, first column, first row, last column, last row
//      1  EOF           0
//
// Begin() writes the records up to CURSORW12 with a placeholder RANGE; End() writes EOF and
// rewrites RANGE in place with the largest column and row written.
//
// Rows and columns are 16-bit in the format: a cell past 32,767 is not written (the cell
// writers answer FALSE) and is counted in CellsLeftOut(), so that callers can say what the
// worksheet could not hold.
#pragma once

#include "platform/mfc/objects/CObject.h"

class CFile;

class CWK1File {
public:
    static constexpr int MaxIndex = 32767; // largest row or column the format can address
    static constexpr BYTE FormatGeneral = 0xF1;
    static constexpr int MaxColumnWidth = 240; // characters
    enum Alignment { Left = 0, Centre = 1, Right = 2 };

    CWK1File() { Reset(); }
    ~CWK1File() { Reset(); }
    CWK1File(const CWK1File&) = delete;
    CWK1File& operator=(const CWK1File&) = delete;

    void Reset();
    // Opens the sheet; FALSE for a null file or a failing one.
    BOOL Begin(CFile* file);
    // Closes the sheet and fixes its RANGE; FALSE without a file or when the file fails.
    BOOL End();

    void WriteRecord(WORD type, WORD length, const void* body);
    void WriteName(char const* name, int row1, int column1, int row2, int column2);
    // The width of a column in characters (1 to MaxColumnWidth); written after Begin(), before
    // the cells.
    void WriteColumnWidth(int column, int characters);
    BOOL WriteInteger(int row, int column, short value, BYTE format = FormatGeneral);
    BOOL WriteNumber(int row, int column, double value, BYTE format);
    // An INTEGER record when the value fits in 16 bits, else a NUMBER record.
    BOOL WriteValue(int row, int column, long long value, BYTE format = FormatGeneral);
    // FALSE for a null text. A UTF-8 text goes in the characters code pages 437 and 850 share (one
    // reader takes labels in the one, another in the other), "?" for the rest; labels longer than a
    // record can hold are cut.
    BOOL WriteLabel(int row, int column, char const* text, int alignment, BYTE format = FormatGeneral);

    int LastRow() const { return m_lastRow; }
    int LastColumn() const { return m_lastColumn; }
    int CellsLeftOut() const { return m_cellsLeftOut; }

private:
    enum State { Fresh = 0, SettingsWritten = 2 };

    BOOL WriteSettings();
    // Writes the settings when due and widens the extents; FALSE when the cell cannot be
    // addressed.
    BOOL PrepareCell(int row, int column);
    void WriteRange();

    int m_state = Fresh;
    int m_lastRow = 0;
    int m_lastColumn = 0;
    CFile* m_file = nullptr;
    long m_rangePos = -1;
    int m_cellsLeftOut = 0;
};
