// Enhanced metafiles: the bytes we write (read back by a reader of the test's own), comments kept
// byte for byte through recording, enumeration and playback, text records with their bounds,
// files, old-style conversion, and malformed input refused.
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// ---- A small reader of the format, independent of the library's own.

DWORD u32(const std::vector<BYTE>& b, size_t at) {
    return DWORD(b[at]) | DWORD(b[at + 1]) << 8 | DWORD(b[at + 2]) << 16 | DWORD(b[at + 3]) << 24;
}
LONG i32(const std::vector<BYTE>& b, size_t at) {
    return static_cast<LONG>(u32(b, at));
}
WORD u16(const std::vector<BYTE>& b, size_t at) {
    return WORD(b[at] | b[at + 1] << 8);
}

struct Rec {
    DWORD type;
    std::vector<BYTE> bytes; // the whole record
    DWORD at(size_t offset) const { return u32(bytes, offset); }
};

std::vector<Rec> walk(const std::vector<BYTE>& file) {
    std::vector<Rec> out;
    for (size_t at = 0; at + 8 <= file.size();) {
        DWORD size = u32(file, at + 4);
        if (size < 8 || at + size > file.size())
            break;
        out.push_back({u32(file, at), std::vector<BYTE>(file.begin() + at, file.begin() + at + size)});
        at += size;
    }
    return out;
}

std::vector<Rec> ofType(const std::vector<Rec>& recs, DWORD type) {
    std::vector<Rec> out;
    for (const Rec& r : recs)
        if (r.type == type)
            out.push_back(r);
    return out;
}

std::vector<BYTE> bitsOf(HENHMETAFILE emf) {
    std::vector<BYTE> bytes(GetEnhMetaFileBits(emf, 0, nullptr));
    EXPECT_EQ(GetEnhMetaFileBits(emf, static_cast<UINT>(bytes.size()), bytes.data()), bytes.size());
    return bytes;
}

std::string utf16le(const std::vector<BYTE>& b, size_t at, size_t chars) {
    std::string out;
    for (size_t i = 0; i < chars; ++i)
        out.push_back(static_cast<char>(u16(b, at + 2 * i)));
    return out;
}

size_t offsetOf(const std::vector<BYTE>& b, DWORD type) {
    for (size_t at = 0; at < b.size(); at += u32(b, at + 4))
        if (u32(b, at) == type)
            return at;
    return 0;
}

void put(std::vector<BYTE>& b, size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = BYTE(v >> (8 * i));
}

// The page-number comment as the report pages carry it: "GDIC", type 0x100, 0, size, rectangle,
// label position, alignment, the label with its zero, and three bytes of slack.
std::vector<BYTE> pageNumberComment(const std::string& label, RECT r) {
    std::vector<BYTE> data;
    auto put = [&](DWORD v) {
        for (int i = 0; i < 4; ++i)
            data.push_back(BYTE(v >> (8 * i)));
    };
    for (DWORD v : {0x43494447u, 0x100u, 0u, DWORD(label.size() + 44)})
        put(v);
    for (LONG v : {r.left, r.top, r.right, r.bottom, 0, 2})
        put(static_cast<DWORD>(v));
    data.insert(data.end(), label.begin(), label.end());
    data.insert(data.end(), 4, 0);
    return data;
}

// A report page: thousandths of an inch, y downwards, as the report generator sets it up.
HDC beginPage(LONG width = 8500, LONG height = 11000) {
    RECT frame{0, 0, LONG(width * 2.54), LONG(height * 2.54)};
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, "ZelvarReport");
    SetMapMode(dc, MM_HIENGLISH);
    SetMapMode(dc, MM_ANISOTROPIC);
    SIZE ext;
    GetWindowExtEx(dc, &ext);
    SetWindowExtEx(dc, ext.cx, -ext.cy, nullptr);
    GetViewportExtEx(dc, &ext);
    SetViewportExtEx(dc, ext.cx, ext.cy, nullptr);
    return dc;
}

class EmfTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (HENHMETAFILE emf : made)
            DeleteEnhMetaFile(emf);
    }
    HENHMETAFILE keep(HENHMETAFILE emf) {
        made.push_back(emf);
        return emf;
    }
    std::vector<HENHMETAFILE> made;
};

// ---- The bytes we write

TEST_F(EmfTest, HeaderStatesSizeCountsFrameDeviceAndDescription) {
    RECT frame{0, 0, 21590, 27940};
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, "zvr2\0Plot\0");
    ASSERT_NE(dc, nullptr);
    MoveToEx(dc, 10, 20, nullptr);
    LineTo(dc, 110, 70);
    HENHMETAFILE emf = keep(CloseEnhMetaFile(dc));
    ASSERT_NE(emf, nullptr);
    std::vector<BYTE> b = bitsOf(emf);
    std::vector<Rec> recs = walk(b);

    ASSERT_GE(b.size(), 108u);
    EXPECT_EQ(u32(b, 0), EMR_HEADER);
    EXPECT_EQ(u32(b, 40), 0x464D4520u); // " EMF"
    EXPECT_EQ(u32(b, 44), 0x10000u);    // version
    EXPECT_EQ(u32(b, 48), b.size());    // nBytes
    EXPECT_EQ(u32(b, 52), recs.size()); // nRecords, header and EOF included
    EXPECT_EQ(i32(b, 24), 0);           // frame as given
    EXPECT_EQ(i32(b, 32), 21590);
    EXPECT_EQ(i32(b, 36), 27940);
    // The bounds: the line's, reaching back to the frame's corner.
    EXPECT_EQ((std::vector<LONG>{i32(b, 8), i32(b, 12), i32(b, 16), i32(b, 20)}),
              (std::vector<LONG>{0, 0, 110, 70}));
    EXPECT_EQ(i32(b, 72), 1024); // the screen as reference: 1024 x 768 pixels, 271 x 203 mm
    EXPECT_EQ(i32(b, 76), 768);
    EXPECT_EQ(i32(b, 80), 271);
    EXPECT_EQ(i32(b, 84), 203);
    EXPECT_EQ(i32(b, 100), 270933); // 1024 pixels at 96 per inch, in micrometres
    EXPECT_EQ(i32(b, 104), 203200);
    ASSERT_EQ(u32(b, 60), 11u); // "zvr2\0Plot\0\0" in UTF-16
    EXPECT_EQ(u32(b, 64), 108u);
    EXPECT_EQ(std::string(utf16le(b, 108, 11)), std::string("zvr2\0Plot\0\0", 11));

    char text[32] = {};
    ASSERT_EQ(GetEnhMetaFileDescription(emf, 0, nullptr), 11u);
    EXPECT_EQ(GetEnhMetaFileDescription(emf, sizeof text, text), 11u);
    EXPECT_EQ(std::string(text, 11), std::string("zvr2\0Plot\0\0", 11));

    ENHMETAHEADER h{};
    EXPECT_EQ(GetEnhMetaFileHeader(emf, sizeof h, &h), sizeof h);
    EXPECT_EQ(h.nBytes, b.size());
    EXPECT_EQ(h.rclFrame.right, 21590);
    EXPECT_EQ(h.szlMillimeters.cx, 271);

    ASSERT_EQ(recs.back().type, EMR_EOF);
    EXPECT_EQ(recs.back().bytes,
              (std::vector<BYTE>{14, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 20, 0, 0, 0}));
}

