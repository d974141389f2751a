/*
 * Carries a table definition to and from an archive or the user preferences, and turns its stored
 * sizes into drawing units. Serialize loads through SerializeOwn over default settings and rolls
 * back on an exception, while SerializeUsrPrefs handles just the look and reads into a copy. Pen
 * widths and the row height are kept in thousandths of an inch, independent of a device, and pass
 * through Transform for the DC at hand. Storing and loading share one sequence of calls, so
 * changing their order changes the format.
 */
#include "platform/datamodel/definitions/tables/DefTable.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/objects/CException.h"
#include "platform/win32/gdi/SystemMetrics.h"

#include <cstdlib>

IMPLEMENT_SERIAL(DefTable, DrawDef, DrawDef::Schema)

namespace {

// Font sizes in points and weights of a new table: title, headings, data, faulted, highlighted.
constexpr int kFontPoints[] = {12, 9, 9, 9, 9};
// Indexed by the Font numbers, like the sizes and colours beside it; the constructor runs up to
// FontHighlighted, so a font added there needs an entry in each array.
constexpr int kFontWeights[] = {FW_BOLD, FW_BOLD, FW_NORMAL, FW_NORMAL, FW_BOLD};
constexpr COLORREF kFontColors[] = {RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(192, 0, 0), RGB(0, 0, 160)};

// Pens of a new table, widths in thousandths of an inch: a frame, separators and grid lines.
constexpr LOGPEN kPens[DefTable::PenCount] = {{PS_SOLID, {15, 0}, RGB(0, 0, 0)},
                                              {PS_SOLID, {10, 0}, RGB(0, 0, 0)},
                                              {PS_SOLID, {5, 0}, RGB(128, 128, 128)}};

// Limits that keep a damaged archive from making absurd sizes.
constexpr LONG kMaxThousandths = 1000000; // 1,000 inches
constexpr LONG kMaxFrozen = 0xFFFF;
// Counted apart from the class schema, because the preferences record begins with a number of its
// own.
constexpr LONG kUserPrefsSchema = 1;
// The first schema that stores the extra column.
constexpr UINT kExtraColSchema = 2;

// Gives each definition its own summary field; sharing the pointer would have two owners delete
// it. Null stays null.
std::unique_ptr<FieldDef> CloneField(const std::unique_ptr<FieldDef>& field) {
    return field ? std::unique_ptr<FieldDef>(field->Clone()) : nullptr;
}

// Converts a size by mapping it to device units under one mapping mode and back under the other.
// At 96 pixels per inch in MM_TEXT, 1000 thousandths become 96 units. Without a DC just the signs
// are dropped.
void Transform(CDC* dc, CSize& size, bool toLogical) {
    const HDC hdc = dc ? (dc->m_hAttribDC ? dc->m_hAttribDC : dc->m_hDC) : nullptr;
    size.cx = std::abs(size.cx);
    size.cy = std::abs(size.cy);
    if (!hdc) {
        return;
    }
    // Through device units: thousandths of an inch are the MM_HIENGLISH logical units.
    const int saved = SaveDC(hdc);
    // The origin is converted along with the size, so that subtracting it at the end cancels any
    // window or viewport offset of the DC.
    POINT p[2] = {{0, 0}, {size.cx, size.cy}};
    if (toLogical) {
        SetMapMode(hdc, MM_HIENGLISH);
        LPtoDP(hdc, p, 2);
        // The caller's own mapping must be back before DPtoLP, since the result is wanted in its
        // units; in the other branch it is needed first and restored last.
        RestoreDC(hdc, saved);
        DPtoLP(hdc, p, 2);
    } else {
        LPtoDP(hdc, p, 2);
        SetMapMode(hdc, MM_HIENGLISH);
        DPtoLP(hdc, p, 2);
        RestoreDC(hdc, saved);
    }
    // MM_HIENGLISH counts y upwards, so the height can come out negative here.
    size.cx = std::abs(p[1].x - p[0].x);
    size.cy = std::abs(p[1].y - p[0].y);
}

} // namespace

DefTable::DefTable() : DefTable(nullptr) {}

