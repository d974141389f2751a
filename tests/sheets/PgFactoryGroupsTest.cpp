// The factory's report groups per definition class, composite children at their own
// positions, and the sample definitions.
#include "platform/datamodel/Def3D.h"
#include "platform/datamodel/DefBitmap.h"
#include "platform/datamodel/DefCalPlot.h"
#include "platform/datamodel/DefChrom.h"
#include "platform/datamodel/DefCompStatus.h"
#include "platform/datamodel/DefComposite.h"
#include "platform/datamodel/DefContour.h"
#include "platform/datamodel/DefDissTable.h"
#include "platform/datamodel/DefDissolutionPlot.h"
#include "platform/datamodel/DefExtractTable.h"
#include "platform/datamodel/DefField.h"
#include "platform/datamodel/DefGPCDistPlot.h"
#include "platform/datamodel/DefInfo.h"
#include "platform/datamodel/DefLCCalPtTable.h"
#include "platform/datamodel/DefListings.h"
#include "platform/datamodel/DefManTune.h"
#include "platform/datamodel/DefMatchPlot.h"
#include "platform/datamodel/DefPage.h"
#include "platform/datamodel/DefPatBadTimeTable.h"
#include "platform/datamodel/DefPatternChrom.h"
#include "platform/datamodel/DefPatternPlot.h"
#include "platform/datamodel/DefPatternResult.h"
#include "platform/datamodel/DefSSRSDPlot.h"
#include "platform/datamodel/DefSSSumPlot.h"
#include "platform/datamodel/DefShape.h"
#include "platform/datamodel/DefSpecIndex.h"
#include "platform/datamodel/DefSpectraPlot.h"
#include "platform/datamodel/DefSpectraTable.h"
#include "platform/datamodel/DefTable.h"
#include "platform/datamodel/DefText.h"
#include "platform/datamodel/DefVial.h"
#include "report/GrpCalPtTable.h"
#include "report/GrpCompStatus.h"
#include "report/GrpComposite.h"
#include "report/GrpDissTable.h"
#include "report/GrpErrorLog.h"
#include "report/GrpExportMth.h"
#include "report/GrpExtractTable.h"
#include "report/GrpField.h"
#include "report/GrpGPCDistTable.h"
#include "report/GrpInfo.h"
#include "report/GrpInstMth.h"
#include "report/GrpLCCalAvgTable.h"
#include "report/GrpLine.h"
#include "report/GrpMthSet.h"
#include "report/GrpPatBadTimeTable.h"
#include "report/GrpPatternResult.h"
#include "report/GrpProcMth.h"
#include "report/GrpRptMth.h"
#include "report/GrpSampleSet.h"
#include "report/GrpSampleSetMth.h"
#include "report/GrpSpectraTable.h"
#include "report/GrpSysInfo.h"
#include "report/GrpTable.h"
#include "report/GrpText.h"
#include "report/GrpVial.h"
#include "report/PgFactory.h"
#include "report/plots/Grp3D.h"
#include "report/plots/GrpCalPlot.h"
#include "report/plots/GrpChrom.h"
#include "report/plots/GrpContour.h"
#include "report/plots/GrpDissolutionPlot.h"
#include "report/plots/GrpExtractPlot.h"
#include "report/plots/GrpGPCDistPlot.h"
#include "report/plots/GrpMatchPlot.h"
#include "report/plots/GrpPatternPlot.h"
#include "report/plots/GrpPurity.h"
#include "report/plots/GrpSSOverallRSD.h"
#include "report/plots/GrpSSPeakPlot.h"
#include "report/plots/GrpSSRSDPlot.h"
#include "report/plots/GrpSSSumPlot.h"
#include "report/plots/GrpSpecIndex.h"
#include "report/plots/GrpSpectraPlot.h"
#include "report/plots/GrpTriplePlot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks how definitions become report groups: single ones class by class from a table of expected
// pairs, whole lists, and composites with their nested children. Ownership runs through all of it:
// a definition that gets a group belongs to that group afterwards, while one without a group stays
// with whoever held it. The tests therefore keep bare pointers to definitions that will be handed
// over and smart pointers to the groups that take them. The last test sends the factory's own
// sample definitions down the same path.
struct GroupCase {
    const CRuntimeClass* def;
    const CRuntimeClass* group; // null: no group
};

