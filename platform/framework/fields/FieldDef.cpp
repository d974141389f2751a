/*
 * Reads, writes, checks, compares and archives one typed value that lies m_offset bytes into an
 * object the caller supplies; the field holds no value itself, so one definition can serve many
 * records. GetDataPtr finds the place, and a null from it makes the readers and writers fail. Text
 * going in runs from Set through Validate, if asked for, then ParseText, and ends in StoreNumber
 * or StoreDate, while text fields are copied directly. Reading mostly goes through the double
 * form, with IsNull consulted first so that a missing-value marker is not taken for a number.
 */
#include "platform/framework/fields/FieldDef.h"

#include "platform/framework/types/Missing.h"
#include "platform/framework/types/NumberText.h"
#include "platform/framework/types/OraDate.h"
#include "platform/mfc/objects/CArchive.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Registers the class by name with schema 1, so that an archive can create a FieldDef through its
// default constructor and then fill it with Serialize.
IMPLEMENT_SERIAL(FieldDef, CObject, 1)

namespace {
// `value` with `decimals` digits after the point, as printf's "%.*f" writes it in the C locale, a
// rounded zero without its sign.
void FormatFixed(CString& text, int decimals, double value) {
    // The C++ library's conversion gives printf's digits exactly, without parsing a format; a text
    // longer than the buffer (a huge value, many decimals) goes through printf itself.
    std::array<char, 64> buffer;
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, decimals);
    if (error == std::errc())
        text = CString(buffer.data(), static_cast<int>(end - buffer.data()));
    else
        text.Format("%.*f", decimals, value);
    DropSignOfZero(text);
}

// Copies the bytes instead of dereferencing a cast pointer, because a field's offset need not be
// aligned for T. Store does the same in the other direction.
template <class T> T Load(const void* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <class T> void Store(void* p, T value) {
    std::memcpy(p, &value, sizeof value);
}

// The 12-byte date value: a DATE and a 32-bit status.
COleDateTime LoadDate(const void* p) {
    // The two parts are read separately, the double at byte 0 and the status at byte 8, because a
    // whole COleDateTime can be padded beyond the 12 bytes the record reserves. StoreDate must
    // keep the same layout.
    COleDateTime date(Load<double>(p));
    date.SetStatus(static_cast<COleDateTime::DateTimeStatus>(Load<int32_t>(static_cast<const char*>(p) + 8)));
    return date;
}

void StoreDate(void* p, const COleDateTime& date) {
    Store<double>(p, date.m_dt);
    Store<int32_t>(static_cast<char*>(p) + 8, static_cast<int32_t>(date.GetStatus()));
}

// "M/D/YYYY[ h:mm[:ss][ AM|PM]]" or "YYYY-MM-DD[ HH:MM:SS]".
bool ParseDate(LPCTSTR text, COleDateTime& date) {
    // The year-first form is tried first; only a text it refuses goes on to the slash form below.
    OraDate iso;
    if (iso.Parse(text)) {
        date = iso.ToOleDateTime();
        return date.GetStatus() == COleDateTime::valid;
    }
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
    if (std::sscanf(text, "%d/%d/%d%n", &month, &day, &year, &used) != 3)
        return false;
    // Each %n gives the characters consumed so far, which moves `rest` on. In "3/4/2024 2:05 PM"
    // the date takes 8, " 2:05" takes 5, and " PM" is left for the half-day test.
    const char* rest = text + used;
    if (*rest == ' ') {
        if (std::sscanf(rest, " %d:%d%n", &hour, &minute, &used) != 2)
            return false;
        rest += used;
        if (*rest == ':') {
            if (std::sscanf(rest, ":%d%n", &second, &used) != 1)
                return false;
            rest += used;
        }
        char half[3] = {};
        if (std::sscanf(rest, " %2[AaPpMm]%n", half, &used) == 1) {
            const bool pm = half[0] == 'P' || half[0] == 'p';
            if ((half[1] != 'M' && half[1] != 'm') || (!pm && half[0] != 'A' && half[0] != 'a') || hour < 1 ||
                hour > 12)
                return false;
            // 12 counts as 0 before the afternoon's 12 is added: 12 AM gives 0, 12 PM gives 12 and
            // 2 PM gives 14. The test above has already limited the hour to 1 to 12.
            hour = hour % 12 + (pm ? 12 : 0);
            rest += used;
        }
    }
    // Anything left over makes the whole text invalid, so "3/4/2024x" is not read as a date.
    if (*rest != '\0')
        return false;
    return date.SetDateTime(year, month, day, hour, minute, second) == 0;
}
} // namespace

