/*
 * Gives the generic MethodRecord its meaning: a record is a class name, an in-use value and a row
 * of texts, and the table here says which field each text is. RecordFields turns that table once
 * into a field list per class, and the lookups by id and the archive both depend on it. Serialize
 * reads the class name first, because the class decides how many texts follow. A field's position
 * in the table is its index in m_values, so reordering fields changes the meaning of stored
 * records.
 */
#include "platform/datamodel/methods/MethodRecord.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"
#include "platform/mfc/objects/CArchive.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

// VERSIONABLE_SCHEMA lets records of schema 1 reach Serialize, which converts them; MFC refuses a
// differing schema without it.
IMPLEMENT_SERIAL(MethodRecord, CObject, 2 | VERSIONABLE_SCHEMA)

namespace {

// The values every record keeps in the archive, as the first schema kept them.
constexpr int kFirstSchemaValues = 6;

struct FieldSpec {
    UINT id;
    const char* caption;
};

// The initializer list only refers to its values. They last as long as the kRecords element they
// initialize, here the whole run; a copied spec does not own them.
struct RecordSpec {
    const char* cls;
    std::initializer_list<FieldSpec> fields;
};

// The record classes of the methods, with the fields of each in order: first the
// instruments', then the instruments' status records, then the processing methods'.
const RecordSpec kRecords[] = {
    {"MdlLEventLine", {{33201, "Time (min)"}, {30515, "Event"}, {30514, "Value"}}},
    {"SimEventLine", {{33202, "Time (min)"}, {31218, "Event"}, {31219, "Value"}}},
    {"SimGradLine",
     {{33203, "Time (min)"}, {31210, "Flow (mL/min)"}, {33204, "%A"}, {33205, "%B"}, {31215, "Curve"}}},
    {"SimChannel", {{33206, "Channel"}, {33207, "Signal"}, {33208, "Sampling rate (Hz)"}}},
    {"MdlFProgChange", {{33209, "Time (min)"}, {29143, "Parameter"}, {29144, "Value"}, {29145, "Polarity"}}},
    {"MdlGChannel", {{33210, "Channel"}, {33211, "Wavelength (nm)"}, {33212, "Bandwidth (nm)"}}},
    {"MdlDEventLine", {{33213, "Time (min)"}, {30013, "Event"}, {30014, "Action"}, {30015, "Value"}}},
    {"MdlDGradLine",
     {{33214, "Time (min)"},
      {29382, "Flow (mL/min)"},
      {33215, "%A"},
      {33216, "%B"},
      {33260, "%C"},
      {33261, "%D"},
      {29388, "Curve"}}},
    {"MdlEProgChange", {{33217, "Time (min)"}, {29263, "Parameter"}, {29264, "Value"}, {29265, "Polarity"}}},
    {"HP5890RampLine", {{33218, "Rate (C/min)"}, {33219, "Temperature (C)"}, {33220, "Hold (min)"}}},
    {"HP5890Channel", {{33221, "Channel"}, {33222, "Detector"}, {33223, "Range"}}},
    {"MdlEM1Channel", {{33224, "Channel"}, {33225, "Wavelength (nm)"}, {33226, "AUFS"}}},
    {"HP6890Detector", {{33227, "Detector"}, {33228, "Temperature (C)"}, {33229, "Make-up flow (mL/min)"}}},
    {"HPInjector", {{33230, "Injection volume (uL)"}, {33231, "Solvent washes"}, {33232, "Sample pumps"}}},
    {"HP6890Inlet", {{33233, "Mode"}, {33234, "Temperature (C)"}, {33235, "Pressure (psi)"}}},
    {"HP6890Column", {{33236, "Column"}, {33237, "Length (m)"}, {33238, "Flow (mL/min)"}}},
    {"HP6890RampLine", {{33239, "Rate (C/min)"}, {33240, "Temperature (C)"}, {33241, "Hold (min)"}}},
    {"HP6890Channel", {{33242, "Channel"}, {33243, "Signal"}, {33244, "Data rate (Hz)"}}},
    {"MdlHIonMonLine",
     {{33245, "Group"}, {33246, "Start (min)"}, {33247, "Ions (m/z)"}, {33248, "Dwell (ms)"}}},
    {"MdlMEventChange", {{33249, "Time (min)"}, {33250, "Event"}, {33251, "Value"}}},
    {"MdlBEventLine", {{33252, "Time (min)"}, {32217, "Event"}, {32218, "Action"}, {32219, "Duration (s)"}}},
    {"MdlAMethodChannel", {{33253, "Channel"}, {33254, "Wavelength (nm)"}, {33255, "Filter (s)"}}},
    {"MdlAThresEvent", {{33256, "Channel"}, {33257, "Threshold (AU)"}, {33258, "Action"}}},
    {"MdlATimedEvent", {{33259, "Time (min)"}, {24699, "Event"}, {24717, "Value"}, {24701, "Setting"}}},
    {"InstStatusMdlT",
     {{31367, "Column temperature (C)"},
      {31371, "Sample temperature (C)"},
      {31375, "Detector temperature (C)"}}},
    {"InstStatusMdlJ",
     {{31140, "Column temperature (C)"},
      {31141, "Sample temperature (C)"},
      {31142, "Flow cell temperature (C)"}}},
    {"InstStatusMdlD", {{30299, "Column temperature (C)"}}},
    {"InstStatusMdlK", {{29964, "Cell temperature (C)"}}},
    {"InstStatus5890",
     {{31953, "Oven temperature (C)"},
      {31954, "Injector A temperature (C)"},
      {31955, "Injector B temperature (C)"},
      {31956, "Detector A temperature (C)"},
      {31957, "Detector B temperature (C)"}}},
    {"InstStatus6890",
     {{32392, "Oven temperature (C)"},
      {32393, "Front inlet temperature (C)"},
      {32394, "Back inlet temperature (C)"},
      {32395, "Front detector temperature (C)"},
      {32396, "Back detector temperature (C)"}}},
    {"InstStatusMdlB", {{30300, "Column temperature (C)"}, {30301, "Sample temperature (C)"}}},
    {"InstStatusMdlC", {{30300, "Column temperature (C)"}, {30301, "Sample temperature (C)"}}},
    {"SuitParam",
     {{33501, "Void time (min)"}, {33502, "Dead volume (mL)"}, {33503, "Tailing measured at (%)"}}},
    {"IntParam",
     {{33511, "Peak width (s)"}, {33512, "Threshold"}, {33513, "Minimum area"}, {33514, "Minimum height"}}},
    {"IntEvent", {{33521, "Time (min)"}, {33522, "Event"}, {33523, "Value"}}},
    {"Component",
     {{33531, "Name"},
      {33532, "Retention time (min)"},
      {33533, "Window (%)"},
      {33534, "Response factor"},
      {33535, "Units"}}},
    {"BroadComponent", {{33581, "Name"}, {33582, "Start (min)"}, {33583, "End (min)"}}},
    {"SuitLimit",
     {{33541, "Field"},
      {33542, "Lower"},
      {33543, "Upper"},
      {33544, "Limit 3"},
      {33545, "Limit 4"},
      {33546, "Limit 5"}}},
    {"DefaultValue", {{33551, "Field"}, {33552, "Value"}}},
    {"NameGroup", {{33561, "Group"}}},
    {"TimeGroup", {{33571, "Group"}, {33572, "Start (min)"}, {33573, "End (min)"}}},
    {"PatMatchParam", {{33591, "Reference"}, {33592, "Match threshold"}, {33593, "Time tolerance (min)"}}},
    {"PatMatchRegion", {{33601, "Start (min)"}, {33602, "End (min)"}, {33603, "Weight"}}},
    {"NoiseAndDriftParam",
     {{33611, "Noise from (min)"},
      {33612, "Noise to (min)"},
      {33613, "Drift from (min)"},
      {33614, "Drift to (min)"}}},
};

// Built on first use and not changed afterwards, so pointers to its lists stay valid. An id may
// occur in more than one class, as 30300 does, because a lookup stays within one class.
const std::map<std::string, FieldDefs>& RecordFields() {
    static const std::map<std::string, FieldDefs> fields = [] {
        std::map<std::string, FieldDefs> out;
        const MethodRecord proto;
        for (const RecordSpec& spec : kRecords) {
            // Makes the entry at its first mention. A class named twice in the table would get
            // both sets of fields in one list, the second starting again at value 0.
            FieldDefs& list = out[spec.cls];
            int i = 0;
            for (const FieldSpec& f : spec.fields) {
                // The field is tied to the value at its position, so no class may list more than
                // ValueCount fields. The longest, MdlDGradLine, has seven.
                list.AppendMember(f.id, FieldDef::String, spec.cls, "value", f.caption, &proto,
                                  &proto.m_values[i]);
                ++i;
            }
        }
        return out;
    }();
    return fields;
}

// The values a record of `recordClass` keeps in the archive: six, or one a field for a class with more.
int StoredValues(const CString& recordClass) {
    const auto found = RecordFields().find(static_cast<LPCTSTR>(recordClass));
    const int fields = found == RecordFields().end() ? 0 : found->second.GetSize();
    // SimChannel has three fields but keeps six values, MdlDGradLine keeps seven, and an unknown
    // class counts as 0 fields and keeps six. The archive holds no count, so giving another class
    // a seventh field changes its format and needs a new schema with its own test in Serialize.
    return std::min(std::max(fields, kFirstSchemaValues), static_cast<int>(MethodRecord::ValueCount));
}

} // namespace