TEST_F(EmfTest, ALiteralTitleAloneGetsItsSecondZero) {
    HENHMETAFILE emf = keep(CloseEnhMetaFile(CreateEnhMetaFile(nullptr, nullptr, nullptr, "ZelvarReport")));
    std::vector<BYTE> b = bitsOf(emf);
    ASSERT_EQ(u32(b, 60), 14u);
    EXPECT_EQ(utf16le(b, 108, 14), std::string("ZelvarReport\0\0", 14));
    HENHMETAFILE none = keep(CloseEnhMetaFile(CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr)));
    EXPECT_EQ(GetEnhMetaFileDescription(none, 0, nullptr), 0u);
}

TEST_F(EmfTest, StateObjectsAndShapesAreRecordedInLogicalUnits) {
    HDC dc = beginPage();
    HPEN pen = CreatePen(PS_DASH, 20, RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
    POINT small[3] = {{100, 200}, {300, 400}, {500, 100}};
    Polyline(dc, small, 3);
    POINT large[2] = {{0, 0}, {40000, 5}};
    Polyline(dc, large, 2);
    SelectObject(dc, old);
    HPEN same = CreatePen(PS_DASH, 20, RGB(1, 2, 3)); // an equal pen is not written again
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(same));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 1000, 1000, 2000, 1500);
    SaveDC(dc);
    IntersectClipRect(dc, 0, 0, 4000, 4000);
    RestoreDC(dc, -1);
    SetTextColor(dc, RGB(10, 20, 30));
    HENHMETAFILE emf = keep(CloseEnhMetaFile(dc));
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
    DeleteObject(reinterpret_cast<HGDIOBJ>(same));
    std::vector<Rec> recs = walk(bitsOf(emf));

    // The page's mapping goes out once, before the first record that needs it, as one anisotropic
    // set with positive extents: thousandths of an inch onto 96 pixels per inch, y downwards.
    ASSERT_GE(recs.size(), 6u);
    EXPECT_EQ(recs[1].type, EMR_SETMAPMODE);
    EXPECT_EQ(recs[1].at(8), DWORD(MM_ANISOTROPIC));
    EXPECT_EQ(ofType(recs, EMR_SETMAPMODE).size(), 1u);
    EXPECT_EQ(recs[2].type, EMR_SETWINDOWEXTEX);
    EXPECT_EQ(recs[3].type, EMR_SETVIEWPORTEXTEX);
    EXPECT_EQ(recs[4].type, EMR_SETWINDOWORGEX);
    EXPECT_EQ(recs[5].type, EMR_SETVIEWPORTORGEX);
    EXPECT_EQ((std::vector<LONG>{i32(recs[2].bytes, 8), i32(recs[2].bytes, 12), i32(recs[3].bytes, 8),
                                 i32(recs[3].bytes, 12), i32(recs[4].bytes, 8), i32(recs[4].bytes, 12),
                                 i32(recs[5].bytes, 8), i32(recs[5].bytes, 12)}),
              (std::vector<LONG>{1000, 1000, 96, 96, 0, 0, 0, 0}));

    std::vector<Rec> pens = ofType(recs, EMR_CREATEPEN);
    ASSERT_EQ(pens.size(), 1u);
    EXPECT_EQ(pens[0].bytes, (std::vector<BYTE>{38, 0, 0,  0, 28, 0, 0, 0, 1, 0, 0, 0, PS_DASH, 0,
                                                0,  0, 20, 0, 0,  0, 0, 0, 0, 0, 1, 2, 3,       0}));
    // The black pen, with nothing drawn in it before the equal pen comes, is not selected.
    std::vector<Rec> selects = ofType(recs, EMR_SELECTOBJECT);
    ASSERT_EQ(selects.size(), 2u);
    EXPECT_EQ(selects[0].at(8), 1u);
    EXPECT_EQ(selects[1].at(8), 0x80000000u | NULL_BRUSH);

    std::vector<Rec> p16 = ofType(recs, EMR_POLYLINE16), p32 = ofType(recs, EMR_POLYLINE);
    ASSERT_EQ(p16.size(), 1u);
    ASSERT_EQ(p32.size(), 1u);
    EXPECT_EQ(p16[0].at(24), 3u);
    EXPECT_EQ(u16(p16[0].bytes, 28 + 4 * 1), 300);
    EXPECT_EQ(u16(p16[0].bytes, 28 + 4 * 1 + 2), 400);
    EXPECT_EQ(p16[0].bytes.size(), 28u + 3 * 4);
    EXPECT_EQ(p32[0].at(24), 2u);
    EXPECT_EQ(i32(p32[0].bytes, 28 + 8), 40000);

    std::vector<Rec> rects = ofType(recs, EMR_RECTANGLE);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ((std::vector<LONG>{i32(rects[0].bytes, 8), i32(rects[0].bytes, 12), i32(rects[0].bytes, 16),
                                 i32(rects[0].bytes, 20)}),
              (std::vector<LONG>{1000, 1000, 2000, 1500}));
    ASSERT_EQ(ofType(recs, EMR_SAVEDC).size(), 1u);
    ASSERT_EQ(ofType(recs, EMR_RESTOREDC).size(), 1u);
    EXPECT_EQ(i32(ofType(recs, EMR_RESTOREDC)[0].bytes, 8), -1);
    ASSERT_EQ(ofType(recs, EMR_INTERSECTCLIPRECT).size(), 1u);
    EXPECT_EQ(ofType(recs, EMR_SETTEXTCOLOR)[0].at(8), RGB(10, 20, 30));
    EXPECT_EQ(u16(bitsOf(emf), 56), 2); // nHandles: the reserved slot and one pen
}

// A font made again with the same description selects the font already written, whatever its face
// name holds past its end; a font that differs in any one field is written as a font of its own.
TEST_F(EmfTest, EachFontDescriptionIsWrittenOnce) {
    LOGFONT base{};
    base.lfHeight = -120;
    base.lfWeight = FW_NORMAL;
    std::strcpy(base.lfFaceName, "Arial");
    const std::vector<std::function<void(LOGFONT&)>> changes = {
        [](LOGFONT& f) { f.lfHeight = -121; },
        [](LOGFONT& f) { f.lfEscapement = 900; },
        [](LOGFONT& f) { f.lfWeight = FW_BOLD; },
        [](LOGFONT& f) { f.lfItalic = 1; },
        [](LOGFONT& f) { f.lfPitchAndFamily = FF_SWISS; },
        [](LOGFONT& f) { std::strcpy(f.lfFaceName, "Arial Black"); },
        [](LOGFONT& f) { std::strcpy(f.lfFaceName, "Arian"); },
    };
    HDC dc = beginPage();
    std::vector<HFONT> fonts;
    const auto select = [&](const LOGFONT& lf) {
        fonts.push_back(CreateFontIndirect(&lf));
        SelectObject(dc, fonts.back());
    };
    select(base);
    for (const auto& change : changes) {
        LOGFONT lf = base;
        change(lf);
        select(lf);
    }
    select(base);
    LOGFONT tail = base;
    std::strcpy(tail.lfFaceName + 6, "junk"); // past the name's end
    select(tail);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    HENHMETAFILE emf = keep(CloseEnhMetaFile(dc));
    for (HFONT font : fonts)
        DeleteObject(font);
    std::vector<Rec> recs = walk(bitsOf(emf));
    EXPECT_EQ(ofType(recs, EMR_EXTCREATEFONTINDIRECTW).size(), 1 + changes.size());
    std::vector<DWORD> selected;
    for (const Rec& r : ofType(recs, EMR_SELECTOBJECT))
        selected.push_back(r.at(8));
    ASSERT_EQ(selected.size(), changes.size() + 4);
    for (size_t i = 0; i <= changes.size(); ++i)
        EXPECT_EQ(selected[i], i + 1);
    EXPECT_EQ(selected[changes.size() + 1], 1u);
    EXPECT_EQ(selected[changes.size() + 2], 1u);
}

