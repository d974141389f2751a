// The one registry of the library's private clipboard formats. The names are shared with the host and
// other processes; the ids are handed out at registration and may differ between runs, so users ask
// here and never keep a number of their own.
#pragma once

#include "platform/win32/WinTypes.h"

class ClipboardFormats {
public:
    // In registration order.
    enum Format {
        DrawDefList = 1,
        ReportGroupList,
        RptGrpOrderList,
        RptGrpLegendList,
        RptGrpColumnList,
        RptGrpColumnSummaryList,
        ClipboardIdList,
        ClipboardIdDateList,
        TableRows,
        TableColumns,
        Wk1,
        RichTextFormat,
        LibraryList,
        SpectraList,
        RowContents,
        CopyToProject,
    };
    static constexpr int Count = CopyToProject;

    // The registered id of a format: 0 until registered, when registration failed, or for a number
    // outside 1..16.
    static WORD Id(Format format);
    static const char* Name(Format format);

    // Registers every name in order; the library's load calls it once. A failed name keeps id 0.
    static void Register();

private:
    static WORD s_ids[Count];
};
