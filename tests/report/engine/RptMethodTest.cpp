/*
 * Builds report methods in memory, sends them through an archive and compares what comes back,
 * along with checks of page geometry, font heights and the searching and sorting of group lists.
 * The archive tests share one path: groups with their definitions are added to a method's lists,
 * the method is stored to bytes, the bytes are damaged or left as they are, and a load must give
 * back either an equal method or null with an error text. A group owns its definition and a list
 * owns its groups, so tests that build an unsound method on purpose must mend it before it is
 * destroyed.
 */
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/DefComposite.h"
#include "platform/datamodel/definitions/DefInfo.h"
#include "platform/datamodel/definitions/DefText.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CFile.h"
#include "report/engine/RptMethod.h"
#include "report/items/GrpComposite.h"
#include "report/items/GrpInfo.h"
#include "report/items/GrpLine.h"
#include "report/items/GrpText.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

using namespace zvr::test;

TEST(RptMethod, NewMethodPageGeometryAndFonts) {
    RptMethod m("m");
    // Sizes are in thousandths of an inch: Letter, 8.5 by 11 inches, is 8500 by 11000.
    EXPECT_EQ(m.GetPageSize(), CSize(8500, 11000));
    EXPECT_EQ(m.Margins(), CRect(500, 500, 500, 500));
    EXPECT_EQ(m.DrawingOrigin(), CPoint(500, 500));
    EXPECT_TRUE(m.IsEmpty());
    for (const LOGFONT& lf : m.m_fonts) {
        EXPECT_STREQ(lf.lfFaceName, "Arial");
        EXPECT_EQ(lf.lfHeight, -139);
        EXPECT_EQ(lf.lfWeight, 400);
        EXPECT_EQ(lf.lfCharSet, 0);
    }
    m.PageSize(RptMethod::A4);
    m.Rotated(1);
    // Rotation swaps the two sides: A4 is 8267 wide and 11693 high upright, so the turned page is
    // 11693 wide. The next check takes the rotation back and sees A3 upright again.
    EXPECT_EQ(m.GetPageSize(), CSize(11693, 8267));
    m.PageSize(RptMethod::A3);
    m.Rotated(0);
    EXPECT_EQ(m.GetPageSize(), CSize(11693, 16535));

    // A point is 1/72 inch, so 10 points are 10 * 1000 / 72 = 138.9, rounded to 139. The sign is
    // turned because a negative LOGFONT height asks for character height instead of cell height.
    // The last pair pins the rounding of negative input: -138.9 plus a half, cut towards zero, is
    // -138, hence 138 and not 139.
    const std::pair<int, int> points[] = {{10, -139}, {12, -167}, {72, -1000},
                                          {1, -14},   {8, -111},  {-10, 138}};
    for (auto [p, h] : points)
        EXPECT_EQ(RptMethod::PointTo1000(p), h) << p;
    // The ids on either side of the range are tried too, so a bound that is off by one shows up.
    for (int id : {24905, 24906, 24907, 24908, 24909})
        EXPECT_EQ(RptMethod::IsSignOffField(id), id >= 24906 && id <= 24908);
    EXPECT_EQ(RptMethod::GetFieldDefs(), RptMethod::GetFieldDefs());
    EXPECT_EQ(RptMethod::GetFieldDefs()->GetSize(), 6);
}

TEST(RptMethod, AGroupInAnyListMakesItNonEmpty) {
    for (int list = 0; list < RptMethod::ListCount; ++list) {
        // A new method for each list, so that a group added in an earlier round cannot hide a list
        // that IsEmpty overlooks.
        RptMethod m("m");
        m.Groups(static_cast<RptMethod::List>(list)).Add(TextGroup("x", CPoint(0, 0), CSize(10, 10)));
        EXPECT_FALSE(m.IsEmpty()) << list;
    }
}