FieldDef::FieldDef(UINT id, int type, int size, LPCTSTR table, LPCTSTR column, LPCTSTR caption, int offset)
    : m_id(id), m_type(type), m_offset(offset), m_size(size), m_table(table), m_column(column),
      m_caption(caption) {}

int FieldDef::Size() const {
    switch (m_type) {
    case Short: return 2;
    case Double: return 8;
    case Text:
    case Bytes: return m_size > 0 ? m_size : 0;
    case String: return static_cast<int>(sizeof(CString));
    case DateTime:
    case Date: return 12;
    // Ids, longs, floats, enumerations and booleans take four bytes; m_size plays no part for
    // them.
    default: return 4;
    }
}

int FieldDef::TextLimit() const {
    // An array of 21 bytes gives 20, one byte being kept for the terminator.
    return (m_type == Text || m_type == String) && m_size > 1 ? m_size - 1 : 0;
}

void FieldDef::SetTableColumn(LPCTSTR table, LPCTSTR column) {
    m_table = table;
    m_column = column;
}

void FieldDef::SetFormat(int width, int precision) {
    m_width = width;
    m_precision = precision;
}

void FieldDef::SetRange(double low, double high) {
    m_low = low;
    m_high = high;
}

void FieldDef::GetName(CString& name, int style) const {
    name = style == 1 && !m_caption.IsEmpty() ? m_caption : m_column;
}

void FieldDef::SetEnumDefs(const EnumDefs& enums) {
    // Makes a list of its own, so fields that shared the former list keep it. Copies of this field
    // made from now on share the new one.
    m_enums = std::make_shared<EnumDefs>(enums);
}

void* FieldDef::GetDataPtr(void* object) const {
    // A negative offset covers NoStorage, and a type code outside Id to Bytes has no known layout.
    // Both give null, as a null object does.
    if (!object || m_offset < 0 || (m_type < Id || m_type > Bytes))
        return nullptr;
    return static_cast<char*>(object) + m_offset;
}

const void* FieldDef::GetDataPtr(const void* object) const {
    return GetDataPtr(const_cast<void*>(object));
}

bool FieldDef::IsIntegral() const {
    return m_type == Id || m_type == Short || m_type == Long || m_type == Enumeration || m_type == Boolean;
}

// A field without a place counts as missing. Raw bytes have no marker, so with a place they are
// never missing.
BOOL FieldDef::IsNull(const void* object) const {
    const void* p = GetDataPtr(object);
    if (!p)
        return TRUE;
    switch (m_type) {
    case Id: return Load<UINT>(p) == 0;
    case Short: return Load<short>(p) == MissingShort;
    case Long:
    case Enumeration:
    case Boolean: return Load<int32_t>(p) == MissingLong;
    // The marker is narrowed to float just as SetNull narrows it, so that the exact comparison
    // holds.
    case Float: return Load<float>(p) == static_cast<float>(kMissing);
    case Double: return Load<double>(p) == kMissing;
    case Text: return Size() == 0 || *static_cast<const char*>(p) == '\0';
    case String: return static_cast<const CString*>(p)->IsEmpty();
    case DateTime:
    case Date: {
        // The system's empty date is 30 December 1899, midnight, as well as a null status.
        const COleDateTime date = LoadDate(p);
        return date.GetStatus() == COleDateTime::null ||
               (date.GetStatus() == COleDateTime::valid && date.m_dt == 0.0);
    }
    default: return FALSE;
    }
}

