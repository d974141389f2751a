/*
 * Implements the copying, archiving and list upkeep of table rows. Copies and loads go through
 * CopyClass and InitClass, so a new field has to be added to both. In an owning list, adding sets
 * the new row's index, while inserting and removing renumber from the changed position on; other
 * code relies on the index to find a row's neighbours.
 */
#include "table/drawing/RowDef.h"

#include "platform/mfc/objects/CException.h"

IMPLEMENT_SERIAL(RowDef, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNAMIC(RowDefs, MObArray)

namespace {
// Rows were once stored with schema 2, the class record before the numbers; earlier ones with
// schema 1 carry the numbers alone. Later schemas are not known.
constexpr UINT kLastRowSchema = 2;
} // namespace

RowDef::RowDef(void* data, int flags, int image) : m_data(data), m_flags(flags), m_image(image) {}

RowDef::RowDef(const RowDef& other) : CObject(other) {
    CopyClass(other);
}

RowDef& RowDef::operator=(const RowDef& other) {
    if (this != &other) {
        CopyClass(other);
    }
    return *this;
}

void RowDef::InitClass() {
    m_data = nullptr;
    m_flags = 1;
    m_image = 0;
    m_index = -1;
    m_label.Empty();
    m_color = NoColor;
}

void RowDef::CopyClass(const RowDef& other) {
    m_data = other.m_data;
    m_flags = other.m_flags;
    m_image = other.m_image;
    m_index = other.m_index;
    m_label.Empty();
    m_color = other.m_color;
}

void RowDef::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.SerializeClass(RUNTIME_CLASS(RowDef));
        ar << static_cast<LONG>(m_flags) << static_cast<LONG>(m_image) << static_cast<LONG>(m_index);
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    // A schema of -1 means that the archive has none to give, and such a row is accepted.
    if (schema != static_cast<UINT>(-1) && schema > kLastRowSchema) {
        AfxThrowArchiveException(CArchiveException::badSchema);
    }
    // The schema does not tell whether the class record is there: what follows does.
    if (ar.NextIsClassRecordOf(RUNTIME_CLASS(RowDef))) {
        ar.SerializeClass(RUNTIME_CLASS(RowDef));
    }
    LONG flags = 0, image = 0, index = 0;
    ar >> flags >> image >> index;
    // Runs after the reads, so a read that throws leaves the row as it was. It clears what the
    // archive does not carry: host data, label and colour.
    InitClass();
    m_flags = flags;
    m_image = image;
    m_index = index;
}

// The copy starts as an owning list whatever the source was, so its clones are numbered by their
// own positions.
RowDefs::RowDefs(const RowDefs& other) : MObArray(1) {
    AssignClones<RowDef>(other);
    SetRowDefIndices(0);
}

RowDefs& RowDefs::operator=(const RowDefs& other) {
    AssignClones<RowDef>(other);
    if (OwnsElements()) {
        SetRowDefIndices(0);
    }
    return *this;
}

int RowDefs::Add(RowDef* row) {
    if (OwnsElements() && row) {
        // The size before adding is the position the row will take: the fourth row gets index 3.
        row->m_index = GetSize();
    }
    return MObArray::Add(row);
}

void RowDefs::InsertAt(int at, RowDef* row, int count) {
    // A position equal to the size appends; one outside the list is ignored and the row is not
    // stored.
    if (at < 0 || at > GetSize() || count < 1) {
        return;
    }
    MObArray::InsertAt(at, row, OwnsElements() ? 1 : count);
    if (OwnsElements()) {
        SetRowDefIndices(at);
    }
}

void RowDefs::DeleteAt(int at, int count) {
    MObArray::DeleteAt(at, count);
    if (OwnsElements()) {
        SetRowDefIndices(at);
    }
}

void RowDefs::RemoveAt(int at, int count) {
    if (at < 0 || at >= GetSize() || count < 1) {
        return;
    }
    // A count past the end is cut: removing 5 rows at position 3 of 6 takes 3.
    MObArray::RemoveAt(at, count > GetSize() - at ? GetSize() - at : count);
    if (OwnsElements()) {
        SetRowDefIndices(at);
    }
}

void RowDefs::SetRowDefIndices(int from) {
    for (int i = from < 0 ? 0 : from; i < GetSize(); ++i) {
        if (RowDef* row = GetAt(i)) {
            row->m_index = i;
        }
    }
}

// Compares addresses, not contents, so a clone of a row is not found.
BOOL RowDefs::Find(const RowDef* row, int* at) const {
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i) == row) {
            if (at) {
                *at = i;
            }
            return TRUE;
        }
    }
    if (at) {
        *at = -1;
    }
    return FALSE;
}

RowDef* RowDefs::FindData(const void* data, int* at) {
    // The cast picks the const overload; without it the method would call itself.
    return const_cast<RowDef*>(static_cast<const RowDefs*>(this)->FindData(data, at));
}

const RowDef* RowDefs::FindData(const void* data, int* at) const {
    for (int i = 0; i < GetSize(); ++i) {
        // With several rows for one host object, the first is returned.
        if (GetAt(i) && GetAt(i)->m_data == data) {
            if (at) {
                *at = i;
            }
            return GetAt(i);
        }
    }
    if (at) {
        *at = -1;
    }
    return nullptr;
}
