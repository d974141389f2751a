// MethSet: a stored method set (a method of type 4): the methods an acquisition ran with,
// and its text lines.
#pragma once

#include "platform/datamodel/Method.h"
#include "platform/mfc/CObArray.h"

class MethSet : public Method {
    DECLARE_SERIAL(MethSet)
public:
    MethSet() : Method("", MethodSet) {}
    explicit MethSet(LPCTSTR name) : Method(name, MethodSet) {}

    void Serialize(CArchive& ar) override;
    // The text lines as one text, lines ended by CR LF but the last.
    CString GetText() const;

    CStringArray m_textLines;
};
