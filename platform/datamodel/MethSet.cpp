/*
 * Archives a method set's text lines after its Method part, as a count followed by the lines, and
 * joins them into one text.
 */
#include "platform/datamodel/MethSet.h"

#include "platform/datamodel/ArchiveRecords.h"
#include "platform/mfc/CArchive.h"

IMPLEMENT_SERIAL(MethSet, Method, 1)

namespace {

constexpr DWORD kMaxTextLines = 100000;

} // namespace

void MethSet::Serialize(CArchive& ar) {
    Method::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_textLines.GetSize());
        for (int i = 0; i < m_textLines.GetSize(); ++i)
            ar << m_textLines[i];
        return;
    }
    DWORD count = 0;
    ar >> count;
    // A count of 100000 still passes; a larger one is refused before the lines held are cleared.
    if (count > kMaxTextLines)
        zvr::archive::Refuse();
    m_textLines.RemoveAll();
    for (DWORD i = 0; i < count; ++i) {
        CString line;
        ar >> line;
        m_textLines.Add(line);
    }
}

CString MethSet::GetText() const {
    CString text;
    for (int i = 0; i < m_textLines.GetSize(); ++i) {
        // The break goes before every line but the first, so no break follows the last.
        if (i > 0)
            text += "\r\n";
        text += m_textLines[i];
    }
    return text;
}