DefTable::DefTable(char const* name) : DrawDef(name) {
    // lfHeight holds points at this stage, not logical units.
    for (int i = 0; i <= FontHighlighted; ++i) {
        m_fonts[i].lfHeight = kFontPoints[i];
        m_fonts[i].lfWeight = kFontWeights[i];
        m_fontColors[i] = kFontColors[i];
    }
    for (int i = 0; i < PenCount; ++i) {
        m_pens[i] = kPens[i];
    }
}

DefTable::DefTable(const DefTable& other)
    : DrawDef(other), m_frozenCols(other.m_frozenCols), m_widthFromContent(other.m_widthFromContent),
      m_sysBkColor(other.m_sysBkColor), m_bkColor(other.m_bkColor), m_sysHeadColor(other.m_sysHeadColor),
      m_headColor(other.m_headColor), m_title(other.m_title), m_titleFormat(other.m_titleFormat),
      m_orderBy(other.m_orderBy), m_groupBy(other.m_groupBy), m_peakReject(other.m_peakReject),
      m_compSummary(other.m_compSummary), m_compSumField(CloneField(other.m_compSumField)),
      m_extraCol(other.m_extraCol), m_extraColPresent(other.m_extraColPresent),
      m_keepBlankCols(other.m_keepBlankCols), m_look(other.m_look), m_cols(other.m_cols),
      m_rowHeight(other.m_rowHeight) {
    for (int i = 0; i < PenCount; ++i) {
        m_pens[i] = other.m_pens[i];
    }
}

DefTable& DefTable::operator=(const DefTable& other) {
    if (this != &other) {
        // Copying first means that a failure to clone the summary field leaves this object
        // untouched; the clone is then moved in, not cloned again.
        DefTable copy(other);
        DrawDef::operator=(copy);
        m_frozenCols = copy.m_frozenCols;
        m_widthFromContent = copy.m_widthFromContent;
        m_sysBkColor = copy.m_sysBkColor;
        m_bkColor = copy.m_bkColor;
        m_sysHeadColor = copy.m_sysHeadColor;
        m_headColor = copy.m_headColor;
        m_title = copy.m_title;
        m_titleFormat = copy.m_titleFormat;
        m_orderBy = copy.m_orderBy;
        m_groupBy = copy.m_groupBy;
        m_peakReject = copy.m_peakReject;
        m_compSummary = copy.m_compSummary;
        m_keepBlankCols = copy.m_keepBlankCols;
        m_compSumField = std::move(copy.m_compSumField);
        m_extraCol = copy.m_extraCol;
        m_extraColPresent = copy.m_extraColPresent;
        m_look = copy.m_look;
        m_cols = copy.m_cols;
        for (int i = 0; i < PenCount; ++i) {
            m_pens[i] = copy.m_pens[i];
        }
        m_rowHeight = copy.m_rowHeight;
    }
    return *this;
}

UINT DefTable::StoredSchema(CArchive& ar) const {
    return zvr::archive::StoredSchema(ar, *this);
}

void DefTable::Serialize(CArchive& ar) {
    // Settled before anything is read or written, because SerializeOwn needs it to know whether
    // the extra column belongs to the record.
    const UINT schema = StoredSchema(ar);
    if (ar.IsStoring()) {
        DrawDef::Serialize(ar);
        SerializeOwn(ar, schema);
        return;
    }
    // Loaded over a fresh definition's settings, and put back as it was when the archive is damaged.
    // The objects read stay the ones the archive knows: a later reference to one of them finds it.
    const DefTable before(*this);
    *this = DefTable();
    // SerializeOwn puts the columns, title and pens straight into the members, so a throw can come
    // when this is half loaded; the catch restores it and passes the same exception on. Settings
    // outside the archive, such as m_look and m_keepBlankCols, come out of a successful load at
    // their defaults.
    try {
        DrawDef::Serialize(ar);
        SerializeOwn(ar, schema);
    } catch (...) {
        *this = before;
        throw;
    }
}