// Writes the markers that IsNull tests for; the two switches must change together. Raw bytes are
// left as they are, having no marker to write.
void FieldDef::SetNull(void* object) const {
    void* p = GetDataPtr(object);
    if (!p)
        return;
    switch (m_type) {
    case Id: return Store<UINT>(p, 0);
    case Short: return Store<short>(p, MissingShort);
    case Long:
    case Enumeration:
    case Boolean: return Store<int32_t>(p, MissingLong);
    case Float: return Store<float>(p, static_cast<float>(kMissing));
    case Double: return Store<double>(p, kMissing);
    case Text:
        if (Size() > 0)
            *static_cast<char*>(p) = '\0';
        return;
    case String: return static_cast<CString*>(p)->Empty();
    case DateTime:
    case Date: {
        COleDateTime null;
        null.SetStatus(COleDateTime::null);
        return StoreDate(p, null);
    }
    default: return;
    }
}

// A missing value is a success with `value` left at kMissing, whereas 1 means there is no place or
// no number to read. Dates give their day count, with the time of day as the fraction.
int FieldDef::Get(const void* object, double& value) const {
    const void* p = GetDataPtr(object);
    value = kMissing;
    if (!p)
        return 1;
    if (IsNull(object))
        return 0;
    switch (m_type) {
    case Id: value = Load<UINT>(p); return 0;
    case Short: value = Load<short>(p); return 0;
    case Long:
    case Enumeration:
    case Boolean: value = Load<int32_t>(p); return 0;
    case Float: value = Load<float>(p); return 0;
    case Double: value = Load<double>(p); return 0;
    case DateTime:
    case Date: value = LoadDate(p).m_dt; return 0;
    case Text:
    case String: {
        CString text;
        Get(object, text);
        char* end = nullptr;
        const double number = std::strtod(text, &end);
        // The whole text must be a number: "12.5" reads as 12.5, but "12.5 mg" fails and leaves
        // `value` at kMissing.
        if (end == static_cast<LPCTSTR>(text) || *end != '\0')
            return 1;
        value = number;
        return 0;
    }
    default: return 1;
    }
}

int FieldDef::Get(const void* object, int& value) const {
    value = MissingLong;
    const void* p = GetDataPtr(object);
    if (!p)
        return 1;
    // Going through double would refuse ids above 2147483647 in the range test below; here
    // 4294967295 comes back as -1 and can be cast back to UINT.
    if (m_type == Id) { // ids keep their bits, 0 meaning none
        value = static_cast<int>(Load<UINT>(p));
        return 0;
    }
    double number = 0.0;
    if (const int status = Get(object, number))
        return status;
    // The double form of a missing value is kMissing, which would otherwise be returned as the
    // plain integer -50000; `value` already holds MissingLong.
    if (IsNull(object))
        return 0;
    // Written as a negated test so that NaN fails too; converting a number outside int's range
    // would be undefined.
    if (!(number >= -2147483648.0 && number < 2147483648.0))
        return 1;
    value = static_cast<int>(number); // truncation toward zero
    return 0;
}

int FieldDef::Get(const void* object, CString& value) const {
    value.Empty();
    const void* p = GetDataPtr(object);
    if (!p)
        return 1;
    if (IsNull(object))
        return 0;
    switch (m_type) {
    case Text: {
        const char* text = static_cast<const char*>(p);
        // The search for the terminator stops at Size(), so an array filled to its last byte is
        // not read beyond its end.
        value = CString(text, static_cast<int>(strnlen(text, static_cast<size_t>(Size()))));
        return 0;
    }
    case String: value = *static_cast<const CString*>(p); return 0;
    case DateTime: value = LoadDate(p).Format(DWORD{0}, LCID{0x400}); return 0;
    case Date: value = LoadDate(p).Format(COleDateTime::VAR_DATEVALUEONLY, LCID{0x400}); return 0;
    case Float:
    case Double: {
        double number = 0.0;
        Get(object, number);
        // A negative precision counts as 0 when the number of decimals is worked out.
        FormatFixed(value, TraceDecimals(number, m_precision < 0 ? 0 : m_precision), number);
        return 0;
    }
    case Id: value = CString(std::to_string(Load<UINT>(p))); return 0;
    case Short:
    case Long:
    case Enumeration:
    case Boolean: {
        int number = 0;
        Get(object, number);
        // A value without an entry in the list is shown as its number, so it stays visible instead
        // of turning into empty text.
        if ((m_type == Enumeration || m_type == Boolean) && m_enums && m_enums->Find(number))
            value = m_enums->GetText(number);
        else
            value = CString(std::to_string(number));
        return 0;
    }
    default: return 1;
    }
}