MethodRecord::MethodRecord(LPCTSTR recordClass, std::initializer_list<const char*> values, int inUse)
    : m_class(recordClass), m_inUse(inUse) {
    int i = 0;
    // Values beyond ValueCount are dropped; places without a value keep their default.
    for (const char* value : values)
        if (i < ValueCount)
            m_values[i++] = value;
}

void MethodRecord::Serialize(CArchive& ar) {
    zvr::archive::Io(ar, m_class, m_inUse);
    // m_class is already loaded here, and the number of values to read depends on it.
    int stored = StoredValues(m_class);
    // Only a class with more values than the first schema kept asks which schema stored it, so that
    // an object that holds a record of another class still finds its own schema unread.
    const bool firstSchema = ar.IsLoading() && stored > kFirstSchemaValues && ar.GetObjectSchema() < 2;
    // In a first-schema MdlDGradLine, values 0 to 5 are read, with time, flow, %A, %B and curve at
    // 0 to 4. The swap at the end takes the curve to 6, its present place, and leaves %C at 4
    // empty.
    if (firstSchema)
        stored = kFirstSchemaValues;
    for (int i = 0; i < stored; ++i)
        zvr::archive::Io(ar, m_values[i]);
    // Clears what the archive did not hold, so a record loaded over an old one keeps no leftovers;
    // while storing, the loop does nothing. It has to run before the swap, or the curve moved to
    // value 6 would be erased.
    for (int i = stored; i < ValueCount && ar.IsLoading(); ++i)
        m_values[i].Empty();
    // A pump's gradient line of the first schema ended with its curve after solvents A and B; the
    // curve now follows solvents C and D.
    if (firstSchema && m_class == "MdlDGradLine")
        std::swap(m_values[4], m_values[6]);
}

