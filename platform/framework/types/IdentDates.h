// The identity of a library spectrum, an id with a date, and ordered lists of them.
#pragma once

#include "platform/framework/types/OraDate.h"
#include "platform/mfc/collections/CArray.h"

struct IdentDate {
    UINT id = 0;
    OraDate date;

    IdentDate() = default;
    IdentDate(UINT i, const OraDate& d) : id(i), date(d) {}
    bool operator==(const IdentDate&) const = default;
};

// Archive form: the id, then year, month, day, hour, minute and second as 32-bit numbers.
CArchive& operator<<(CArchive& ar, const IdentDate& ident);
CArchive& operator>>(CArchive& ar, IdentDate& ident);

class IdentDates : public CArray<IdentDate, const IdentDate&> {
public:
    IdentDates() = default;
    IdentDates(const IdentDates& other) { Copy(other); }
    IdentDates& operator=(const IdentDates& other) {
        Copy(other);
        return *this;
    }

    using CArray::Append;
    int Append(const IdentDate& ident) { return Add(ident); }
    int Append(UINT id, const OraDate& date) { return Add(IdentDate(id, date)); }
    BOOL Find(const IdentDate& ident, int& index, int start = 0) const;
    // Keeps the first of equal pairs, in order.
    void RemoveDuplicates();
};
