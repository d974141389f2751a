// Method: the base of stored methods (instrument, processing, report, method set, sample
// set and export methods), kept as archives in the method table.
#pragma once

#include "platform/framework/FieldDefs.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

class Method : public CObject {
    DECLARE_SERIAL(Method)
public:
    enum Type { Instrument = 1, Processing = 2, Report = 3, MethodSet = 4, SampleSetMethod = 5, Export = 12 };

    Method() = default;
    Method(LPCTSTR name, int type) : m_name(name), m_type(type) {}

    // A new object of the stored method's own class, or null when there is none (or its
    // archive is damaged: the message board says so). The second argument is reserved.
    static Method* FetchPoly(UINT id, int);
    // The newest stored method of that name and type, as FetchPoly gives it; null when none.
    static Method* FetchPoly(LPCTSTR name, int type);
    // The stored method's type; 0 when there is none.
    static int TypeFromID(UINT id);
    // Stores the method (a new row, or over its own row once stored); the id, or 0.
    int Store(int projectId = 0);

    void Serialize(CArchive& ar) override;
    // The fields a report may show of this method; null when it has none.
    virtual const FieldDefs* GetReportableFields() const { return nullptr; }

    UINT m_id = 0;
    CString m_name;
    int m_type = 0;
};
