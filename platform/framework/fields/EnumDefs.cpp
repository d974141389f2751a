/*
 * Keeps pairs of value and text in the order they were added and searches them from the front, so
 * among duplicates the first one wins. Loading from a string resource or an archive replaces the
 * whole list, while Add extends it.
 */
#include "platform/framework/fields/EnumDefs.h"

#include "platform/mfc/objects/CArchive.h"
#include "platform/win32/kernel/Resource.h"

IMPLEMENT_SERIAL(EnumDefs, CObject, 1)

void EnumDefs::Add(int value, LPCTSTR text) {
    m_defs.push_back(EnumDef{value, CString(text)});
}

// The pointer leads into the vector, so a later Add may invalidate it.
EnumDef* EnumDefs::Find(int value, int* index) {
    for (size_t i = 0; i < m_defs.size(); ++i)
        if (m_defs[i].m_value == value) {
            if (index)
                *index = static_cast<int>(i);
            return &m_defs[i];
        }
    return nullptr;
}

int EnumDefs::Find(LPCTSTR text) const {
    if (!text)
        return -1;
    for (size_t i = 0; i < m_defs.size(); ++i)
        if (m_defs[i].m_text == text)
            return static_cast<int>(i);
    return -1;
}

// -1 can also be a stored value; Find tells the two cases apart.
int EnumDefs::GetValue(LPCTSTR text) const {
    const int i = Find(text);
    return i < 0 ? -1 : m_defs[static_cast<size_t>(i)].m_value;
}

CString EnumDefs::GetText(int value) const {
    for (const EnumDef& def : m_defs)
        if (def.m_value == value)
            return def.m_text;
    return CString();
}

BOOL EnumDefs::LoadFromResource(UINT id, HINSTANCE instance) {
    CString all;
    if (instance) {
        const ResourceModule* module = ResourceGetModule(instance);
        const std::string* text = module ? module->FindString(id) : nullptr;
        if (!text)
            return FALSE;
        all = CString(*text);
    } else if (!all.LoadString(id)) {
        return FALSE;
    }
    m_defs.clear();
    int start = 0;
    while (start <= all.GetLength()) {
        int end = all.Find('\n', start);
        if (end < 0)
            end = all.GetLength();
        CString line = all.Mid(start, end - start);
        line.TrimRight("\r");
        // "A\r\nB\n" gives A = 0 and B = 1, and the empty rest after the last newline is dropped.
        // An empty line further up is kept, so that the values after it do not shift.
        if (end < all.GetLength() || !line.IsEmpty())
            Add(GetSize(), line);
        start = end + 1;
    }
    return TRUE;
}

void EnumDefs::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(m_defs.size()));
        for (const EnumDef& def : m_defs)
            ar << static_cast<LONG>(def.m_value) << def.m_text;
    } else {
        const DWORD count = ar.ReadCount();
        // Filled separately, so that an exception while reading leaves m_defs as it was.
        std::vector<EnumDef> defs;
        for (DWORD i = 0; i < count; ++i) {
            EnumDef def;
            LONG value = 0;
            ar >> value >> def.m_text;
            def.m_value = value;
            defs.push_back(def);
        }
        m_defs = std::move(defs);
    }
}
