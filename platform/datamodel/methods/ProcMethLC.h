// ProcMethLC: a processing method of LC results with its named components, each with the
// system-suitability limits of its fields, its settings and default values, and the tangent
// setting of the tangent-width computation; its integration parameters and events, and its
// named and timed peak groups. ProcMethGPC: the same for size-exclusion results, whose
// components are broad ones, with four integration parameter sets and event tables.
// ProcMethPDA and ProcMethMS: the names a diode-array or mass method searches for.
//
// Archive of ProcMethLC (schema 2), after the ProcMeth part: the processing kind, the
// tangent setting, the component count and per component its name, its limit count and per
// limit the field id and the five limit values; then per component its settings and default
// values, the integration parameters and events, the named groups (each a record and its
// member names) and the timed groups. Schema 1 ended after the limits (and its ProcMeth part
// held the Method part only). ProcMethGPC (schema 2) adds the four parameter sets and event
// tables; ProcMethPDA and ProcMethMS (schema 2) the names after the ProcMeth part.
#pragma once

#include "platform/datamodel/methods/Method.h"
#include "platform/framework/types/Missing.h"

#include <vector>

// The suitability limits of one field: five values in their storage order (lower, upper,
// then three further limits); -50000.0 for an unset value.
struct SuitLimit {
    UINT m_fieldId = 0;
    double m_values[5] = {kMissing, kMissing, kMissing, kMissing, kMissing};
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

// A component's settings are a "Component" record (a "BroadComponent" one in a GPC method)
// whose first value, the name, is m_name.
struct BaseComponent {
    CString m_name;
    SuitLimits m_limits;
    MethodRecord m_settings{"Component", {}};
    MethodRecords m_defaults; // DefaultValue records
};

// A named group of peaks and the names of its members.
class NameGroup : public MethodRecord {
    DECLARE_SERIAL(NameGroup)
public:
    explicit NameGroup(LPCTSTR name = "") : MethodRecord("NameGroup", {name}) {}
    void Serialize(CArchive& ar) override;
    CString Name() const { return m_values[0]; }

    CStringArray m_names;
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

    static constexpr int NoTangents = static_cast<int>(kMissing);
    int m_tangentSetting = NoTangents;
    BaseComponents m_components;
    MethodRecord m_intParams{"IntParam", {}};
    MethodRecords m_events; // IntEvent records
    MObArray m_nameGroups{1, RUNTIME_CLASS(NameGroup)};
    MethodRecords m_timeGroups; // TimeGroup records

protected:
    void SerializeLC(CArchive& ar, UINT schema);
};

class ProcMethGPC : public ProcMethLC {
    DECLARE_SERIAL(ProcMethGPC)
public:
    enum { SetCount = 4 };

    explicit ProcMethGPC(LPCTSTR name = "") : ProcMethLC(name) { m_procType = 2; }

    void Serialize(CArchive& ar) override;

    MethodRecord m_params[SetCount] = {
        {"IntParam", {}}, {"IntParam", {}}, {"IntParam", {}}, {"IntParam", {}}};
    MethodRecords m_setEvents[SetCount];
};

// The names a diode-array method searches for; ProcMethMS those of a mass method.
class ProcMethPDA : public ProcMeth {
    DECLARE_SERIAL(ProcMethPDA)
public:
    explicit ProcMethPDA(LPCTSTR name = "") : ProcMeth(name) {}
    void Serialize(CArchive& ar) override;

    CStringArray m_names;
};

class ProcMethMS : public ProcMeth {
    DECLARE_SERIAL(ProcMethMS)
public:
    explicit ProcMethMS(LPCTSTR name = "") : ProcMeth(name) {}
    void Serialize(CArchive& ar) override;

    CStringArray m_names;
};