// A mapping whose axis runs against the device goes out with positive extents: the window origin
// and every coordinate on that axis negated, so each lands on the same device pixel.
TEST_F(EmfTest, TurnedAxesGoOutAsNegatedCoordinatesUnderPositiveExtents) {
    struct Case {
        const char* name;
        void (*setUp)(HDC);
        std::vector<LONG> mapping; // window extent, viewport extent, window origin, viewport origin
        std::vector<LONG> shape;   // the rectangle, then the line's end
    };
    const Case cases[] = {
        {"y upwards",
         [](HDC dc) {
             SetMapMode(dc, MM_HIENGLISH);
             SetWindowOrgEx(dc, 50, 60, nullptr);
             SetViewportOrgEx(dc, 3, 400, nullptr);
         },
         {1000, 1000, 96, 96, 50, -60, 3, 400},
         {100, -200, 300, -50, 30, -40}},
        {"x and y turned",
         [](HDC dc) {
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, -200, 100, nullptr);
             SetViewportExtEx(dc, 50, -25, nullptr);
             SetWindowOrgEx(dc, 7, -8, nullptr);
         },
         {200, 100, 50, 25, -7, 8, 0, 0},
         {-100, -200, -300, -50, -30, -40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
        c.setUp(dc);
        Rectangle(dc, 100, 200, 300, 50);
        MoveToEx(dc, 10, 10, nullptr);
        LineTo(dc, 30, 40);
        std::vector<Rec> recs = walk(bitsOf(keep(CloseEnhMetaFile(dc))));
        ASSERT_EQ(ofType(recs, EMR_SETMAPMODE).size(), 1u);
        EXPECT_EQ(ofType(recs, EMR_SETMAPMODE)[0].at(8), DWORD(MM_ANISOTROPIC));
        auto pair = [&](DWORD type) {
            std::vector<Rec> r = ofType(recs, type);
            return r.size() == 1 ? std::vector<LONG>{i32(r[0].bytes, 8), i32(r[0].bytes, 12)}
                                 : std::vector<LONG>{};
        };
        std::vector<LONG> mapping;
        for (DWORD type :
             {EMR_SETWINDOWEXTEX, EMR_SETVIEWPORTEXTEX, EMR_SETWINDOWORGEX, EMR_SETVIEWPORTORGEX})
            for (LONG v : pair(type))
                mapping.push_back(v);
        EXPECT_EQ(mapping, c.mapping);
        std::vector<LONG> shape;
        const Rec rect = ofType(recs, EMR_RECTANGLE).at(0);
        for (size_t at : {8, 12, 16, 20})
            shape.push_back(i32(rect.bytes, at));
        // The line goes out as a polyline of its two ends (16-bit).
        const Rec line = ofType(recs, EMR_POLYLINE16).at(0);
        for (size_t at : {32, 34})
            shape.push_back(static_cast<short>(u16(line.bytes, at)));
        EXPECT_EQ(shape, c.shape);
    }
}

// Thin dashed and dotted pens, and hairlines (solid pens of width 0), go out as geometric pens
// one reference pixel wide, in the logical units of the mapping they are selected under, so that
// readers drawing the pattern by the pen's width show it, and readers that draw a width of 0 as
// nothing show the hairline; other pens stay as they were made.
TEST_F(EmfTest, ThinStyledPensGoOutAsGeometricPensOnePixelWide) {
    struct Case {
        bool page;
        int style, width;
        DWORD record, penStyle;
        LONG recordedWidth;
    };
    const Case cases[] = {
        {true, PS_DASH, 0, EMR_EXTCREATEPEN, PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_DASH, 10}, // 1000 / 96
        {true, PS_DOT, 1, EMR_EXTCREATEPEN, PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_DOT, 10},
        {false, PS_DASHDOTDOT, 0, EMR_EXTCREATEPEN, PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_DASHDOTDOT, 1},
        {true, PS_SOLID, 0, EMR_EXTCREATEPEN, PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID, 10},
        {false, PS_SOLID, 0, EMR_EXTCREATEPEN, PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID, 1},
        // Less than a pixel is a hairline too.
        {true, PS_SOLID, 1, EMR_EXTCREATEPEN, PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID, 10},
        {true, PS_SOLID, 11, EMR_CREATEPEN, PS_SOLID, 11},
        {true, PS_DASH, 20, EMR_CREATEPEN, PS_DASH, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + " " + std::to_string(c.width));
        HDC dc = c.page ? beginPage() : CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
        HPEN pen = CreatePen(c.style, c.width, RGB(1, 2, 3));
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
        LineTo(dc, 500, 500);
        std::vector<Rec> recs = walk(bitsOf(keep(CloseEnhMetaFile(dc))));
        DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
        std::vector<Rec> made = ofType(recs, c.record);
        ASSERT_EQ(made.size(), 1u);
        const Rec& r = made[0];
        if (c.record == EMR_CREATEPEN) {
            EXPECT_EQ((std::vector<LONG>{i32(r.bytes, 12), i32(r.bytes, 16)}),
                      (std::vector<LONG>{c.style, c.width}));
            continue;
        }
        // Index, no brush bitmap (four zeros), style, width, solid brush, colour, no hatch, no entries.
        ASSERT_EQ(r.bytes.size(), 52u);
        EXPECT_EQ((std::vector<DWORD>{r.at(8), r.at(12), r.at(16), r.at(20), r.at(24), r.at(28), r.at(32),
                                      r.at(36), r.at(40), r.at(44), r.at(48)}),
                  (std::vector<DWORD>{1, 0, 0, 0, 0, c.penStyle, DWORD(c.recordedWidth), BS_SOLID,
                                      RGB(1, 2, 3), 0, 0}));
    }
}

// Played at any size, such a pen is the thin styled pen again: recorded once more in pixels, it is
// one pixel wide, where a pen ten units wide would have grown and drawn solid.
TEST_F(EmfTest, ThinStyledPensPlayBackThinAtAnySize) {
    for (int style : {PS_DASH, PS_SOLID}) {
        HDC page = beginPage();
        HPEN pen = CreatePen(style, 0, RGB(1, 2, 3));
        SelectObject(page, reinterpret_cast<HGDIOBJ>(pen));
        LineTo(page, 5000, 3000);
        HENHMETAFILE emf = keep(CloseEnhMetaFile(page));
        DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
        for (int scale : {1, 3}) {
            HDC target = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
            RECT rect{0, 0, 816 * scale, 1056 * scale};
            ASSERT_TRUE(PlayEnhMetaFile(target, emf, &rect));
            std::vector<Rec> pens = ofType(walk(bitsOf(keep(CloseEnhMetaFile(target)))), EMR_EXTCREATEPEN);
            ASSERT_EQ(pens.size(), 1u) << style;
            EXPECT_EQ(pens[0].at(28), DWORD(PS_GEOMETRIC | PS_ENDCAP_FLAT | style)) << style;
            EXPECT_EQ(pens[0].at(32), 1u) << style << " at " << scale;
        }
    }
}

// A page recorded on its frame keeps its place on it: the header's bounds reach back to the
// frame's top-left corner, as readers place a picture by its bounds' corner. Without a frame the
// bounds are the drawing's own.
TEST_F(EmfTest, APageOnItsFrameIsBoundedFromTheFramesCorner) {
    for (bool framed : {true, false}) {
        HDC dc = framed ? beginPage() : CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
        Rectangle(dc, 500, 50, 1000, 100);
        ENHMETAHEADER h{};
        GetEnhMetaFileHeader(keep(CloseEnhMetaFile(dc)), sizeof h, &h);
        if (framed) {
            EXPECT_EQ(h.rclBounds.left, 0);
            EXPECT_EQ(h.rclBounds.top, 0);
            EXPECT_GT(h.rclBounds.right, 0);
        } else {
            EXPECT_EQ(h.rclBounds.left, 500);
            EXPECT_EQ(h.rclBounds.top, 50);
        }
    }
}

// ---- Text records and their bounds

struct TextSeen {
    std::string text;
    RECT bounds;
};

int CollectText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    if (record->iType == EMR_EXTTEXTOUTW) {
        auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const BYTE* base = reinterpret_cast<const BYTE*>(record);
        std::string s;
        for (DWORD i = 0; i < t->emrtext.nChars; ++i)
            s.push_back(static_cast<char>(base[t->emrtext.offString + 2 * i]));
        reinterpret_cast<std::vector<TextSeen>*>(data)->push_back({s, t->rclBounds});
    }
    return 1;
}

