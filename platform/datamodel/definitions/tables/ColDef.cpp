/*
 * Holds a table column's settings and turns a host object's value into the column's text and back
 * through the field the column owns. An empty heading and number settings left at their defaults
 * fall through to that field. ColDefs keeps the columns in order, and an owning list sets m_index
 * again whenever columns are copied, added, inserted, deleted or loaded.
 */
#include "platform/datamodel/definitions/tables/ColDef.h"

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/types/NumberText.h"
#include "platform/mfc/drawing/CDC.h"

#include <cstdio>

IMPLEMENT_SERIAL(ColDef, CObject, 1)
IMPLEMENT_SERIAL(ColDefs, MObArray, 1)

namespace {

// The most decimals a column shows: beyond them a double has no digits left to show.
constexpr int kMostColumnDecimals = 15;

// Relies on the numeric types standing together in FieldDef's enumeration, from Short to Double.
bool IsNumber(int type) {
    return type >= FieldDef::Short && type <= FieldDef::Double;
}

bool IsFloating(int type) {
    return type == FieldDef::Float || type == FieldDef::Double;
}

} // namespace

ColDef::ColDef(const FieldDef* field, int visible, int editKind, int selected, long width)
    : m_alignment(field && IsNumber(field->Type()) ? Right : Left), m_hidden(visible ? 0 : 1),
      m_selected(selected), m_editKind(editKind), m_width(width), m_field(field ? field->Clone() : nullptr) {}

ColDef::ColDef(const ColDef& other)
    : CObject(other), m_heading(other.m_heading), m_alignment(other.m_alignment), m_hidden(other.m_hidden),
      m_selected(other.m_selected), m_editKind(other.m_editKind), m_editable(other.m_editable),
      m_ownerList(other.m_ownerList), m_decimals(other.m_decimals), m_notation(other.m_notation),
      m_width(other.m_width), m_index(other.m_index), m_size(other.m_size),
      m_field(other.m_field ? other.m_field->Clone() : nullptr) {}

ColDef& ColDef::operator=(const ColDef& other) {
    if (this != &other) {
        // The clone is made before any member changes, so a Clone that throws leaves this column
        // as it was.
        ColDef copy(other);
        m_heading = copy.m_heading;
        m_alignment = copy.m_alignment;
        m_hidden = copy.m_hidden;
        m_selected = copy.m_selected;
        m_editKind = copy.m_editKind;
        m_editable = copy.m_editable;
        m_ownerList = copy.m_ownerList;
        m_decimals = copy.m_decimals;
        m_notation = copy.m_notation;
        m_width = copy.m_width;
        m_index = copy.m_index;
        m_size = copy.m_size;
        m_field = std::move(copy.m_field);
    }
    return *this;
}

// Loading goes through locals and sets the members only once alignment and notation have passed
// their check, so a rejected archive leaves the column unchanged. Numbers travel as LONG, which
// fixes their stored size.
void ColDef::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_field.get());
        ar << m_heading << static_cast<LONG>(m_alignment) << static_cast<LONG>(m_hidden)
           << static_cast<LONG>(m_editKind) << static_cast<LONG>(m_width) << static_cast<LONG>(m_decimals)
           << static_cast<LONG>(m_notation);
        return;
    }
    std::unique_ptr<CObject> field(ar.ReadOwnedObject(RUNTIME_CLASS(FieldDef)));
    CString heading;
    LONG alignment = 0, hidden = 0, editKind = 0, width = 0, decimals = 0, notation = 0;
    ar >> heading >> alignment >> hidden >> editKind >> width >> decimals >> notation;
    if (alignment < Left || alignment > Right || notation < 0 || notation > FieldNotation) {
        AfxThrowArchiveException(CArchiveException::badSchema);
    }
    m_field.reset(static_cast<FieldDef*>(field.release()));
    m_heading = heading;
    m_alignment = alignment;
    m_hidden = hidden ? 1 : 0;
    m_editKind = editKind;
    m_width = width;
    m_decimals = decimals;
    m_notation = notation;
    m_size = CSize(NotMeasured, NotMeasured);
}

FieldCol* ColDef::GetFieldCol() {
    if (!m_field)
        return nullptr;
    if (auto* column = dynamic_cast<FieldCol*>(m_field.get()))
        return column;
    // Made when asked for rather than on loading, so that the objects an archive handed out stay
    // the ones it knows.
    auto* column = new FieldCol(m_field.get());
    // Deletes the plain field, so a pointer got from GetFieldDef() before the first call must not
    // be used after it.
    m_field.reset(column);
    return column;
}

CString ColDef::Heading(int style) const {
    if (!m_heading.IsEmpty() || !m_field) {
        return m_heading;
    }
    CString name;
    m_field->GetName(name, 1);
    // For example, a field named Area with the unit mAU gives Area, a line break and (mAU); a
    // heading of the column's own has already returned without a unit.
    if (style == 1 && !m_field->GetUnit().IsEmpty()) {
        name += "\n(" + m_field->GetUnit() + ")";
    }
    return name;
}

CSize ColDef::GetHeadingSize(CDC* dc, int style) const {
    const CString text = Heading(style);
    if (text.IsEmpty()) {
        return CSize(0, 0);
    }
    CRect r(0, 0, 0, 0);
    dc->DrawText(text, &r, DT_CALCRECT | DT_CENTER | DT_NOPREFIX);
    return CSize(r.Width(), r.Height());
}