int FieldDef::Get(const void* object, COleDateTime& value) const {
    value = COleDateTime();
    value.SetStatus(COleDateTime::null);
    const void* p = GetDataPtr(object);
    if (!p || !IsDate())
        return 1;
    // The stored status comes along, so a null date is a successful read and the caller has to
    // look at the status.
    value = LoadDate(p);
    return 0;
}

// Stores a number in the field's own type, with 1 for one that does not fit; ranges are tested
// before the casts, which would otherwise be undefined. Fractions are cut for whole-number types,
// so 3.9 becomes 3. Markers get no special treatment: -32768 put into a short then reads as
// missing. Date fields refuse numbers.
int FieldDef::StoreNumber(void* object, double value) const {
    void* p = GetDataPtr(object);
    if (!p)
        return 1;
    if (!std::isfinite(value))
        return 1;
    switch (m_type) {
    case Id:
        if (value < 0.0 || value > 4294967295.0)
            return 1;
        Store<UINT>(p, static_cast<UINT>(value));
        return 0;
    case Short:
        if (value < -32768.0 || value > 32767.0)
            return 1;
        Store<short>(p, static_cast<short>(value));
        return 0;
    case Long:
    case Enumeration:
    case Boolean:
        if (value < -2147483648.0 || value > 2147483647.0)
            return 1;
        Store<int32_t>(p, static_cast<int32_t>(value));
        return 0;
    case Float: Store<float>(p, static_cast<float>(value)); return 0;
    case Double: Store<double>(p, value); return 0;
    case Text:
    case String: {
        CString text;
        FormatFixed(text, TraceDecimals(value, m_precision < 0 ? 0 : m_precision), value);
        // This cannot recurse, since the text overload copies straight into text fields and comes
        // back to StoreNumber only for numeric types.
        return Set(object, text, 0);
    }
    default: return 1;
    }
}

int FieldDef::Set(void* object, int value, int validate) const {
    if (validate) {
        // The number is checked as text so that typed and computed values obey the same rules in
        // Validate.
        CString text;
        text.Format("%d", value);
        if (Validate(text))
            return 1;
    }
    return StoreNumber(object, value);
}

int FieldDef::Set(void* object, double value, int validate) const {
    if (validate) {
        CString text;
        // Seventeen significant digits bring a double back unchanged, so the value checked is
        // exactly the value stored.
        text.Format("%.17g", value);
        if (Validate(text))
            return 1;
    }
    return StoreNumber(object, value);
}

int FieldDef::Set(void* object, LPCTSTR text, int validate, CString* error) const {
    void* p = GetDataPtr(object);
    if (!p) {
        if (error)
            *error = "The field has no place to hold a value.";
        return 1;
    }
    const CString value = text ? text : "";
    if (validate && Validate(value, error))
        return 1;
    // Empty or null text means missing, and this comes after validation, which accepts it. Numeric
    // and date fields would fail in ParseText if the empty text went on.
    if (value.IsEmpty()) {
        SetNull(object);
        return 0;
    }
    switch (m_type) {
    case Text: {
        if (Size() == 0)
            return 1;
        // Without validation a long text is cut to leave room for the terminator: "abcdef" in a
        // 4-byte array is stored as "abc".
        const int n = value.GetLength() < Size() - 1 ? value.GetLength() : Size() - 1;
        std::memcpy(p, static_cast<LPCTSTR>(value), static_cast<size_t>(n));
        static_cast<char*>(p)[n] = '\0';
        return 0;
    }
    case String: *static_cast<CString*>(p) = value; return 0;
    case Bytes: return 1;
    default: {
        double number = 0.0;
        COleDateTime date;
        // Parsed again even after Validate, which reports only whether the text is good and does
        // not hand back the value.
        if (const int status = ParseText(value, number, date, error))
            return status;
        if (IsDate())
            return Set(object, date);
        return StoreNumber(object, number);
    }
    }
}

