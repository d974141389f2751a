/*
 * Implements the base of stored methods and its instrument, processing, sample set and export
 * kinds: copying, fetching and storing through MethodStore, archiving, and the field lists. Each
 * kind's Serialize takes the stored schema first, runs the Method part, then handles its own
 * members in archive order, stopping where an older schema ended. Loading and storing share that
 * one path, so a change in the order of steps changes the format. Most field lists are static and
 * built once from a short-lived prototype object; the one for bath settings is built anew on each
 * call because it depends on its arguments.
 */
#include "platform/datamodel/methods/Method.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/datamodel/storage/DbQuery.h"

namespace {
constexpr UINT kProcessingKindNames = 1341, kReportKindNames = 1342;
} // namespace

IMPLEMENT_SERIAL(Method, CObject, 1)
// Schema 1 of these kinds held the Method part only; it still loads, with no members of their own.
IMPLEMENT_SERIAL(InstMeth, Method, 2 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(InstMethAscii, InstMeth, 2 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(ProcMeth, Method, 2 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(SampleSetMethod, Method, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_DYNCREATE(DissolutionComponent, CObject)
IMPLEMENT_SERIAL(SampleSetLine, CObject, 1)
IMPLEMENT_SERIAL(ExportMeth, Method, 2 | VERSIONABLE_SCHEMA)

Method& Method::operator=(const Method& other) {
    // The copy constructor runs through here too, so a member added to Method is copied only if it
    // is listed below. The id goes along: Store on a copy passes the same id as Store on the
    // source.
    if (this != &other) {
        m_id = other.m_id;
        m_name = other.m_name;
        m_type = other.m_type;
        m_version = other.m_version;
        m_procType = other.m_procType;
        m_reportType = other.m_reportType;
        // An MFC string array cannot be assigned with =, so its strings are copied by Copy.
        m_textLines.Copy(other.m_textLines);
    }
    return *this;
}

const FieldDefs& Method::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const Method proto;
        list.AppendMember(30055, FieldDef::Long, "Method", "version", "Version", &proto, &proto.m_version);
        // The two kinds read as their names, one a line of the host's string lists by number.
        const auto named = [&](UINT id, LPCTSTR column, LPCTSTR caption, const int& member, UINT names) {
            // The offset is the distance from proto to member, so member must come in by
            // reference; the address of a copy would lie outside proto.
            auto* field = new FieldEnum(id, "Method", column, FieldDef::OffsetIn(&proto, &member), names);
            field->SetCaption(caption);
            list.Append(field);
        };
        named(30057, "proc_type", "Processing type", proto.m_procType, kProcessingKindNames);
        named(30058, "report_type", "Report type", proto.m_reportType, kReportKindNames);
        return list;
    }();
    return fields;
}

Method* Method::FetchPoly(UINT id, int) {
    auto* method = static_cast<Method*>(MethodStore::Fetch(static_cast<int>(id), RUNTIME_CLASS(Method)));
    if (method) {
        // The archive part written by Serialize has no id. Without this line a later Store would
        // pass 0 and not the row the method came from.
        method->m_id = id;
    }
    return method;
}

Method* Method::FetchPoly(LPCTSTR name, int type) {
    const int id = MethodStore::FindByName(name, type);
    // FindByName gives 0 when nothing matches, and then no fetch is tried.
    return id ? FetchPoly(static_cast<UINT>(id), 0) : nullptr;
}

int Method::TypeFromID(UINT id) {
    return DbQuery::LookUp("SELECT type FROM method WHERE id = :id", id);
}

int Method::Store(int projectId) {
    const int id = MethodStore::Store(*this, m_name, m_type, projectId, static_cast<int>(m_id));
    // A failed store leaves m_id alone, so a method that already had a row still refers to it at
    // the next try.
    if (id != 0) {
        m_id = static_cast<UINT>(id);
    }
    return id;
}

void Method::Serialize(CArchive& ar) {
    // Id, version, processing type and report type are not part of the archive; loading through
    // here leaves them unchanged.
    zvr::archive::Io(ar, m_name, m_type);
}

namespace {

// More rows than any bath holds; a damaged count is refused before anything is allocated.
constexpr DWORD kMaxBathRows = 10000;

DWORD ReadCount(CArchive& ar, DWORD limit) {
    const DWORD count = ar.ReadCount();
    // The limit itself is accepted: with kMaxBathRows a count of 10000 passes and 10001 is
    // refused.
    if (count > limit)
        zvr::archive::Refuse();
    return count;
}

// The first of a bath's two archive parts. It is written even for a bath that is not present, so
// bath B follows bath A at the place the loader expects.
void SerializeBath(CArchive& ar, DissolutionBath& bath) {
    LONG present = bath.m_present;
    zvr::archive::Io(ar, present, bath.m_finalPoint);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(bath.m_rows.size()));
        for (DissolutionComponent& row : bath.m_rows)
            zvr::archive::Io(ar, row.m_name, row.m_claimed, row.m_specTime, row.m_specPct);
        return;
    }
    // Any nonzero flag from the archive becomes 1.
    bath.m_present = present != 0;
    // Sized before the loop so that each row is read in place; assign also drops the rows the bath
    // held before.
    bath.m_rows.assign(ReadCount(ar, kMaxBathRows), DissolutionComponent{});
    for (DissolutionComponent& row : bath.m_rows)
        zvr::archive::Io(ar, row.m_name, row.m_claimed, row.m_specTime, row.m_specPct);
}

// Kept apart from SerializeBath because schema 2 ended after the rows of both baths. The order is
// rows A, rows B, final spin, settings A, settings B; joining the two functions would change it
// and make stored archives unreadable.
void SerializeBathSettings(CArchive& ar, DissolutionBath& bath) {
    zvr::archive::Io(ar, bath.m_medium, bath.m_volume, bath.m_temperature, bath.m_speed, bath.m_finalSpeed,
                     bath.m_vessels);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(bath.m_times.size()));
        for (float& time : bath.m_times)
            zvr::archive::Io(ar, time);
        return;
    }
    // Sampling times share the row limit, so at most 10000 are accepted.
    bath.m_times.assign(ReadCount(ar, kMaxBathRows), 0.0f);
    for (float& time : bath.m_times)
        zvr::archive::Io(ar, time);
}