TEST_F(EmfTest, EnumerationYieldsTextRecordsWithBoundsInReferenceUnits) {
    HDC dc = beginPage();
    LOGFONT lf{};
    lf.lfHeight = -139;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirect(&lf);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
    TextOut(dc, 1000, 2000, "Retention", 9);
    SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
    TextOut(dc, 5000, 5000, "Area", 4);
    HENHMETAFILE emf = keep(CloseEnhMetaFile(dc));
    DeleteObject(reinterpret_cast<HGDIOBJ>(font));

    std::vector<TextSeen> seen;
    RECT rect{0, 0, 8500, 11000};
    ASSERT_TRUE(EnumEnhMetaFile(nullptr, emf, CollectText, &seen, &rect));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "Retention");
    // 1000 and 2000 thousandths of an inch at 96 dots per inch.
    EXPECT_EQ(seen[0].bounds.left, 96);
    EXPECT_EQ(seen[0].bounds.top, 192);
    EXPECT_GT(seen[0].bounds.right, 96 + 40);
    EXPECT_NEAR(seen[0].bounds.bottom - seen[0].bounds.top + 1, 139 * 96 / 1000 * 115 / 100, 3);
    EXPECT_EQ(seen[1].text, "Area");
    EXPECT_EQ(seen[1].bounds.right + 1, 480); // right-aligned, bottom-aligned at (480, 480)
    EXPECT_EQ(seen[1].bounds.bottom + 1, 480);

    std::vector<Rec> texts = ofType(walk(bitsOf(emf)), EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 2u);
    const Rec& t = texts[0];
    EXPECT_EQ(i32(t.bytes, 36), 1000); // reference point in logical units
    EXPECT_EQ(i32(t.bytes, 40), 2000);
    EXPECT_EQ(t.at(44), 9u);
    EXPECT_EQ(t.at(48), 76u);
    EXPECT_EQ(utf16le(t.bytes, 76, 9), "Retention");
    DWORD offDx = t.at(72);
    ASSERT_EQ(offDx, 76u + 20);
    LONG sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += i32(t.bytes, offDx + 4 * i);
    SIZE extent;
    HDC measure = beginPage();
    SelectObject(measure, reinterpret_cast<HGDIOBJ>(font = CreateFontIndirect(&lf)));
    GetTextExtentPoint32(measure, "Retention", 9, &extent);
    DeleteEnhMetaFile(CloseEnhMetaFile(measure));
    DeleteObject(reinterpret_cast<HGDIOBJ>(font));
    EXPECT_EQ(sum, extent.cx);
}

// Texts of every length record one advance per character, which add up to the text's extent:
// short ones and long ones, UTF-8 of several bytes a character among them. An empty text draws
// nothing and is not recorded: other readers draw a record without characters as they please.
TEST_F(EmfTest, TextsOfAnyLengthRecordTheirCharactersAndAdvances) {
    std::string accented;
    for (int i = 0; i < 40; ++i)
        accented += "\xC3\xA9"; // e acute
    const struct {
        std::string text;
        DWORD chars;
    } cases[] = {{"", 0},        {std::string(64, 'a'), 64}, {std::string(65, 'W'), 65},
                 {accented, 40}, {accented + accented, 80},  {std::string(1000, 'i'), 1000}};
    LOGFONT lf{};
    lf.lfHeight = -139;
    std::strcpy(lf.lfFaceName, "Arial");
    for (const auto& [text, chars] : cases) {
        HDC dc = beginPage();
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
        TextOut(dc, 1000, 2000, text.data(), static_cast<int>(text.size()));
        SIZE extent{};
        GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, old);
        HENHMETAFILE emf = keep(CloseEnhMetaFile(dc));
        DeleteObject(reinterpret_cast<HGDIOBJ>(font));
        std::vector<Rec> texts = ofType(walk(bitsOf(emf)), EMR_EXTTEXTOUTW);
        ASSERT_EQ(texts.size(), chars ? 1u : 0u) << text.size();
        if (texts.empty())
            continue;
        const Rec& t = texts[0];
        ASSERT_EQ(t.at(44), chars) << text.size();
        LONG sum = 0;
        for (DWORD i = 0; i < chars; ++i)
            sum += i32(t.bytes, t.at(72) + 4 * i);
        EXPECT_EQ(sum, extent.cx) << text.size();
    }
    // Nor is an empty text clipped to a cell, as a table's empty cell was drawn.
    HDC dc = beginPage();
    const RECT cell{1000, 2000, 3000, 2200};
    ExtTextOut(dc, 1000, 2000, ETO_CLIPPED, &cell, "", 0, nullptr);
    EXPECT_TRUE(ofType(walk(bitsOf(keep(CloseEnhMetaFile(dc)))), EMR_EXTTEXTOUTW).empty());
}

// A text's bounds take the font and mapping in force for it, whatever the texts before it used:
// each text of a run of changes has the bounds it has when recorded alone.
TEST_F(EmfTest, EachTextsBoundsTakeTheFontAndMappingInForceForIt) {
    // Font heights in thousandths of an inch, and whether the page is shown at twice its size.
    const std::pair<LONG, bool> setups[] = {{139, false}, {278, false}, {139, false},
                                            {139, true},  {278, true},  {139, false}};
    auto record = [](HDC dc, LONG height, bool zoomed, SIZE window) {
        SetWindowExtEx(dc, zoomed ? window.cx / 2 : window.cx, zoomed ? window.cy / 2 : window.cy, nullptr);
        LOGFONT lf{};
        lf.lfHeight = -height;
        std::strcpy(lf.lfFaceName, "Arial");
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
        TextOut(dc, 1000, 2000, "Area 12.5", 9);
        SelectObject(dc, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(font));
    };
    auto bounds = [](HENHMETAFILE emf) {
        std::vector<std::vector<LONG>> out;
        for (const Rec& text : ofType(walk(bitsOf(emf)), EMR_EXTTEXTOUTW))
            out.push_back(
                {i32(text.bytes, 8), i32(text.bytes, 12), i32(text.bytes, 16), i32(text.bytes, 20)});
        return out;
    };
    HDC run = beginPage();
    SIZE window;
    GetWindowExtEx(run, &window);
    for (const auto& [height, zoomed] : setups)
        record(run, height, zoomed, window);
    const auto inRun = bounds(keep(CloseEnhMetaFile(run)));
    ASSERT_EQ(inRun.size(), std::size(setups));
    for (size_t i = 0; i < inRun.size(); ++i) {
        HDC alone = beginPage();
        record(alone, setups[i].first, setups[i].second, window);
        const auto single = bounds(keep(CloseEnhMetaFile(alone)));
        ASSERT_EQ(single.size(), 1u);
        EXPECT_EQ(inRun[i], single[0]) << i;
    }
    // The setups differ in what the bounds show: the taller font and the zoom each grow the text.
    EXPECT_GT(inRun[1][3] - inRun[1][1], inRun[0][3] - inRun[0][1]);
    EXPECT_GT(inRun[3][3] - inRun[3][1], inRun[2][3] - inRun[2][1]);
}