int FieldDef::Set(void* object, const COleDateTime& value) const {
    void* p = GetDataPtr(object);
    if (!p || !IsDate())
        return 1;
    StoreDate(p, value);
    return 0;
}

// Turns text into `date` for the date types or into `number` for the others, and leaves the other
// output alone. Validate and Set both rely on it, so they agree on what can be read.
int FieldDef::ParseText(LPCTSTR text, double& number, COleDateTime& date, CString* error) const {
    auto fail = [error](LPCTSTR message) {
        if (error)
            *error = message;
        return 1;
    };
    if (IsDate())
        return ParseDate(text, date) ? 0 : fail("Not a valid date.");
    const bool listed = (m_type == Enumeration || m_type == Boolean) && m_enums && !m_enums->IsEmpty();
    if (listed) {
        // Entry texts come before numbers, so a list entry whose text is "2" gives that entry's
        // value, which need not be 2. Find by text yields an index, negative when absent.
        const int index = m_enums->Find(text);
        if (index >= 0) {
            number = m_enums->GetAt(index).m_value;
            return 0;
        }
    }
    // strtod sets errno on overflow but does not clear it, so an old ERANGE would make a good
    // number fail.
    errno = 0;
    char* end = nullptr;
    number = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == text || *end != '\0' || errno == ERANGE || !std::isfinite(number))
        return fail("Not a number.");
    // "4.0" is accepted for a whole-number field, "4.5" is not.
    if (IsIntegral() && number != std::trunc(number))
        return fail("Not a whole number.");
    if (listed && !m_enums->Find(static_cast<int>(number)))
        return fail("Not one of the listed values.");
    return 0;
}

int FieldDef::Validate(LPCTSTR text, CString* error) const {
    const CString value = text ? text : "";
    if (value.IsEmpty())
        return 0; // empty means missing
    auto fail = [error](LPCTSTR message) {
        if (error)
            *error = message;
        return 1;
    };
    // Strictly less, because the terminator needs a byte: a 10-byte field takes at most 9.
    if (m_type == Text)
        return value.GetLength() < Size() ? 0 : fail("The text is too long.");
    if (IsText() || m_type == Bytes)
        return 0;
    double number = 0.0;
    COleDateTime date;
    if (const int status = ParseText(value, number, date, error))
        return status;
    // An enumeration with a list was checked against it in ParseText, so no range is applied to
    // it. Booleans do go on to the range tests.
    if (IsDate() || m_type == Enumeration)
        return 0;
    // The limits of the storage type come first and match those in StoreNumber. Float and double
    // are left open here, ParseText having refused infinities.
    const double low = m_type == Short                       ? -32768.0
                       : m_type == Id                        ? 0.0
                       : m_type == Float || m_type == Double ? -HUGE_VAL
                                                             : -2147483648.0;
    const double high = m_type == Short                       ? 32767.0
                        : m_type == Id                        ? 4294967295.0
                        : m_type == Float || m_type == Double ? HUGE_VAL
                                                              : 2147483647.0;
    if (number < low || number > high)
        return fail("The number is out of range.");
    // kMissing marks an open side, so -50000.0 itself cannot serve as a limit. Both ends belong to
    // the range: with 0 to 1, both 0 and 1 pass.
    if ((m_low != kMissing && number < m_low) || (m_high != kMissing && number > m_high)) {
        // The message names the range, so that the user knows what to type.
        CString range;
        if (m_low != kMissing && m_high != kMissing)
            range.Format("The value must lie from %.10g to %.10g.", m_low, m_high);
        else if (m_low != kMissing)
            range.Format("The value must be at least %.10g.", m_low);
        else
            range.Format("The value must be at most %.10g.", m_high);
        return fail(range);
    }
    return 0;
}

