// EmptyCellMark: the place of a printed table's cell that has no text, an empty cell or a heading
// line that a column lacks. Such a cell draws nothing and leaves no text record, so the page holds
// a GDI comment in its place, which keeps the cells after it in their columns in the page's text.
// Layout, little-endian: identifier "GDIC", type 0x101, the cell's top in device units.
#pragma once

#include "platform/win32/metafile/EmfRecord.h"

#include <optional>

class CDC;

namespace EmptyCellMark {

constexpr DWORD Identifier = 0x43494447; // "GDIC"
constexpr DWORD Type = 0x101;
constexpr UINT Size = 12;

// Marks `cell`, in logical units, on the DC's page.
void Write(CDC* dc, const RECT& cell);
// The top of the cell that a record marks, in device units; none for any other record.
std::optional<LONG> TopOf(const ENHMETARECORD* record);

} // namespace EmptyCellMark
