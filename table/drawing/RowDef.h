// RowDef: one table row, a wrapper around a host object that the table never dereferences,
// with the row's flags, image, position and heading label. RowDefs: an ordered list of
// rows; an owning list deletes its rows and keeps each row's index equal to its position,
// a borrowing one (a selection, a clipboard or drag list) leaves the indices alone.
//
// Archive of a row (schema 1): its class record, then row flags, image index and index as three
// 32-bit integers. Rows stored bare (without the class record) still load.
// Host data, label and colour stay behind.
#pragma once

#include "platform/framework/types/MObArray.h"
#include "platform/mfc/objects/CString.h"

class RowDef : public CObject {
    DECLARE_SERIAL(RowDef)
public:
    static constexpr COLORREF NoColor = 0xFF000000; // the table's background applies

    RowDef() = default;
    RowDef(void* data, int flags, int image);
    // Copies keep everything but the label.
    RowDef(const RowDef& other);
    virtual RowDef& operator=(const RowDef& other);
    ~RowDef() override = default;
    RowDef* Clone() const { return new RowDef(*this); }

    void Serialize(CArchive& ar) override;
    void InitClass();
    void CopyClass(const RowDef& other);

    void* m_data = nullptr;
    int m_flags = 1;
    int m_image = 0;
    int m_index = -1;
    CString m_label; // empty: the heading shows index + 1
    COLORREF m_color = NoColor;
};

class RowDefs : public MObArray {
    DECLARE_DYNAMIC(RowDefs)
public:
    explicit RowDefs(int owns = 1) : MObArray(owns) {}
    RowDefs(const RowDefs& other);
    RowDefs& operator=(const RowDefs& other);

    RowDef* GetAt(int i) const { return static_cast<RowDef*>(MObArray::GetAt(i)); }
    RowDef* operator[](int i) const { return GetAt(i); }

    int Add(RowDef* row);
    // An owning list holds a row once, so it inserts `count` copies only when borrowing.
    void InsertAt(int at, RowDef* row, int count = 1);
    void DeleteAt(int at, int count = 1);
    void RemoveAt(int at, int count = 1);
    void SetRowDefIndices(int from);

    BOOL Find(const RowDef* row, int* at) const;
    RowDef* FindData(const void* data, int* at);
    const RowDef* FindData(const void* data, int* at) const;
};
