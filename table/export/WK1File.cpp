/*
 * Builds a worksheet as a run of records, each sent through WriteRecord to the caller's CFile.
 * Begin writes the opening records and remembers where RANGE stands. The cell writers pass through
 * PrepareCell, which puts the sheet settings ahead of the first cell and tracks the largest row
 * and column, and End patches RANGE with these. Column widths therefore belong between Begin and
 * the first cell. Begin, End and WriteSettings turn a CFileException into FALSE, while a cell
 * writer lets one from its own record reach the caller.
 */
#include "table/export/WK1File.h"

#include "platform/mfc/objects/CException.h"
#include "platform/mfc/objects/CFile.h"
#include "platform/win32/text/FontEngine.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The underscore in EOF_ keeps it clear of the C library's EOF macro.
enum RecordType : WORD {
    BOF = 0,
    EOF_ = 1,
    CALCMODE = 2,
    SPLIT = 4,
    SYNC = 5,
    RANGE = 6,
    WINDOW1 = 7,
    COLW1 = 8,
    NAME = 11,
    INTEGER = 13,
    NUMBER = 14,
    LABEL = 15,
    PROTEC = 36,
    FOOTER = 37,
    HEADER = 38,
    TITLES = 42,
    CALCCOUNT = 47,
    CURSORW12 = 49,
    HIDVEC1 = 100
};

constexpr int MaxRecordBody = 0xFFFF;

// The upper half of the code pages the readers of these sheets take a label's bytes in, one reader
// 850 and another 437: the characters both give the same byte, 0 where they differ.
constexpr char16_t kSharedCodePageHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0,      0x00A3, 0,      0,      0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0,      0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0,      0,      0,      0,      0x2563, 0x2551, 0x2557, 0x255D, 0,      0,      0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0,      0,      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0x2518, 0x250C,
    0x2588, 0x2584, 0,      0,      0x2580, 0,      0x00DF, 0,      0,      0,      0,      0x00B5, 0,
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0x00B1, 0,      0,      0,
    0,      0x00F7, 0,      0x00B0, 0,      0x00B7, 0,      0,      0x00B2, 0x25A0, 0x00A0,
};

// A UTF-8 text in those code pages, "?" for a character they do not share.
std::string ToSharedCodePage(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // DecodeAt has to move `at` past the character it read, as the loop has no step of its own.
    for (size_t at = 0; at < utf8.size();) {
        const char32_t c = zvr::win32::DecodeAt(utf8, at);
        const auto* found = std::find(std::begin(kSharedCodePageHigh), std::end(kSharedCodePageHigh), c);
        // ASCII is decided first, so the zero gaps of the table cannot match it. U+00E9 stands at
        // index 2 and becomes byte 0x82; U+00F8 is not in the table and becomes "?".
        out += c < 0x80 ? static_cast<char>(c)
               : found != std::end(kSharedCodePageHigh)
                   ? static_cast<char>(0x80 + (found - kSharedCodePageHigh))
                   : '?';
    }
    return out;
}

// Indexed by Alignment, so the order must stay left, centre, right.
constexpr char kAlignPrefix[] = {'\'', '^', '"'};

// A record body built little-endian.
class Body {
public:
    Body& Byte(BYTE b) {
        m_bytes.push_back(b);
        return *this;
    }
    // Keeps the low 16 bits, low byte first: 0x0406 gives 06 04 and -2 gives FE FF.
    Body& Word(int w) {
        const auto v = static_cast<WORD>(w);
        return Byte(static_cast<BYTE>(v & 0xFF)).Byte(static_cast<BYTE>(v >> 8));
    }
    Body& Double(double d) {
        unsigned char raw[8];
        std::memcpy(raw, &d, sizeof raw); // the host is little-endian, as the format
        m_bytes.insert(m_bytes.end(), raw, raw + 8);
        return *this;
    }
    Body& Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const BYTE*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
        return *this;
    }
    Body& Zeros(size_t n) {
        m_bytes.insert(m_bytes.end(), n, 0);
        return *this;
    }
    // The cell address that opens every cell record.
    Body& Cell(BYTE format, int column, int row) { return Byte(format).Word(column).Word(row); }
    // Narrows to the 16-bit length field, so a body must stay within MaxRecordBody; WriteLabel
    // cuts its text for this reason.
    WORD Size() const { return static_cast<WORD>(m_bytes.size()); }
    const BYTE* Data() const { return m_bytes.data(); }

