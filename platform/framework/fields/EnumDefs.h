// An enumeration: values with their display texts, in order. Also serves as a list of
// names with ids (field names to field ids).
#pragma once

#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"

#include <vector>

struct EnumDef {
    int m_value = 0;
    CString m_text;
};

class EnumDefs : public CObject {
    DECLARE_SERIAL(EnumDefs)
public:
    EnumDefs() = default;
    EnumDefs(const EnumDefs&) = default;
    EnumDefs& operator=(const EnumDefs&) = default;

    void Add(int value, LPCTSTR text);
    void RemoveAll() { m_defs.clear(); }
    int GetSize() const { return static_cast<int>(m_defs.size()); }
    BOOL IsEmpty() const { return m_defs.empty(); }
    // Entry i; i must lie in [0, GetSize()).
    const EnumDef& GetAt(int i) const { return m_defs[static_cast<size_t>(i)]; }

    // The entry of a value (its index in *index), null when absent.
    EnumDef* Find(int value, int* index = nullptr);
    // The index of a text (exact, byte-wise), -1 when absent.
    int Find(LPCTSTR text) const;
    // The value of a text, -1 when absent.
    int GetValue(LPCTSTR text) const;
    // The text of a value, empty when absent.
    CString GetText(int value) const;

    // The string resource `id` of `instance` (of the resource chain when null) holds one
    // text per line; line k has the value k. FALSE, leaving the list as it was, without it.
    BOOL LoadFromResource(UINT id, HINSTANCE instance = nullptr);

    void Serialize(CArchive& ar) override;

private:
    std::vector<EnumDef> m_defs;
};
