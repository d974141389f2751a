/*
 * Archives a method set with its lines, derived channels and GPC channel sets, and describes the
 * fields of those three record classes. MethSet::Serialize handles the Method part and the text
 * lines first, then passes the archive to each list in a fixed order. In each record one Io call
 * serves both loading and storing, so the order of its arguments is the archive format. The field
 * lists are built on the first call and shared by later callers.
 */
#include "platform/datamodel/methods/MethSet.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"
#include "platform/mfc/objects/CArchive.h"

IMPLEMENT_SERIAL(MethSet, Method, 2 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(MethSetLine, CObject, 1)
IMPLEMENT_SERIAL(Chan2DDerived, CObject, 1)
IMPLEMENT_SERIAL(GpcChannelSet, CObject, 1)

namespace {

constexpr const char* kTable = "MethSet";

} // namespace

void MethSet::Serialize(CArchive& ar) {
    // Taken before the base part, because the archive gives up the object's schema just once.
    const UINT schema = StoredSchema(ar);
    Method::Serialize(ar);
    SerializeTextLines(ar);
    // While storing, schema is the highest UINT, so the three lists are written. A schema 1
    // archive ends here and leaves them as they were, empty in a new object.
    if (schema < 2)
        return;
    m_lines.Serialize(ar);
    m_channels.Serialize(ar);
    m_gpcSets.Serialize(ar);
}

CString MethSet::GetText() const {
    CString text;
    for (int i = 0; i < m_textLines.GetSize(); ++i) {
        // The break goes in front of every line but the first: "a" and "b" give "a\r\nb", a single
        // line has no break, and no lines give an empty text.
        if (i > 0)
            text += "\r\n";
        text += m_textLines[i];
    }
    return text;
}

void MethSetLine::Serialize(CArchive& ar) {
    zvr::archive::Io(ar, m_kind, m_method, m_channel);
}

const FieldDefs& MethSetLine::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        // p is gone once the list is built; its address and the member's serve to place the field
        // within a record.
        const MethSetLine p;
        list.AppendMember(33401, FieldDef::String, kTable, "kind", "Kind of method", &p, &p.m_kind);
        list.AppendMember(33402, FieldDef::String, kTable, "method", "Method", &p, &p.m_method);
        list.AppendMember(33403, FieldDef::String, kTable, "channel", "Channel", &p, &p.m_channel);
        return list;
    }();
    return fields;
}

void Chan2DDerived::Serialize(CArchive& ar) {
    // The numeric derivation (m_operator, m_start, m_end, m_refValue) is not archived, so a newly
    // loaded channel has its defaults there.
    zvr::archive::Io(ar, m_kind, m_name, m_source, m_wavelength, m_bandwidth, m_reference, m_refBandwidth,
                     m_units, m_mass, m_massWindow, m_ionisation, m_scan);
}

const FieldDefs& Chan2DDerived::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const Chan2DDerived p;
        const struct {
            UINT id;
            const char* caption;
            const CString* member;
        } members[] = {{28880, "Name", &p.m_name},
                       {28881, "Source", &p.m_source},
                       {28882, "Wavelength (nm)", &p.m_wavelength},
                       {28883, "Bandwidth (nm)", &p.m_bandwidth},
                       {28884, "Reference (nm)", &p.m_reference},
                       {28885, "Reference bandwidth (nm)", &p.m_refBandwidth},
                       {28886, "Units", &p.m_units},
                       {28887, "Mass (m/z)", &p.m_mass},
                       {28888, "Mass window", &p.m_massWindow},
                       {28889, "Ionisation", &p.m_ionisation},
                       {28890, "Scan", &p.m_scan}};
        // All eleven fields share the column "value", so the id is what tells them apart. m_kind
        // is archived but has no field.
        for (const auto& m : members)
            list.AppendMember(m.id, FieldDef::String, "Chan2DDerived", "value", m.caption, &p, m.member);
        return list;
    }();
    return fields;
}

void GpcChannelSet::Serialize(CArchive& ar) {
    zvr::archive::Io(ar, m_name, m_concentration, m_viscometer, m_lightScattering);
}

const FieldDefs& GpcChannelSet::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const GpcChannelSet p;
        list.AppendMember(33411, FieldDef::String, kTable, "gpc_set", "Channel set", &p, &p.m_name);
        list.AppendMember(33412, FieldDef::String, kTable, "concentration", "Concentration", &p,
                          &p.m_concentration);
        list.AppendMember(33413, FieldDef::String, kTable, "viscometer", "Viscometer", &p, &p.m_viscometer);
        list.AppendMember(33414, FieldDef::String, kTable, "light_scattering", "Light scattering", &p,
                          &p.m_lightScattering);
        return list;
    }();
    return fields;
}
