// Plays validated enhanced-metafile records into any DC through the public drawing functions.
//
// The records' own mapping (map mode, window and viewport) takes their logical units to the
// reference device; the player then maps the metafile's frame, in reference-device units, onto the
// target rectangle in the target's logical units. Both are kept here, so the target's own mapping
// is never touched and a callback can draw into the target between records.
#pragma once

#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/metafile/EmfRecord.h"

#include <string>
#include <vector>

namespace zvr::win32 {

class EmfPlayer {
public:
    // emf: bytes that passed EmfValidate. target may be null (enumeration without drawing).
    EmfPlayer(HDC target, const BYTE* emf, const RECT* rect);
    ~EmfPlayer();
    EmfPlayer(const EmfPlayer&) = delete;
    EmfPlayer& operator=(const EmfPlayer&) = delete;

    HANDLETABLE* Table() { return reinterpret_cast<HANDLETABLE*>(m_handles.data()); }
    UINT TableSize() const { return static_cast<UINT>(m_handles.size()); }
    HDC Target() const { return m_target; }

    void Play(const BYTE* record);
    // The record an enumeration is visiting: the only one PlayEnhMetaFileRecord may play.
    void SetCurrent(const BYTE* record) { m_current = record; }
    const BYTE* Current() const { return m_current; }

    // The player that owns an enumeration's handle table, for PlayEnhMetaFileRecord.
    static EmfPlayer* ForTable(const HANDLETABLE* table);
    // Whether [data, data + size) starts inside a record an enumeration is visiting and runs past
    // its end: a comment copied with a damaged size field of its own.
    static bool OverrunsVisitedRecord(const BYTE* data, size_t size);

private:
    struct Mapping {
        int mode = MM_TEXT;
        double wox = 0, woy = 0, wex = 1, wey = 1;
        double vox = 0, voy = 0, vex = 1, vey = 1;
    };
    // An object the records created: its description, and the target object made from it.
    struct Slot {
        DWORD type = 0;
        std::vector<BYTE> body;
        HGDIOBJ made = nullptr;
        double scale = 0; // the scale `made` was made for
    };

    void setMapMode(int mode);
    void fitIsotropic();
    void updateTransform();
    POINT map(LONG x, LONG y) const;
    RECT mapRect(const RECT& r) const;
    double scaleX() const { return m_ax; }
    double scaleY() const { return m_ay; }

    void createObject(const BYTE* r, DWORD type, DWORD size);
    HGDIOBJ realise(Slot& slot);
    LONG fontSize(double logical, bool vertical) const;
    void selectObject(DWORD index);
    void deleteObject(DWORD index);
    void poly(const BYTE* r, DWORD type);
    void polyPoly(const BYTE* r, DWORD type);
    void text(const BYTE* r, DWORD type);
    void selectClip(const BYTE* r);
    HRGN regionFrom(const BYTE* rgnData, DWORD cb) const;
    void fillRegion(const BYTE* r);
    void blit(const BYTE* r, DWORD type);
    void dibits(const BYTE* r, DWORD type);
    void drawDib(RECT dest, RECT src, const BYTE* r, DWORD offBmi, DWORD cbBmi, DWORD offBits, DWORD cbBits,
                 UINT usage, DWORD rop);

    HDC m_target;
    const BYTE* m_current = nullptr;
    int m_savedLevel = 0;
    HRGN m_initialClip = nullptr;
    SIZE m_device{1, 1};
    double m_mmX = 1, m_mmY = 1; // the reference device's size in millimetres
    // Reference-device units to the target's logical units.
    double m_fx = 1, m_fy = 1, m_fdx = 0, m_fdy = 0;
    // Metafile logical units to the target's logical units: target = a * logical + b.
    double m_ax = 1, m_ay = 1, m_bx = 0, m_by = 0;
    Mapping m_map;
    std::vector<Mapping> m_saved;
    std::vector<HGDIOBJ> m_handles;
    std::vector<Slot> m_slots;
    std::vector<POINT> m_points;
    // A text record's characters, their advances and the text as UTF-8, kept from text to text.
    std::u32string m_codes;
    std::vector<double> m_advances;
    std::vector<INT> m_dx;
    std::string m_utf8;
};

} // namespace zvr::win32
