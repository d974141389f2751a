/*
 * Checks the report method as a plain object, with no database: page geometry, its lists of
 * groups, archiving and copying. A method holds several group lists, and the tests fill them with
 * small text, line and info groups from the support header. The archive test writes a method to a
 * memory file, loads it into another and compares the two. The last test works on a group list
 * alone, searching it by point, class and pointer around a sort that changes the positions.
 */
#include "support/ReportTestSupport.h"

#include "platform/datamodel/DefInfo.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "report/GrpInfo.h"
#include "report/GrpLine.h"
#include "report/GrpText.h"
#include "report/RptMethod.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace zvr::test;

TEST(RptMethod, NewMethodPageGeometryAndFonts) {
    RptMethod m("m");
    // Lengths are in thousandths of an inch, so this is 8.5 by 11 inches with half-inch margins.
    // The drawing origin is the corner where the left and top margins meet.
    EXPECT_EQ(m.GetPageSize(), CSize(8500, 11000));
    EXPECT_EQ(m.Margins(), CRect(500, 500, 500, 500));
    EXPECT_EQ(m.DrawingOrigin(), CPoint(500, 500));
    EXPECT_TRUE(m.IsEmpty());
    for (const LOGFONT& lf : m.m_fonts) {
        EXPECT_STREQ(lf.lfFaceName, "Arial");
        // A 10 point font is 10 * 1000 / 72 = 138.9, rounded to 139. In a LOGFONT a negative
        // height means character height rather than cell height.
        EXPECT_EQ(lf.lfHeight, -139);
        EXPECT_EQ(lf.lfWeight, 400);
        EXPECT_EQ(lf.lfCharSet, 0);
    }
    m.PageSize(RptMethod::A4);
    // Rotation swaps the sides, so A4 becomes wider than high. It is kept apart from the paper
    // size and has to be switched off again for the upright A3 below.
    m.Rotated(1);
    EXPECT_EQ(m.GetPageSize(), CSize(11693, 8267));
    m.PageSize(RptMethod::A3);
    m.Rotated(0);
    EXPECT_EQ(m.GetPageSize(), CSize(11693, 16535));

    // The last pair fixes the rounding for negative sizes: -10 gives -138.9, and adding a half and
    // truncating toward zero leaves -138, hence 138 and not 139.
    const std::pair<int, int> points[] = {{10, -139}, {12, -167}, {72, -1000}, {1, -14}, {8, -111}, {-10, 138}};
    for (auto [p, h] : points)
        EXPECT_EQ(RptMethod::PointTo1000(p), h) << p;
    for (int id : {24905, 24906, 24907, 24908, 24909})
        EXPECT_EQ(RptMethod::IsSignOffField(id), id >= 24906 && id <= 24908);
    // Compares pointers: both calls must hand out the same shared list, not a new one each time.
    EXPECT_EQ(RptMethod::GetFieldDefs(), RptMethod::GetFieldDefs());
    EXPECT_EQ(RptMethod::GetFieldDefs()->GetSize(), 6);
}

TEST(RptMethod, AGroupInAnyListMakesItNonEmpty) {
    for (int list = 0; list < RptMethod::ListCount; ++list) {
        RptMethod m("m");
        m.Groups(static_cast<RptMethod::List>(list)).Add(TextGroup("x", CPoint(0, 0), CSize(10, 10)));
        EXPECT_FALSE(m.IsEmpty()) << list;
    }
}