constexpr DWORD kMaxTextLines = 100000;

} // namespace

void SampleSetMethod::Serialize(CArchive& ar) {
    // Has to precede the base part and the nested lists, since the schema can be taken only once.
    const UINT schema = StoredSchema(ar);
    Method::Serialize(ar);
    if (ar.IsLoading()) {
        // What an older archive does not hold reads as a method without it.
        for (DissolutionBath& bath : m_baths)
            bath = DissolutionBath{};
        m_finalSpin = 0;
        m_lines.DeleteAll();
        m_textLines.RemoveAll();
    }
    // Storing passes both schema tests. Loading schema 2 reads the rows and returns at the next
    // test, with bath settings, final spin and lines at the defaults set above; schema 1 reads
    // neither part.
    if (schema >= 2)
        for (DissolutionBath& bath : m_baths)
            SerializeBath(ar, bath);
    if (schema < 3)
        return;
    zvr::archive::Io(ar, m_finalSpin);
    for (DissolutionBath& bath : m_baths)
        SerializeBathSettings(ar, bath);
    m_lines.Serialize(ar);
    SerializeTextLines(ar);
}

const FieldDefs& SampleSetMethod::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const SampleSetMethod proto;
        // GetReportableFields returns this list in place of Method's, so the version field is
        // repeated here under its own id, 30055.
        list.AppendMember(30055, FieldDef::Long, "Method", "version", "Version", &proto, &proto.m_version);
        list.AppendMember(34116, FieldDef::Boolean, "SampleSetMethod", "final_spin", "Final spin", &proto,
                          &proto.m_finalSpin);
        return list;
    }();
    return fields;
}

const FieldDefs& DissolutionComponent::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const DissolutionComponent p;
        list.AppendMember(34101, FieldDef::String, "DissolutionComponent", "name", "Component", &p,
                          &p.m_name);
        list.AppendMember(34102, FieldDef::Float, "DissolutionComponent", "claimed", "Claimed", &p,
                          &p.m_claimed);
        // The formats address fields by position in append order: 1 is the claimed amount, 2 the
        // limit time, 3 the limit percent. A field inserted earlier in the list shifts these
        // numbers.
        list.GetAt(1)->SetFormat(8, 2);
        list.AppendMember(34103, FieldDef::Float, "DissolutionComponent", "spec_time", "Limit time (min)", &p,
                          &p.m_specTime);
        list.GetAt(2)->SetFormat(8, 1);
        list.AppendMember(34104, FieldDef::Float, "DissolutionComponent", "spec_pct", "Limit (%)", &p,
                          &p.m_specPct);
        list.GetAt(3)->SetFormat(8, 1);
        return list;
    }();
    return fields;
}