// Several definitions may share a group class: DefGPCDistPlot, DefGPCGenDistPlot,
// DefGPCLSConformPlot and DefGPCLSRayPlot all expect GrpGPCDistPlot. A null row says nothing about
// similar kinds: DefCalPlot has no group, yet DefLCCalPlot has one. The test walks only these
// rows, so a new definition class is covered once it has a row here.
const GroupCase kCases[] = {
    {RUNTIME_CLASS(DrawDef), nullptr},
    {RUNTIME_CLASS(DrawDef2D), nullptr},
    {RUNTIME_CLASS(DefGPCLSDebeyePlot), nullptr},
    {RUNTIME_CLASS(DefManTune), nullptr},
    {RUNTIME_CLASS(DefPatternChrom), nullptr},
    {RUNTIME_CLASS(DefPdaCalPlot), nullptr},
    {RUNTIME_CLASS(DefCalPlot), nullptr},
    {RUNTIME_CLASS(DefShape), nullptr},
    {RUNTIME_CLASS(DefLine), RUNTIME_CLASS(GrpLine)},
    {RUNTIME_CLASS(DefRect), RUNTIME_CLASS(GrpRect)},
    {RUNTIME_CLASS(DefBitmap), RUNTIME_CLASS(GrpBitmap)},
    {RUNTIME_CLASS(DefText), RUNTIME_CLASS(GrpText)},
    {RUNTIME_CLASS(DefField), RUNTIME_CLASS(GrpField)},
    {RUNTIME_CLASS(DefInfo), RUNTIME_CLASS(GrpInfo)},
    {RUNTIME_CLASS(DefChrom), RUNTIME_CLASS(GrpChrom)},
    {RUNTIME_CLASS(DefTable), RUNTIME_CLASS(GrpTable)},
    {RUNTIME_CLASS(DefLCCalPlot), RUNTIME_CLASS(GrpLCCalPlot)},
    {RUNTIME_CLASS(DefLCCalPtTable), RUNTIME_CLASS(GrpLCCalPtTable)},
    {RUNTIME_CLASS(DefLCCalAvgTable), RUNTIME_CLASS(GrpLCCalAvgTable)},
    {RUNTIME_CLASS(DefPatternPlot), RUNTIME_CLASS(GrpPatternPlot)},
    {RUNTIME_CLASS(DefPatBadTimeTable), RUNTIME_CLASS(GrpPatBadTimeTable)},
    {RUNTIME_CLASS(DefPatternResult), RUNTIME_CLASS(GrpPatternResult)},
    {RUNTIME_CLASS(DefComposite), RUNTIME_CLASS(GrpComposite)},
    {RUNTIME_CLASS(DefPage), RUNTIME_CLASS(GrpPage)},
    {RUNTIME_CLASS(DefInstMth), RUNTIME_CLASS(GrpInstMth)},
    {RUNTIME_CLASS(DefProcMth), RUNTIME_CLASS(GrpProcMth)},
    {RUNTIME_CLASS(DefRptMth), RUNTIME_CLASS(GrpRptMth)},
    {RUNTIME_CLASS(DefExportMth), RUNTIME_CLASS(GrpExportMth)},
    {RUNTIME_CLASS(DefSysInfo), RUNTIME_CLASS(GrpSysInfo)},
    {RUNTIME_CLASS(DefVial), RUNTIME_CLASS(GrpVial)},
    {RUNTIME_CLASS(DefSampleSet), RUNTIME_CLASS(GrpSampleSet)},
    {RUNTIME_CLASS(DefSampleSetMth), RUNTIME_CLASS(GrpSampleSetMth)},
    {RUNTIME_CLASS(DefErrorLog), RUNTIME_CLASS(GrpErrorLog)},
    {RUNTIME_CLASS(DefMthSet), RUNTIME_CLASS(GrpMthSet)},
    {RUNTIME_CLASS(DefPurity), RUNTIME_CLASS(GrpPurity)},
    {RUNTIME_CLASS(DefSpecIndex), RUNTIME_CLASS(GrpSpecIndex)},
    {RUNTIME_CLASS(Def3D), RUNTIME_CLASS(Grp3D)},
    {RUNTIME_CLASS(DefContour), RUNTIME_CLASS(GrpContour)},
    {RUNTIME_CLASS(DefSpectraPlot), RUNTIME_CLASS(GrpSpectraPlot)},
    {RUNTIME_CLASS(DefSpectraTable), RUNTIME_CLASS(GrpSpectraTable)},
    {RUNTIME_CLASS(DefMatchPlot), RUNTIME_CLASS(GrpMatchPlot)},
    {RUNTIME_CLASS(DefTriplePlot), RUNTIME_CLASS(GrpTriplePlot)},
    {RUNTIME_CLASS(DefExtractPlot), RUNTIME_CLASS(GrpExtractPlot)},
    {RUNTIME_CLASS(DefExtractTable), RUNTIME_CLASS(GrpExtractTable)},
    {RUNTIME_CLASS(DefCompStatus), RUNTIME_CLASS(GrpCompStatus)},
    {RUNTIME_CLASS(DefGPCDistPlot), RUNTIME_CLASS(GrpGPCDistPlot)},
    {RUNTIME_CLASS(DefGPCGenDistPlot), RUNTIME_CLASS(GrpGPCDistPlot)},
    {RUNTIME_CLASS(DefGPCDistTable), RUNTIME_CLASS(GrpGPCDistTable)},
    {RUNTIME_CLASS(DefGPCCalPlot), RUNTIME_CLASS(GrpGPCCalPlot)},
    {RUNTIME_CLASS(DefGPCViscCalPlot), RUNTIME_CLASS(GrpGPCCalPlot)},
    {RUNTIME_CLASS(DefGPCCalTable), RUNTIME_CLASS(GrpGPCCalTable)},
    {RUNTIME_CLASS(DefGPCVLawPlot), RUNTIME_CLASS(GrpGPCVLawPlot)},
    {RUNTIME_CLASS(DefGPCLSConformPlot), RUNTIME_CLASS(GrpGPCDistPlot)},
    {RUNTIME_CLASS(DefGPCLSRayPlot), RUNTIME_CLASS(GrpGPCDistPlot)},
    {RUNTIME_CLASS(DefSSOverallRSD), RUNTIME_CLASS(GrpSSOverallRSD)},
    {RUNTIME_CLASS(DefSSRSDPlot), RUNTIME_CLASS(GrpSSRSDPlot)},
    {RUNTIME_CLASS(DefSSSumPlot), RUNTIME_CLASS(GrpSSSumPlot)},
    {RUNTIME_CLASS(DefSSPeakPlot), RUNTIME_CLASS(GrpSSPeakPlot)},
    {RUNTIME_CLASS(DefDissolutionPlot), RUNTIME_CLASS(GrpDissolutionPlot)},
    {RUNTIME_CLASS(DefDissTable), RUNTIME_CLASS(GrpDissTable)},
};

