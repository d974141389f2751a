/*
 * Keeps row records as raw zeroed blocks; DeleteAll and the destructor both end in DeleteAt, which
 * frees the records only when the array owns them.
 */
#include "platform/datamodel/storage/RowArray.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(RowArray, CObject)
IMPLEMENT_DYNAMIC(RowArrays, MObArray)

RowArray::~RowArray() {
    DeleteAll();
}

void* RowArray::NewRow(int size) {
    // A size of 0 or less still allocates one byte.
    return std::calloc(static_cast<size_t>(std::max(size, 1)), 1);
}

void RowArray::DeleteRow(void* row) {
    std::free(row);
}

void* RowArray::CopyRow(const void* row, int size) {
    void* copy = NewRow(size);
    if (copy && row && size > 0) {
        std::memcpy(copy, row, static_cast<size_t>(size));
    }
    return copy;
}

void RowArray::DeleteAll() {
    DeleteAt(0, GetSize());
}

void RowArray::DeleteAt(int index, int count) {
    index = std::clamp(index, 0, GetSize());
    // With 5 rows, index 3 and count 10 are clipped to rows 3 and 4.
    count = std::clamp(count, 0, GetSize() - index);
    if (count == 0) {
        return;
    }
    if (m_owns) {
        for (int i = index; i < index + count; ++i) {
            DeleteRow(m_rows.GetAt(i));
        }
    }
    m_rows.RemoveAt(index, count);
}
