// ChromSysConfig: a chromatographic system configuration, the instruments a sample set ran on.
#pragma once

#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

class ChromSysConfig : public CObject {
    DECLARE_DYNCREATE(ChromSysConfig)
public:
    ChromSysConfig() = default;

    // Reads configuration `id`; 0 on success, nonzero when there is none.
    int Fetch(UINT id);

    UINT m_id = 0;
    CString m_name;
};
