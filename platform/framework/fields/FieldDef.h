// A field: one value of a host object or of a row record, found at a byte offset, with its
// id, type, caption, unit, display width and precision, database table and column, an
// optional enumeration and an optional range.
//
// Storage by type code:
//   0 id (UINT), 1 short, 2 long (int32), 6 enumeration value (int32), 8 boolean (int32),
//   3 float, 4 double, 5 text in a byte array of Size() bytes (always terminated),
//   9 text as a CString member of a host object, 7 date and time and 10 date: a 12-byte
//   date value (a DATE double and a 32-bit status, as in COleDateTime), 11 raw bytes of
//   Size() bytes.
// A missing value is marked: -32768 (short), -2147483648 (long, enumeration, boolean),
// -50000.0 (float, double), 0 (id), the empty text, or a date of null status or at the
// null date (30 December 1899, midnight).
#pragma once

#include "platform/framework/fields/EnumDefs.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/COleDateTime.h"
#include "platform/mfc/objects/CString.h"

#include <memory>
#include <utility>

class FieldDef : public CObject {
    DECLARE_SERIAL(FieldDef)
public:
    enum Types {
        Id = 0,
        Short = 1,
        Long = 2,
        Float = 3,
        Double = 4,
        Text = 5,
        Enumeration = 6,
        DateTime = 7,
        Boolean = 8,
        String = 9,
        Date = 10,
        Bytes = 11
    };
    static constexpr int NoStorage = -2; // offset of a field without a place in the record
    static constexpr int MissingLong = -2147483647 - 1;
    static constexpr short MissingShort = -32768;

    FieldDef() = default;
    // `size` is the byte size of text (5) and raw (11) fields; other types have their own.
    FieldDef(UINT id, int type, int size, LPCTSTR table, LPCTSTR column, LPCTSTR caption = "",
             int offset = NoStorage);
    FieldDef(const FieldDef&) = default;
    FieldDef& operator=(const FieldDef&) = default;
    ~FieldDef() override = default;

    virtual FieldDef* Clone() const { return new FieldDef(*this); }

    UINT GetId() const { return m_id; }
    void SetId(UINT id) { m_id = id; }
    int Type() const { return m_type; }
    void SetType(int type) { m_type = type; }
    int GetOffset() const { return m_offset; }
    void SetOffset(int offset) { m_offset = offset; }
    // Bytes the value takes in a record.
    int Size() const;
    // The size of a text's byte array, its terminator included; a CString member takes the size of the
    // stored field it stands for, which bounds it alike.
    void SetSize(int size) { m_size = size; }
    // The most bytes of text a value holds: a text's size less its terminator; 0 for no bound (a CString
    // member given no size, a value of another type).
    int TextLimit() const;
    const CString& GetTable() const { return m_table; }
    const CString& GetColumn() const { return m_column; }
    void SetTableColumn(LPCTSTR table, LPCTSTR column);
    const CString& GetCaption() const { return m_caption; }
    void SetCaption(LPCTSTR caption) { m_caption = caption; }
    const CString& GetUnit() const { return m_unit; }
    void SetUnit(LPCTSTR unit) { m_unit = unit; }
    int GetWidth() const { return m_width; }
    int GetPrecision() const { return m_precision; }
    void SetFormat(int width, int precision);
    // Valid values lie in [low, high]; -50000.0 leaves a side open.
    void SetRange(double low, double high);
    double GetLow() const { return m_low; }
    double GetHigh() const { return m_high; }

    // Style 0: the column name; 1: the caption (the column name when there is none).
    void GetName(CString& name, int style = 1) const;
    // The enumeration texts; null when the field has none.
    EnumDefs* GetEnumDefs() const { return m_enums.get(); }
    void SetEnumDefs(const EnumDefs& enums);
    // Takes `enums` themselves, not a copy: a text changed in them reads changed in this field, its
    // copies and every other field given them.
    void ShareEnumDefs(std::shared_ptr<EnumDefs> enums) { m_enums = std::move(enums); }
    // A boolean that may also be unknown (missing): edited with a three-state check box.
    BOOL IsThreeState() const { return m_threeState; }
    void SetThreeState(BOOL threeState) { m_threeState = threeState; }

