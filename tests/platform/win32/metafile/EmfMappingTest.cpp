// Metafiles recorded under every mapping the plots and report pages set up play back to the same
// picture as drawing directly, while the records carry the mapping as one anisotropic set with
// positive extents.
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 384, kHeight = 288; // pixels at 96 per inch
constexpr RECT kFrame{0, 0, 10160, 7620};  // the same, in 0.01 mm

// A mapping as a caller sets it up, and how many logical units a unit of the scenes takes, so
// that every scene, laid out in 0..380 by 0..280, lands on the picture.
struct MappingCase {
    const char* name;
    int unit;
    std::function<void(HDC)> setUp;
};

const std::vector<MappingCase>& Mappings() {
    static const std::vector<MappingCase> cases = {
        {"text", 1, [](HDC dc) { SetWindowOrgEx(dc, -2, -3, nullptr); }},
        {"report page", 10,
         [](HDC dc) {
             SetMapMode(dc, MM_HIENGLISH);
             SetMapMode(dc, MM_ANISOTROPIC);
             SIZE ext;
             GetWindowExtEx(dc, &ext);
             SetWindowExtEx(dc, ext.cx, -ext.cy, nullptr);
             GetViewportExtEx(dc, &ext);
             SetViewportExtEx(dc, ext.cx, ext.cy, nullptr);
         }},
        {"hienglish", 10,
         [](HDC dc) {
             SetMapMode(dc, MM_HIENGLISH);
             SetViewportOrgEx(dc, 0, kHeight, nullptr);
         }},
        {"lometric", 2,
         [](HDC dc) {
             SetMapMode(dc, MM_LOMETRIC);
             SetViewportOrgEx(dc, 0, kHeight, nullptr);
         }},
        {"himetric", 25,
         [](HDC dc) {
             SetMapMode(dc, MM_HIMETRIC);
             SetWindowOrgEx(dc, 100, -300, nullptr);
             SetViewportOrgEx(dc, 0, kHeight, nullptr);
         }},
        {"twips", 14,
         [](HDC dc) {
             SetMapMode(dc, MM_TWIPS);
             SetViewportOrgEx(dc, 0, kHeight, nullptr);
         }},
        {"x turned", 2,
         [](HDC dc) {
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, -757, 563, nullptr);
             SetViewportExtEx(dc, 383, 281, nullptr);
             SetViewportOrgEx(dc, kWidth, 0, nullptr);
         }},
        {"both turned", 3,
         [](HDC dc) {
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, -1141, -839, nullptr);
             SetViewportExtEx(dc, 383, 281, nullptr);
             SetWindowOrgEx(dc, 7, -5, nullptr);
             SetViewportOrgEx(dc, kWidth, kHeight, nullptr);
         }},
        {"viewport y turned", 2,
         [](HDC dc) {
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, 760, 560, nullptr);
             SetViewportExtEx(dc, 383, -281, nullptr);
             SetViewportOrgEx(dc, 0, kHeight - 3, nullptr);
         }},
        {"isotropic", 2,
         [](HDC dc) {
             SetMapMode(dc, MM_ISOTROPIC);
             SetWindowExtEx(dc, 760, 560, nullptr);
             SetViewportExtEx(dc, 383, -330, nullptr);
             SetViewportOrgEx(dc, 0, kHeight - 1, nullptr);
         }},
    };
    return cases;
}

using Scene = std::function<void(HDC, int unit)>;

// The box of every pixel that is not white.
RECT Ink(const std::vector<std::uint32_t>& pixels) {
    RECT box{kWidth, kHeight, -1, -1};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if ((pixels[y * kWidth + x] & 0xFFFFFF) != 0xFFFFFF)
                box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                       std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
    return box;
}

// A white picture in a memory DC.
class Canvas {
public:
    Canvas() {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
        m_dc = CreateCompatibleDC(nullptr);
        SelectObject(m_dc, m_bitmap);
        PatBlt(m_dc, 0, 0, kWidth, kHeight, WHITENESS);
    }
    ~Canvas() {
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    HDC dc() const { return m_dc; }
    std::vector<std::uint32_t> Pixels() const {
        std::vector<std::uint32_t> pixels(kWidth * kHeight);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        EXPECT_EQ(GetDIBits(m_dc, m_bitmap, 0, kHeight, pixels.data(), &info, DIB_RGB_COLORS), kHeight);
        return pixels;
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
};

std::vector<std::uint32_t> DrawnDirectly(const MappingCase& mapping, const Scene& scene) {
    Canvas canvas;
    mapping.setUp(canvas.dc());
    scene(canvas.dc(), mapping.unit);
    return canvas.Pixels();
}

std::vector<BYTE> Recorded(const MappingCase& mapping, const Scene& scene) {
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, &kFrame, nullptr);
    mapping.setUp(dc);
    scene(dc, mapping.unit);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    std::vector<BYTE> bytes(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(emf);
    return bytes;
}

std::vector<std::uint32_t> Played(const std::vector<BYTE>& bytes) {
    HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    Canvas canvas;
    const RECT rect{0, 0, kWidth, kHeight};
    EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), emf, &rect));
    DeleteEnhMetaFile(emf);
    return canvas.Pixels();
}