TEST(RptMethod, ArchiveKeepsTheFiveListsAndTheFontBytes) {
    RptMethod m("stored");
    m.Groups(RptMethod::Body).Add(TextGroup("body", CPoint(500, 100), CSize(4000, 300), 1));
    m.Groups(RptMethod::Body).Add(LineGroup(2, CPoint(500, 0), CSize(4000, 20)));
    m.Groups(RptMethod::Footer).Add(InfoGroup(DefInfo::PageNumber, "Page", CPoint(500, 10200), CSize(7500, 200)));
    m.Groups(RptMethod::FirstHeader).Add(TextGroup("first", CPoint(500, 500), CSize(7500, 300)));
    m.Margins(CRect(400, 300, 200, 100));
    m.PageSize(RptMethod::Legal);
    m.m_fonts[1].lfFaceName[10] = 'Z'; // a byte after the terminating zero
    m.m_colors[1] = RGB(1, 2, 3);
    // Unrelated to the group's origin and size, so finding it after loading shows that the
    // rectangle was archived, not worked out again.
    m.Groups(RptMethod::Body).GetAt(0)->Tracker().m_rect = CRect(1, 2, 3, 4);

    CMemFile file;
    {
        // The inner block matters: the archive's destructor flushes its buffer into the file,
        // which must happen before the file is rewound and read.
        CArchive ar(&file, CArchive::store);
        m.Serialize(ar);
    }
    file.SeekToBegin();
    RptMethod loaded("other");
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ(loaded.m_name, "stored");
    EXPECT_EQ(loaded.Margins(), CRect(400, 300, 200, 100));
    EXPECT_EQ(loaded.GetPageSize(), CSize(8500, 14000));
    // Compares the whole array, since a string comparison would stop at the zero after "Arial" and
    // miss the byte set at index 10.
    EXPECT_EQ(std::memcmp(loaded.m_fonts[1].lfFaceName, m.m_fonts[1].lfFaceName, LF_FACESIZE), 0);
    EXPECT_EQ(loaded.m_colors[1], RGB(1, 2, 3));
    // In the order of RptMethod::List: two body groups, one footer and one first header. The zeros
    // show that no group landed in another list.
    const int counts[] = {2, 0, 1, 1, 0};
    for (int list = 0; list < RptMethod::ListCount; ++list)
        EXPECT_EQ(loaded.Groups(static_cast<RptMethod::List>(list)).GetSize(), counts[list]) << list;
    RptGrp* body = loaded.Groups(RptMethod::Body).GetAt(0);
    EXPECT_STREQ(body->GetRuntimeClass()->m_lpszClassName, "GrpText");
    EXPECT_EQ(body->Origin(), CPoint(500, 100));
    EXPECT_EQ(body->BoundsDP(), CRect(1, 2, 3, 4));
    EXPECT_STREQ(loaded.Groups(RptMethod::Body).GetAt(1)->GetRuntimeClass()->m_lpszClassName, "GrpLine");
    EXPECT_STREQ(loaded.Groups(RptMethod::Footer).GetAt(0)->GetRuntimeClass()->m_lpszClassName, "GrpInfo");

    RptMethod copy(loaded);
    // Copying must clone the groups: a different pointer, but a definition of the same name.
    EXPECT_NE(copy.Groups(RptMethod::Body).GetAt(0), body);
    EXPECT_EQ(copy.Groups(RptMethod::Body).GetAt(0)->Def()->m_name, body->Def()->m_name);
}

TEST(RptGrps, FindsByPointInEitherOrderAndSortsByTop) {
    RptGrps groups;
    for (int i = 0; i < 3; ++i) {
        RptGrp* g = TextGroup("g", CPoint(0, 0), CSize(10, 10));
        // The rectangles span y 30 to 60, 20 to 50 and 10 to 40, so a point at y 35 lies in all
        // three and only the search direction decides which is found.
        g->Tracker().m_rect = CRect(0, 30 - 10 * i, 50, 60 - 10 * i);
        groups.Add(g);
    }
    RptGrp* first = groups.GetAt(0);
    RptGrp* last = groups.GetAt(2);
    EXPECT_EQ(groups.Find(CPoint(10, 35), RptGrps::FrontToBack), first);
    EXPECT_EQ(groups.Find(CPoint(10, 35), RptGrps::BackToFront), last);
    EXPECT_EQ(groups.Find(CPoint(10, 35), 2), nullptr);
    groups.SortDP();
    EXPECT_EQ(groups.GetAt(0), last);
    EXPECT_EQ(groups.GetAt(2), first);
    // The class search is exact: the groups are GrpText, so asking for their base class finds
    // nothing.
    EXPECT_EQ(groups.Find(RUNTIME_CLASS(RptGrp)), nullptr);
    EXPECT_NE(groups.Find(RUNTIME_CLASS(GrpText)), nullptr);
    int index = 0;
    // The sort by top reversed the list, moving the first group added from position 0 to 2.
    EXPECT_EQ(groups.Find(first, &index), 1);
    EXPECT_EQ(index, 2);
}