TEST(RptMethod, ArchiveKeepsTheFiveListsAndTheFontBytes) {
    RptMethod m("stored");
    m.Groups(RptMethod::Body).Add(TextGroup("body", CPoint(500, 100), CSize(4000, 300), 1));
    m.Groups(RptMethod::Body).Add(LineGroup(2, CPoint(500, 0), CSize(4000, 20)));
    m.Groups(RptMethod::Footer)
        .Add(InfoGroup(DefInfo::PageNumber, "Page", CPoint(500, 10200), CSize(7500, 200)));
    m.Groups(RptMethod::FirstHeader).Add(TextGroup("first", CPoint(500, 500), CSize(7500, 300)));
    m.Margins(CRect(400, 300, 200, 100));
    m.PageSize(RptMethod::Legal);
    m.m_fonts[1].lfFaceName[10] = 'Z'; // a byte after the terminating zero
    m.m_colors[1] = RGB(1, 2, 3);
    // The rectangle bears no relation to the group's origin and size, so it can only come back if
    // it was stored itself and not worked out anew on loading.
    m.Groups(RptMethod::Body).GetAt(0)->Tracker().m_rect = CRect(1, 2, 3, 4);

    CMemFile file;
    {
        // The inner scope matters: the archive buffers its output and writes the rest to the file
        // when it is destroyed, which must happen before the file is rewound and read.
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
    // Compares the whole array. A string comparison would stop at the zero after "Arial", at index
    // 5, and miss the Z at index 10.
    EXPECT_EQ(std::memcmp(loaded.m_fonts[1].lfFaceName, m.m_fonts[1].lfFaceName, LF_FACESIZE), 0);
    EXPECT_EQ(loaded.m_colors[1], RGB(1, 2, 3));
    // Indexed by the List value: two groups in the body, one each in the footer and the first
    // header, and two lists that were left empty and must load empty.
    const int counts[] = {2, 0, 1, 1, 0};
    for (int list = 0; list < RptMethod::ListCount; ++list)
        EXPECT_EQ(loaded.Groups(static_cast<RptMethod::List>(list)).GetSize(), counts[list]) << list;
    RptGrp* body = loaded.Groups(RptMethod::Body).GetAt(0);
    EXPECT_STREQ(body->GetRuntimeClass()->m_lpszClassName, "GrpText");
    EXPECT_EQ(body->Origin(), CPoint(500, 100));
    EXPECT_EQ(body->BoundsDP(), CRect(1, 2, 3, 4));
    EXPECT_STREQ(loaded.Groups(RptMethod::Body).GetAt(1)->GetRuntimeClass()->m_lpszClassName, "GrpLine");
    EXPECT_STREQ(loaded.Groups(RptMethod::Footer).GetAt(0)->GetRuntimeClass()->m_lpszClassName, "GrpInfo");

    // Copying a method copies its groups: the pointers differ, while the definitions behind them
    // carry the same name.
    RptMethod copy(loaded);
    EXPECT_NE(copy.Groups(RptMethod::Body).GetAt(0), body);
    EXPECT_EQ(copy.Groups(RptMethod::Body).GetAt(0)->Def()->m_name, body->Def()->m_name);
}

TEST(RptMethod, AStoredPageSizeOutsideTheKnownOnesLoadsAsLetter) {
    RptMethod m("sizes");
    m.PageSize(RptMethod::A3);
    m.Rotated(0x5A5A5A5A); // marks where the page size is stored: just before
    const std::vector<BYTE> stored = MethodStore::ToArchive(m);
    // The page size as a little-endian 32-bit number, 4 for A3, followed by the rotation mark.
    // Searching for both finds the offset without relying on the layout of whatever is stored
    // before them.
    const BYTE mark[] = {4, 0, 0, 0, 0x5A, 0x5A, 0x5A, 0x5A};
    const auto at = std::search(stored.begin(), stored.end(), std::begin(mark), std::end(mark));
    ASSERT_NE(at, stored.end());
    // The first case is a known size and shows that the patch hits the right bytes; without it,
    // the Letter results could come from a wrong offset. The others are one above the value stored
    // for A3, a negative number and a very large one.
    const std::pair<int32_t, RptMethod::PgSize> cases[] = {
        {3, RptMethod::A4}, {5, RptMethod::Letter}, {-1, RptMethod::Letter}, {274857983, RptMethod::Letter}};
    for (auto [size, expected] : cases) {
        std::vector<BYTE> bytes = stored;
        std::memcpy(&bytes[static_cast<size_t>(at - stored.begin())], &size, sizeof size);
        CString error;
        std::unique_ptr<CObject> loaded(MethodStore::FromArchive(bytes, RUNTIME_CLASS(RptMethod), error));
        ASSERT_NE(loaded, nullptr) << size;
        EXPECT_EQ(static_cast<RptMethod*>(loaded.get())->PageSize(), expected) << size;
    }
}

namespace {

// The definition comes back without an owner; the caller passes it to a group or lists it in a
// block.
DefText* Text(const char* name) {
    auto* def = new DefText(name);
    def->m_size = CSize(4000, 300);
    return def;
}

} // namespace

// Archives in which a definition read before is referred to again by a group that would own it
// (only a block's children refer to the definitions the block lists, each to its own): refused.
TEST(RptMethod, ArchivesGivingADefinitionTwoOwnersAreRefused) {
    struct Case {
        const char* what;
        void (*fill)(RptGrps& body);
    } cases[] = {
        {"two groups, one definition",
         [](RptGrps& body) {
             DefText* def = Text("shared");
             body.Add(new GrpText(def));
             body.Add(new GrpText(def));
         }},
        {"a group and a definition that a block lists for no child",
         [](RptGrps& body) {
             DefText* listed = Text("listed");
             auto* block = new DefComposite("block");
             block->m_defs.Add(listed);
             // The block lists the definition but has no child that uses it, so the text group
             // added next is not one of the block's children and may not refer to it.
             body.Add(new GrpComposite(block));
             body.Add(new GrpText(listed));
         }},
        {"two children of a block, one listed definition",
         [](RptGrps& body) {
             DefText* listed = Text("listed");
             auto* def = new DefComposite("block");
             def->m_defs.Add(listed);
             auto* block = new GrpComposite(def);
             // Added straight to the child list, because AddChild would list a definition for each
             // child. This way two children face a single listed definition.
             block->Children().Add(new GrpText(listed));
             block->Children().Add(new GrpText(listed));
             body.Add(block);
         }},
    };
    for (const Case& c : cases) {
        RptMethod m("damaged");
        c.fill(m.Groups(RptMethod::Body));
        const std::vector<BYTE> stored = MethodStore::ToArchive(m);
        CString error;
        std::unique_ptr<CObject> loaded(MethodStore::FromArchive(stored, RUNTIME_CLASS(RptMethod), error));
        EXPECT_EQ(loaded, nullptr) << c.what;
        EXPECT_FALSE(error.IsEmpty()) << c.what;
        // Here the definition is freed once too.
        RptGrps& groups = m.Groups(RptMethod::Body);
        // The third case has one group in the body, the block, and its two claimants are the
        // block's children; in the other cases they are in the body itself. Either way the one at
        // index 1 gives up the definition, leaving a single owner before the method is destroyed
        // at the end of the round.
        RptGrps& last =
            groups.GetSize() == 1 ? static_cast<GrpComposite*>(groups.GetAt(0))->Children() : groups;
        last.GetAt(1)->AdoptDef(nullptr);
    }
}

// A list of groups with an empty place, at the top or in a block, is refused whole.
TEST(RptMethod, ArchivesWithAnEmptyPlaceInAGroupListAreRefused) {
    for (const bool inBlock : {false, true}) {
        RptMethod m("holes");
        RptGrps& body = m.Groups(RptMethod::Body);
        body.Add(new GrpText(Text("before")));
        auto* block = new GrpComposite(new DefComposite("block"));
        block->AddChild(new GrpText(Text("child")));
        body.Add(block);
        RptGrps& holder = inBlock ? block->Children() : body;
        // Taken before the empty place is added, so it is that place's index: 2 in the body, after
        // "before" and the block, or 1 in the block, after its child. It stays valid when "after"
        // is appended to the body.
        const int hole = holder.GetSize();
        holder.Add(nullptr);
        body.Add(new GrpText(Text("after")));
        const std::vector<BYTE> stored = MethodStore::ToArchive(m);
        holder.DeleteAt(hole); // groups in memory are never empty places
        CString error;
        std::unique_ptr<CObject> loaded(MethodStore::FromArchive(stored, RUNTIME_CLASS(RptMethod), error));
        EXPECT_EQ(loaded, nullptr) << inBlock;
        EXPECT_FALSE(error.IsEmpty()) << inBlock;
    }
}

// A method with nested blocks, cut anywhere, is refused; nothing it had read is freed twice or
// left behind, whichever group or child definition the cut falls in.
TEST(RptMethod, AnArchiveOfNestedBlocksCutShortIsRefusedWhole) {
    RptMethod m("blocks");
    auto* inner = new GrpComposite(new DefComposite("inner"));
    inner->AddChild(new GrpText(Text("deep")));
    inner->AddChild(new GrpText(Text("deeper")));
    auto* outer = new GrpComposite(new DefComposite("outer"));
    outer->AddChild(new GrpText(Text("child")));
    outer->AddChild(inner);
    outer->AddChild(new GrpText(Text("last child")));
    m.Groups(RptMethod::Body).Add(outer);
    m.Groups(RptMethod::Body).Add(new GrpText(Text("after")));
    const std::vector<BYTE> stored = MethodStore::ToArchive(m);
    CString error;
    // The uncut archive must load, and storing the result must give the same bytes. This shows
    // that the refusals below come from the cut alone.
    std::unique_ptr<CObject> whole(MethodStore::FromArchive(stored, RUNTIME_CLASS(RptMethod), error));
    ASSERT_NE(whole, nullptr) << static_cast<LPCTSTR>(error);
    EXPECT_EQ(MethodStore::ToArchive(*whole), stored);
    // Starts with an empty archive and ends with one that lacks only its last byte.
    for (size_t size = 0; size < stored.size(); ++size) {
        const std::vector<BYTE> cut(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(size));
        std::unique_ptr<CObject> loaded(MethodStore::FromArchive(cut, RUNTIME_CLASS(RptMethod), error));
        EXPECT_EQ(loaded, nullptr) << size;
    }
}

TEST(RptGrps, FindsByPointInEitherOrderAndSortsByTop) {
    RptGrps groups;
    for (int i = 0; i < 3; ++i) {
        RptGrp* g = TextGroup("g", CPoint(0, 0), CSize(10, 10));
        // The rectangles run from 30 to 60, 20 to 50 and 10 to 40, so y = 35 lies in all three and
        // only the search direction decides which group is found. Their tops fall as the index
        // rises, so sorting must reverse the list.
        g->Tracker().m_rect = CRect(0, 30 - 10 * i, 50, 60 - 10 * i);
        groups.Add(g);
    }
    RptGrp* first = groups.GetAt(0);
    RptGrp* last = groups.GetAt(2);
    EXPECT_EQ(groups.Find(CPoint(10, 35), RptGrps::FrontToBack), first);
    EXPECT_EQ(groups.Find(CPoint(10, 35), RptGrps::BackToFront), last);
    // A direction that is neither of the two named ones finds nothing, although the point is
    // inside every group.
    EXPECT_EQ(groups.Find(CPoint(10, 35), 2), nullptr);
    groups.SortDP();
    EXPECT_EQ(groups.GetAt(0), last);
    EXPECT_EQ(groups.GetAt(2), first);
    // The class must match exactly: a text group is not found when its base class is asked for.
    EXPECT_EQ(groups.Find(RUNTIME_CLASS(RptGrp)), nullptr);
    EXPECT_NE(groups.Find(RUNTIME_CLASS(GrpText)), nullptr);
    int index = 0;
    // The result only says that the group was found; its place comes back through the pointer, and
    // is 2 now that sorting has moved it from the front to the end.
    EXPECT_EQ(groups.Find(first, &index), 1);
    EXPECT_EQ(index, 2);
}