LONG At(const std::vector<BYTE>& b, size_t at) {
    return static_cast<LONG>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | DWORD(b[at + 3]) << 24);
}

// Every mapping record of the file: only MM_ANISOTROPIC, only positive extents.
void ExpectPlainMapping(const std::vector<BYTE>& b) {
    for (size_t at = 0; at + 8 <= b.size(); at += static_cast<DWORD>(At(b, at + 4))) {
        const DWORD type = static_cast<DWORD>(At(b, at));
        if (type == EMR_SETMAPMODE) {
            EXPECT_EQ(At(b, at + 8), MM_ANISOTROPIC);
        }
        if (type == EMR_SETWINDOWEXTEX || type == EMR_SETVIEWPORTEXTEX) {
            EXPECT_GT(At(b, at + 8), 0);
            EXPECT_GT(At(b, at + 12), 0);
        }
        if (At(b, at + 4) < 8)
            break;
    }
}

// Everything but text, as the plots draw it: frames and fills, thin, wide and styled lines in
// 16- and 32-bit records, an ellipse marker, a clip rectangle inside a saved state, a clip region,
// and a cached picture copied in.
void Shapes(HDC dc, int u) {
    auto pt = [u](int x, int y) { return POINT{x * u, y * u}; };
    HBRUSH fill = CreateSolidBrush(RGB(200, 220, 255));
    RECT box{10 * u, 10 * u, 100 * u, 60 * u};
    FillRect(dc, &box, fill);

    HPEN solid = CreatePen(PS_SOLID, 0, RGB(0, 0, 160));
    HPEN dash = CreatePen(PS_DASH, 0, RGB(200, 0, 0));
    HPEN dot = CreatePen(PS_DOT, 0, RGB(90, 90, 90));
    HPEN wide = CreatePen(PS_SOLID, 3 * u, RGB(0, 120, 0));
    HGDIOBJ oldPen = SelectObject(dc, solid);
    HGDIOBJ oldBrush = SelectObject(dc, fill);
    MoveToEx(dc, 20 * u, 20 * u, nullptr);
    LineTo(dc, 300 * u, 250 * u);
    SelectObject(dc, dash);
    POINT dashed[] = {pt(10, 270), pt(150, 120), pt(370, 200), pt(370, 150)};
    Polyline(dc, dashed, 4);
    SelectObject(dc, dot);
    POINT dotted[] = {pt(10, 100), pt(200, 110), pt(360, 270)};
    Polyline(dc, dotted, 3);
    POINT far[] = {pt(190, 140), {33000, 33000}};
    Polyline(dc, far, 2);
    SelectObject(dc, wide);
    Rectangle(dc, 200 * u, 20 * u, 300 * u, 90 * u);
    Ellipse(dc, 320 * u, 20 * u, 360 * u, 60 * u);

    SaveDC(dc);
    IntersectClipRect(dc, 0, 100 * u, 190 * u, 280 * u);
    SelectObject(dc, solid);
    POINT cut[] = {pt(0, 280), pt(380, 90), pt(380, 280)};
    Polygon(dc, cut, 3);
    RestoreDC(dc, -1);
    HRGN region = CreateRectRgn(40, 200, 120, 260); // device units
    SelectClipRgn(dc, region);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 380 * u, 280 * u);
    SelectClipRgn(dc, nullptr);
    DeleteObject(region);

    // An 8 by 6 picture of four colours, copied in at its own size in pixels.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP picture = CreateCompatibleBitmap(dc, 8, 6);
    HGDIOBJ oldPicture = SelectObject(memory, picture);
    PatBlt(memory, 0, 0, 8, 6, BLACKNESS);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT corner{0, 0, 3, 2};
    FillRect(memory, &corner, red);
    SIZE size{8, 6};
    DPtoLP(dc, reinterpret_cast<POINT*>(&size), 1);
    POINT origin{0, 0};
    DPtoLP(dc, &origin, 1);
    size.cx -= origin.x, size.cy -= origin.y;
    BitBlt(dc, 330 * u, 200 * u, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldPicture);
    DeleteObject(picture);
    DeleteDC(memory);
    DeleteObject(red);

    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    for (HGDIOBJ obj : {HGDIOBJ(solid), HGDIOBJ(dash), HGDIOBJ(dot), HGDIOBJ(wide), HGDIOBJ(fill)})
        DeleteObject(obj);
}

