/*
 * Keeps the sort keys with the latest added in front, and compares two objects by them. Compare
 * tries the keys front to back and stops at the first that tells the objects apart.
 */
#include "platform/framework/fields/SortParams.h"

#include <algorithm>

void SortParams::AddSort(const FieldDef* field) {
    if (!field)
        return;
    int descending = m_descending;
    // Only the front key toggles: adding field 7 twice turns ascending into descending, but if
    // field 9 came between, 7 returns with the default direction.
    if (m_toggle && !m_keys.empty() && m_keys.front().field &&
        m_keys.front().field->GetId() == field->GetId())
        descending = !m_keys.front().descending;
    AddSort(field, descending);
}

void SortParams::AddSort(const FieldDef* field, int descending) {
    if (!field)
        return;
    const UINT id = field->GetId();
    std::erase_if(m_keys, [id](const Key& key) { return key.field && key.field->GetId() == id; });
    m_keys.insert(m_keys.begin(), Key{field, descending ? 1 : 0});
}

int SortParams::Compare(const void* a, const void* b) const {
    for (const Key& key : m_keys) {
        const int order = key.field->Compare(a, b);
        if (order != 0)
            return key.descending ? -order : order;
    }
    return 0;
}
