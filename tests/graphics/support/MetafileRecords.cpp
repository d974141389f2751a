#include "tests/graphics/support/MetafileRecords.h"

#include "platform/win32/kernel/Resource.h"

#include <stdexcept>

namespace zvr::test {

LONG EmfRec::I32(size_t at) const {
    if (at + 4 > bytes.size())
        throw std::out_of_range("record too short");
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
    const size_t offset = size_t(I32(48));
    std::string text;
    for (size_t i = 0; i < chars; ++i)
        text.push_back(char(I16(offset + 2 * i)));
    return text;
}

MetafileCapture::MetafileCapture() {
    if (!m_dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr2\0test\0"))
        throw std::runtime_error("no metafile DC");
}

MetafileCapture::~MetafileCapture() = default;

namespace {

int Collect(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto* out = reinterpret_cast<std::vector<EmfRec>*>(data);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(record);
    out->push_back(EmfRec{record->iType, std::vector<BYTE>(bytes, bytes + record->nSize)});
    return 1;
}

} // namespace

std::vector<EmfRec> MetafileCapture::Finish() {
    HENHMETAFILE emf = m_dc.CloseEnhanced();
    std::vector<EmfRec> records;
    if (emf) {
        EnumEnhMetaFile(nullptr, emf, Collect, &records, nullptr);
        DeleteEnhMetaFile(emf);
    }
    return records;
}

std::vector<EmfRec> OfType(const std::vector<EmfRec>& records, DWORD type) {
    std::vector<EmfRec> out;
    for (const EmfRec& r : records)
        if (r.type == type)
            out.push_back(r);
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
    ResourceModule* module = ResourceGetModule(m_module);
    for (const auto& [id, text] : strings)
        module->AddString(id, text);
    ResourceAddToChain(m_module);
}

HostStrings::~HostStrings() {
    ResourceFreeModule(m_module);
}

} // namespace zvr::test
