// A project: its id, name and the data options it holds (spectral, 3-D, system
// suitability, size exclusion, dissolution, pattern match and so on, by number).
#pragma once

#include "platform/framework/fields/FieldDefs.h"
#include "platform/mfc/objects/CString.h"

#include <set>

class ProjectBase {
public:
    using Options = int;
    // The options code asks for, by the numbers the project_option table stores.
    enum Option : Options {
        PhotodiodeArray = 1,
        Suitability = 2,
        SizeExclusion = 3,
        MultiDetectorSizeExclusion = 4,
        MassSpectra = 5,
        LightScattering = 11,
        DissolutionData = 12,
        PatternMatch = 13
    };

    virtual ~ProjectBase() = default;

    BOOL HasOption(Options n) const { return m_options.count(n) != 0; }
    void SetOption(Options n, BOOL on);
    UINT GetId() const { return m_id; }
    const CString& GetName() const { return m_name; }
    void SetName(LPCTSTR name) { m_name = name; }
    // The project's fields: name (31302), id (31303), description (31304) and date of
    // creation (31305).
    static const FieldDefs& GetFieldDefs();

    CString m_description;
    CString m_created;

protected:
    UINT m_id = 0;
    CString m_name;
    std::set<int> m_options;
};
