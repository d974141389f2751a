/*
 * Serializes the processing methods and looks up their components and suitability limits. The same
 * code stores and loads: Count and the Io helpers go by the archive's direction, so the order of
 * the calls is the file format. ProcMethLC and ProcMethGPC share SerializeLC, and what schema 2
 * added follows the schema 1 data.
 */
#include "platform/datamodel/methods/ProcMethLC.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

#include <algorithm>

// Without VERSIONABLE_SCHEMA a NameGroup loads from schema 1 only; the method classes below also
// accept older schemas and branch on them.
IMPLEMENT_SERIAL(NameGroup, MethodRecord, 1)
IMPLEMENT_SERIAL(ProcMethLC, ProcMeth, 2 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(ProcMethGPC, ProcMethLC, 2 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(ProcMethPDA, ProcMeth, 2 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(ProcMethMS, ProcMeth, 2 | VERSIONABLE_SCHEMA)

namespace {

// More than any method holds; a damaged count is refused before anything is allocated.
constexpr DWORD kMaxEntries = 10000;

// When storing it returns the size it was given, so the caller's resize changes nothing; when
// loading it returns the stored count, to which the vector is then resized.
DWORD Count(CArchive& ar, size_t size) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(size));
        return static_cast<DWORD>(size);
    }
    const DWORD count = ar.ReadCount();
    if (count > kMaxEntries)
        zvr::archive::Refuse();
    return count;
}

} // namespace

// On failure index is left as it was. To find a further limit of the same field, call again with
// start set to index + 1.
BOOL SuitLimits::Find(UINT id, int& index, int start) const {
    for (int i = std::max(start, 0); i < GetSize(); ++i)
        if (m_limits[static_cast<size_t>(i)].m_fieldId == id) {
            index = i;
            return TRUE;
        }
    return FALSE;
}

// The comparison is case-sensitive; index is left as it was when nothing matches.
BOOL BaseComponents::Find(LPCTSTR name, int& index, int start) const {
    for (int i = std::max(start, 0); i < GetSize(); ++i)
        if (m_components[static_cast<size_t>(i)].m_name == name) {
            index = i;
            return TRUE;
        }
    return FALSE;
}

void NameGroup::Serialize(CArchive& ar) {
    MethodRecord::Serialize(ar);
    zvr::archive::SerializeStrings(ar, m_names, kMaxEntries);
}

void ProcMethLC::Serialize(CArchive& ar) {
    SerializeLC(ar, StoredSchema(ar));
}

// The schema is passed in because ProcMethGPC determines it for its own class and needs it again
// after this part.
void ProcMethLC::SerializeLC(CArchive& ar, UINT schema) {
    SerializeMembers(ar, schema);
    zvr::archive::Io(ar, m_procType, m_tangentSetting);
    m_components.m_components.resize(Count(ar, m_components.m_components.size()));
    for (BaseComponent& component : m_components.m_components) {
        zvr::archive::Io(ar, component.m_name);
        std::vector<SuitLimit>& limits = component.m_limits.m_limits;
        limits.resize(Count(ar, limits.size()));
        for (SuitLimit& limit : limits) {
            // The id goes through a DWORD in both directions; when storing, the assignment back
            // changes nothing.
            DWORD id = limit.m_fieldId;
            zvr::archive::Io(ar, id);
            limit.m_fieldId = id;
            for (double& v : limit.m_values)
                zvr::archive::Io(ar, v);
        }
    }
    // A schema 1 archive ends here. Reading on would run past its data, so the members below keep
    // their constructed values.
    if (schema < 2)
        return;
    // A second pass over the components, since their settings follow the limits of the last
    // component, not their own.
    for (BaseComponent& component : m_components.m_components) {
        component.m_settings.Serialize(ar);
        component.m_defaults.Serialize(ar);
    }
    m_intParams.Serialize(ar);
    m_events.Serialize(ar);
    m_nameGroups.Serialize(ar);
    m_timeGroups.Serialize(ar);
}

void ProcMethGPC::Serialize(CArchive& ar) {
    const UINT schema = StoredSchema(ar);
    SerializeLC(ar, schema);
    if (schema < 2)
        return;
    // Parameters and events alternate, set by set; writing the four parameter sets first would
    // change the format.
    for (int s = 0; s < SetCount; ++s) {
        m_params[s].Serialize(ar);
        m_setEvents[s].Serialize(ar);
    }
}

void ProcMethPDA::Serialize(CArchive& ar) {
    SerializeMembers(ar, StoredSchema(ar));
    zvr::archive::SerializeStrings(ar, m_names, kMaxEntries);
}

void ProcMethMS::Serialize(CArchive& ar) {
    SerializeMembers(ar, StoredSchema(ar));
    zvr::archive::SerializeStrings(ar, m_names, kMaxEntries);
}
