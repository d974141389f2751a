// A summary function printed under a table column (sum, mean and so on, by number), with
// its limits and number format, and the owning list of them.
#pragma once

#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/MObArray.h"
#include "platform/framework/types/Missing.h"

class SumDef : public CObject {
    DECLARE_SERIAL(SumDef)
public:
    explicit SumDef(int type = 0) : m_type(type) {}
    SumDef(const SumDef&) = default;
    SumDef& operator=(const SumDef&) = default;
    virtual SumDef* Clone() const { return new SumDef(*this); }

    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }

    // The fields of a SumDef's own members, for editing it in a table.
    static const FieldDefs& GetFieldDefs();
    enum MemberField : UINT { FunctionField = 29590 };

    void Serialize(CArchive& ar) override;

    int m_type;               // summary function
    double m_low = kMissing;  // values below are faulted; -50000.0: none
    double m_high = kMissing; // values above are faulted; -50000.0: none
    int m_width = 10;         // display width
    int m_precision = 2;      // decimals
};

class SumDefs : public MObArray {
public:
    explicit SumDefs(int ownsElements = 1) : MObArray(ownsElements, RUNTIME_CLASS(SumDef)) {}
    // A copy owns clones of the elements; assignment clones into an owning list and
    // copies the pointers into a borrowing one.
    SumDefs(const SumDefs& other);
    SumDefs& operator=(const SumDefs& other);

    SumDef* GetAt(int i) const { return static_cast<SumDef*>(MObArray::GetAt(i)); }
    // Whether a summary of that function is held at or after `start`; its index in `index`.
    BOOL Find(int type, int& index, int start = 0) const;
};
