// PageNumberComment: the page-number field of a page metafile. Its number is known only when
// the report is finished, so the page holds a GDI comment ("GDIC", type 0x100) with the
// field's rectangle, label position, alignment and label, resolved whenever the page is
// played. Layout, little-endian: identifier, type, 0, data size (label length + 44),
// rectangle left, top, right, bottom, label position, alignment, label with its zero, slack.
#pragma once

#include "platform/mfc/objects/CRect.h"
#include "platform/mfc/objects/CString.h"
#include "platform/win32/metafile/EmfRecord.h"

#include <optional>
#include <vector>

struct PageNumberComment {
    static constexpr DWORD Identifier = 0x43494447; // "GDIC"
    static constexpr DWORD Type = 0x100;
    static constexpr int FixedSize = 44;

    CRect rect;
    int labelPos = 0;
    int align = 0;
    CString label;

    std::vector<BYTE> Build() const;
    // The comment of a metafile record; none for another record, or one whose sizes or label
    // do not fit inside the record.
    static std::optional<PageNumberComment> FromRecord(const ENHMETARECORD* record);
    // The comment's own bytes inside the record (as many as its size field says), for copying
    // it into another page; empty when the record is not a whole comment.
    static std::vector<BYTE> BytesOf(const ENHMETARECORD* record);
};