void DefTable::SerializeUsrPrefs(CArchive& ar) {
    using zvr::archive::Check;
    using zvr::archive::Io;
    // Read into a copy and taken over whole, so that a damaged record changes nothing.
    DefTable look(*this);
    // Written as it is when storing; when loading it is overwritten, and equal lower and upper
    // limits let just this one schema through.
    LONG schema = kUserPrefsSchema;
    LONG sysBk = look.m_sysBkColor, sysHead = look.m_sysHeadColor, rowHeight = look.m_rowHeight;
    DWORD bk = look.m_bkColor, head = look.m_headColor;
    Io(ar, schema);
    Check(ar, schema, kUserPrefsSchema, kUserPrefsSchema);
    zvr::archive::SerializeTable(ar, look.m_fonts);
    zvr::archive::SerializeTable(ar, look.m_fontColors);
    Io(ar, sysBk, bk, sysHead, head, rowHeight);
    // The lower limit is -1, not 0, as heights below 1 are legal and mean that the row is
    // measured.
    Check(ar, rowHeight, -1, kMaxThousandths);
    for (LOGPEN& pen : look.m_pens) {
        Io(ar, pen);
        Check(ar, pen.lopnWidth.x, 0, kMaxThousandths);
    }
    if (ar.IsLoading()) {
        // First change to this object, reached once every value has been read and checked.
        for (int i = 0; i < FontCount; ++i) {
            m_fonts[i] = look.m_fonts[i];
            // The face name came in as raw archive data, so its last character is forced to a
            // terminator to keep later string reads inside the array.
            m_fonts[i].lfFaceName[LF_FACESIZE - 1] = '\0';
            m_fontColors[i] = look.m_fontColors[i];
        }
        for (int i = 0; i < PenCount; ++i) {
            m_pens[i] = look.m_pens[i];
        }
        // Any nonzero stored flag becomes 1.
        m_sysBkColor = sysBk ? 1 : 0;
        m_bkColor = bk;
        m_sysHeadColor = sysHead ? 1 : 0;
        m_headColor = head;
        m_rowHeight = rowHeight;
    }
}

// Handles the part of the record that follows DrawDef's, in both directions. Numbers go through
// LONG and DWORD locals, which fix their stored size and let the limits be checked before the
// members take them.
void DefTable::SerializeOwn(CArchive& ar, UINT schema) {
    using zvr::archive::Check;
    using zvr::archive::Io;
    m_cols.Serialize(ar);
    LONG frozen = m_frozenCols, fromContent = m_widthFromContent, sysBk = m_sysBkColor,
         sysHead = m_sysHeadColor;
    DWORD bk = m_bkColor, head = m_headColor, format = m_titleFormat;
    LONG rowHeight = m_rowHeight, groupBy = static_cast<LONG>(m_groupBy), compSummary = m_compSummary;
    Io(ar, frozen, fromContent, sysBk, bk, sysHead, head, m_title, format);
    for (LOGPEN& pen : m_pens) {
        Io(ar, pen);
        Check(ar, pen.lopnWidth.x, 0, kMaxThousandths);
    }
    Io(ar, rowHeight);
    // Both checks precede the assignments further down, so an out-of-range count or height never
    // reaches its member.
    Check(ar, frozen, 0, kMaxFrozen);
    Check(ar, rowHeight, -1, kMaxThousandths);
    m_orderBy.Serialize(ar);
    PeakReject& rej = m_peakReject;
    Io(ar, groupBy, rej.accept[0], rej.accept[1], rej.accept[2], rej.accept[3], rej.accept[4], rej.accept[5],
       rej.minimum1, rej.minimum2, compSummary);
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_compSumField.get());
    } else {
        // Held by a smart pointer from the start, so the field is freed if the order-by check
        // below throws.
        std::unique_ptr<CObject> field(ar.ReadOwnedObject(RUNTIME_CLASS(FieldDef)));
        // The order-by list is used as FieldDefs later, so a null entry or an object of another
        // class is refused as badClass.
        for (int i = 0; i < m_orderBy.GetSize(); ++i) {
            if (!m_orderBy.GetAt(i) || !m_orderBy.GetAt(i)->IsKindOf(RUNTIME_CLASS(FieldDef))) {
                AfxThrowArchiveException(CArchiveException::badClass);
            }
        }
        m_compSumField.reset(static_cast<FieldDef*>(field.release()));
        m_frozenCols = frozen;
        m_widthFromContent = fromContent ? 1 : 0;
        m_sysBkColor = sysBk ? 1 : 0;
        m_sysHeadColor = sysHead ? 1 : 0;
        m_bkColor = bk;
        m_headColor = head;
        m_titleFormat = format;
        m_rowHeight = rowHeight;
        m_groupBy = static_cast<UINT>(groupBy);
        m_compSummary = compSummary ? 1 : 0;
    }
    // A schema 1 record ends here. Its extra column stays absent, because Serialize reset the
    // definition before loading.
    if (schema < kExtraColSchema)
        return;
    LONG present = m_extraColPresent;
    Io(ar, present);
    Check(ar, present, 0, 1);
    // The column is in the stream just when the flag is 1; reading it regardless would consume the
    // data that follows.
    if (present)
        m_extraCol.Serialize(ar);
    m_extraColPresent = present;
}