// ---- Comments

struct CopyData {
    HDC page;
    std::vector<std::vector<BYTE>> comments;
};

// As page templates are copied: page-number comments written again, everything else played.
int CopyTemplate(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int handles, LPARAM data) {
    auto* copy = reinterpret_cast<CopyData*>(data);
    if (record->iType == EMR_GDICOMMENT && record->dParm[2] == 0x100) {
        auto* c = reinterpret_cast<const EMRGDICOMMENT*>(record);
        copy->comments.emplace_back(c->Data, c->Data + c->cbData);
        GdiComment(copy->page, record->dParm[4], c->Data); // the size field at data offset 12
        TextOut(hdc, 100, 200, "1", 1);                    // drawn between records, in page units
    } else {
        PlayEnhMetaFileRecord(hdc, table, record, handles);
    }
    return 1;
}

TEST_F(EmfTest, CommentBytesSurviveRecordingEnumerationAndTemplateCopy) {
    std::vector<BYTE> comment = pageNumberComment("Page", {100, 200, 3000, 400});
    ASSERT_EQ(comment.size(), 48u);
    HDC header = beginPage();
    MoveToEx(header, 0, 500, nullptr);
    LineTo(header, 8500, 500);
    ASSERT_TRUE(GdiComment(header, static_cast<UINT>(comment.size()), comment.data()));
    HENHMETAFILE tmpl = keep(CloseEnhMetaFile(header));

    std::vector<Rec> recorded = ofType(walk(bitsOf(tmpl)), EMR_GDICOMMENT);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].at(8), 48u);
    EXPECT_EQ(recorded[0].at(16), 0x100u); // the fifth word
    EXPECT_EQ(std::vector<BYTE>(recorded[0].bytes.begin() + 12, recorded[0].bytes.end()), comment);

    CopyData copy{beginPage(), {}};
    RECT play{0, 0, 8500, 11000};
    ASSERT_TRUE(EnumEnhMetaFile(copy.page, tmpl, CopyTemplate, &copy, &play));
    HENHMETAFILE page = keep(CloseEnhMetaFile(copy.page));
    ASSERT_EQ(copy.comments.size(), 1u);
    EXPECT_EQ(copy.comments[0], comment);
    std::vector<Rec> recs = walk(bitsOf(page));
    std::vector<Rec> again = ofType(recs, EMR_GDICOMMENT);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(std::vector<BYTE>(again[0].bytes.begin() + 12, again[0].bytes.end()), comment);
    std::vector<Rec> texts = ofType(recs, EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(i32(texts[0].bytes, 36), 100);
    EXPECT_EQ(i32(texts[0].bytes, 40), 200);
    // The played line lands where it was, in the new page's logical units.
    std::vector<Rec> lines = ofType(recs, EMR_POLYLINE16);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(static_cast<short>(u16(lines[0].bytes, 32)), 8500, 11);
    EXPECT_NEAR(static_cast<short>(u16(lines[0].bytes, 34)), 500, 11);
}

struct RecopyData {
    HDC page;
    std::vector<BOOL> results;
};

// Writes every comment again with the size its own field states, as template copying does.
int RecopyComments(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    if (record->iType == EMR_GDICOMMENT) {
        auto* copy = reinterpret_cast<RecopyData*>(data);
        auto* c = reinterpret_cast<const EMRGDICOMMENT*>(record);
        copy->results.push_back(GdiComment(copy->page, record->dParm[4], c->Data));
    }
    return 1;
}

// A size field larger than its record is refused instead of read past the record's end.
TEST_F(EmfTest, ACommentCopiedWithADamagedSizeFieldIsRefused) {
    for (DWORD size : {48u, 49u, 0x7FFFFFF0u}) {
        SCOPED_TRACE(size);
        std::vector<BYTE> comment = pageNumberComment("Page", {0, 0, 10, 10});
        put(comment, 12, size);
        HDC tmpl = beginPage();
        GdiComment(tmpl, static_cast<UINT>(comment.size()), comment.data());
        HENHMETAFILE emf = keep(CloseEnhMetaFile(tmpl));
        RecopyData copy{beginPage(), {}};
        RECT play{0, 0, 8500, 11000};
        ASSERT_TRUE(EnumEnhMetaFile(copy.page, emf, RecopyComments, &copy, &play));
        EXPECT_EQ(copy.results, std::vector<BOOL>{size == 48 ? TRUE : FALSE});
        std::vector<Rec> copied = ofType(walk(bitsOf(keep(CloseEnhMetaFile(copy.page)))), EMR_GDICOMMENT);
        EXPECT_EQ(copied.size(), size == 48 ? 1u : 0u);
    }
}

TEST_F(EmfTest, PlaybackMapsTheFrameOntoTheRectangle) {
    HDC page = beginPage();
    Rectangle(page, 1000, 1000, 2000, 3000);
    HENHMETAFILE emf = keep(CloseEnhMetaFile(page));
    // Into a plain metafile DC in pixels: the page (8.5 x 11 in) onto 816 x 1056 pixels, then
    // onto a rectangle twice that size, moved by (10, 20).
    for (auto [scale, dx, dy] : {std::tuple{1, 0, 0}, std::tuple{2, 10, 20}}) {
        HDC target = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
        RECT rect{dx, dy, dx + 816 * scale, dy + 1056 * scale};
        ASSERT_TRUE(PlayEnhMetaFile(target, emf, &rect));
        HENHMETAFILE played = keep(CloseEnhMetaFile(target));
        std::vector<Rec> rects = ofType(walk(bitsOf(played)), EMR_RECTANGLE);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(i32(rects[0].bytes, 8), dx + 96 * scale);
        EXPECT_EQ(i32(rects[0].bytes, 12), dy + 96 * scale);
        EXPECT_EQ(i32(rects[0].bytes, 16), dx + 192 * scale);
        EXPECT_EQ(i32(rects[0].bytes, 20), dy + 288 * scale);
    }
}

// The player keeps the records' own mapping: isotropic fitting, origins, and SaveDC/RestoreDC.
TEST_F(EmfTest, PlaybackFollowsTheRecordsMappingAcrossSaveAndRestore) {
    RECT frame{0, 0, 5080, 5080}; // two inches: 192 reference pixels
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, 1000, 1000, nullptr);
    SetViewportExtEx(dc, 500, 250, nullptr); // fitted to 250 x 250
    SaveDC(dc);
    SetViewportOrgEx(dc, 100, 100, nullptr);
    Rectangle(dc, 0, 0, 400, 400);
    RestoreDC(dc, -1);
    Rectangle(dc, 0, 0, 400, 400);
    HENHMETAFILE emf = keep(CloseEnhMetaFile(dc));

    HDC target = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    RECT rect{0, 0, 192, 192};
    ASSERT_TRUE(PlayEnhMetaFile(target, emf, &rect));
    std::vector<Rec> rects = ofType(walk(bitsOf(keep(CloseEnhMetaFile(target)))), EMR_RECTANGLE);
    ASSERT_EQ(rects.size(), 2u);
    auto box = [](const Rec& r) {
        return std::vector<LONG>{i32(r.bytes, 8), i32(r.bytes, 12), i32(r.bytes, 16), i32(r.bytes, 20)};
    };
    EXPECT_EQ(box(rects[0]), (std::vector<LONG>{100, 100, 200, 200}));
    EXPECT_EQ(box(rects[1]), (std::vector<LONG>{0, 0, 100, 100}));
}

