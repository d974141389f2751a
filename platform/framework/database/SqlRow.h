// SqlRow: the current row of a statement as the cursor reads it, whichever engine gave it. Each
// column converts to what the reader asks for, as SQLite converts its values: a number reads as
// text, a text as the number it starts with.
#pragma once

#include "platform/mfc/objects/CString.h"

#include <cstdint>
#include <span>

class SqlRow {
public:
    virtual ~SqlRow() = default;

    virtual int Columns() const = 0;
    virtual bool IsNull(int column) const = 0;
    virtual int64_t Int(int column) const = 0;
    virtual double Real(int column) const = 0;
    virtual CString Text(int column) const = 0;
    // The bytes of a value as they are stored (a number's as its text); valid until the next row.
    virtual std::span<const BYTE> Bytes(int column) const = 0;
    // Whether the value reads as a finite number whole: false for a text or bytes that are none (a
    // number stored as 'n/a', or as 'inf' or '0x10', which SQLite reads as 0).
    virtual bool IsNumber(int) const { return true; }
};
