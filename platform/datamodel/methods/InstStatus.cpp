/*
 * Turns one field of a status record into a number. Text counts only when strtod reads it to the
 * end: "12.5" gives 12.5, "12 mL" stays kMissing.
 */
#include "platform/datamodel/methods/InstStatus.h"

#include <cstdlib>

IMPLEMENT_DYNCREATE(InstStatus, MethodRecord)
IMPLEMENT_DYNAMIC(NamedValue, CObject)

NamedValue::NamedValue(const FieldDefs& fields, UINT id, const MethodRecord& record) {
    if (const FieldDef* field = fields.GetDef(id))
        m_field = *field;
    const CString text = record.Value(id);
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (!text.IsEmpty() && end && *end == '\0')
        m_value = value;
}