TEST_F(EmfTest, ClipRegionsGoOutInDeviceUnits) {
    HDC dc = beginPage();
    HRGN rgn = CreateRectRgn(10, 20, 110, 220);
    SelectClipRgn(dc, rgn);
    SelectClipRgn(dc, nullptr);
    DeleteObject(reinterpret_cast<HGDIOBJ>(rgn));
    std::vector<Rec> clips = ofType(walk(bitsOf(keep(CloseEnhMetaFile(dc)))), EMR_EXTSELECTCLIPRGN);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].at(8), 48u);              // region data: header and one rectangle
    EXPECT_EQ(clips[0].at(12), DWORD(RGN_COPY)); // mode
    EXPECT_EQ(clips[0].at(16 + 8), 1u);          // one rectangle
    EXPECT_EQ((std::vector<LONG>{i32(clips[0].bytes, 48), i32(clips[0].bytes, 52), i32(clips[0].bytes, 56),
                                 i32(clips[0].bytes, 60)}),
              (std::vector<LONG>{10, 20, 110, 220}));
    EXPECT_EQ(clips[1].bytes.size(), 16u); // no region: clipping off
    EXPECT_EQ(clips[1].at(8), 0u);
}

TEST_F(EmfTest, DibsAreCarriedWholeAndPlayedBack) {
    // 2 x 2, 24 bits, bottom-up: the bottom row red, blue; the top row green, white.
    BITMAPINFO info{};
    info.bmiHeader = {40, 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const BYTE bits[16] = {0, 0, 255, 255, 0, 0, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0};
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    StretchDIBits(dc, 0, 0, 20, 20, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY);
    HENHMETAFILE emf = keep(CloseEnhMetaFile(dc));
    std::vector<Rec> dibs = ofType(walk(bitsOf(emf)), EMR_STRETCHDIBITS);
    ASSERT_EQ(dibs.size(), 1u);
    const Rec& d = dibs[0];
    EXPECT_EQ(d.at(48), 80u);  // offBmiSrc
    EXPECT_EQ(d.at(52), 40u);  // cbBmiSrc
    EXPECT_EQ(d.at(56), 120u); // offBitsSrc
    EXPECT_EQ(d.at(60), 16u);  // cbBitsSrc
    EXPECT_EQ(d.at(68), DWORD(SRCCOPY));
    EXPECT_EQ(i32(d.bytes, 72), 20);
    EXPECT_EQ(std::vector<BYTE>(d.bytes.begin() + 120, d.bytes.end()), std::vector<BYTE>(bits, bits + 16));

    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(mem, 40, 40);
    HGDIOBJ old = SelectObject(mem, reinterpret_cast<HGDIOBJ>(bitmap));
    RECT rect{0, 0, 40, 40};
    ASSERT_TRUE(PlayEnhMetaFile(mem, emf, &rect));
    EXPECT_EQ(GetPixel(mem, 5, 5), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(mem, 35, 5), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mem, 5, 35), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(mem, 35, 35), RGB(0, 0, 255));

    // A record whose bits fall short of its picture is kept but not drawn.
    std::vector<BYTE> bytes = bitsOf(emf);
    size_t at = offsetOf(bytes, EMR_STRETCHDIBITS);
    for (DWORD width : {2u, 0x10000u}) {
        std::vector<BYTE> bad = bytes;
        put(bad, at + 60, 8);         // cbBitsSrc
        put(bad, at + 80 + 4, width); // biWidth
        HENHMETAFILE shortBits = keep(SetEnhMetaFileBits(static_cast<UINT>(bad.size()), bad.data()));
        ASSERT_NE(shortBits, nullptr);
        PatBlt(mem, 0, 0, 40, 40, BLACKNESS);
        EXPECT_TRUE(PlayEnhMetaFile(mem, shortBits, &rect));
        EXPECT_EQ(GetPixel(mem, 5, 5), RGB(0, 0, 0));
    }
    SelectObject(mem, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    DeleteDC(mem);
}

// A solid fill (an opaque box without text) is recorded as what every reader draws, the box
// painted with a solid brush of the background colour, the DC's brush selected again after it.
// Played, it paints as an opaque text record without characters from another writer does, also
// one with glyph indexes that name no characters; converted, it stays a fill.
TEST_F(EmfTest, SolidFillsAreRecordedAsFillsThatPlayAndConvert) {
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    SetBkColor(dc, RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(blue));
    RECT fill{0, 0, 20, 20};
    ExtTextOut(dc, 0, 0, ETO_OPAQUE, &fill, nullptr, 0, nullptr);
    ExtTextOut(dc, 0, 0, ETO_OPAQUE, &fill, "x", 1, nullptr); // a foreign writer's record, below
    std::vector<BYTE> recorded = bitsOf(keep(CloseEnhMetaFile(dc)));
    DeleteObject(reinterpret_cast<HGDIOBJ>(blue));

    const std::vector<Rec> recs = walk(recorded);
    const std::vector<Rec> blits = ofType(recs, EMR_BITBLT), brushes = ofType(recs, EMR_CREATEBRUSHINDIRECT);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ((std::vector<LONG>{i32(blits[0].bytes, 24), i32(blits[0].bytes, 28), i32(blits[0].bytes, 32),
                                 i32(blits[0].bytes, 36)}),
              (std::vector<LONG>{0, 0, 20, 20}));
    EXPECT_EQ(blits[0].at(40), DWORD(PATCOPY));
    EXPECT_EQ(blits[0].at(88), 0u); // no source bitmap
    ASSERT_EQ(brushes.size(), 2u);  // the DC's blue, then the fill's red
    EXPECT_EQ(brushes[1].at(16), RGB(255, 0, 0));
    std::vector<DWORD> selected;
    for (const Rec& r : recs)
        if (r.type == EMR_SELECTOBJECT)
            selected.push_back(r.at(8));
        else if (r.type == EMR_BITBLT)
            selected.push_back(0);
    // The blit goes under the null pen: some readers outline a blit with the pen selected.
    const std::vector<DWORD> expected{brushes[0].at(8), brushes[1].at(8), ENHMETA_STOCK_OBJECT | NULL_PEN, 0,
                                      brushes[0].at(8)};
    EXPECT_EQ(std::vector<DWORD>(selected.end() - 5, selected.end()), expected);

    // Another writer's fills: the text record with its character taken away, then with glyph indexes.
    std::vector<BYTE> ours = recorded, foreign = recorded, glyphs = recorded;
    const size_t text = offsetOf(recorded, EMR_EXTTEXTOUTW);
    ASSERT_NE(text, 0u);
    for (std::vector<BYTE>* bytes : {&ours, &foreign, &glyphs})
        put(*bytes, text + 44, 0);
    put(ours, text + 52, 0); // only the recorded fill paints
    for (std::vector<BYTE>* bytes : {&foreign, &glyphs})
        put(*bytes, offsetOf(*bytes, EMR_BITBLT) + 40, 0x00AA0029); // only the text record paints
    put(glyphs, text + 52, ETO_OPAQUE | 0x10);                      // ETO_GLYPH_INDEX

    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(mem, 40, 40);
    HGDIOBJ old = SelectObject(mem, reinterpret_cast<HGDIOBJ>(bitmap));
    RECT rect{0, 0, 20, 20};
    for (const std::vector<BYTE>* bytes : {&ours, &foreign, &glyphs}) {
        HENHMETAFILE emf = keep(SetEnhMetaFileBits(static_cast<UINT>(bytes->size()), bytes->data()));
        ASSERT_NE(emf, nullptr);
        PatBlt(mem, 0, 0, 40, 40, WHITENESS);
        ASSERT_TRUE(PlayEnhMetaFile(mem, emf, &rect));
        EXPECT_EQ(GetPixel(mem, 5, 5), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(mem, 25, 25), RGB(255, 255, 255));
    }
    SelectObject(mem, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    DeleteDC(mem);

    HENHMETAFILE emf = made.front();
    std::vector<BYTE> wmf(GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, nullptr));
    ASSERT_GT(wmf.size(), 18u);
    GetWinMetaFileBits(emf, static_cast<UINT>(wmf.size()), wmf.data(), MM_ANISOTROPIC, nullptr);
    size_t fills = 0;
    for (size_t at = 18; at < wmf.size(); at += u32(wmf, at) * 2)
        if (u16(wmf, at + 4) == 0x061D && u32(wmf, at + 6) == PATCOPY) // META_PATBLT
            ++fills;
    EXPECT_EQ(fills, 1u);
}

// ---- Files

TEST_F(EmfTest, FilesRoundTripAndCopiesMatch) {
    auto dir = std::filesystem::temp_directory_path() / "zvr-emf-test";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "page.emf").string(), copyPath = (dir / "copy.emf").string();
    HDC dc = CreateEnhMetaFile(nullptr, path.c_str(), nullptr, "zvr2\0File\0");
    Ellipse(dc, 0, 0, 100, 50);
    HENHMETAFILE written = keep(CloseEnhMetaFile(dc));
    ASSERT_NE(written, nullptr);
    HENHMETAFILE read = keep(GetEnhMetaFile(path.c_str()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(bitsOf(read), bitsOf(written));
    HENHMETAFILE copied = keep(CopyEnhMetaFile(read, copyPath.c_str()));
    ASSERT_NE(copied, nullptr);
    std::ifstream in(copyPath, std::ios::binary);
    std::vector<BYTE> onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(onDisk, bitsOf(written));
    // The frame computed from the bounds: 0..100 x 0..50 pixels, less the excluded edge, in 0.01 mm.
    ENHMETAHEADER h{};
    GetEnhMetaFileHeader(read, sizeof h, &h);
    EXPECT_EQ(h.rclBounds.right, 99);
    EXPECT_EQ(h.rclFrame.right, 2619); // 99 pixels of 2540/96 hundredths of a millimetre
    EXPECT_EQ(GetEnhMetaFile((dir / "missing.emf").string().c_str()), nullptr);
    EXPECT_EQ(CreateEnhMetaFile(nullptr, (dir / "no/such/dir.emf").string().c_str(), nullptr, nullptr),
              nullptr);
    std::filesystem::remove_all(dir);
}

// A metafile recorded for a file spills its records to a temporary file past a few megabytes: the
// file written, and the handle CloseEnhMetaFile gives, are the bytes recorded in memory. Finished
// without writing, what stood under the name stays.
TEST_F(EmfTest, ALargeMetafileForAFileIsWrittenWholeThroughItsSpill) {
    constexpr int kRectangles = 200'000; // 24 bytes each: past the spill's 4 MB
    const auto draw = [](HDC dc) {
        for (int i = 0; i < kRectangles; ++i)
            Rectangle(dc, i % 1000, i / 1000, i % 1000 + 5, i / 1000 + 7);
        TextOut(dc, 10, 10, "end", 3);
    };
    const auto fileBytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    HDC memory = CreateEnhMetaFile(nullptr, nullptr, nullptr, "zvr2\0Large\0");
    draw(memory);
    const std::vector<BYTE> recorded = bitsOf(keep(CloseEnhMetaFile(memory)));
    ASSERT_GT(recorded.size(), size_t{4} << 20);

    const auto dir = std::filesystem::temp_directory_path() / ("zvr-emf-spill-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string finished = (dir / "finished.emf").string(), closed = (dir / "closed.emf").string();
    HDC dc = CreateEnhMetaFile(nullptr, finished.c_str(), nullptr, "zvr2\0Large\0");
    draw(dc);
    EXPECT_EQ(FinishEnhMetaFile(dc), TRUE);
    EXPECT_EQ(fileBytes(finished), recorded);

    dc = CreateEnhMetaFile(nullptr, closed.c_str(), nullptr, "zvr2\0Large\0");
    draw(dc);
    HENHMETAFILE handle = keep(CloseEnhMetaFile(dc));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(bitsOf(handle), recorded);
    EXPECT_EQ(fileBytes(closed), recorded);

    dc = CreateEnhMetaFile(nullptr, closed.c_str(), nullptr, "zvr2\0Other\0");
    Ellipse(dc, 0, 0, 10, 10);
    EXPECT_EQ(FinishEnhMetaFile(dc, FALSE), FALSE);
    EXPECT_EQ(fileBytes(closed), recorded);
    std::filesystem::remove_all(dir);
}

// ---- Bad input

std::vector<BYTE> sampleMetafile() {
    HDC dc = beginPage();
    TextOut(dc, 100, 100, "Peak", 4);
    std::vector<BYTE> comment = pageNumberComment("No.", {0, 0, 10, 10});
    GdiComment(dc, static_cast<UINT>(comment.size()), comment.data());
    POINT pts[2] = {{0, 0}, {10, 10}};
    Polyline(dc, pts, 2);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    std::vector<BYTE> bytes = bitsOf(emf);
    DeleteEnhMetaFile(emf);
    return bytes;
}

// The original 88-byte header, its description right after it: the description is not taken for
// the pixel format or micrometre fields of the later headers.
TEST_F(EmfTest, AnOriginalHeaderWithItsDescriptionRightAfterIsRead) {
    const std::u16string description(u"zvr2\0Old picture\0\0", 18);
    std::vector<BYTE> b;
    auto add = [&](std::initializer_list<DWORD> values) {
        for (DWORD v : values)
            for (int i = 0; i < 4; ++i)
                b.push_back(BYTE(v >> (8 * i)));
    };
    const DWORD headerSize = 88 + 36, total = headerSize + 24 + 20;
    add({EMR_HEADER, headerSize, 0,          0,       99,    99, 0, 0,
         10000,      10000,      0x464D4520, 0x10000, total, 3,  1, DWORD(description.size()),
         88,         0,          1000,       1000,    100,   100});
    for (char16_t c : description)
        b.insert(b.end(), {BYTE(c), BYTE(c >> 8)});
    add({EMR_RECTANGLE, 24, 100, 100, 500, 500});
    add({EMR_EOF, 20, 0, 16, 20});
    ASSERT_EQ(b.size(), total);

    HENHMETAFILE emf = keep(SetEnhMetaFileBits(total, b.data()));
    ASSERT_NE(emf, nullptr);
    ENHMETAHEADER h{};
    GetEnhMetaFileHeader(emf, sizeof h, &h);
    EXPECT_EQ(h.cbPixelFormat, 0u);
    EXPECT_EQ(h.szlMicrometers.cx, 0);
    char text[32] = {};
    ASSERT_EQ(GetEnhMetaFileDescription(emf, sizeof text, text), 18u);
    EXPECT_EQ(std::string(text, 18), std::string("zvr2\0Old picture\0\0", 18));

    // Ten pixels to the millimetre: the 100 mm frame onto 100 units.
    HDC target = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    RECT rect{0, 0, 100, 100};
    ASSERT_TRUE(PlayEnhMetaFile(target, emf, &rect));
    std::vector<Rec> rects = ofType(walk(bitsOf(keep(CloseEnhMetaFile(target)))), EMR_RECTANGLE);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ((std::vector<LONG>{i32(rects[0].bytes, 8), i32(rects[0].bytes, 12), i32(rects[0].bytes, 16),
                                 i32(rects[0].bytes, 20)}),
              (std::vector<LONG>{10, 10, 50, 50}));
}

TEST_F(EmfTest, TruncatedMetafilesAreRefusedAtEveryLength) {
    std::vector<BYTE> good = sampleMetafile();
    HENHMETAFILE ok = keep(SetEnhMetaFileBits(static_cast<UINT>(good.size()), good.data()));
    ASSERT_NE(ok, nullptr);
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<BYTE> cut(good.begin(), good.begin() + n); // exact size, so ASan sees any overrun
        EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(n), cut.empty() ? nullptr : cut.data()), nullptr) << n;
    }
}

