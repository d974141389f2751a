// Test helpers of the plot graphics: a metafile DC whose records are read back after drawing,
// and host strings registered for a test.
#pragma once

#include "platform/mfc/drawing/CMetaFileDC.h"

#include <string>
#include <utility>
#include <vector>

namespace zvr::test {

// One metafile record: its type and its bytes, header included.
struct EmfRec {
    DWORD type = 0;
    std::vector<BYTE> bytes;

    LONG I32(size_t at) const;
    short I16(size_t at) const;
    // The points of a poly record (16- or 32-bit form).
    std::vector<POINT> Points() const;
    // The point of EMR_MOVETOEX and EMR_LINETO.
    POINT Point() const { return POINT{I32(8), I32(12)}; }
    // The reference point and the text of EMR_EXTTEXTOUTW (ASCII only).
    POINT TextAt() const { return POINT{I32(36), I32(40)}; }
    std::string Text() const;
    // The colour and width of a created pen, of EMR_CREATEPEN or EMR_EXTCREATEPEN (the record
    // of hairlines and thin styled pens).
    COLORREF PenColour() const { return static_cast<COLORREF>(I32(type == EMR_EXTCREATEPEN ? 40 : 24)); }
    LONG PenWidth() const { return I32(type == EMR_EXTCREATEPEN ? 32 : 16); }
};

// A memory metafile DC; Finish closes it and returns every record in order.
class MetafileCapture {
public:
    MetafileCapture();
    ~MetafileCapture();
    MetafileCapture(const MetafileCapture&) = delete;
    MetafileCapture& operator=(const MetafileCapture&) = delete;

    CMetaFileDC& dc() { return m_dc; }
    std::vector<EmfRec> Finish();

private:
    CMetaFileDC m_dc;
};

std::vector<EmfRec> OfType(const std::vector<EmfRec>& records, DWORD type);
// The records that create pens, of either kind, in order.
std::vector<EmfRec> Pens(const std::vector<EmfRec>& records);

// Host strings by number in a resource module on the chain while the object lives.
class HostStrings {
public:
    explicit HostStrings(const std::vector<std::pair<UINT, std::string>>& strings);
    ~HostStrings();
    HostStrings(const HostStrings&) = delete;
    HostStrings& operator=(const HostStrings&) = delete;

private:
    HINSTANCE m_module;
};

} // namespace zvr::test
