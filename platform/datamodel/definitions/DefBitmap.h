// DefBitmap: a picture on a report page, held as its bytes: a packed device-independent
// bitmap (kind 0) or an enhanced metafile (kind 1). No bytes: no picture.
#pragma once

#include "platform/datamodel/definitions/DrawDef.h"

#include <vector>

class DefBitmap : public DrawDef {
    DECLARE_SERIAL(DefBitmap)
public:
    enum Kind { PackedDib = 0, EnhMetafile = 1 };
    // Pictures larger than this are refused when loading.
    static constexpr DWORD MaxBytes = 64u << 20;

    DefBitmap() : DefBitmap(nullptr) {}
    explicit DefBitmap(LPCTSTR name) : DrawDef(name) {}

    void Serialize(CArchive& ar) override;
    // Frees whatever picture the definition holds.
    void CleanUpBitmap() { std::vector<BYTE>().swap(m_picture); }

    int m_kind = PackedDib;
    std::vector<BYTE> m_picture;
};