const FieldDefs* MethodRecord::GetFieldDefs(LPCTSTR recordClass) {
    const auto& all = RecordFields();
    // A null class is replaced before the lookup, since a std::string must not be made from a null
    // pointer. Callers get null for a class that is not in the table.
    const auto found = all.find(recordClass ? recordClass : "");
    return found == all.end() ? nullptr : &found->second;
}

int MethodRecord::IndexOf(UINT id) const {
    const FieldDefs* fields = Fields();
    // The position in the field list is the index into m_values: with the fields of SimGradLine,
    // id 31215 gives 4. Without a field list the loop does not run and the result is -1.
    for (int i = 0; fields && i < fields->GetSize() && i < ValueCount; ++i)
        if (fields->GetAt(i)->GetId() == id)
            return i;
    return -1;
}

CString MethodRecord::Value(UINT id) const {
    const int i = IndexOf(id);
    // An id the class lacks and a value that is empty look the same to the caller; IndexOf tells
    // them apart.
    return i < 0 ? CString() : m_values[i];
}

void MethodRecord::Clear(UINT id) {
    const int i = IndexOf(id);
    // An id that is not in this record's class is ignored.
    if (i >= 0)
        m_values[i].Empty();
}

MethodRecord* MethodRecords::Find(LPCTSTR recordClass, int n) const {
    for (int i = 0; i < GetSize(); ++i) {
        MethodRecord* record = GetAt(i);
        // n counts matches from 0 and drops only when the class matches, because && skips n--
        // otherwise. With n = 1 the first match lowers it to 0 and the second is returned. Null
        // entries are passed over.
        if (record && record->m_class == recordClass && n-- == 0)
            return record;
    }
    return nullptr;
}

CString MethodRecords::RecordClass() const {
    // Judges by the first entry alone and does not check that the others are of the same class. An
    // empty list or a null first entry gives an empty text.
    return GetSize() > 0 && GetAt(0) ? GetAt(0)->m_class : CString();
}
