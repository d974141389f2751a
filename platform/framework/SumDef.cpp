/*
 * Describes the fields of a SumDef as a table, writes and reads the record in an archive, and
 * copies and searches arrays of such records. The field table gives the byte offset of each
 * member, so code that knows only the table can locate a value inside an object.
 */
#include "platform/framework/SumDef.h"

#include "platform/mfc/CArchive.h"

IMPLEMENT_SERIAL(SumDef, CObject, 1)

const FieldDefs& SumDef::GetFieldDefs() {
    // Built once, on the first call, and shared by later callers.
    static const FieldDefs fields = [] {
        FieldDefs list;
        const SumDef proto;
        // Measures the distance from the start of a live object, so the offsets follow the class
        // layout when members are added or moved.
        auto at = [&proto](const void* member) {
            return static_cast<int>(static_cast<const char*>(member) - reinterpret_cast<const char*>(&proto));
        };
        list.Append(
            new FieldDef(29590, FieldDef::Enumeration, 0, "SumDef", "type", "Function", at(&proto.m_type)));
        list.Append(new FieldDef(29591, FieldDef::Double, 0, "SumDef", "low", "Low Limit", at(&proto.m_low)));
        list.Append(
            new FieldDef(29592, FieldDef::Double, 0, "SumDef", "high", "High Limit", at(&proto.m_high)));
        list.Append(new FieldDef(29595, FieldDef::Long, 0, "SumDef", "width", "Width", at(&proto.m_width)));
        list.Append(new FieldDef(29596, FieldDef::Long, 0, "SumDef", "precision", "Decimals",
                                 at(&proto.m_precision)));
        return list;
    }();
    return fields;
}

void SumDef::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        // The reading branch must take the same values in the same order; the LONG casts match its
        // LONG locals.
        ar << static_cast<LONG>(m_type) << m_low << m_high << static_cast<LONG>(m_width)
           << static_cast<LONG>(m_precision);
    } else {
        LONG type = 0, width = 0, precision = 0;
        ar >> type >> m_low >> m_high >> width >> precision;
        m_type = type;
        m_width = width;
        m_precision = precision;
    }
}

SumDefs::SumDefs(const SumDefs& other) : MObArray(other.OwnsElements()) {
    AssignClones<SumDef>(other);
}

SumDefs& SumDefs::operator=(const SumDefs& other) {
    AssignClones<SumDef>(other);
    return *this;
}

// Starts at `start`, or at 0 when it is negative, and changes `index` only on success.
BOOL SumDefs::Find(int type, int& index, int start) const {
    for (int i = start < 0 ? 0 : start; i < GetSize(); ++i)
        if (GetAt(i) && GetAt(i)->GetType() == type) {
            index = i;
            return TRUE;
        }
    return FALSE;
}
