// An ordered list of database ids.
#pragma once

#include "platform/mfc/collections/CObArray.h"

class Ids : public CDWordArray {
public:
    Ids() = default;
    Ids(const Ids& other) { Copy(other); }
    Ids& operator=(const Ids& other) {
        Copy(other);
        return *this;
    }

    // Whether `id` is held at or after `start`; its index in `index`.
    BOOL Find(UINT id, int& index, int start = 0) const;
    BOOL Find(UINT id) const {
        int index = 0;
        return Find(id, index);
    }
    // Keeps the first of equal ids, in order.
    void RemoveDuplicates();
};
