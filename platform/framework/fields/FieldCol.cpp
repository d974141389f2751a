/*
 * Adds column settings such as heading, alignment and sums to a field definition, and copies and
 * archives them together with the base part. It also describes some of its own members as fields.
 * A new member has to be entered in operator= and, if it is to be stored, in both branches of
 * Serialize.
 */
#include "platform/framework/fields/FieldCol.h"

#include "platform/mfc/objects/CArchive.h"

IMPLEMENT_SERIAL(FieldCol, FieldDef, 1)

FieldCol::FieldCol(const FieldDef* field, int dbClass) : m_dbClass(dbClass) {
    if (field)
        FieldDef::operator=(*field);
}

// Leaves the members to operator=, the one place that lists them.
FieldCol::FieldCol(const FieldCol& other) : FieldDef(other) {
    *this = other;
}

FieldCol& FieldCol::operator=(const FieldCol& other) {
    if (this == &other)
        return *this;
    FieldDef::operator=(other);
    m_heading = other.m_heading;
    m_alignment = other.m_alignment;
    m_hidden = other.m_hidden;
    m_suffix = other.m_suffix;
    m_dbClass = other.m_dbClass;
    m_usable = other.m_usable;
    m_sums = other.m_sums;
    return *this;
}

const FieldDefs& FieldCol::GetFieldDefs() {
    // Built once, on the first call; C++ makes other threads wait until it is complete. proto
    // exists only while the list is being built.
    static const FieldDefs fields = [] {
        FieldDefs list;
        const FieldCol proto;
        auto add = [&](UINT id, int type, LPCTSTR column, LPCTSTR caption, const void* member) {
            list.AppendMember(id, type, "FieldCol", column, caption, &proto, member);
        };
        add(HeadingField, FieldDef::String, "heading", "Heading", &proto.m_heading);
        add(DecimalsField, FieldDef::Long, "precision", "Decimals", &proto.m_precision);
        add(WidthField, FieldDef::Long, "width", "Width", &proto.m_width);
        add(AlignmentField, FieldDef::Long, "alignment", "Alignment", &proto.m_alignment);
        add(UnitField, FieldDef::String, "unit", "Unit", &proto.m_unit);
        add(HiddenField, FieldDef::Boolean, "hidden", "Hidden", &proto.m_hidden);
        add(SuffixField, FieldDef::String, "suffix", "Suffix", &proto.m_suffix);
        return list;
    }();
    return fields;
}

void FieldCol::Serialize(CArchive& ar) {
    FieldDef::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_heading << static_cast<LONG>(m_alignment) << static_cast<LONG>(m_hidden) << m_suffix
           << static_cast<LONG>(m_dbClass) << static_cast<LONG>(m_usable);
    } else {
        // The archive holds LONGs, so the values pass through locals of that type, in exactly the
        // order written above.
        LONG alignment = 0, hidden = 0, dbClass = 0, usable = 0;
        ar >> m_heading >> alignment >> hidden >> m_suffix >> dbClass >> usable;
        m_alignment = alignment;
        m_hidden = hidden;
        m_dbClass = dbClass;
        m_usable = usable;
    }
    // Serves both directions, and must stay last to match stored data.
    m_sums.Serialize(ar);
}
