/*
 * Gives every definition its default fonts, its archive part and its way into the method table.
 * Fonts are kept with their heights in points and converted only when a device context asks for
 * one, so the stored table does not depend on a screen or printer. Cloning and storing both go
 * through the archive, so a setting that a class leaves out of Serialize is missing from its
 * copies as well as from its stored form.
 */
#include "platform/datamodel/definitions/DrawDef.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/win32/kernel/Kernel.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

IMPLEMENT_SERIAL(DrawDef, CObject, DrawDef::Schema)

int DrawDef::m_bIgnoreFontScaling = 0;

namespace {

struct FontDefault {
    int points;
    int weight;
    COLORREF color;
};

// 0 text, 1 legends, 2 scales, 3 axis titles, 4 labels, 5 plot titles, 6 faults, 7 fractions.
constexpr FontDefault kFontDefaults[DrawDef::FontCount] = {
    {10, FW_NORMAL, RGB(0, 0, 0)},   {9, FW_NORMAL, RGB(0, 0, 0)},   {8, FW_NORMAL, RGB(0, 0, 0)},
    {10, FW_BOLD, RGB(0, 0, 0)},     {8, FW_NORMAL, RGB(0, 0, 128)}, {12, FW_BOLD, RGB(0, 0, 0)},
    {10, FW_NORMAL, RGB(192, 0, 0)}, {7, FW_NORMAL, RGB(0, 128, 0)}};

// The height is a positive number of points here, not the negative character height that GDI
// takes; GetLogFont makes the conversion.
LOGFONT DefaultFont(const FontDefault& d) {
    LOGFONT lf{};
    lf.lfHeight = d.points;
    lf.lfWeight = d.weight;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strcpy(lf.lfFaceName, "Arial");
    return lf;
}

// The handle that answers a DC's queries; null for a DC without one.
HDC AttributeHandle(const CDC* dc) {
    if (!dc) {
        return nullptr;
    }
    return dc->m_hAttribDC ? dc->m_hAttribDC : dc->m_hDC;
}

// Logical units per inch vertically.
int LogicalPerInch(HDC hdc) {
    // Two device points one inch apart are mapped to logical units and their distance is taken, so
    // the origin cancels out; abs covers mapping modes whose y axis points up. In MM_TEXT at 96
    // dots per inch the result is 96.
    POINT p[2] = {{0, 0}, {0, GetDeviceCaps(hdc, LOGPIXELSY)}};
    DPtoLP(hdc, p, 2);
    return std::abs(p[1].y - p[0].y);
}

} // namespace

DrawDef::DrawDef() : DrawDef(nullptr) {}

DrawDef::DrawDef(LPCTSTR name) : m_name(name) {
    for (int i = 0; i < FontCount; ++i) {
        m_fonts[i] = DefaultFont(kFontDefaults[i]);
        m_fontColors[i] = kFontDefaults[i].color;
    }
}

void DrawDef::Serialize(CArchive& ar) {
    const UINT schema = zvr::archive::StoredSchema(ar, *this);
    zvr::archive::Io(ar, m_name, m_size.cx, m_size.cy);
    zvr::archive::SerializeTable(ar, m_fonts);
    zvr::archive::SerializeTable(ar, m_fontColors);
    // The base part of an archive older than schema 3 ends here. Reading on would take the derived
    // class's data for these numbers, so they keep the values the object already has, 0 in a new
    // one.
    if (schema < PagesSchema)
        return;
    zvr::archive::Io(ar, m_curPen, m_curFont, m_curPoint);
    // Only what the pages show: a damaged number shows the first one rather than losing the definition.
    m_curPen = InRange(m_curPen, PenChoices);
    m_curFont = InRange(m_curFont, FontCount);
    m_curPoint = InRange(m_curPoint, PointChoices);
}

void DrawDef::GetLogFont(CDC* dc, LOGFONT& lf, int font) const {
    lf = m_fonts[Clamp(font)];
    if (const HDC hdc = AttributeHandle(dc)) {
        // Stored heights are points; a DC wants the character height in its units.
        // A damaged definition may hold INT_MIN, whose magnitude an int cannot hold.
        const int points = static_cast<int>(std::min<long long>(std::llabs(lf.lfHeight), INT_MAX));
        // A negative height asks GDI for the character height rather than the cell height. A
        // 10-point font at 96 units per inch gives -13, as 10 * 96 / 72 is 13.3 and MulDiv rounds
        // it.
        lf.lfHeight = -MulDiv(points, LogicalPerInch(hdc), 72);
    }
}

BOOL DrawDef::CreateFont(CDC* dc, CFont& out, int font) const {
    LOGFONT lf;
    GetLogFont(dc, lf, font);
    return out.CreateFontIndirect(&lf);
}

void DrawDef::SetLogFont(const LOGFONT& lf, int font) {
    m_fonts[Clamp(font)] = lf;
    // A caller's face name may fill the whole array without a terminator; ending it here keeps
    // later string reads inside the array.
    m_fonts[Clamp(font)].lfFaceName[LF_FACESIZE - 1] = '\0';
}

COLORREF DrawDef::GetFontColor(int font) const {
    return m_fontColors[Clamp(font)];
}

void DrawDef::SetFontColor(int font, COLORREF color) {
    m_fontColors[Clamp(font)] = color;
}

// The id and the changed flag are not in the DrawDef archive part, so that part leaves both at 0
// in the copy. The error text is dropped here.
DrawDef* DrawDef::Clone() const {
    CString error;
    CObject* copy = MethodStore::FromArchive(MethodStore::ToArchive(*this), RUNTIME_CLASS(DrawDef), error);
    return static_cast<DrawDef*>(copy);
}

int DrawDef::Store(int projectId) {
    return Save(projectId) == 0 ? m_id : 0;
}

int DrawDef::Save(int projectId) {
    const int changed = m_changed;
    // The flag is cleared before storing and put back on failure, so a definition that was not
    // saved still counts as changed. The id is likewise replaced only on success.
    m_changed = 0;
    int status = 0;
    const int id = MethodStore::Store(*this, m_name, StoredType, projectId, m_id, &status);
    if (id == 0) {
        m_changed = changed;
        return status;
    }
    m_id = id;
    return 0;
}

DrawDef* DrawDef::Fetch(int id) {
    auto* def = static_cast<DrawDef*>(MethodStore::Fetch(id, RUNTIME_CLASS(DrawDef)));
    if (def) {
        // The archive does not hold the id. Without this line a later Save would pass 0 instead of
        // the entry this definition came from.
        def->m_id = id;
    }
    return def;
}

BOOL DrawDef::Exists(LPCTSTR name) {
    return MethodStore::FindByName(name, StoredType) != 0;
}

BOOL DrawDef::Remove(int id) {
    return MethodStore::Remove(id);
}

int DrawDef::Remove(LPCTSTR name) {
    return MethodStore::RemoveByName(name, StoredType);
}

BOOL DrawDef::FetchAll(DrawDefs& defs) {
    int status = 0;
    const std::vector<MethodStore::Entry> entries = MethodStore::List(StoredType, &status);
    for (const MethodStore::Entry& entry : entries)
        if (DrawDef* def = Fetch(entry.id))
            defs.Add(def);
    return status == 0;
}