int FieldDef::Compare(const void* a, const void* b) const {
    const bool nullA = IsNull(a);
    const bool nullB = IsNull(b);
    // Two missing values are equal, which keeps the order consistent for sorting; past this point
    // both objects are known to have a place.
    if (nullA || nullB)
        return nullA == nullB ? 0 : nullA ? -1 : 1;
    if (IsText()) {
        CString ta, tb;
        Get(a, ta);
        Get(b, tb);
        return ta.Compare(tb);
    }
    if (m_type == Bytes)
        return std::memcmp(GetDataPtr(a), GetDataPtr(b), static_cast<size_t>(Size()));
    // A double holds 32-bit integers exactly, so ids and longs compare without loss. Enumerations
    // are ordered by value, not by their displayed text.
    double va = 0.0, vb = 0.0;
    Get(a, va);
    Get(b, vb);
    return va < vb ? -1 : va > vb ? 1 : 0;
}

// The order and widths of the stored items are the archive format, so the two branches must mirror
// each other. Members go through fixed-width types for that reason.
void FieldDef::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_id) << static_cast<LONG>(m_type) << static_cast<LONG>(m_offset)
           << static_cast<LONG>(m_size) << m_table << m_column << m_caption << m_unit
           << static_cast<LONG>(m_width) << static_cast<LONG>(m_precision) << m_low << m_high;
        // This byte tells the reader whether a list follows; without it the reader could not know
        // where the field ends.
        ar << static_cast<BYTE>(m_enums ? 1 : 0);
        if (m_enums)
            m_enums->Serialize(ar);
    } else {
        DWORD id = 0;
        LONG type = 0, offset = 0, size = 0, width = 0, precision = 0;
        BYTE hasEnums = 0;
        ar >> id >> type >> offset >> size >> m_table >> m_column >> m_caption >> m_unit >> width >>
            precision >> m_low >> m_high >> hasEnums;
        m_id = id;
        m_type = type;
        m_offset = offset;
        m_size = size;
        m_width = width;
        m_precision = precision;
        // Drops the former list, so a field stored without one does not keep it. A loaded list
        // belongs to this field alone, even if several fields shared it when they were stored.
        m_enums.reset();
        if (hasEnums) {
            auto enums = std::make_shared<EnumDefs>();
            enums->Serialize(ar);
            m_enums = enums;
        }
    }
}

IMPLEMENT_SERIAL(FieldInt, FieldDef, 1)
IMPLEMENT_SERIAL(FieldBool, FieldDef, 1)
IMPLEMENT_SERIAL(FieldEnum, FieldDef, 1)

namespace {
// Returns the list by value, so the constructors below can pass it directly to SetEnumDefs, which
// makes its own copy.
EnumDefs ListFromResource(UINT listId) {
    EnumDefs list;
    list.LoadFromResource(listId);
    return list;
}
} // namespace

// Size 0 is enough because Size() gives 4 for a long whatever m_size holds. With an empty caption,
// GetName falls back to the column name.
FieldInt::FieldInt(UINT id, LPCTSTR table, LPCTSTR column, int offset, int width, double low, double high)
    : FieldDef(id, Long, 0, table, column, "", offset) {
    SetFormat(width, 0);
    SetRange(low, high);
}

FieldBool::FieldBool(UINT id, LPCTSTR table, LPCTSTR column, int offset, UINT listId)
    : FieldDef(id, Boolean, 0, table, column, "", offset) {
    // Validate applies this range to booleans as well as the list, so a listed value other than 0
    // or 1 is still refused.
    SetRange(0.0, 1.0);
    SetEnumDefs(ListFromResource(listId));
}

FieldEnum::FieldEnum(UINT id, LPCTSTR table, LPCTSTR column, int offset, UINT listId)
    : FieldDef(id, Enumeration, 0, table, column, "", offset) {
    // No range is set, since Validate returns for enumerations before it looks at one.
    SetEnumDefs(ListFromResource(listId));
}
