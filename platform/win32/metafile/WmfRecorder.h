// The old-style metafile back end, for converting enhanced metafiles: drawing calls in the DC's
// logical units become 16-bit old-format records. GetWinMetaFileBits plays an enhanced metafile
// into a DC with this back end.
#pragma once

#include "platform/win32/gdi/DeviceBackend.h"
#include "platform/win32/metafile/EmfRecord.h"
#include "platform/win32/metafile/EmfRecorder.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace zvr::win32 {

class WmfRecorder final : public DeviceBackend {
public:
    // window: the logical extent the picture covers, written as the window origin and extent.
    WmfRecorder(const DeviceCapsTable& reference, SIZE window);

    DeviceKind Kind() const override { return DeviceKind::Metafile; }
    int DeviceCaps(int index) const override;

    void OnSelectObject(DeviceContext& dc, HGDIOBJ obj) override;
    void OnSaveDC(DeviceContext& dc) override;
    void OnRestoreDC(DeviceContext& dc, int savedDC) override;
    void OnSetTextColor(DeviceContext& dc, COLORREF color) override;
    void OnSetBkColor(DeviceContext& dc, COLORREF color) override;
    void OnSetBkMode(DeviceContext& dc, int mode) override;
    void OnSetTextAlign(DeviceContext& dc, UINT align) override;
    void OnSetROP2(DeviceContext& dc, int rop2) override;
    void OnSetPolyFillMode(DeviceContext& dc, int mode) override;
    void OnSetStretchBltMode(DeviceContext& dc, int mode) override;
    void OnMoveTo(DeviceContext& dc, POINT pt) override;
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

    // Ends with the EOF record and completes the header; returns the whole metafile.
    std::vector<BYTE> Finish();

private:
    size_t begin(WORD function);
    void end(size_t start);
    void word(LONG v);
    void words(std::initializer_list<LONG> values);
    void color(COLORREF c);
    void simple(WORD function, std::initializer_list<LONG> values);
    void poly(WORD function, std::span<const POINT> points);
    void box(WORD function, const RECT& r);
    void selectBrush(HGDIOBJ brush);
    WORD objectIndex(HGDIOBJ obj);

    DeviceCapsTable m_caps;
    EmfWriter m_out;
    DWORD m_maxRecord = 0;
    std::unordered_map<std::string, WORD> m_objects;
};

} // namespace zvr::win32
