/*
 * Gives a report method its defaults, copies it, archives it and describes its page settings as
 * database fields. Page sizes, margins and font heights share one unit, thousandths of an inch,
 * which PointTo1000 converts to. Questions about the content, and the reset of loaded data, walk
 * the five lists and leave the answer to the groups themselves. Serialize handles both directions
 * in one fixed order, and Store follows a successful save with Purge.
 */
#include "report/engine/RptMethod.h"

#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/database/SqlCursor.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/win32/kernel/Kernel.h"

#include <cstring>

IMPLEMENT_SERIAL(RptMethod, Method, 1)

bool RptMethod::UserReadsJapanese() {
    return PRIMARYLANGID(GetUserDefaultLangID()) == LANG_JAPANESE;
}

namespace {

// The structure starts zeroed, so members not set here, such as width and italics, keep GDI's
// defaults. The charset follows the user's language at the moment of the call.
LOGFONT DefaultFont() {
    LOGFONT lf{};
    lf.lfHeight = RptMethod::PointTo1000(10);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = RptMethod::UserReadsJapanese() ? static_cast<BYTE>(128) : ANSI_CHARSET;
    std::strcpy(lf.lfFaceName, "Arial");
    return lf;
}

// Numbers go through 32-bit integers and the flags as single bytes, so the record's layout is
// fixed; both branches must keep the same order. The colour comes first, then the font.
void SerializeFont(CArchive& ar, COLORREF& color, LOGFONT& lf) {
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(color) << static_cast<int32_t>(lf.lfHeight)
           << static_cast<int32_t>(lf.lfWidth) << static_cast<int32_t>(lf.lfEscapement)
           << static_cast<int32_t>(lf.lfOrientation) << static_cast<int32_t>(lf.lfWeight);
        ar << lf.lfItalic << lf.lfUnderline << lf.lfStrikeOut << lf.lfCharSet << lf.lfOutPrecision
           << lf.lfClipPrecision << lf.lfQuality << lf.lfPitchAndFamily;
        ar.Write(lf.lfFaceName, LF_FACESIZE);
        return;
    }
    int32_t v[6];
    for (int32_t& x : v)
        ar >> x;
    color = static_cast<COLORREF>(v[0]);
    lf.lfHeight = v[1];
    lf.lfWidth = v[2];
    lf.lfEscapement = v[3];
    lf.lfOrientation = v[4];
    lf.lfWeight = v[5];
    ar >> lf.lfItalic >> lf.lfUnderline >> lf.lfStrikeOut >> lf.lfCharSet >> lf.lfOutPrecision >>
        lf.lfClipPrecision >> lf.lfQuality >> lf.lfPitchAndFamily;
    // The face name is a fixed block of LF_FACESIZE bytes with no length before it, so a short
    // read means the archive ended early and must throw.
    if (ar.Read(lf.lfFaceName, LF_FACESIZE) != LF_FACESIZE)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

} // namespace

// Only a null name loads the default one from the string resources; an empty string counts as a
// name given. The colours keep their member default of 0, black.
RptMethod::RptMethod(const char* name) : Method(name, Method::Report) {
    if (!name)
        m_name.LoadString(61443);
    m_reportType = 1;
    m_pageSize = RptMethod::UserReadsJapanese() ? A4 : Letter;
    m_fonts[0] = m_fonts[1] = DefaultFont();
}

RptMethod::RptMethod(const RptMethod& other) : Method(other) {
    *this = other;
}

RptMethod& RptMethod::operator=(const RptMethod& other) {
    if (this == &other)
        return *this;
    Method::operator=(other);
    m_pageSize = other.m_pageSize;
    m_rotated = other.m_rotated;
    m_margins = other.m_margins;
    for (int i = 0; i < ListCount; ++i)
        m_lists[i] = other.m_lists[i];
    for (int i = 0; i < 2; ++i) {
        m_fonts[i] = other.m_fonts[i];
        m_colors[i] = other.m_colors[i];
    }
    return *this;
}

CSize RptMethod::GetPageSize() const {
    static const SIZE sizes[] = {{8500, 11000}, {8500, 14000}, {11000, 17000}, {8267, 11693}, {11693, 16535}};
    // PgSize's values index the table, so a new size needs its row at the same place. The range
    // check keeps a stray value from reading outside the five rows.
    const SIZE s = sizes[m_pageSize >= Letter && m_pageSize <= A3 ? m_pageSize : Letter];
    return m_rotated ? CSize(s.cy, s.cx) : CSize(s.cx, s.cy);
}