// Creates the object from its runtime class, which needs a class that supports dynamic creation.
// The cast is unchecked, so only classes derived from DrawDef may be passed. The caller owns the
// result.
DrawDef* NewDef(const CRuntimeClass* cls) {
    return static_cast<DrawDef*>(cls->CreateObject());
}

TEST(PgFactoryGroupsTest, EveryClassGetsTheGroupOfItsOwnRow) {
    for (const GroupCase& c : kCases) {
        SCOPED_TRACE(c.def->m_lpszClassName);
        // A bare pointer, because the outcome of the next call decides who frees it: the group if
        // there is one, otherwise this test. A smart pointer here would free it a second time in
        // the first case.
        DrawDef* def = NewDef(c.def);
        std::unique_ptr<RptGrp> group(PgFactory::BuildGrp(def));
        if (!c.group) {
            EXPECT_EQ(group, nullptr);
            delete def; // still the caller's
            continue;
        }
        ASSERT_NE(group, nullptr);
        // Compares the exact class; a group of a class derived from the expected one would fail.
        EXPECT_EQ(group->GetRuntimeClass(), c.group);
        EXPECT_EQ(group->Def(), def); // the definition itself, owned by the group from now on
    }
    // A null definition is accepted and yields no group.
    EXPECT_EQ(PgFactory::BuildGrp(nullptr), nullptr);
}