void DefTable::RemoveCompSumCols() {
    bool removed = false;
    // Runs from the end because a deletion shifts the later columns down: removing column 3 leaves
    // 0 to 2 where they were, still to be visited. Renumbering waits until all deletions are done.
    for (int c = m_cols.GetSize() - 1; c >= 0; --c) {
        if (IsCompSumCol(m_cols[c]->GetFieldId())) {
            m_cols.DeleteAt(c);
            removed = true;
        }
    }
    if (removed)
        m_cols.Renumber(0);
}

// Null fields leave the table without columns. The frozen count is not adjusted.
void DefTable::SetColumns(FieldDefs const* fields) {
    m_cols.DeleteAll();
    for (int i = 0; fields && i < fields->GetSize(); ++i) {
        m_cols.Add(new ColDef(fields->GetAt(i), 1, ColDef::EditPlain, 0, -1));
    }
}

int DefTable::GetPenWidth(CDC* dc, int n) const {
    // A pen number outside 0 to 2 is treated as the frame. Thin lines can round away: 5
    // thousandths at 96 pixels per inch is 0.48, which becomes 0 and is raised to 1.
    const int width = ThousandthsToLogical(dc, CSize(m_pens[ClampPen(n)].lopnWidth.x, 0)).cx;
    return width < 1 ? 1 : width;
}

BOOL DefTable::GetPen(CDC* dc, CPen& pen, int n) const {
    const LOGPEN& p = m_pens[ClampPen(n)];
    return pen.CreatePen(static_cast<int>(p.lopnStyle), GetPenWidth(dc, n), p.lopnColor);
}

int DefTable::GetRowHeight(CDC* dc) const {
    // Values below 1 are returned unconverted, since Transform drops the sign and would turn -1
    // into a real height.
    return m_rowHeight < 1 ? m_rowHeight : ThousandthsToLogical(dc, CSize(0, m_rowHeight)).cy;
}

void DefTable::SetRowHeight(CDC* dc, int height) {
    // Every height below 1 is stored as 0. Otherwise 20 pixels at 96 per inch become about 208
    // thousandths, which GetRowHeight turns back into 20.
    m_rowHeight = height < 1 ? 0 : LogicalToThousandths(dc, CSize(0, height)).cy;
}

// Measured sizes depend on the fonts and the DC, so they can be dropped alone; dropping the stored
// widths and row height as well discards what was set for the table.
void DefTable::ResetSizes(int stored) {
    for (int i = 0; i < m_cols.GetSize(); ++i) {
        ColDef* column = m_cols[i];
        column->m_size = CSize(ColDef::NotMeasured, ColDef::NotMeasured);
        if (stored) {
            column->m_width = -1;
        }
    }
    if (stored) {
        m_rowHeight = 0;
    }
}

COLORREF DefTable::BackgroundColor() const {
    // Asked of the system at each call, so a changed colour scheme shows without touching the
    // definition.
    return m_sysBkColor ? GetSysColor(COLOR_WINDOW) : m_bkColor;
}

COLORREF DefTable::HeadingColor() const {
    return m_sysHeadColor ? GetSysColor(COLOR_WINDOW) : m_headColor;
}

CSize DefTable::ThousandthsToLogical(CDC* dc, CSize size) {
    Transform(dc, size, true);
    return size;
}

CSize DefTable::LogicalToThousandths(CDC* dc, CSize size) {
    Transform(dc, size, false);
    return size;
}