void ColDef::GetName(CString& name, int style) const {
    name = m_heading;
    if (name.IsEmpty() && m_field) {
        m_field->GetName(name, style);
    }
}

int ColDef::Precision() const {
    // FieldDecimals is itself negative, so any negative setting falls back to the field's
    // precision.
    if (m_decimals != FieldDecimals && m_decimals >= 0) {
        return m_decimals;
    }
    return m_field ? m_field->GetPrecision() : 0;
}

int ColDef::Get(const void* data, CString& text) const {
    text.Empty();
    if (!m_field) {
        return 1;
    }
    // Only a floating field with a number setting of its own is formatted here; the rest is left
    // to the field's own text.
    if (!IsFloating(m_field->Type()) || (m_decimals == FieldDecimals && m_notation == FieldNotation)) {
        return m_field->Get(data, text);
    }
    double value = 0.0;
    if (const int failed = m_field->Get(data, value)) {
        return failed;
    }
    // A missing value succeeds with the text emptied above; without this test, whatever value
    // holds would be printed as a number.
    if (m_field->IsNull(data)) {
        return 0;
    }
    const int decimals = Precision() > 30 ? 30 : Precision();
    // With 2 decimals, 0.12345 becomes 1.23e-01.
    if (m_notation == 1)
        text.Format("%.*e", decimals, value);
    else
        text.Format("%.*f", TraceDecimals(value, decimals), value);
    return 0;
}

int ColDef::Set(void* data, LPCTSTR text, int validate, CString* error) const {
    if (!m_field) {
        if (error) {
            *error = "The column has no field.";
        }
        return 1;
    }
    return m_field->Set(data, text, validate, error);
}

const FieldDefs& ColDef::GetFieldDefs() {
    // Built once, on the first call. The sample column is gone when the lambda returns, so its
    // addresses serve only to show where each member lies in a ColDef.
    static const FieldDefs fields = [] {
        FieldDefs f;
        ColDef s;
        f.AppendMember(24734, FieldDef::String, "ColDef", "heading", "Heading", &s, &s.m_heading);
        f.AppendMember(24735, FieldDef::Long, "ColDef", "decimals", "Decimals", &s, &s.m_decimals);
        f.AppendMember(24736, FieldDef::Long, "ColDef", "notation", "Notation", &s, &s.m_notation);
        f.AppendMember(24737, FieldDef::Long, "ColDef", "alignment", "Alignment", &s, &s.m_alignment);
        f.GetDef(24735)->SetRange(0, kMostColumnDecimals);
        f.GetDef(24736)->SetRange(0, FieldNotation);
        f.GetDef(24737)->SetRange(Left, Right);
        return f;
    }();
    return fields;
}

int ColDef::GetWidth(CDC* dc) const {
    if (!HasWidth()) {
        return -1;
    }
    return DefTable::ThousandthsToLogical(dc, CSize(static_cast<int>(m_width), 0)).cx;
}

void ColDef::SetWidth(CDC* dc, int width, int penWidth) {
    // With a width of 50 and a pen of 2, 48 units are converted; a pen wider than the column gives
    // 0, which HasWidth() counts as no width.
    const int own = width - penWidth;
    m_width = own < 0 ? 0 : DefTable::LogicalToThousandths(dc, CSize(own, 0)).cx;
}

ColDefs::ColDefs(const ColDefs& other) : MObArray(1, RUNTIME_CLASS(ColDef)) {
    AssignClones<ColDef>(other);
    Renumber();
}

ColDefs& ColDefs::operator=(const ColDefs& other) {
    AssignClones<ColDef>(other);
    // A list that does not own its columns leaves m_index alone, since it holds their place in the
    // owning list.
    if (OwnsElements()) {
        Renumber();
    }
    return *this;
}

int ColDefs::Add(ColDef* column) {
    const int at = MObArray::Add(column);
    if (OwnsElements() && column) {
        column->m_index = at;
    }
    return at;
}

void ColDefs::InsertAt(int at, ColDef* column) {
    MObArray::InsertAt(at, column);
    if (OwnsElements()) {
        Renumber(at);
    }
}

void ColDefs::DeleteAt(int at, int count) {
    MObArray::DeleteAt(at, count);
    if (OwnsElements()) {
        // Columns behind the gap have moved down: with column 2 of five deleted, the former 3 and
        // 4 become 2 and 3.
        Renumber(at);
    }
}

// Null entries are skipped. To visit further columns of the same field, pass the last index plus
// one as start. A column without a field answers to id 0.
ColDef* ColDefs::Find(unsigned id, int* at, int start) const {
    for (int i = start < 0 ? 0 : start; i < GetSize(); ++i) {
        if (GetAt(i) && GetAt(i)->GetFieldId() == id) {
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

void ColDefs::Renumber(int from) {
    for (int i = from < 0 ? 0 : from; i < GetSize(); ++i) {
        if (GetAt(i)) {
            GetAt(i)->m_index = i;
        }
    }
}

void ColDefs::Serialize(CArchive& ar) {
    MObArray::Serialize(ar);
    if (ar.IsLoading()) {
        for (int i = 0; i < GetSize(); ++i) {
            // GetAt() casts unchecked, so a null or foreign element must not stay in the list; it
            // is emptied before the exception.
            if (!GetAt(i) || !GetAt(i)->IsKindOf(RUNTIME_CLASS(ColDef))) {
                DeleteAll();
                AfxThrowArchiveException(CArchiveException::badClass);
            }
        }
        Renumber();
    }
}