TEST(PgFactoryGroupsTest, AListAppendsTheGroupsOfThoseThatHaveOne) {
    RptGrps grps;
    // Made with 0, the list does not delete its elements. That is needed below, where the text and
    // the chromatogram pass to their groups and the tune definition belongs to a smart pointer.
    DrawDefs none(0);
    EXPECT_EQ(PgFactory::BuildGrpLst(grps, none), 0);
    DrawDefs defs(0);
    auto* text = new DefText("Text");
    // This kind has no group, so nothing takes it over and the smart pointer has to free it. It
    // also serves in the second list below.
    auto tune = std::make_unique<DefManTune>("Tune");
    auto* chrom = new DefChrom("Chrom");
    defs.Add(text);
    defs.Add(tune.get());
    defs.Add(chrom);
    // A group that is there beforehand shows that new ones are appended behind it and it is not
    // replaced.
    grps.Add(new GrpPage(new DefPage("Before")));
    // The result tells whether anything was added, not how many: two groups are appended here and
    // it is still 1.
    EXPECT_EQ(PgFactory::BuildGrpLst(grps, defs), 1);
    // The page from before, the text and the chromatogram. The definition without a group leaves
    // no empty place between them.
    ASSERT_EQ(grps.GetSize(), 3);
    EXPECT_EQ(grps.GetAt(1)->Def(), text);
    EXPECT_EQ(grps.GetAt(2)->Def(), chrom);
    EXPECT_EQ(defs.GetSize(), 3); // the list is left as it was

    // A list in which nothing has a group returns 0, as the empty list did, and leaves the groups
    // as they were.
    DrawDefs withoutGroups(0);
    withoutGroups.Add(tune.get());
    EXPECT_EQ(PgFactory::BuildGrpLst(grps, withoutGroups), 0);
    EXPECT_EQ(grps.GetSize(), 3);
}

// The new block belongs to the caller until a group takes it over or it is added to another block
// as a child.
DefComposite* Block(const char* name) {
    auto* def = new DefComposite(name);
    def->m_size = CSize(5000, 2000);
    return def;
}

// Definitions and positions are two lists matched by index, so both have to grow together. Adding
// to only one of them shifts or drops the positions of later children.
void AddChild(DefComposite& block, DrawDef* child, CPoint at) {
    block.m_defs.Add(child);
    block.m_positions.Add(at);
}

TEST(PgFactoryGroupsTest, CompositeChildrenStandAtTheirOwnPositions) {
    DefComposite* outer = Block("Outer");
    AddChild(*outer, new DefText("First"), CPoint(10, 20));
    // Its position has to be passed over together with it. The third child has index 2 among the
    // definitions but index 1 among the groups; taking the position by group index would put it at
    // (40, 50) instead of (300, 20).
    AddChild(*outer, new DefManTune("No group"), CPoint(40, 50)); // shifts nobody
    AddChild(*outer, new DefText("Third"), CPoint(300, 20));
    // A block within a block shows that children are built at every level, not only the first.
    DefComposite* inner = Block("Inner");
    AddChild(*inner, new DefLine("Deep"), CPoint(7, 8));
    AddChild(*outer, inner, CPoint(600, 700));
    // From here on the group owns the outer block and, through it, all that was added. The bare
    // pointer stays usable below as long as the group lives.
    std::unique_ptr<RptGrp> built(PgFactory::BuildGrp(outer));
    auto* group = dynamic_cast<GrpComposite*>(built.get());
    ASSERT_NE(group, nullptr);
    RptGrps& children = group->Children();
    ASSERT_EQ(children.GetSize(), 3);
    EXPECT_EQ(children.GetAt(0)->Def()->m_name, "First");
    EXPECT_EQ(children.GetAt(0)->Origin(), CPoint(10, 20));
    EXPECT_EQ(children.GetAt(1)->Def()->m_name, "Third");
    EXPECT_EQ(children.GetAt(1)->Origin(), CPoint(300, 20));
    auto* nested = dynamic_cast<GrpComposite*>(children.GetAt(2));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->Origin(), CPoint(600, 700));
    ASSERT_EQ(nested->Children().GetSize(), 1);
    // The position stays relative to the inner block: (7, 8), not (607, 708) with the inner
    // block's own position added.
    EXPECT_EQ(nested->Children().GetAt(0)->Origin(), CPoint(7, 8));
    // The composite definition lists the children's own definitions; destroying the group
    // frees each once (the sanitizer build sees a second free or a leak).
    ASSERT_EQ(outer->m_defs.GetSize(), 3);
    // Four definitions went in and three are left, as the one without a group was taken out.
    // Definitions and groups therefore line up by index again, and entry 1 is now the one named
    // Third.
    EXPECT_EQ(outer->m_defs.GetAt(1), children.GetAt(1)->Def());
}

