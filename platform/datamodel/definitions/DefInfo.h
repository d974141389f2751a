// DefInfo: one item of run information on a report page (date, time, user, project,
// method, page number ...), with its label, the label's position and the alignment.
#pragma once

#include "platform/datamodel/definitions/DrawDef.h"

class DefInfo : public DrawDef {
    DECLARE_SERIAL(DefInfo)
public:
    enum Kind {
        Date = 0,
        Time = 1,
        UserName = 2,
        UserType = 3,
        Project = 4,
        MethodName = 5,
        PageNumber = 6,
        Version = 7,
        ExtraText = 8,
        ProjectInfo = 9,
        CustomFields = 10
    };

    DefInfo() : DefInfo(nullptr) {}
    explicit DefInfo(LPCTSTR name) : DrawDef(name) {}

    void Serialize(CArchive& ar) override;

    int m_labelPos =
        0; // 0 label value, 1 value label, 2 label above value, 3 value above label, 4 value only
    int m_kind = Date;
    int m_align = 0; // 0 left, 1 centred, 2 right
    CString m_label;
};
