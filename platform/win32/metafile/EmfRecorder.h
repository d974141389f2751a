// The enhanced-metafile back end: every state change and drawing call of a metafile DC becomes one
// record, in logical units, as the public format defines it. Bounds are kept in the reference
// device's units; objects are written once per distinct description and selected by table index.
//
// The mapping is not written as the caller set it up but, before each record that depends on it, as
// one set: MM_ANISOTROPIC, both extents positive, the origins. An axis the caller's mapping runs
// against the device is carried by negated coordinates and window origin, so every point lands on
// the same device pixel while readers see no negative extents and no fixed modes.
#pragma once

#include "platform/win32/gdi/DeviceBackend.h"
#include "platform/win32/kernel/files/ScratchFile.h"
#include "platform/win32/metafile/EmfRecord.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zvr::win32 {

// What a metafile DC answers for GetDeviceCaps: the reference device's values, taken when recording starts.
using DeviceCapsTable = std::array<int, 128>;

class EmfRecorder final : public DeviceBackend {
public:
    // frame: 0.01 mm, or null to compute it from the drawing's bounds when recording ends.
    // description: UTF-16, with its two terminating zeros, or empty for none.
    EmfRecorder(const DeviceCapsTable& reference, const RECT* frame, std::u16string description);

    DeviceKind Kind() const override { return DeviceKind::Metafile; }
    int DeviceCaps(int index) const override;

    void OnSelectObject(DeviceContext& dc, HGDIOBJ obj) override;
    void OnSelectPalette(DeviceContext& dc, HPALETTE palette) override;
    void OnRealizePalette(DeviceContext& dc) override;
    void OnSaveDC(DeviceContext& dc) override;
    void OnRestoreDC(DeviceContext& dc, int savedDC) override;
    void OnSetTextColor(DeviceContext& dc, COLORREF color) override;
    void OnSetBkColor(DeviceContext& dc, COLORREF color) override;
    void OnSetBkMode(DeviceContext& dc, int mode) override;
    void OnSetTextAlign(DeviceContext& dc, UINT align) override;
    void OnSetROP2(DeviceContext& dc, int rop2) override;
    void OnSetPolyFillMode(DeviceContext& dc, int mode) override;
    void OnSetStretchBltMode(DeviceContext& dc, int mode) override;
    void OnSetBrushOrg(DeviceContext& dc, POINT org) override;
    void OnMoveTo(DeviceContext& dc, POINT pt) override;
    void OnSelectClipRgn(DeviceContext& dc, const Region* rgn) override;
    void OnIntersectClipRect(DeviceContext& dc, RECT logical) override;
    void OnExcludeClipRect(DeviceContext& dc, RECT logical) override;

    bool LineTo(DeviceContext& dc, POINT from, POINT to) override;
    bool Polyline(DeviceContext& dc, std::span<const POINT> points) override;
    bool Polygon(DeviceContext& dc, std::span<const POINT> points) override;
    bool Rectangle(DeviceContext& dc, RECT rect) override;
    bool RoundRect(DeviceContext& dc, RECT rect, SIZE corner) override;
    bool Ellipse(DeviceContext& dc, RECT rect) override;
    bool PatBlt(DeviceContext& dc, RECT rect, DWORD rop) override;
    bool FillRgn(DeviceContext& dc, const Region& deviceRgn, HBRUSH brush) override;
    COLORREF SetPixel(DeviceContext& dc, POINT pt, COLORREF color) override;
    bool ExtTextOut(DeviceContext& dc, const TextCall& call) override;
    bool StretchBlt(DeviceContext& dc, RECT dest, const DeviceContext* src, RECT srcRect, DWORD rop) override;
    bool StretchDIBits(DeviceContext& dc, RECT dest, RECT srcRect, const DibSource& dib, DWORD rop) override;
    bool SetDIBitsToDevice(DeviceContext& dc, POINT dest, RECT srcRect, const DibSource& dib) override;
    void GdiComment(DeviceContext& dc, std::span<const BYTE> data) override;

    // From here on, records past the header that reach kSpillBytes go into an unnamed temporary
    // file rather than staying in memory; for a metafile written to a file once it is whole. Where
    // that file cannot be made or written, the records stay in memory.
    void SpillRecords();
    // Ends recording with the EOF record and completes the header; returns the whole metafile, or
    // when records were spilled, the header and the records after those spilled.
    ArenaBytes Finish();
    // The records spilled, which belong after the header, and their length: none when nothing was.
    const ScratchFile* Spilled() const { return m_spilled ? m_spill.get() : nullptr; }
    size_t SpilledSize() const { return m_spilled; }
    // The length of the header record, after which the spilled records belong.
    size_t HeaderSize() const { return m_headerSize; }

private:
    // The mapping a reader holds from the records written so far.
    struct Mapping {
        LONG windowOrgX = 0, windowOrgY = 0;
        LONG viewportOrgX = 0, viewportOrgY = 0;
        LONG windowExtX = 1, windowExtY = 1;
        LONG viewportExtX = 1, viewportExtY = 1;
        bool flipX = false;
        bool flipY = false;
        bool operator==(const Mapping&) const = default;
    };
    static Mapping Normalised(const DeviceContext& dc);
    // Writes the DC's mapping when it differs from the one the reader holds.
    void syncMapping(const DeviceContext& dc);
    // Logical coordinates as written: negated on a flipped axis.
    POINT out(POINT p) const;
    RECT out(const RECT& r) const;

