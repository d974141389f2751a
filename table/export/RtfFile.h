// CRtfFile: writes a table as RTF, one row at a time. The shape of a file:
//
//   {\rtf1\ansi\ansicpg1252                       Open()
//   {\fonttbl{\f0\fswiss\fcharset0\fprq2 Arial;}...}\sectd
//                                                 BeginFontTable() / AddFont() / EndFontTable()
//   {\colortbl;\red0\green0\blue0;...}            BeginColorTable() / AddColor() / EndColorTable()
//   \trowd ... cell definitions ... cells \row    AddCell() ... WriteRow(), once per row
//   \pard\par}                                    Close()
//
// Lengths given to the writer are thousandths of an inch; RTF wants twips (x 36 / 25).
// Colour indices count from 0 in the order the colours were added; RTF's own index is one
// more, its 0 being the automatic colour.
#pragma once

#include "platform/mfc/objects/CString.h"
#include "platform/win32/gdi/Gdi.h"

#include <memory>
#include <vector>

class CFile;
class CRtfFile;

// One cell of the row being built.
class CRtfCell {
public:
    enum Alignment { Left = 0, Centre = 1, Right = 2 };
    enum Side { SideLeft = 0, SideTop = 1, SideRight = 2, SideBottom = 3 };

    // Borders from the pens of each side (null: no border on that side): a width below 11
    // is raised to 10, the colour is the pen's colour as found in the file's colour table.
    void SetBorders(const CRtfFile& file, const LOGPEN* left, const LOGPEN* top, const LOGPEN* right,
                    const LOGPEN* bottom);
    bool HasBorder() const;

    CString m_text; // escaped
    int m_width = 0;
    int m_font = 0;
    int m_textColor = 0;
    int m_background = -1;
    int m_alignment = Left;
    int m_borderWidth[4] = {0, 0, 0, 0};
    int m_borderColor[4] = {-1, -1, -1, -1};
};

class CRtfFile {
public:
    static constexpr int CellGap = 150; // between the texts of two cells

    CRtfFile() = default;
    CRtfFile(const CRtfFile&) = delete;
    CRtfFile& operator=(const CRtfFile&) = delete;

    // FALSE for a null file.
    BOOL Open(CFile* file);
    // FALSE without a file.
    BOOL Close();

    void BeginFontTable();
    // Records the font's size, in half points, for the cells that use `number`.
    void AddFont(int number, const LOGFONT& font);
    void EndFontTable();

    void BeginColorTable();
    int AddColor(COLORREF color);
    void EndColorTable();
    int FindColor(COLORREF color) const;

    // A cell appended to the row being built: no background, left-aligned, no borders.
    CRtfCell& AddCell(char const* text, int width, int font, int textColor);
    void WriteRow();
    void ClearCells() { m_cells.clear(); }

    // A UTF-8 `text` as the file declares it: backslashes and braces escaped, what Windows-1252
    // holds as \'hh, every other character as \uN? (one per UTF-16 unit).
    static CString Escape(char const* text);

private:
    void Put(const CString& text);
    template <typename... Args> void Putf(char const* format, const Args&... args) {
        CString text;
        text.Format(format, args...);
        Put(text);
    }
    void WriteCellDefinition(const CRtfCell& cell, int& x);
    int FontSize(int font) const;

    CFile* m_file = nullptr;
    std::vector<std::unique_ptr<CRtfCell>> m_cells;
    std::vector<WORD> m_fontSizes; // half points, by font number
    std::vector<COLORREF> m_colors;
    int m_firstRow = 1;
    int m_colorCount = 0;
};