TEST(PgFactoryGroupsTest, ChildrenBeyondTheStoredPositionsKeepTheirOwnOrigin) {
    DefComposite* block = Block("Short");
    AddChild(*block, new DefText("Placed"), CPoint(10, 20));
    // Added past AddChild on purpose, so that the block has two definitions but a single position.
    block->m_defs.Add(new DefText("Unplaced"));
    // The origin a text group starts with is read from a fresh one, so the test does not depend on
    // its actual value.
    const CPoint unplaced = GrpText(nullptr).Origin();
    std::unique_ptr<RptGrp> built(PgFactory::BuildGrp(block));
    auto* group = dynamic_cast<GrpComposite*>(built.get());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Children().GetSize(), 2);
    EXPECT_EQ(group->Children().GetAt(0)->Origin(), CPoint(10, 20));
    // A missing position does not cost the child its group; the group just keeps the origin it was
    // created with.
    EXPECT_EQ(group->Children().GetAt(1)->Origin(), unplaced);
}

TEST(PgFactoryGroupsTest, SampleDefinitionsFollowWhatTheListHeld) {
    // Made without an argument, this list owns its elements, unlike those above, until that is
    // switched off at the end.
    DrawDefs defs;
    for (const char* name : {"a", "b", "c"})
        defs.Add(new DefText(name));
    PgFactory::LoadFakeDefs(defs);
    // The three definitions already there are kept in front, so every sample stands three places
    // further on than in the factory's own order: index 40 below is the 38th sample.
    ASSERT_EQ(defs.GetSize(), 3 + 75);
    EXPECT_EQ(defs.GetAt(2)->m_name, "c");
    EXPECT_EQ(defs.GetAt(3)->m_name, "Black Line");
    EXPECT_EQ(defs.GetAt(3)->GetRuntimeClass(), RUNTIME_CLASS(DefLine));
    EXPECT_EQ(defs.GetAt(defs.GetSize() - 1)->m_name, "Dissolution Table");
    EXPECT_EQ(defs.GetAt(40)->m_name, "Acquisition Log");
    EXPECT_EQ(defs.GetAt(40)->GetRuntimeClass(), RUNTIME_CLASS(DefErrorLog));
    // Gathers the kinds in list order, passing over samples of other classes. The expected order
    // is not numeric: 9 and 10 stand between 4 and 5.
    std::vector<int> kinds;
    for (int i = 0; i < defs.GetSize(); ++i)
        if (auto* info = dynamic_cast<DefInfo*>(defs.GetAt(i)))
            kinds.push_back(info->m_kind);
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 4, 9, 10, 5, 6, 7, 8}));

    // Every sample yields a report group, which takes it over.
    RptGrps grps;
    EXPECT_EQ(PgFactory::BuildGrpLst(grps, defs), 1);
    // Equal sizes mean that none of the 78 definitions was left without a group, the three texts
    // from the start included.
    EXPECT_EQ(grps.GetSize(), defs.GetSize());
    // The groups own the definitions now, so the list has to give them up before it is destroyed;
    // otherwise each would be freed twice.
    defs.SetOwnsElements(0);
}

} // namespace
