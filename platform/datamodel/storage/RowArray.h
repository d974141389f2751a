// RowArray: row records of a query, each a block laid out by the offsets of a field list
// (SqlHelper::FigureOffsets); an owning array frees its records. RowArrays: an owning
// list of row arrays (the groups of a table).
#pragma once

#include "platform/framework/types/MObArray.h"
#include "platform/mfc/collections/CObArray.h"

class RowArray : public CObject {
    DECLARE_DYNAMIC(RowArray)
public:
    explicit RowArray(int ownsElements = 1) : m_owns(ownsElements) {}
    RowArray(const RowArray&) = delete;
    RowArray& operator=(const RowArray&) = delete;
    ~RowArray() override;

    // A new zeroed record of `size` bytes, freed by DeleteRow (or an owning array).
    static void* NewRow(int size);
    static void DeleteRow(void* row);
    // A new record holding a byte copy of `row`.
    static void* CopyRow(const void* row, int size);

    int GetSize() const { return m_rows.GetSize(); }
    void* GetAt(int i) const { return m_rows.GetAt(i); }
    void* operator[](int i) const { return m_rows.GetAt(i); }
    int Add(void* row) { return m_rows.Add(row); }
    void SetAt(int i, void* row) { m_rows.SetAt(i, row); }
    void InsertAt(int i, void* row) { m_rows.InsertAt(i, row); }
    // Empties the array without freeing the records.
    void RemoveAll() { m_rows.RemoveAll(); }
    void RemoveAt(int i, int count = 1) { m_rows.RemoveAt(i, count); }
    // Empties the array, freeing the records when it owns them.
    void DeleteAll();
    // Removes `count` records from `index` (clipped), freeing them when it owns them.
    void DeleteAt(int index, int count = 1);

    int OwnsElements() const { return m_owns; }
    void SetOwnsElements(int owns) { m_owns = owns; }

private:
    CPtrArray m_rows;
    int m_owns;
};

class RowArrays : public MObArray {
    DECLARE_DYNAMIC(RowArrays)
public:
    RowArrays() : MObArray(1) {}
    RowArray* GetAt(int i) const { return static_cast<RowArray*>(MObArray::GetAt(i)); }
    int Append(RowArray* rows) { return Add(rows); }
};
