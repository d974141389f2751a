/*
 * Draws into a small memory bitmap and reads the pixels, handles and modes back, partly through
 * the wrappers and partly through raw GDI calls, so that a wrapper's answer is checked against
 * GDI's own. The TEST_F cases share the fixture's `dc`, whose bitmap starts out white; an expected
 * pixel is therefore a colour just drawn or the white left untouched. The plain TEST cases make
 * their own contexts and follow ownership: an attached wrapper deletes its handle, while a
 * temporary one from FromHandle leaves it alone. Pointers to temporary wrappers hold only until
 * the next DeleteTempMap.
 */
#include "platform/mfc/drawing/CDC.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "tests/platform/mfc/drawing/MemoryDc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Dc = zvr::test::MemoryDc;

} // namespace

TEST_F(Dc, SelectObjectGivesBackTheObjectSelectedBefore) {
    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    CPen* previous = dc.SelectObject(&red);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.GetCurrentPen(), &red); // the attached wrapper, not a temporary one
    dc.MoveTo(0, 5);
    dc.LineTo(10, 5);
    // LineTo leaves out its end point, so the line covers x 0 to 9 and this is its last pixel.
    EXPECT_EQ(dc.GetPixel(9, 5), RGB(255, 0, 0));
    EXPECT_EQ(dc.SelectObject(previous), &red);
    EXPECT_EQ(dc.SelectStockObject(NULL_BRUSH)->m_hObject, GetStockObject(WHITE_BRUSH));

    // A wrapper deletes the object it owns; a temporary one never does.
    const HGDIOBJ handle = red.m_hObject;
    // `previous` must not be used after this call, as temporary wrappers go with the map. The pen
    // in `red` is attached, so its handle has to survive.
    CGdiObject::DeleteTempMap();
    EXPECT_EQ(GetObjectType(handle), OBJ_PEN);
    const HBRUSH raw = CreateSolidBrush(RGB(1, 2, 3));
    CBrush* wrapper = CBrush::FromHandle(raw);
    EXPECT_EQ(wrapper->GetObjectType(), UINT(OBJ_BRUSH));
    EXPECT_FALSE(wrapper->DeleteObject()); // a temporary wrapper does not own its handle
    EXPECT_EQ(GetObjectType(raw), OBJ_BRUSH);
    // The temporary wrapper refused to delete the brush, so the raw handle is freed by hand.
    DeleteObject(raw);
    CFont font;
    LOGFONT lf{};
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "Arial");
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    LOGFONT back{};
    EXPECT_EQ(font.GetLogFont(&back), int(sizeof back));
    EXPECT_STREQ(back.lfFaceName, "Arial");
    // Copied before the delete so that GDI itself can be asked afterwards; it gives type 0 for a
    // handle that no longer names an object.
    const HGDIOBJ fontHandle = font.m_hObject;
    EXPECT_TRUE(font.DeleteObject());
    EXPECT_EQ(GetObjectType(fontHandle), 0);
}

TEST_F(Dc, SettingsGoToBothContextsAndQueriesToTheAttributeOne) {
    CDC attrib;
    ASSERT_TRUE(attrib.CreateCompatibleDC(nullptr));
    dc.SetAttribDC(attrib.m_hDC);
    dc.SetMapMode(MM_LOMETRIC);
    EXPECT_EQ(GetMapMode(dc.m_hDC), MM_LOMETRIC);
    EXPECT_EQ(GetMapMode(attrib.m_hDC), MM_LOMETRIC);
    // The raw call bypasses the wrapper and makes the two contexts differ, so the next answer
    // shows which one was asked.
    SetMapMode(attrib.m_hDC, MM_TWIPS); // queries read the attribute DC only
    EXPECT_EQ(dc.GetMapMode(), MM_TWIPS);
    // 1440 twips are one inch, or 96 pixels at 96 per inch. The y axis of MM_TWIPS points up, so
    // -1440 comes out as +96.
    CPoint p(1440, -1440);
    dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 96);
    EXPECT_EQ(p.y, 96);
    EXPECT_EQ(dc.SaveDC(), -1); // two stacks: -1 restores the last save of each
    dc.SetTextColor(RGB(9, 9, 9));
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(GetTextColor(dc.m_hDC), RGB(0, 0, 0));
    EXPECT_EQ(GetTextColor(attrib.m_hDC), RGB(0, 0, 0));
    // `attrib` is destroyed at the end of this body, before the fixture's `dc`, so `dc` must stop
    // using its handle first.
    dc.SetAttribDC(dc.m_hDC);
}

TEST_F(Dc, SizesMapByTheExtentsAlone) {
    dc.SetMapMode(MM_HIENGLISH);
    // The mode has 1000 units to the inch, so 1000 gives 96 and 500 gives 48. A size has no
    // direction and stays positive, whereas the rectangle below needs a bottom of -1000 to reach
    // +96.
    CSize s(1000, 500);
    dc.LPtoDP(&s);
    EXPECT_EQ(s.cx, 96);
    EXPECT_EQ(s.cy, 48);
    dc.DPtoLP(&s);
    EXPECT_EQ(s.cx, 1000);
    EXPECT_EQ(s.cy, 500);
    CRect r(0, 0, 1000, -1000);
    dc.LPtoDP(&r);
    EXPECT_EQ(r, CRect(0, 0, 96, 96));
}