    // The place of the value in an object or record; null without one.
    void* GetDataPtr(void* object) const;
    const void* GetDataPtr(const void* object) const;

    // Reading: 0 on success, nonzero without a place or for an unreadable type. A missing
    // value reads as -2147483648, -50000.0, empty text or a null date. Text of a number uses
    // the precision; text of an enumeration value is its enumeration text.
    int Get(const void* object, int& value) const;
    int Get(const void* object, double& value) const;
    int Get(const void* object, CString& value) const;
    int Get(const void* object, COleDateTime& value) const;

    // Writing: 0 on success, nonzero on failure (with the reason in *error for text). With
    // `validate` the value must pass Validate first.
    int Set(void* object, int value, int validate = 0) const;
    int Set(void* object, double value, int validate = 0) const;
    int Set(void* object, LPCTSTR text, int validate = 1, CString* error = nullptr) const;
    int Set(void* object, const COleDateTime& value) const;

    void SetNull(void* object) const;
    BOOL IsNull(const void* object) const;

    // Orders two objects by this field: negative, 0 or positive. A missing value comes first.
    int Compare(const void* a, const void* b) const;
    // Nonzero, with a message in *error, when `text` is not a value of this field: not a
    // number, not an enumeration text, not a date, out of range or too long.
    int Validate(LPCTSTR text, CString* error = nullptr) const;

    void Serialize(CArchive& ar) override;

    // The byte offset of a member within an object (taken from a sample object), for field
    // lists that describe the members of a class.
    static int OffsetIn(const void* object, const void* member) {
        return static_cast<int>(static_cast<const char*>(member) - static_cast<const char*>(object));
    }

private:
    bool IsIntegral() const;
    bool IsFloating() const { return m_type == Float || m_type == Double; }
    bool IsText() const { return m_type == Text || m_type == String; }
    bool IsDate() const { return m_type == DateTime || m_type == Date; }
    int ParseText(LPCTSTR text, double& number, COleDateTime& date, CString* error) const;
    int StoreNumber(void* object, double value) const;

protected:
    UINT m_id = 0;
    int m_type = Id; // a blank field: type 0
    int m_offset = NoStorage;
    int m_size = 0;
    CString m_table;
    CString m_column;
    CString m_caption;
    CString m_unit;
    int m_width = 10;
    int m_precision = 0;
    double m_low = kMissing;
    double m_high = kMissing;
    BOOL m_threeState = FALSE; // not stored: field lists are made in code

private:
    std::shared_ptr<EnumDefs> m_enums; // shared between copies
};

// Kinds used to describe the members of a class, each with its display texts loaded from
// a string resource list (one text per line, the line number being the value).
class FieldInt : public FieldDef {
    DECLARE_SERIAL(FieldInt)
public:
    FieldInt() = default;
    FieldInt(UINT id, LPCTSTR table, LPCTSTR column, int offset, int width, double low, double high);
    FieldDef* Clone() const override { return new FieldInt(*this); }
};

class FieldBool : public FieldDef {
    DECLARE_SERIAL(FieldBool)
public:
    FieldBool() = default;
    FieldBool(UINT id, LPCTSTR table, LPCTSTR column, int offset, UINT listId);
    FieldDef* Clone() const override { return new FieldBool(*this); }
};

class FieldEnum : public FieldDef {
    DECLARE_SERIAL(FieldEnum)
public:
    FieldEnum() = default;
    FieldEnum(UINT id, LPCTSTR table, LPCTSTR column, int offset, UINT listId);
    FieldDef* Clone() const override { return new FieldEnum(*this); }
};
