/*
 * Searches the report's small record lists by linear scan and empties the fault list. The Find
 * methods supply only their match test; FindFrom does the walking.
 */
#include "report/engine/RptRecords.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(PeakId, CObject)
IMPLEMENT_DYNCREATE(LegendLine, CObject)
IMPLEMENT_DYNCREATE(SumRow, CObject)

namespace {

// A negative start counts as 0 and null entries are skipped. A miss sets the index to -1. To find
// the next match, pass the last index plus one: with matches at 2 and 5, start 3 gives 5.
template <class Array, class Match> int FindFrom(const Array& array, int* index, int start, Match match) {
    for (int i = std::max(start, 0); i < array.GetSize(); ++i) {
        if (array.GetAt(i) && match(*array.GetAt(i))) {
            if (index)
                *index = i;
            return 1;
        }
    }
    if (index)
        *index = -1;
    return 0;
}

} // namespace

bool UsedIds::Find(unsigned& a, unsigned& b) const {
    const UsedId wanted(a, b);
    return FindFrom(*this, nullptr, 0, [&](const UsedId& u) { return u == wanted; }) != 0;
}

int PeakIds::Find(unsigned& id, int key, int* index, int start) const {
    return FindFrom(*this, index, start, [&](const PeakId& p) { return p.m_id == id && p.m_key == key; });
}

int PeakIds::Find(const CString& name, int* index, int start) const {
    return FindFrom(*this, index, start, [&](const PeakId& p) { return p.m_name == name; });
}

int SumRows::FindByType(SumFunc f, int* index, int start) const {
    return FindFrom(*this, index, start, [&](const SumRow& s) { return s.m_function == f; });
}

// Entries are deleted only when the array owns them, through CObject's virtual destructor; the
// pointers are dropped either way.
void FaultArray::DeleteAll() {
    if (m_owns) {
        for (int i = 0; i < m_entries.GetSize(); ++i)
            delete static_cast<CObject*>(m_entries.GetAt(i));
    }
    m_entries.RemoveAll();
}