// A point is 1/72 inch, so points * 1000 / 72 reduces to points * 125 / 9, and the added 4 rounds
// to the nearest. For 10 points, 1254 / 9 gives 139, returned as -139: a negative LOGFONT height
// asks for character height, not cell height.
int RptMethod::PointTo1000(int points) {
    return -((points * 125 + 4) / 9);
}

int RptMethod::IsEmpty() const {
    for (const RptGrps& list : m_lists)
        if (list.GetSize() > 0)
            return 0;
    return 1;
}

// Stops at the first group that reports a sign-off. Groups are used without a null test, so a list
// must hold one in every place.
int RptMethod::HasSignOff() const {
    for (const RptGrps& list : m_lists)
        for (int i = 0; i < list.GetSize(); ++i)
            if (list.GetAt(i)->HasSignOff())
                return 1;
    return 0;
}

int RptMethod::IsSignOffField(int fieldId) {
    return fieldId >= 24906 && fieldId <= 24908 ? 1 : 0;
}

void RptMethod::ResetData() {
    for (RptGrps& list : m_lists)
        for (int i = 0; i < list.GetSize(); ++i)
            list.GetAt(i)->ResetData();
}

const FieldDefs* RptMethod::GetFieldDefs() {
    static FieldDefs* fields = [] {
        auto* f = new FieldDefs;
        // Serves only to measure how far each member lies from the start of an object. The table
        // is built once, on the first call, and then shared by all callers.
        static const RptMethod sample("");
        auto offset = [](const void* member) { return FieldDef::OffsetIn(&sample, member); };
        // A listing of the method reads them by their captions; margins are thousandths of an inch.
        const auto add = [f](FieldDef* field, LPCTSTR caption) {
            field->SetCaption(caption);
            f->Append(field);
        };
        add(new FieldBool(29402, "", "rotated", offset(&sample.m_rotated), 1331), "Orientation");
        add(new FieldEnum(29403, "", "pagesize", offset(&sample.m_pageSize), 1330), "Page size");
        add(new FieldInt(29404, "", "topmargin", offset(&sample.m_margins.top), 5, 0, 32000),
            "Top margin (1/1000 in)");
        add(new FieldInt(29405, "", "leftmargin", offset(&sample.m_margins.left), 5, 0, 32000),
            "Left margin (1/1000 in)");
        add(new FieldInt(29406, "", "rightmargin", offset(&sample.m_margins.right), 5, 0, 32000),
            "Right margin (1/1000 in)");
        add(new FieldInt(29407, "", "bottommargin", offset(&sample.m_margins.bottom), 5, 0, 32000),
            "Bottom margin (1/1000 in)");
        return f;
    }();
    return fields;
}

// A failed save skips the purge, and a failed purge leaves the returned id unchanged.
int RptMethod::Store(int projectId) {
    const int id = Method::Store(projectId);
    if (id != 0)
        Purge();
    return id;
}

// Execute runs only once the statement is accepted; a failure of either rolls back and returns
// that status, while success returns the commit's own.
int RptMethod::Purge() {
    SqlCursor cursor;
    int status = cursor.Statement("DELETE FROM METHOD WHERE TYPE = 3 AND REMOVED = 1");
    if (status == 0)
        status = cursor.Execute();
    if (status == 0)
        return cursor.Commit();
    cursor.Rollback();
    return status;
}

// The order is the stored format: base record, class record, the lists in List order, page size,
// rotation, margins as left, top, right, bottom, then each colour with its font. Changing it makes
// stored methods unreadable.
void RptMethod::Serialize(CArchive& ar) {
    Method::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(RptMethod));
    for (RptGrps& list : m_lists)
        list.Serialize(ar);
    int32_t size = m_pageSize, rotated = m_rotated;
    int32_t margins[4] = {m_margins.left, m_margins.top, m_margins.right, m_margins.bottom};
    if (ar.IsStoring()) {
        ar << size << rotated;
        for (int32_t m : margins)
            ar << m;
    } else {
        ar >> size >> rotated;
        for (int32_t& m : margins)
            ar >> m;
        // A size outside the five known ones is taken as letter, as GetPageSize takes it.
        m_pageSize = size >= Letter && size <= A3 ? static_cast<PgSize>(size) : Letter;
        m_rotated = rotated;
        m_margins = CRect(margins[0], margins[1], margins[2], margins[3]);
    }
    for (int i = 0; i < 2; ++i)
        SerializeFont(ar, m_colors[i], m_fonts[i]);
}