TEST_F(Dc, SolidAnd3dRectangles) {
    // Three pixels from 2 on are 2, 3 and 4, so x = 5 is still white.
    dc.FillSolidRect(2, 2, 3, 3, RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(4, 4), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(5, 4), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetBkColor(), RGB(0, 0, 255)); // it leaves the background colour set
    // The frame covers x 10 to 14 and y 10 to 13. The first colour takes the top and left edges,
    // but the corners at (14, 10) and (10, 13) belong to the second, and the inside is not filled.
    dc.Draw3dRect(10, 10, 5, 4, RGB(255, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(13, 10), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(14, 10), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(10, 13), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(11, 11), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(15, 10), RGB(255, 255, 255));
}

TEST_F(Dc, ClippingThroughRegions) {
    CRgn rgn;
    ASSERT_TRUE(rgn.CreateRectRgn(5, 5, 10, 10));
    EXPECT_EQ(dc.SelectClipRgn(&rgn), SIMPLEREGION);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(5, 5, 10, 10));
    // Cutting the single pixel (6, 6) out leaves a shape that is no longer one rectangle.
    EXPECT_EQ(dc.ExcludeClipRect(6, 6, 7, 7), COMPLEXREGION);
    EXPECT_FALSE(dc.PtVisible(6, 6));
    // Null removes the clip region, which leaves the bitmap's own rectangle.
    EXPECT_EQ(dc.SelectClipRgn(nullptr), SIMPLEREGION);
    CRgn other;
    other.CreateRectRgn(0, 0, 1, 1);
    // `other` is source and target at once. The two squares do not touch, so their union is
    // complex.
    EXPECT_EQ(other.CombineRgn(&rgn, &other, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(other.PtInRegion(CPoint(0, 0)));
    EXPECT_EQ(other.CopyRgn(&rgn), SIMPLEREGION);
    EXPECT_TRUE(other.EqualRgn(&rgn));
}

TEST(CDCHandles, AttachDetachAndTemporaries) {
    const HDC hdc = CreateCompatibleDC(nullptr);
    CDC* temporary = CDC::FromHandle(hdc);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(CDC::FromHandle(hdc), temporary);
    CDC::DeleteTempMap(); // a temporary does not delete the DC
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), 96);
    {
        CDC owner;
        EXPECT_TRUE(owner.Attach(hdc));
        // A wrapper that already holds a handle refuses another attach, even of the same handle.
        EXPECT_FALSE(owner.Attach(hdc));
        EXPECT_EQ(CDC::FromHandle(hdc), &owner);
        EXPECT_EQ(owner.m_hAttribDC, hdc);
        EXPECT_FALSE(owner.IsPrinting());
        EXPECT_EQ(owner.Detach(), hdc);
        EXPECT_EQ(owner.m_hDC, nullptr);
        EXPECT_EQ(owner.m_hAttribDC, nullptr);
        // Attached again so that the destructor has a DC to delete; the zero from GetDeviceCaps
        // below shows it is gone.
        owner.Attach(hdc);
    } // the owner deletes its DC
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), 0);

    const std::string path = ::testing::TempDir() + "cdc.pdf";
    CDC printer;
    printer.Attach(zvr::win32::CreatePdfDC(path.c_str(), 612, 792));
    EXPECT_TRUE(printer.IsPrinting());
    EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSY), 600);
    printer.EndPage();
    EXPECT_EQ(printer.EndDoc(), 1);
}

TEST(CGdiObjectHandles, CreatingIntoAFullWrapperLeaksNothing) {
    // The table may already hold objects, so the test compares with this count and not with a
    // fixed number.
    const size_t before = zvr::win32::GdiObjectTable::Count();
    {
        CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
        EXPECT_FALSE(pen.CreatePen(PS_DASH, 0, RGB(4, 5, 6)));
        LOGPEN lp{};
        pen.GetLogPen(&lp);
        EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
        CBrush brush(RGB(7, 8, 9));
        EXPECT_FALSE(brush.CreateHatchBrush(HS_CROSS, RGB(0, 0, 0)));
        // One pen and one brush. An object left behind by either refused create would raise the
        // count above this.
        EXPECT_EQ(zvr::win32::GdiObjectTable::Count(), before + 2);
    }
    EXPECT_EQ(zvr::win32::GdiObjectTable::Count(), before);
}

TEST(CGdiObjectHandles, TemporariesOfOneHandleAsTwoClassesBothStay) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // Selected first so that the next call hands the null brush back, and once more below so that
    // SelectObject returns the same handle as a CBrush.
    dc.SelectStockObject(NULL_BRUSH);
    CGdiObject* asObject = dc.SelectStockObject(GRAY_BRUSH); // the null brush, wrapped as a CGdiObject
    ASSERT_NE(asObject, nullptr);
    dc.SelectStockObject(NULL_BRUSH);
    CBrush brush(RGB(1, 2, 3));
    CBrush* asBrush = dc.SelectObject(&brush); // the same stock brush, wrapped as a CBrush
    ASSERT_NE(asBrush, nullptr);
    EXPECT_EQ(asBrush->m_hObject, asObject->m_hObject);
    EXPECT_EQ(CGdiObject::FromHandle(asObject->m_hObject), asObject);
    // Passing `asObject` in checks that wrapping the handle as a CBrush did not replace the
    // earlier wrapper.
    EXPECT_EQ(dc.SelectObject(asObject), &brush); // the first wrapper is still alive
    EXPECT_EQ(::GetCurrentObject(dc.m_hDC, OBJ_BRUSH), ::GetStockObject(NULL_BRUSH));
    CGdiObject::DeleteTempMap();
}