TEST(EmfMapping, ShapesPlayBackAsDrawnDirectlyUnderEveryMapping) {
    for (const MappingCase& mapping : Mappings()) {
        SCOPED_TRACE(mapping.name);
        std::vector<BYTE> emf = Recorded(mapping, Shapes);
        ExpectPlainMapping(emf);
        std::vector<std::uint32_t> direct = DrawnDirectly(mapping, Shapes), played = Played(emf);
        int differ = 0;
        for (size_t i = 0; i < direct.size(); ++i)
            differ += (direct[i] & 0xFFFFFF) != (played[i] & 0xFFFFFF);
        EXPECT_EQ(differ, 0);
        EXPECT_GT(Ink(direct).right - Ink(direct).left, kWidth / 2);
    }
}

// Text as the plots write it: labels turned by a quarter either way, and axis numbers, with every
// alignment they use. Glyphs are placed at fractions of a pixel when drawn directly and at whole
// pixels when played, so each text is compared by where its ink lies, to a pixel.
TEST(EmfMapping, TurnedAndAlignedTextPlaysBackWhereItWasDrawn) {
    struct Case {
        int escapement;
        UINT align;
    };
    const Case cases[] = {{0, TA_LEFT | TA_TOP},         {0, TA_RIGHT | TA_BASELINE},
                          {0, TA_CENTER | TA_BOTTOM},    {900, TA_LEFT | TA_BOTTOM},
                          {900, TA_CENTER | TA_TOP},     {2700, TA_LEFT | TA_TOP},
                          {2700, TA_RIGHT | TA_BASELINE}};
    for (const MappingCase& mapping : Mappings()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(mapping.name) + ", escapement " + std::to_string(c.escapement) +
                         ", alignment " + std::to_string(c.align));
            Scene label = [&c](HDC dc, int u) {
                // About 14 pixels high whatever the mapping.
                POINT height[2] = {{0, 0}, {0, 14}};
                DPtoLP(dc, height, 2);
                LOGFONT lf{};
                lf.lfHeight = -std::abs(height[1].y - height[0].y);
                lf.lfEscapement = lf.lfOrientation = c.escapement;
                std::strcpy(lf.lfFaceName, "Arial");
                HFONT font = CreateFontIndirect(&lf);
                HGDIOBJ old = SelectObject(dc, font);
                SetBkMode(dc, TRANSPARENT);
                SetTextAlign(dc, c.align);
                TextOut(dc, 190 * u, 140 * u, "Peak 7.302", 10);
                SelectObject(dc, old);
                DeleteObject(font);
            };
            std::vector<BYTE> emf = Recorded(mapping, label);
            ExpectPlainMapping(emf);
            RECT direct = Ink(DrawnDirectly(mapping, label)), played = Ink(Played(emf));
            EXPECT_GT(direct.right - direct.left, 8);
            EXPECT_NEAR(played.left, direct.left, 1);
            EXPECT_NEAR(played.top, direct.top, 1);
            EXPECT_NEAR(played.right, direct.right, 1);
            EXPECT_NEAR(played.bottom, direct.bottom, 1);
        }
    }
}

} // namespace

// A mapping set before SaveDC but first drawn under after it: RestoreDC takes the reader back to the
// mapping it held at SaveDC, so the next figure has to write the DC's mapping again, although the DC
// has not changed it since the figure before.
TEST(EmfMapping, AMappingFirstUsedInsideASavedStateIsWrittenAgainAfterRestoreDC) {
    const Scene scene = [](HDC dc, int) {
        MoveToEx(dc, 10, 10, nullptr);
        LineTo(dc, 60, 10);
        SetWindowOrgEx(dc, -100, -100, nullptr);
        SaveDC(dc);
        MoveToEx(dc, 10, 20, nullptr);
        LineTo(dc, 60, 20);
        RestoreDC(dc, -1);
        MoveToEx(dc, 10, 30, nullptr);
        LineTo(dc, 60, 30);
    };
    const MappingCase plain{"plain", 1, [](HDC) {}};
    std::vector<std::uint32_t> direct = DrawnDirectly(plain, scene), played = Played(Recorded(plain, scene));
    EXPECT_EQ(played, direct);
    EXPECT_EQ(Ink(direct).bottom, 131);
}
