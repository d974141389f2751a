/*
 * Keeps two parallel tables, names and ids: Register fills the ids from the names, and the lookups
 * turn a 1-based format number into a 0-based index.
 */
#include "foundation/ClipboardFormats.h"

#include "platform/win32/kernel/Atom.h"

namespace {

// Position ties each name to its enumerator, so the two lists must change together: "Wk1" is entry
// 10 here and format 11.
constexpr const char* kNames[ClipboardFormats::Count] = {
    "DrawDef List",
    "Report Group List",
    "Rpt Grp Order List",
    "Rpt Grp Legend List",
    "Rpt Grp Column List",
    "Rpt Grp Column Summary List",
    "Clipboard ID List",
    "Clipboard ID Date List",
    "Table Rows",
    "Table Columns",
    "Wk1",
    "Rich Text Format",
    "Library List",
    "Spectra List",
    "Row Contents",
    "Copy to Project",
};

bool Valid(ClipboardFormats::Format format) {
    return format >= 1 && format <= ClipboardFormats::Count;
}

} // namespace

WORD ClipboardFormats::s_ids[Count] = {};

WORD ClipboardFormats::Id(Format format) {
    return Valid(format) ? s_ids[format - 1] : 0;
}

const char* ClipboardFormats::Name(Format format) {
    return Valid(format) ? kNames[format - 1] : nullptr;
}

void ClipboardFormats::Register() {
    for (int i = 0; i < Count; ++i)
        s_ids[i] = static_cast<WORD>(RegisterClipboardFormat(kNames[i]));
}
