// A project: its id, name and the data options it holds (spectral, 3-D, system
// suitability, size exclusion, dissolution, pattern match and so on, by number).
#pragma once

#include "platform/mfc/CString.h"

#include <set>

class ProjectBase {
public:
    using Options = int;

    virtual ~ProjectBase() = default;

    BOOL HasOption(Options n) const { return m_options.count(n) != 0; }
    void SetOption(Options n, BOOL on);
    UINT GetId() const { return m_id; }
    const CString& GetName() const { return m_name; }
    void SetName(LPCTSTR name) { m_name = name; }

protected:
    UINT m_id = 0;
    CString m_name;
    std::set<int> m_options;
};
