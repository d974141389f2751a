/*
 * Captures what drawing code sends to a metafile DC as a list of records, then rewrites such lists
 * so that a test can compare them. A capture draws into its DC, and Finish closes that DC and
 * copies each record out through the enumeration callback. The filters take a list by const
 * reference and return a new one, so they can be chained. The field readers depend on the fixed
 * byte offsets of each EMR structure, so the caller has to check the record type before reading.
 */
#include "tests/graphics/support/MetafileRecords.h"

#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/kernel/Resource.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace zvr::test {

LONG EmfRec::I32(size_t at) const {
    // An offset past the record's end throws, so a field read from too short a record fails the
    // test instead of reading foreign memory.
    if (at + 4 > bytes.size())
        throw std::out_of_range("record too short");
    // The bytes are joined as unsigned little-endian values, and only the finished value becomes
    // signed, so negative coordinates survive.
    return LONG(DWORD(bytes[at]) | DWORD(bytes[at + 1]) << 8 | DWORD(bytes[at + 2]) << 16 |
                DWORD(bytes[at + 3]) << 24);
}

short EmfRec::I16(size_t at) const {
    if (at + 2 > bytes.size())
        throw std::out_of_range("record too short");
    return short(WORD(bytes[at]) | WORD(bytes[at + 1]) << 8);
}

std::vector<POINT> EmfRec::Points() const {
    // type, size, bounds (16), count, then the points
    const size_t count = size_t(I32(24));
    // The 16-bit record types have consecutive numbers. Their points take 4 bytes each instead of
    // 8, so point 2 starts at 28 + 8 = 36 here and at 28 + 16 = 44 in the 32-bit form.
    const bool small = type >= EMR_POLYBEZIER16 && type <= EMR_POLYPOLYGON16;
    std::vector<POINT> points;
    for (size_t i = 0; i < count; ++i) {
        if (small)
            points.push_back(POINT{I16(28 + 4 * i), I16(30 + 4 * i)});
        else
            points.push_back(POINT{I32(28 + 8 * i), I32(32 + 8 * i)});
    }
    return points;
}

std::string EmfRec::Text() const {
    const size_t chars = size_t(I32(44));
    // The string's offset counts from the start of the record, header included, which is how
    // `bytes` is indexed.
    const size_t offset = size_t(I32(48));
    std::string text;
    for (size_t i = 0; i < chars; ++i)
        text.push_back(char(I16(offset + 2 * i)));
    return text;
}

