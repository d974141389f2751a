// ProcMethLC: a processing method of LC results with its named components, each with the
// system-suitability limits of its fields, and the tangent setting of the tangent-width
// computation. ProcMethGPC: the same for size-exclusion results.
//
// Archive (schema 1), after the Method part: the processing kind, the tangent setting, the
// component count and per component its name, its limit count and per limit the field id
// and the five limit values.
#pragma once

#include "platform/datamodel/Method.h"

#include <vector>

// The suitability limits of one field: five values in their storage order (lower, upper,
// then three further limits); -50000.0 for an unset value.
struct SuitLimit {
    UINT m_fieldId = 0;
    double m_values[5] = {-50000.0, -50000.0, -50000.0, -50000.0, -50000.0};
};

class SuitLimits {
public:
    // Whether a limit of field `id` is held at or after `start`; its index in `index`.
    BOOL Find(UINT id, int& index, int start = 0) const;
    int GetSize() const { return static_cast<int>(m_limits.size()); }
    const SuitLimit& GetAt(int i) const { return m_limits[static_cast<size_t>(i)]; }
    void Add(const SuitLimit& limit) { m_limits.push_back(limit); }

    std::vector<SuitLimit> m_limits;
};

struct BaseComponent {
    CString m_name;
    SuitLimits m_limits;
};

class BaseComponents {
public:
    // Whether a component of that name is held at or after `start`; its index in `index`.
    BOOL Find(LPCTSTR name, int& index, int start = 0) const;
    int GetSize() const { return static_cast<int>(m_components.size()); }
    const BaseComponent& GetAt(int i) const { return m_components[static_cast<size_t>(i)]; }
    void Add(const BaseComponent& component) { m_components.push_back(component); }

    std::vector<BaseComponent> m_components;
};

class ProcMethLC : public ProcMeth {
    DECLARE_SERIAL(ProcMethLC)
public:
    // Processing kinds whose peaks get tangents.
    enum { KindLC = 1, KindPDA = 4 };

    explicit ProcMethLC(LPCTSTR name = "") : ProcMeth(name) { m_procType = KindLC; }

    void Serialize(CArchive& ar) override;

    int m_tangentSetting = -50000; // -50000: no tangents
    BaseComponents m_components;
};

class ProcMethGPC : public ProcMethLC {
    DECLARE_SERIAL(ProcMethGPC)
public:
    explicit ProcMethGPC(LPCTSTR name = "") : ProcMethLC(name) { m_procType = 2; }
};