FieldDefs DissolutionBath::GetFieldDefs(bool finalSpin, int maxVessels) {
    // Returned by value, since the fields and the vessel range differ from call to call.
    FieldDefs list;
    const DissolutionBath p;
    list.AppendMember(34110, FieldDef::String, "DissolutionBath", "medium", "Medium", &p, &p.m_medium);
    list.AppendMember(34111, FieldDef::Float, "DissolutionBath", "volume", "Volume (mL)", &p, &p.m_volume);
    list.GetAt(1)->SetFormat(8, 0);
    list.AppendMember(34112, FieldDef::Float, "DissolutionBath", "temperature", "Temperature (C)", &p,
                      &p.m_temperature);
    list.GetAt(2)->SetFormat(8, 1);
    list.AppendMember(34113, FieldDef::Long, "DissolutionBath", "speed", "Speed (rpm)", &p, &p.m_speed);
    if (finalSpin)
        list.AppendMember(34114, FieldDef::Long, "DissolutionBath", "final_speed", "Final speed (rpm)", &p,
                          &p.m_finalSpeed);
    list.AppendMember(34115, FieldDef::Long, "DissolutionBath", "vessels", "Vessels", &p, &p.m_vessels);
    // The vessel count is the last field but has no fixed position: index 4 without the final
    // speed, 5 with it. Hence the index comes from the size.
    list.GetAt(list.GetSize() - 1)->SetRange(1, maxVessels);
    return list;
}

void SampleSetLine::Serialize(CArchive& ar) {
    // The bath is archived for every line, also when the method has no baths; GetFieldDefs decides
    // only whether it is shown.
    zvr::archive::Io(ar, m_vial, m_function, m_sampleName, m_injections, m_volume, m_runTime, m_bath);
}

const FieldDefs& SampleSetLine::GetFieldDefs(int dissolution) {
    // Builds either variant. The bath field comes last, so the other six have the same positions
    // in both lists.
    static const auto make = [](bool bath) {
        FieldDefs list;
        const SampleSetLine p;
        list.AppendMember(34120, FieldDef::String, "SampleSetLine", "vial", "Vial", &p, &p.m_vial);
        list.AppendMember(34121, FieldDef::String, "SampleSetLine", "function", "Function", &p,
                          &p.m_function);
        list.AppendMember(34122, FieldDef::String, "SampleSetLine", "sample_name", "Sample name", &p,
                          &p.m_sampleName);
        list.AppendMember(34123, FieldDef::Long, "SampleSetLine", "injections", "Injections", &p,
                          &p.m_injections);
        list.AppendMember(34124, FieldDef::Double, "SampleSetLine", "volume", "Injection volume (uL)", &p,
                          &p.m_volume);
        list.GetAt(list.GetSize() - 1)->SetFormat(8, 1);
        list.AppendMember(34125, FieldDef::Double, "SampleSetLine", "run_time", "Run time (min)", &p,
                          &p.m_runTime);
        list.GetAt(list.GetSize() - 1)->SetFormat(8, 2);
        if (bath)
            list.AppendMember(34126, FieldDef::String, "SampleSetLine", "bath", "Bath", &p, &p.m_bath);
        return list;
    };
    // Both lists are made on the first call; later calls just pick one, and any nonzero argument
    // picks the one with the bath.
    static const FieldDefs plain = make(false), withBath = make(true);
    return dissolution ? withBath : plain;
}

void Method::SerializeTextLines(CArchive& ar) {
    zvr::archive::SerializeStrings(ar, m_textLines, kMaxTextLines);
}

void ProcMeth::Serialize(CArchive& ar) {
    // The schema is taken as the argument is evaluated, so before SerializeMembers reaches the
    // base part.
    SerializeMembers(ar, StoredSchema(ar));
}