TEST_F(EmfTest, MalformedRecordsAreRefused) {
    const std::vector<BYTE> good = sampleMetafile();
    const size_t text = offsetOf(good, EMR_EXTTEXTOUTW), comment = offsetOf(good, EMR_GDICOMMENT);
    const size_t poly = offsetOf(good, EMR_POLYLINE16);
    ASSERT_NE(text, 0u);
    ASSERT_NE(comment, 0u);
    ASSERT_NE(poly, 0u);
    struct Case {
        const char* what;
        size_t at;
        DWORD value;
    };
    const Case cases[] = {
        {"signature", 40, 0x12345678},
        {"header size beyond the file", 4, 0x10000},
        {"nBytes beyond the buffer", 48, DWORD(good.size() + 4)},
        {"nBytes short of the records", 48, DWORD(good.size() - 20)},
        {"record count", 52, 3},
        {"description beyond the header", 64, 200},
        {"record size zero", text + 4, 0},
        {"record size not a multiple of four", text + 4, 78},
        {"record size past the end", text + 4, 0x100000},
        {"comment size beyond its record", comment + 8, 0x1000},
        {"text count beyond its record", text + 44, 0x40000000},
        {"text offset beyond its record", text + 48, 0x10000},
        {"advances beyond the record", text + 72, 0xFFF0},
        {"point count beyond the record", poly + 24, 1000},
        {"end record not last", good.size() - 20, EMR_SAVEDC},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bad = good;
        put(bad, c.at, c.value);
        EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(bad.size()), bad.data()), nullptr) << c.what;
    }
    auto dir = std::filesystem::temp_directory_path() / "zvr-emf-bad";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "cut.emf").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(good.data()), 100);
    EXPECT_EQ(GetEnhMetaFile(path.c_str()), nullptr);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(GetEnhMetaFileBits(nullptr, 0, nullptr), 0u);
    HDC deleted = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    DeleteDC(deleted);
    EXPECT_EQ(CloseEnhMetaFile(deleted), nullptr);
    EXPECT_EQ(CloseEnhMetaFile(nullptr), nullptr);
    EXPECT_FALSE(PlayEnhMetaFile(nullptr, nullptr, nullptr));
}