MetafileCapture::MetafileCapture() {
    // The null file name keeps the metafile in memory. The description is two strings ended by a
    // double null, the last one supplied by the literal itself.
    if (!m_dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr2\0test\0"))
        throw std::runtime_error("no metafile DC");
}

MetafileCapture::~MetafileCapture() = default;

namespace {

int Collect(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto* out = reinterpret_cast<std::vector<EmfRec>*>(data);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(record);
    // The record is copied because the pointer is good only during the callback; returning 1 keeps
    // the enumeration going.
    out->push_back(EmfRec{record->iType, std::vector<BYTE>(bytes, bytes + record->nSize)});
    return 1;
}

} // namespace

std::vector<EmfRec> RecordsOf(HENHMETAFILE emf) {
    std::vector<EmfRec> records;
    EnumEnhMetaFile(nullptr, emf, Collect, &records, nullptr);
    return records;
}

std::vector<EmfRec> MetafileCapture::Finish() {
    HENHMETAFILE emf = m_dc.CloseEnhanced();
    if (!emf)
        return {};
    std::vector<EmfRec> records = RecordsOf(emf);
    // Closing the DC hands over the metafile handle, which is freed here once the records own
    // their copies.
    DeleteEnhMetaFile(emf);
    return records;
}

std::vector<EmfRec> OfType(const std::vector<EmfRec>& records, DWORD type) {
    std::vector<EmfRec> out;
    for (const EmfRec& r : records)
        if (r.type == type)
            out.push_back(r);
    return out;
}

namespace {

void PutI32(std::vector<BYTE>& bytes, size_t at, LONG value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = BYTE(DWORD(value) >> (8 * i));
}

// Lays out the 16 bytes of a move or line record: type, size, x at 8 and y at 12, where
// EmfRec::Point reads them.
EmfRec PointRecord(DWORD type, POINT p) {
    EmfRec r{type, std::vector<BYTE>(16)};
    PutI32(r.bytes, 0, LONG(type));
    PutI32(r.bytes, 4, 16);
    PutI32(r.bytes, 8, p.x);
    PutI32(r.bytes, 12, p.y);
    return r;
}

bool IsPolyline(DWORD type) {
    return type == EMR_POLYLINE || type == EMR_POLYLINE16;
}

} // namespace

std::vector<EmfRec> AsMovesAndLines(const std::vector<EmfRec>& records) {
    std::vector<EmfRec> out;
    for (const EmfRec& r : records) {
        if (!IsPolyline(r.type)) {
            out.push_back(r);
            continue;
        }
        const std::vector<POINT> points = r.Points();
        // A polyline of three points gives one move and two lines; one of a single point gives
        // just the move.
        for (size_t i = 0; i < points.size(); ++i)
            out.push_back(PointRecord(i == 0 ? EMR_MOVETOEX : EMR_LINETO, points[i]));
    }
    return out;
}

std::vector<EmfRec> MarkSegments(const std::vector<EmfRec>& records, size_t longestMark) {
    std::vector<EmfRec> marks;
    for (const EmfRec& r : records)
        if (!IsPolyline(r.type) || r.Points().size() <= longestMark)
            marks.push_back(r);
    return AsMovesAndLines(marks);
}

namespace {

bool OnBaseline(UINT align) {
    // TA_BASELINE (24) contains the bit of TA_BOTTOM (8), so a test for non-zero would take
    // bottom-aligned text for baseline text.
    return (align & TA_BASELINE) == TA_BASELINE;
}

LOGFONT FontOfRecord(const EmfRec& r) {
    LOGFONT lf{};
    lf.lfHeight = r.I32(12);
    lf.lfWidth = r.I32(16);
    lf.lfEscapement = r.I32(20);
    lf.lfOrientation = r.I32(24);
    lf.lfWeight = r.I32(28);
    lf.lfItalic = r.bytes.at(32);
    lf.lfCharSet = r.bytes.at(35);
    // Stops one short of the array, so the zero from the initialiser ends even the longest name.
    for (int i = 0; i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = char(r.I16(40 + 2 * size_t(i)));
    return lf;
}

LOGFONT StockFont(DWORD index) {
    LOGFONT lf{};
    // The flag marks a stock index in the record and has to be masked off before GetStockObject.
    GetObject(GetStockObject(int(index & ~ENHMETA_STOCK_OBJECT)), sizeof lf, &lf);
    return lf;
}

// The descent of a font below its baseline, measured in MM_TEXT.
LONG DescentOf(const LOGFONT& lf) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The font must leave the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return tm.tmDescent;
}

// The text state the records have set up so far.
struct TextState {
    UINT align = 0;
    // A DC starts with the system font selected, so text written before any font selection is
    // measured with that.
    LOGFONT font = StockFont(ENHMETA_STOCK_OBJECT | SYSTEM_FONT);
};

EmfRec ByItsBottom(const EmfRec& text, const LOGFONT& font) {
    // Escapement is in tenths of a degree. At 0 the point moves down by the descent; at 900 the
    // sine is 1 and it moves right by the descent, since y grows downwards.
    const double descent = DescentOf(font), angle = font.lfEscapement * M_PI / 1800.0;
    EmfRec r = text;
    PutI32(r.bytes, 36, r.I32(36) + LONG(std::lround(descent * std::sin(angle))));
    PutI32(r.bytes, 40, r.I32(40) + LONG(std::lround(descent * std::cos(angle))));
    return r;
}

} // namespace

std::vector<EmfRec> WithTextsByTheirBottom(const std::vector<EmfRec>& records) {
    std::map<DWORD, LOGFONT> fonts; // by object index
    std::vector<TextState> saved;
    TextState state;
    std::vector<EmfRec> out;
    for (const EmfRec& r : records) {
        // The record goes in unchanged and is patched through out.back() where needed, so the
        // count and order stay those of the input.
        out.push_back(r);
        if (r.type == EMR_EXTCREATEFONTINDIRECTW) {
            fonts[DWORD(r.I32(8))] = FontOfRecord(r);
        } else if (r.type == EMR_SELECTOBJECT) {
            const DWORD index = DWORD(r.I32(8));
            if (auto it = fonts.find(index); it != fonts.end())
                state.font = it->second;
            else if ((index & ENHMETA_STOCK_OBJECT) &&
                     GetObjectType(GetStockObject(int(index & ~ENHMETA_STOCK_OBJECT))) == OBJ_FONT)
                state.font = StockFont(index);
        } else if (r.type == EMR_SAVEDC) {
            saved.push_back(state);
        } else if (r.type == EMR_RESTOREDC) {
            // The record holds a negative count of levels back. With three states saved and -2,
            // `back` is 2, saved[1] becomes current and one state stays saved; the minimum caps
            // the count at what was saved.
            const size_t back = std::min(saved.size(), size_t(-r.I32(8)));
            if (back > 0) {
                state = saved[saved.size() - back];
                saved.resize(saved.size() - back);
            }
        } else if (r.type == EMR_SETTEXTALIGN) {
            state.align = UINT(r.I32(8));
            // Only the copied record changes; `state.align` keeps the baseline so that the texts
            // that follow are still moved. Centred baseline text, 30, is written as 14.
            if (OnBaseline(state.align))
                PutI32(out.back().bytes, 8, LONG((state.align & ~TA_BASELINE) | TA_BOTTOM));
        } else if (r.type == EMR_EXTTEXTOUTW && OnBaseline(state.align)) {
            out.back() = ByItsBottom(r, state.font);
        }
    }
    return out;
}

std::vector<EmfRec> Pens(const std::vector<EmfRec>& records) {
    std::vector<EmfRec> out;
    for (const EmfRec& r : records)
        if (r.type == EMR_CREATEPEN || r.type == EMR_EXTCREATEPEN)
            out.push_back(r);
    return out;
}

HostStrings::HostStrings(const std::vector<std::pair<UINT, std::string>>& strings)
    : m_module(ResourceCreateModule("graphics-test-strings")) {
    // The strings are in the module before it joins the chain.
    ResourceModule* module = ResourceGetModule(m_module);
    for (const auto& [id, text] : strings)
        module->AddString(id, text);
    ResourceAddToChain(m_module);
}

HostStrings::~HostStrings() {
    ResourceFreeModule(m_module);
}

} // namespace zvr::test
