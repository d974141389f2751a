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

// Every record of a metafile in order, the header and EOF included.
std::vector<EmfRec> RecordsOf(HENHMETAFILE emf);
std::vector<EmfRec> OfType(const std::vector<EmfRec>& records, DWORD type);
// The records with each polyline taken apart into a move to its first point and a line to each
// further one, so that a test reads the segments drawn, whichever records hold them.
std::vector<EmfRec> AsMovesAndLines(const std::vector<EmfRec>& records);
// The segments of the marks drawn over a curve, as AsMovesAndLines gives them: a polyline of more
// points than `longestMark` is the curve's own and is left out.
std::vector<EmfRec> MarkSegments(const std::vector<EmfRec>& records, size_t longestMark);
// The records with every text written on its baseline read as placed by its bottom: the text
// alignment says TA_BOTTOM and the reference point lies the font's descent further down the
// text's up direction. A test then reads where a text sits, whichever alignment holds it. The
// font is measured in the record's units, as a capture drawn in MM_TEXT holds it.
std::vector<EmfRec> WithTextsByTheirBottom(const std::vector<EmfRec>& records);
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