    // Counts a record of fixed size and writes its head; the caller fills the body.
    BYTE* fixedRecord(DWORD type, size_t body);
    void simple(DWORD type, DWORD value);
    void pointRecord(DWORD type, POINT p);
    void sizeRecord(DWORD type, SIZE s);
    void rectRecord(DWORD type, const RECT& r);
    void polyRecord(DeviceContext& dc, DWORD type32, DWORD type16, std::span<const POINT> points);
    // Points as written, already in the record's coordinates.
    void writePoly(DWORD type32, DWORD type16, const RECT& bounds, std::span<const POINT> points);
    // Starts a record after writing the line run that waits.
    size_t beginRecord(DWORD type);
    // Moves the records past the header into the spill file once they reach kSpillBytes; only
    // between records.
    void spillIfLarge();
    void flushLineRun();
    // A MOVETOEX to the DC's position unless the reader holds it already.
    void writePosition(DeviceContext& dc, POINT position);
    void nullPenForBlits(DeviceContext& dc);
    // Selects the DC's pen in the reader when the reader holds another.
    void selectPen();
    void blitRecord(DeviceContext& dc, RECT dest, DWORD rop, const ArenaBytes* dib, SIZE srcSize);
    void opaqueBox(DeviceContext& dc, RECT box);
    void regionData(const Region* rgn);
    void dibPayload(const DibSource& dib);
    DWORD objectIndex(const DeviceContext& dc, HGDIOBJ obj);
    void closeRecord(size_t start);

    // Bounds, in the reference device's units.
    RECT toDevice(DeviceContext& dc, POINT a, POINT b) const;
    RECT shapeBounds(DeviceContext& dc, POINT a, POINT b, bool exclusive) const;
    RECT textBounds(DeviceContext& dc, const TextCall& call, int width);
    // The selected font's ascent and height in logical units; the last font's are kept, as a
    // table's texts come one after the other in the same font.
    std::pair<LONG, LONG> fontHeights(DeviceContext& dc);
    void addBounds(const RECT& r);
    POINT baselineOf(DeviceContext& dc, POINT origin);
    // The header's bounds: the drawing's, reaching back to the top-left corner of a given frame.
    RECT placedBounds(double pixelX, double pixelY) const;
    double hundredthsPerPixel(bool horizontal) const;

    DeviceCapsTable m_caps;
    bool m_hasFrame;
    RECT m_frame;
    EmfWriter m_out;
    size_t m_headerSize = 0;
    std::unique_ptr<ScratchFile> m_spill;
    size_t m_spilled = 0; // bytes in m_spill
    DWORD m_records = 0;
    RECT m_bounds{0, 0, -1, -1};
    bool m_hasBounds = false;
    std::unordered_map<std::string, DWORD> m_objects; // creation record body -> table index
    using PenKey = std::array<LONG, 4>;               // style, width, colour of a plain pen
    std::map<PenKey, DWORD> m_plainPens;              // the same index, found without the body
    using FontKey = std::array<LONG, 16>;             // every field of a font's description
    std::map<FontKey, DWORD> m_fonts;                 // the same for fonts
    int m_saveDepth = 0;
    Mapping m_mapping; // as the reader holds it
    std::optional<std::array<LONG, 8>>
        m_syncedFrom; // the DC's origins and extents m_mapping was last checked against
    struct Saved {
        Mapping mapping;
        DWORD dcPen, readerPen;
    };
    std::vector<Saved> m_saved; // one per SaveDC the reader holds
    struct FontHeights {
        LOGFONT font{};
        double scaleX = 0, scaleY = 0;
        LONG ascent = 0, height = 0;
    };
    std::optional<FontHeights> m_fontHeights; // of the last font measured
    std::vector<POINT> m_lineRun;             // connected lines waiting, as written
    RECT m_lineRunBounds{};
    std::vector<POINT> m_polyPoints; // a polyline's points as written, kept for its room
    bool m_positionWritten = true;   // whether the reader's current position is the DC's
    // Pens by object index: the DC's, and the one the reader holds (the null pen under blits). No
    // pen is written at first: some readers start without one, so the first drawn selects its pen.
    static constexpr DWORD kNullPen = ENHMETA_STOCK_OBJECT | NULL_PEN;
    static constexpr DWORD kNoPenWritten = 0;
    DWORD m_dcPen = ENHMETA_STOCK_OBJECT | BLACK_PEN;
    DWORD m_readerPen = kNoPenWritten;
};

} // namespace zvr::win32