// Gets the schema from its caller instead of asking the archive, so that a derived class can take
// it once, use it here and still test it for members of its own.
void ProcMeth::SerializeMembers(CArchive& ar, UINT schema) {
    Method::Serialize(ar);
    if (schema < 2)
        return;
    m_suitParams.Serialize(ar);
    m_patMatchParams.Serialize(ar);
    m_patMatchRegions.Serialize(ar);
    m_noiseDrift.Serialize(ar);
    SerializeTextLines(ar);
}

UINT Method::StoredSchema(CArchive& ar) {
    // The cast makes -1 the largest UINT, 4294967295: while storing, each "schema < n" test fails
    // and each "schema >= n" test holds, so the full current format is written. While loading,
    // GetObjectSchema hands out the schema once, as in MFC; call this a single time per object, as
    // the first step of Serialize.
    return ar.IsLoading() ? ar.GetObjectSchema() : static_cast<UINT>(-1);
}

void InstMeth::Serialize(CArchive& ar) {
    SerializeMembers(ar, StoredSchema(ar));
}

void InstMeth::SerializeMembers(CArchive& ar, UINT schema) {
    Method::Serialize(ar);
    // From schema 1 nothing more is read, and the run time of a new object remains kMissing.
    if (schema < 2)
        return;
    zvr::archive::Io(ar, m_runTime);
    m_insts.Serialize(ar);
    SerializeTextLines(ar);
}

const FieldDefs& InstMeth::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const InstMeth proto;
        list.AppendMember(30055, FieldDef::Long, "Method", "version", "Version", &proto, &proto.m_version);
        list.AppendMember(33305, FieldDef::Double, "InstMeth", "run_time", "Run time (min)", &proto,
                          &proto.m_runTime);
        return list;
    }();
    return fields;
}

void InstMethAscii::Serialize(CArchive& ar) {
    const UINT schema = StoredSchema(ar);
    // Calls the shared part and not InstMeth::Serialize, which would ask the archive for the
    // schema a second time.
    SerializeMembers(ar, schema);
    if (schema >= 2)
        zvr::archive::Io(ar, m_text);
}

void InstMethAscii::BytesToStrings(CStringArray& lines) const {
    lines.RemoveAll();
    int start = 0;
    // Traced for "a\r\nb": the break is found at 2, "a\r" is cut to "a" and start becomes 3; no
    // further break is found, so end is 4, "b" is added and start 5 ends the loop. A break at the
    // very end adds no empty line after it, but an empty line between two breaks is kept.
    while (start < m_text.GetLength()) {
        int end = m_text.Find('\n', start);
        if (end < 0)
            end = m_text.GetLength();
        CString line = m_text.Mid(start, end - start);
        // One CR at the end of the line is removed; a CR elsewhere in the line stays.
        if (line.GetLength() > 0 && line[line.GetLength() - 1] == '\r')
            line = line.Left(line.GetLength() - 1);
        lines.Add(line);
        start = end + 1;
    }
}

const FieldDefs& ExportMeth::GetFieldDefs() {
    static const FieldDefs fields = [] {
        // The captions run in the order of m_delims. Index 4, the data record delimiter, gets id
        // 33106. A change of DelimCount needs as many captions and as many free ids from 33102 on.
        static const char* const captions[DelimCount] = {
            "Heading field delimiter", "Heading record delimiter", "Heading text qualifier",
            "Data field delimiter",    "Data record delimiter",    "Data text qualifier",
            "Summary field delimiter", "Summary record delimiter", "Summary text qualifier"};
        FieldDefs list;
        const ExportMeth proto;
        list.AppendMember(33101, FieldDef::String, "ExportMeth", "file", "File", &proto, &proto.m_file);
        for (int i = 0; i < DelimCount; ++i)
            list.AppendMember(33102 + i, FieldDef::String, "ExportMeth", "delimiter", captions[i], &proto,
                              &proto.m_delims[i]);
        return list;
    }();
    return fields;
}

void ExportMeth::Serialize(CArchive& ar) {
    const UINT schema = StoredSchema(ar);
    Method::Serialize(ar);
    if (schema < 2)
        return;
    ar.IsStoring() ? ar << m_file : ar >> m_file;
    // No count is written in front of the delimiters, so DelimCount is part of the format and
    // cannot change without a new schema.
    for (CString& delim : m_delims)
        ar.IsStoring() ? ar << delim : ar >> delim;
    m_exported.Serialize(ar);
    SerializeTextLines(ar);
}
