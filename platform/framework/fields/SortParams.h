// Sort keys: fields in order of priority, each ascending or descending.
#pragma once

#include "platform/framework/fields/FieldDef.h"

#include <vector>

class SortParams {
public:
    struct Key {
        const FieldDef* field;
        int descending;
    };

    // `descending`: the direction of a newly added key; `toggle`: adding the field that is
    // already the first key turns its direction instead (a second click on a column).
    explicit SortParams(int descending = 0, int toggle = 1) : m_descending(descending), m_toggle(toggle) {}

    // Makes `field` the first key; an older key of the same field id is dropped.
    void AddSort(const FieldDef* field);
    void AddSort(const FieldDef* field, int descending);
    void RemoveAll() { m_keys.clear(); }
    const std::vector<Key>& Keys() const { return m_keys; }

    // Orders two objects by the keys: negative, 0 or positive.
    int Compare(const void* a, const void* b) const;

private:
    std::vector<Key> m_keys;
    int m_descending;
    int m_toggle;
};
