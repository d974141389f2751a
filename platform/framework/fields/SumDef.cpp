/*
 * Describes a summary function's members as fields, archives them, and copies and searches lists
 * of such summaries. The field list is made once from a temporary prototype, and copying a list
 * goes through the cloning of MObArray.
 */
#include "platform/framework/fields/SumDef.h"

#include "platform/mfc/objects/CArchive.h"

IMPLEMENT_SERIAL(SumDef, CObject, 1)

const FieldDefs& SumDef::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const SumDef proto;
        list.AppendMember(FunctionField, FieldDef::Enumeration, "SumDef", "type", "Function", &proto,
                          &proto.m_type);
        list.AppendMember(29591, FieldDef::Double, "SumDef", "low", "Low Limit", &proto, &proto.m_low);
        list.AppendMember(29592, FieldDef::Double, "SumDef", "high", "High Limit", &proto, &proto.m_high);
        list.AppendMember(29595, FieldDef::Long, "SumDef", "width", "Width", &proto, &proto.m_width);
        list.AppendMember(29596, FieldDef::Long, "SumDef", "precision", "Decimals", &proto,
                          &proto.m_precision);
        return list;
    }();
    return fields;
}

void SumDef::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_type) << m_low << m_high << static_cast<LONG>(m_width)
           << static_cast<LONG>(m_precision);
    } else {
        // The integers travel as LONG and the limits as double; the order must match the storing
        // branch, or every later value in the archive is misread.
        LONG type = 0, width = 0, precision = 0;
        ar >> type >> m_low >> m_high >> width >> precision;
        m_type = type;
        m_width = width;
        m_precision = precision;
    }
}

// The base starts as an owning, empty array rather than a copy of the other's base, so
// AssignClones makes clones even when the source only borrows its elements.
SumDefs::SumDefs(const SumDefs& other) : MObArray(1, RUNTIME_CLASS(SumDef)) {
    AssignClones<SumDef>(other);
}

SumDefs& SumDefs::operator=(const SumDefs& other) {
    AssignClones<SumDef>(other);
    return *this;
}

// A negative start counts as 0, null elements are skipped, and index keeps its old value when
// nothing matches. To find the next match, pass the found index plus 1.
BOOL SumDefs::Find(int type, int& index, int start) const {
    for (int i = start < 0 ? 0 : start; i < GetSize(); ++i)
        if (GetAt(i) && GetAt(i)->GetType() == type) {
            index = i;
            return TRUE;
        }
    return FALSE;
}