private:
    std::vector<BYTE> m_bytes;
};

} // namespace

// Only forgets the file: it neither closes it nor writes the end record.
void CWK1File::Reset() {
    m_state = Fresh;
    m_lastRow = 0;
    m_lastColumn = 0;
    m_file = nullptr;
    m_rangePos = -1;
    m_cellsLeftOut = 0;
}

void CWK1File::WriteRecord(WORD type, WORD length, const void* body) {
    BYTE head[4] = {static_cast<BYTE>(type & 0xFF), static_cast<BYTE>(type >> 8),
                    static_cast<BYTE>(length & 0xFF), static_cast<BYTE>(length >> 8)};
    m_file->Write(head, sizeof head);
    // A zero length leaves just the four header bytes, which is why End can pass a null body.
    if (length > 0) {
        m_file->Write(body, length);
    }
}

BOOL CWK1File::Begin(CFile* file) {
    if (!file) {
        return FALSE;
    }
    Reset();
    m_file = file;
    try {
        Body bof;
        bof.Word(0x0406);
        WriteRecord(BOF, bof.Size(), bof.Data());
        // Asked of the file rather than taken as 6, the size of the BOF record, so the sheet may
        // start at an offset within the file.
        m_rangePos = static_cast<long>(m_file->GetPosition());
        WriteRange();
        const BYTE calcCount = 50, calcMode = 0xFF, zero = 0, cursor = 1;
        WriteRecord(CALCCOUNT, 1, &calcCount);
        WriteRecord(CALCMODE, 1, &calcMode);
        WriteRecord(SPLIT, 1, &zero);
        WriteRecord(SYNC, 1, &zero);
        Body window;
        window.Word(0).Word(0).Byte(FormatGeneral).Byte(0).Word(8).Word(8).Word(20).Zeros(12);
        window.Word(4).Word(4).Word(72).Byte(0);
        WriteRecord(WINDOW1, window.Size(), window.Data());
        Body hidden;
        hidden.Zeros(32);
        WriteRecord(HIDVEC1, hidden.Size(), hidden.Data());
        WriteRecord(CURSORW12, 1, &cursor);
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CWK1File::End() {
    if (!m_file) {
        return FALSE;
    }
    // A sheet without cells has not passed through PrepareCell, so its settings are written here.
    if (m_state == Fresh && !WriteSettings()) {
        return FALSE;
    }
    try {
        WriteRecord(EOF_, 0, nullptr);
        // RANGE takes the same 12 bytes on both passes, so the rewrite covers the placeholder
        // exactly. The position then returns behind the end record, which keeps a later write by
        // the caller off the sheet's records.
        const DWORD end = m_file->GetPosition();
        m_file->Seek(m_rangePos, CFile::begin);
        WriteRange();
        m_file->Seek(static_cast<LONG>(end), CFile::begin);
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CWK1File::WriteRange() {
    Body range;
    // Columns come before rows, unlike in the method parameters. Cells up to row 9 and column 3
    // give 0, 0, 3, 9.
    range.Word(0).Word(0).Word(m_lastColumn).Word(m_lastRow);
    WriteRecord(RANGE, range.Size(), range.Data());
}

BOOL CWK1File::WriteSettings() {
    try {
        const BYTE zero = 0;
        WriteRecord(PROTEC, 1, &zero);
        // The lengths 4 and 8 include the closing zero of each literal.
        WriteRecord(HEADER, 4, "|&A");
        WriteRecord(FOOTER, 8, "|Page #");
        Body titles;
        for (int i = 0; i < 8; ++i) {
            titles.Word(0xFFFF);
        }
        WriteRecord(TITLES, titles.Size(), titles.Data());
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    m_state = SettingsWritten;
    return TRUE;
}

BOOL CWK1File::PrepareCell(int row, int column) {
    // A refused cell is counted before anything is written, so it neither brings out the settings
    // nor widens RANGE. Row 32767 passes, 32768 does not.
    if (row < 0 || column < 0 || row > MaxIndex || column > MaxIndex) {
        ++m_cellsLeftOut;
        return FALSE;
    }
    if (m_state == Fresh) {
        WriteSettings();
    }
    m_lastRow = std::max(m_lastRow, row);
    m_lastColumn = std::max(m_lastColumn, column);
    return TRUE;
}

void CWK1File::WriteName(char const* name, int row1, int column1, int row2, int column2) {
    char padded[16] = {};
    if (name) {
        // A longer name is cut to 16 bytes and then has no closing zero; a shorter or null one is
        // filled up with zeros.
        std::memcpy(padded, name, std::min(std::strlen(name), sizeof padded));
    }
    Body body;
    body.Bytes(padded, sizeof padded).Word(column1).Word(row1).Word(column2).Word(row2);
    WriteRecord(NAME, body.Size(), body.Data());
}

void CWK1File::WriteColumnWidth(int column, int characters) {
    // Skips PrepareCell, so a width does not trigger the settings, and a column out of range is
    // dropped without being counted.
    if (column < 0 || column > MaxIndex)
        return;
    Body body;
    // A width of 0 becomes 1 and 300 becomes 240, which still fits the byte.
    body.Word(column).Byte(static_cast<BYTE>(std::clamp(characters, 1, MaxColumnWidth)));
    WriteRecord(COLW1, body.Size(), body.Data());
}

BOOL CWK1File::WriteInteger(int row, int column, short value, BYTE format) {
    if (!PrepareCell(row, column)) {
        return FALSE;
    }
    Body body;
    body.Cell(format, column, row).Word(value);
    WriteRecord(INTEGER, body.Size(), body.Data());
    return TRUE;
}

BOOL CWK1File::WriteNumber(int row, int column, double value, BYTE format) {
    if (!PrepareCell(row, column)) {
        return FALSE;
    }
    Body body;
    body.Cell(format, column, row).Double(value);
    WriteRecord(NUMBER, body.Size(), body.Data());
    return TRUE;
}

BOOL CWK1File::WriteValue(int row, int column, long long value, BYTE format) {
    // 32767 is stored as INTEGER, 32768 as NUMBER. The double is exact up to 2^53 in magnitude;
    // larger values may be rounded.
    if (value >= -32768 && value <= 32767) {
        return WriteInteger(row, column, static_cast<short>(value), format);
    }
    return WriteNumber(row, column, static_cast<double>(value), format);
}

BOOL CWK1File::WriteLabel(int row, int column, char const* text, int alignment, BYTE format) {
    // A null text is turned away before PrepareCell and so does not count as a cell left out.
    if (!text || !PrepareCell(row, column)) {
        return FALSE;
    }
    const std::string label = ToSharedCodePage(text);
    // The 7 bytes are format, column, row, prefix and closing zero, leaving 65528 for text.
    // Cutting after the conversion, at one byte per character, cannot split a character.
    const size_t length = std::min(label.size(), static_cast<size_t>(MaxRecordBody - 7));
    // An unknown alignment falls back to Left, which also keeps the index inside kAlignPrefix.
    const int align = alignment >= Left && alignment <= Right ? alignment : Left;
    Body body;
    body.Cell(format, column, row)
        .Byte(static_cast<BYTE>(kAlignPrefix[align]))
        .Bytes(label.data(), length)
        .Byte(0);
    WriteRecord(LABEL, body.Size(), body.Data());
    return TRUE;
}
