// DefText: a block of text on a report page, drawn in the definition's first font with its
// alignment (0 left, 1 centred, 2 right).
#pragma once

#include "platform/datamodel/definitions/DrawDef.h"

class DefText : public DrawDef {
    DECLARE_SERIAL(DefText)
public:
    DefText() : DefText(nullptr) {}
    explicit DefText(LPCTSTR name) : DrawDef(name) {}

    void Serialize(CArchive& ar) override;

    CString m_text;
    int m_align = 0;
};
