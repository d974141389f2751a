// The run-time records that report groups pass between them while a report is generated:
// used id pairs, the peak filter, legend lines, summary rows, fault marks of table rows and
// the per-object lists of composite groups. None of them is stored.
#pragma once

#include "platform/datamodel/storage/RowArray.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/Ids.h"
#include "platform/framework/types/MObArray.h"
#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/objects/CString.h"

// Summary function of a table column.
enum SumFunc {
    SumNone = 0,
    SumMin = 1,
    SumMax = 2,
    SumSum = 3,
    SumCount = 4,
    SumMean = 5,
    SumPctRSD = 6,
    SumStdDev = 7
};

// The typed owning array of the records: copies clone the elements; assignment empties the
// target (deleting what it owns) and appends clones (owning target) or the source's pointers.
template <class T> class RecordArray : public MObArray {
public:
    explicit RecordArray(int owns = 1) : MObArray(owns) {}
    RecordArray(const RecordArray& other) : MObArray(1) { AssignClones<T>(other); }
    RecordArray& operator=(const RecordArray& other) {
        AssignClones<T>(other);
        return *this;
    }
    T* GetAt(int i) const { return static_cast<T*>(MObArray::GetAt(i)); }
    T* operator[](int i) const { return GetAt(i); }
    virtual RecordArray* Clone() const { return new RecordArray(*this); }
};

class UsedId : public CObject {
public:
    UsedId(unsigned a = 0, unsigned b = 0) : m_a(a), m_b(b) {}
    bool operator==(const UsedId& other) const { return m_a == other.m_a && m_b == other.m_b; }
    virtual UsedId* Clone() const { return new UsedId(*this); }
    unsigned m_a, m_b;
};

class UsedIds : public RecordArray<UsedId> {
public:
    using RecordArray::RecordArray;
    bool Find(unsigned& a, unsigned& b) const;
};

class PeakId : public CObject {
    DECLARE_DYNCREATE(PeakId)
public:
    PeakId() = default;
    PeakId(unsigned id, int key, LPCTSTR name) : m_id(id), m_key(key), m_name(name) {}
    virtual PeakId* Clone() const { return new PeakId(*this); }
    unsigned m_id = 0;
    int m_key = -1;
    CString m_name;
};

class PeakIds : public RecordArray<PeakId> {
public:
    using RecordArray::RecordArray;
    PeakIds* Clone() const override { return new PeakIds(*this); }
    // From `start` on: 1 and the index of the first match, else 0 and -1 (index may be null).
    int Find(unsigned& id, int key, int* index, int start = 0) const;
    int Find(const CString& name, int* index, int start = 0) const;
};

class LegendLine : public CObject {
    DECLARE_DYNCREATE(LegendLine)
public:
    LegendLine() = default;
    LegendLine(LPCTSTR text, int pen) : m_text(text), m_pen(pen) {}
    virtual LegendLine* Clone() const { return new LegendLine(*this); }
    CString m_text;
    int m_pen = -1;
};

using LegendLines = RecordArray<LegendLine>;

class SumRow : public CObject {
    DECLARE_DYNCREATE(SumRow)
public:
    explicit SumRow(SumFunc function = SumNone) : m_function(function) {}
    virtual SumRow* Clone() const { return new SumRow(*this); }
    SumFunc m_function;
    FieldDefs m_fields;
};

class SumRows : public RecordArray<SumRow> {
public:
    using RecordArray::RecordArray;
    int FindByType(SumFunc f, int* index, int start = 0) const;
};

// One entry per table row: the fault records of the row, or null for none.
class FaultArray : public CObject {
public:
    explicit FaultArray(int owns = 1) : m_owns(owns) {}
    FaultArray(const FaultArray&) = delete;
    FaultArray& operator=(const FaultArray&) = delete;
    ~FaultArray() override { DeleteAll(); }
    virtual FaultArray* Clone() const { return nullptr; }
    void DeleteAll();
    CPtrArray m_entries;

private:
    int m_owns;
};

using FaultArrays = RecordArray<FaultArray>;
using PeakIdsAry = RecordArray<PeakIds>;

// Lists of ids, one per repetition of a composite group; the lists are not deleted.
using IdsAry = CPtrArray;