int PlayAll(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int handles, LPARAM) {
    PlayEnhMetaFileRecord(hdc, table, record, handles);
    return 1;
}

// Damaged words anywhere: what is accepted plays without reading out of bounds (the sanitizer
// build watches), what is not is refused.
TEST_F(EmfTest, DamagedMetafilesEitherFailOrPlaySafely) {
    HDC dc = beginPage();
    BITMAPINFO info{};
    info.bmiHeader = {40, 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const BYTE bits[16] = {};
    StretchDIBits(dc, 0, 0, 200, 200, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY);
    HRGN rgn = CreateRectRgn(0, 0, 50, 50);
    SelectClipRgn(dc, rgn);
    DeleteObject(reinterpret_cast<HGDIOBJ>(rgn));
    LOGFONT lf{};
    lf.lfHeight = -100;
    HFONT font = CreateFontIndirect(&lf);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
    TextOut(dc, 10, 10, "Damaged", 7);
    std::vector<BYTE> good = bitsOf(keep(CloseEnhMetaFile(dc)));
    DeleteObject(reinterpret_cast<HGDIOBJ>(font));

    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(mem, 64, 64);
    HGDIOBJ old = SelectObject(mem, reinterpret_cast<HGDIOBJ>(bitmap));
    RECT rect{0, 0, 64, 64};
    unsigned seed = 7;
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        std::vector<BYTE> bad = good;
        seed = seed * 1103515245 + 12345;
        size_t at = 4 * ((seed >> 8) % (bad.size() / 4));
        seed = seed * 1103515245 + 12345;
        const DWORD values[] = {0, 1, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, seed >> 4, u32(bad, at) + 4, 8};
        put(bad, at, values[seed % 8]);
        HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bad.size()), bad.data());
        if (!emf)
            continue;
        ++accepted;
        PlayEnhMetaFile(mem, emf, &rect);
        EnumEnhMetaFile(mem, emf, PlayAll, nullptr, &rect);
        DeleteEnhMetaFile(emf);
    }
    EXPECT_GT(accepted, 100); // damaged values inside records are played, not just refused
    SelectObject(mem, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    DeleteDC(mem);
}

// ---- Old-style metafiles

TEST_F(EmfTest, OldStyleMetafileFromAnEnhancedOne) {
    HDC dc = beginPage();
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 1000, 1000);
    TextOut(dc, 100, 100, "Peak", 4);
    HENHMETAFILE emf = keep(CloseEnhMetaFile(dc));
    UINT size = GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, nullptr);
    ASSERT_GT(size, 18u);
    std::vector<BYTE> bits(size);
    ASSERT_EQ(GetWinMetaFileBits(emf, size, bits.data(), MM_ANISOTROPIC, nullptr), size);
    EXPECT_EQ(u16(bits, 0), 1);
    EXPECT_EQ(u16(bits, 2), 9);
    EXPECT_EQ(u16(bits, 4), 0x300);
    EXPECT_EQ(u32(bits, 6) * 2, size);
    // Window extent: the frame in 0.01 mm (8.5 x 11 inches).
    size_t at = 18;
    std::vector<WORD> functions;
    for (; at < bits.size(); at += u32(bits, at) * 2) {
        functions.push_back(u16(bits, at + 4));
        if (u16(bits, at + 4) == 0x020C) {
            EXPECT_EQ(static_cast<SHORT>(u16(bits, at + 6)), 27940);
            EXPECT_EQ(static_cast<SHORT>(u16(bits, at + 8)), 21590);
        }
    }
    EXPECT_EQ(functions.back(), 0);
    EXPECT_NE(std::find(functions.begin(), functions.end(), 0x0325), functions.end()); // the line, a Polyline
    EXPECT_NE(std::find(functions.begin(), functions.end(), 0x0A32), functions.end()); // ExtTextOut

    HMETAFILE mf = SetMetaFileBitsEx(size, bits.data());
    ASSERT_NE(mf, nullptr);
    auto path = std::filesystem::temp_directory_path() / "zvr-plot.wmf";
    HMETAFILE copy = CopyMetaFile(mf, path.string().c_str());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::filesystem::file_size(path), size);
    EXPECT_TRUE(DeleteMetaFile(copy));
    EXPECT_TRUE(DeleteMetaFile(mf));
    EXPECT_FALSE(DeleteMetaFile(mf));
    std::filesystem::remove(path);

    bits.resize(size - 6); // no EOF record
    EXPECT_EQ(SetMetaFileBitsEx(size - 6, bits.data()), nullptr);
}

} // namespace
