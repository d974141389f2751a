/*
 * Builds field entries picked from a field definition, describes their own members as field lists,
 * and stores them in archives. Each list is built once, on first request, from a
 * default-constructed prototype that shows where the members lie. FieldOrder reuses FieldSum's
 * rows and archive record and adds its direction after them.
 */
#include "platform/framework/fields/FieldSum.h"

#include "platform/mfc/objects/CArchive.h"

IMPLEMENT_SERIAL(FieldSum, FieldDef, 1)
IMPLEMENT_SERIAL(FieldOrder, FieldSum, 1)

namespace {
// The host's list of a sort key's directions, one a line: ascending (0), descending (1).
constexpr UINT kSortDirectionNames = 1375;
} // namespace

FieldSum::FieldSum(const FieldDef* field, int dbClass) : m_dbClass(dbClass) {
    // A null field leaves the FieldDef defaults, with only the database class taken over. The
    // assignment copies the FieldDef part alone, so passing another FieldSum does not carry over
    // its label, function or qualifier.
    if (field)
        FieldDef::operator=(*field);
}

FieldSum::FieldSum(UINT id, int type, int size, LPCTSTR table, LPCTSTR column)
    : FieldDef(id, type, size, table, column) {}

void FieldSum::AddOwnFields(FieldDefs& list, const FieldSum& proto, LPCTSTR table, const CString& label) {
    auto add = [&](UINT id, int type, LPCTSTR column, LPCTSTR caption, const void* member) {
        list.AppendMember(id, type, table, column, caption, &proto, member);
    };
    add(29412, FieldDef::String, "caption", "Field", &proto.m_caption);
    add(LabelField, FieldDef::String, "label", "Label", &label);
    add(29414, FieldDef::String, "unit", "Unit", &proto.m_unit);
    add(29415, FieldDef::Long, "width", "Width", &proto.m_width);
    add(29416, FieldDef::Long, "precision", "Decimals", &proto.m_precision);
    add(29417, FieldDef::String, "table", "Table", &proto.m_table);
    add(29418, FieldDef::String, "functiontext", "Function Text", &proto.m_functionText);
    add(FunctionField, FieldDef::Enumeration, "function", "Function", &proto.m_function);
    add(QualifiedField, FieldDef::Boolean, "qualified", "Qualified", &proto.m_qualified);
    add(29421, FieldDef::String, "qualifier", "Qualifier", &proto.m_qualifier);
}

const FieldDefs& FieldSum::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        // The prototype is gone once the lambda returns, so nothing in the finished list may rely
        // on its address.
        const FieldSum proto;
        AddOwnFields(list, proto, "FieldSum", proto.m_label);
        return list;
    }();
    return fields;
}

void FieldSum::Serialize(CArchive& ar) {
    FieldDef::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_label << m_functionText << static_cast<LONG>(m_function) << static_cast<LONG>(m_qualified)
           << m_qualifier << static_cast<LONG>(m_dbClass) << static_cast<LONG>(m_usable);
    } else {
        // Must read in exactly the order of the storing branch. The int members pass through LONG
        // locals because they were written as LONG.
        LONG function = 0, qualified = 0, dbClass = 0, usable = 0;
        ar >> m_label >> m_functionText >> function >> qualified >> m_qualifier >> dbClass >> usable;
        m_function = function;
        m_qualified = qualified;
        m_dbClass = dbClass;
        m_usable = usable;
    }
}

const FieldDefs& FieldOrder::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs list;
        const FieldOrder proto;
        // With m_caption as the label, rows 29412 and 29413 both read the caption; the inherited
        // m_label is still archived but has no row here.
        AddOwnFields(list, proto, "FieldOrder", proto.m_caption);
        auto* direction = new FieldEnum(DirectionField, "FieldOrder", "direction",
                                        FieldDef::OffsetIn(&proto, &proto.m_descending), kSortDirectionNames);
        direction->SetCaption("Direction");
        list.Append(direction);
        return list;
    }();
    return fields;
}

void FieldOrder::Serialize(CArchive& ar) {
    // The base record comes first in both directions, so the direction is the last value of a
    // stored key.
    FieldSum::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_descending);
    } else {
        LONG descending = 0;
        ar >> descending;
        m_descending = descending;
    }
}
