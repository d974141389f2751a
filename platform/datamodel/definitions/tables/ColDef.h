// ColDef: one column of a table definition: the field it shows, its heading, alignment,
// visibility, editor kind, stored and measured sizes and the number format of a
// floating-point field. ColDefs: the owning, ordered list of a definition's columns; it
// keeps every column's position equal to its index.
//
// Archive of a column (schema 1): the field (an object with its class), heading, alignment,
// hidden flag, editor kind, stored width, the two number settings. Measured sizes and the
// selection are not stored.
#pragma once

#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldDef.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/MObArray.h"
#include "platform/mfc/objects/CRect.h"

class CDC;

class ColDef : public CObject {
    DECLARE_SERIAL(ColDef)
public:
    enum Alignment { Left = 0, Centre = 1, Right = 2 };
    // Editor kinds: 0 plain; 2 and 3 drop-down lists whose entries come from the host.
    enum { EditPlain = 0, EditDropList = 2, EditDropCombo = 3 };
    // The number settings that mean "as the field says".
    static constexpr int FieldDecimals = static_cast<int>(0x80000000);
    static constexpr int FieldNotation = 2;
    static constexpr int NotMeasured = -1;

    ColDef() = default;
    // A column over a copy of `field`: visible unless `hidden`, with the editor kind and a
    // stored width in thousandths of an inch (negative: none). Numbers align right, the
    // rest left.
    ColDef(const FieldDef* field, int visible, int editKind, int selected, long width);
    ColDef(const ColDef& other);
    ColDef& operator=(const ColDef& other);
    ~ColDef() override = default;
    ColDef* Clone() const { return new ColDef(*this); }

    void Serialize(CArchive& ar) override;

    const FieldDef* GetFieldDef() const { return m_field.get(); }
    // The field with the column settings a report table keeps for it (heading, summaries and the
    // rest): a plain field, as older definitions hold, becomes such a copy of itself here, once.
    // Null for a column without a field.
    FieldCol* GetFieldCol();
    UINT GetFieldId() const { return m_field ? m_field->GetId() : 0; }
    int FieldType() const { return m_field ? m_field->Type() : FieldDef::Id; }

    // The heading: the column's own text, or the field's name when it has none. Style 1
    // puts the field's unit, in parentheses, on a second line of a heading taken from the
    // field.
    CString Heading(int style) const;
    // The size of Heading(style) in the DC's current font; several lines are allowed.
    CSize GetHeadingSize(CDC* dc, int style) const;
    // The column's name for exports: its heading, else the field's name in that style.
    void GetName(CString& name, int style) const;
    // The host object's value as text, in the column's number format; empty when missing.
    // Nonzero when the field has no place in the object.
    int Get(const void* data, CString& text) const;
    // Decimals used for the column's numbers.
    int Precision() const;
    // Stores a text into the host object through the field (validated when asked); 0 on
    // success, else nonzero with the reason in *error.
    int Set(void* data, LPCTSTR text, int validate, CString* error) const;

    // The fields of a column's own settings, for editing a column in a dialog: 24734
    // heading, 24735 decimals, 24736 notation, 24737 alignment.
    static const FieldDefs& GetFieldDefs();

    // Whether the column has a width of its own. A width of 0 is none: the column would not show at
    // all, so it is measured as a column without one is.
    bool HasWidth() const { return m_width > 0; }
    // The stored width in the DC's logical units; negative when none.
    int GetWidth(CDC* dc) const;
    // Stores `width` less the grid pen's `penWidth`, as thousandths of an inch.
    void SetWidth(CDC* dc, int width, int penWidth);
    long StoredWidth() const { return m_width; }

    CString m_heading; // empty: the field's name
    int m_alignment = Left;
    int m_hidden = 0;
    int m_selected = 0;
    int m_editKind = EditPlain;
    int m_editable = 1;                     // 0: the column is never edited in place
    UINT m_ownerList = 0;                   // handed to the host with its list requests, uninterpreted
    int m_decimals = FieldDecimals;         // first number setting: decimals
    int m_notation = FieldNotation;         // second: 0 fixed, 1 exponential, 2 the field's
    long m_width = -1;                      // stored width, thousandths of an inch; negative: none
    int m_index = -1;                       // position in the owning ColDefs
    CSize m_size{NotMeasured, NotMeasured}; // measured width and heading height

private:
    std::unique_ptr<FieldDef> m_field;
};

class ColDefs : public MObArray {
    DECLARE_SERIAL(ColDefs)
public:
    explicit ColDefs(int ownsElements = 1) : MObArray(ownsElements, RUNTIME_CLASS(ColDef)) {}
    ColDefs(const ColDefs& other);
    ColDefs& operator=(const ColDefs& other);

    ColDef* GetAt(int i) const { return static_cast<ColDef*>(MObArray::GetAt(i)); }
    ColDef* operator[](int i) const { return GetAt(i); }
    int Add(ColDef* column);
    void InsertAt(int at, ColDef* column);
    void DeleteAt(int at, int count = 1);
    // The first column at or after `start` showing field `id`; its index in *at (-1 when none).
    ColDef* Find(unsigned id, int* at = nullptr, int start = 0) const;
    // Sets each column's position from `from` on.
    void Renumber(int from = 0);

    void Serialize(CArchive& ar) override;
};
