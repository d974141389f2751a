/*
 * Copies, stores and describes the definition of one labelled field. The definition owns its
 * FieldDef, so copying clones it, and it may be null throughout. GetFieldDefs lists the settings
 * that can be edited, and Serialize handles both directions with one order of values.
 */
#include "platform/datamodel/definitions/DefField.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefField, DrawDef, DrawDef::Schema)

DefField::DefField(const FieldDef& field)
    : DrawDef(field.GetCaption()), m_field(field.Clone()), m_label(field.GetCaption()) {}

// The FieldDef is cloned because two definitions cannot own the same one. A member added to the
// class must be added here and in the assignment, since both list the members by hand.
DefField::DefField(const DefField& other)
    : DrawDef(other), m_field(other.m_field ? other.m_field->Clone() : nullptr), m_label(other.m_label),
      m_suffix(other.m_suffix), m_useSuffix(other.m_useSuffix), m_trailing(other.m_trailing),
      m_useTrailing(other.m_useTrailing), m_function(other.m_function), m_labelPos(other.m_labelPos),
      m_align(other.m_align), m_value(other.m_value), m_orderBy(other.m_orderBy) {}

DefField& DefField::operator=(const DefField& other) {
    if (this != &other) {
        // The copy is made before this object is touched, so a failure while cloning leaves it
        // unchanged. The clone is then moved over, not cloned again.
        DefField copy(other);
        DrawDef::operator=(copy);
        m_field = std::move(copy.m_field);
        m_label = copy.m_label;
        m_suffix = copy.m_suffix;
        m_useSuffix = copy.m_useSuffix;
        m_trailing = copy.m_trailing;
        m_useTrailing = copy.m_useTrailing;
        m_function = copy.m_function;
        m_labelPos = copy.m_labelPos;
        m_align = copy.m_align;
        m_value = copy.m_value;
        m_orderBy = copy.m_orderBy;
    }
    return *this;
}

const FieldDefs& DefField::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const DefField proto;
        auto add = [&](UINT id, int type, LPCTSTR column, LPCTSTR caption, const void* member) {
            list.AppendMember(id, type, "DefField", column, caption, &proto, member);
        };
        add(29512, FieldDef::String, "suffix", "Suffix", &proto.m_suffix);
        add(29520, FieldDef::Long, "function", "Function", &proto.m_function);
        add(29514, FieldDef::Long, "labelPos", "Label position", &proto.m_labelPos);
        add(29523, FieldDef::String, "trailing", "Trailing text", &proto.m_trailing);
        add(29519, FieldDef::String, "value", "Value", &proto.m_value);
        list.GetDef(29520)->SetRange(0, 7);
        // The same range as the check in Serialize; widen both together, or an edited value will
        // be refused on loading.
        list.GetDef(29514)->SetRange(0, 4);
        return list;
    }();
    return fields;
}

void DefField::Serialize(CArchive& ar) {
    DrawDef::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_field.get());
    } else {
        // Held by a unique_ptr from the start; the cast to FieldDef below relies on the class
        // passed to this read.
        std::unique_ptr<CObject> field(ar.ReadOwnedObject(RUNTIME_CLASS(FieldDef)));
        m_field.reset(static_cast<FieldDef*>(field.release()));
    }
    // The order of the arguments is the archive format, so moving one breaks stored definitions.
    zvr::archive::Io(ar, m_label, m_suffix, m_useSuffix, m_trailing, m_useTrailing, m_function, m_labelPos,
                     m_align, m_value);
    // The checks act only when loading and come after the members are filled, so a refused load
    // leaves the definition partly overwritten.
    zvr::archive::Check(ar, m_labelPos, 0, 4);
    zvr::archive::Check(ar, m_align, 0, 2);
    m_orderBy.Serialize(ar);
}
