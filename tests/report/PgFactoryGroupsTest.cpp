// The factory's report groups per definition class, composite children at their own
// positions, and the sample definitions.
#include "platform/datamodel/definitions/DefBitmap.h"
#include "platform/datamodel/definitions/DefCompStatus.h"
#include "platform/datamodel/definitions/DefComposite.h"
#include "platform/datamodel/definitions/DefField.h"
#include "platform/datamodel/definitions/DefInfo.h"
#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/DefPage.h"
#include "platform/datamodel/definitions/DefShape.h"
#include "platform/datamodel/definitions/DefText.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/definitions/plots/DefManTune.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/DefPatternChrom.h"
#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/datamodel/definitions/tables/DefDissTable.h"
#include "platform/datamodel/definitions/tables/DefExtractTable.h"
#include "platform/datamodel/definitions/tables/DefLCCalPtTable.h"
#include "platform/datamodel/definitions/tables/DefPatBadTimeTable.h"
#include "platform/datamodel/definitions/tables/DefPatternResult.h"
#include "platform/datamodel/definitions/tables/DefSpectraTable.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/definitions/tables/DefVial.h"
#include "report/engine/PgFactory.h"
#include "report/items/GrpComposite.h"
#include "report/items/GrpField.h"
#include "report/items/GrpInfo.h"
#include "report/items/GrpLine.h"
#include "report/items/GrpText.h"
#include "report/listings/GrpCompStatus.h"
#include "report/listings/GrpErrorLog.h"
#include "report/listings/GrpExportMth.h"
#include "report/listings/GrpInstMth.h"
#include "report/listings/GrpMthSet.h"
#include "report/listings/GrpProcMth.h"
#include "report/listings/GrpRptMth.h"
#include "report/listings/GrpSampleSet.h"
#include "report/listings/GrpSampleSetMth.h"
#include "report/listings/GrpSysInfo.h"
#include "report/listings/GrpVial.h"
#include "report/plots/chromatograms/GrpCalPlot.h"
#include "report/plots/chromatograms/GrpChrom.h"
#include "report/plots/chromatograms/GrpDissolutionPlot.h"
#include "report/plots/chromatograms/GrpGPCDistPlot.h"
#include "report/plots/chromatograms/GrpPatternPlot.h"
#include "report/plots/spectra/Grp3D.h"
#include "report/plots/spectra/GrpContour.h"
#include "report/plots/spectra/GrpExtractPlot.h"
#include "report/plots/spectra/GrpMatchPlot.h"
#include "report/plots/spectra/GrpPurity.h"
#include "report/plots/spectra/GrpSpecIndex.h"
#include "report/plots/spectra/GrpSpectraPlot.h"
#include "report/plots/spectra/GrpTriplePlot.h"
#include "report/plots/suitability/GrpSSOverallRSD.h"
#include "report/plots/suitability/GrpSSPeakPlot.h"
#include "report/plots/suitability/GrpSSRSDPlot.h"
#include "report/plots/suitability/GrpSSSumPlot.h"
#include "report/spectra/GrpExtractTable.h"
#include "report/spectra/GrpSpectraTable.h"
#include "report/tables/GrpCalPtTable.h"
#include "report/tables/GrpDissTable.h"
#include "report/tables/GrpGPCDistTable.h"
#include "report/tables/GrpLCCalAvgTable.h"
#include "report/tables/GrpPatBadTimeTable.h"
#include "report/tables/GrpPatternResult.h"
#include "report/tables/GrpTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// One expected pairing. Runtime classes are compared by address, so a row stands for exactly that
// class and not for classes derived from it.
struct GroupCase {
    const CRuntimeClass* def;
    const CRuntimeClass* group; // null: no group
};

// The first eight rows are definitions that yield no group. Several definitions may share a group
// class: four distribution and light-scattering plots map to GrpGPCDistPlot, and two calibration
// plots to GrpGPCCalPlot. The test walks this table alone, so a new definition class goes
// unchecked until it has a row here.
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

// The cast is unchecked, so the class passed must be DrawDef or derived from it. The new object
// belongs to the caller until a group takes it over.
DrawDef* NewDef(const CRuntimeClass* cls) {
    return static_cast<DrawDef*>(cls->CreateObject());
}

TEST(PgFactoryGroupsTest, EveryClassGetsTheGroupOfItsOwnRow) {
    for (const GroupCase& c : kCases) {
        // Names the definition class in a failure message, since the checks below are the same for
        // each row.
        SCOPED_TRACE(c.def->m_lpszClassName);
        // Held by a raw pointer because its owner depends on the outcome: a group that is built
        // takes it, otherwise it has to be deleted here.
        DrawDef* def = NewDef(c.def);
        std::unique_ptr<RptGrp> group(PgFactory::BuildGrp(def));
        if (!c.group) {
            EXPECT_EQ(group, nullptr);
            delete def; // still the caller's
            continue;
        }
        ASSERT_NE(group, nullptr);
        // Compares the exact class, so a group of a base or derived class fails even though it
        // could pass a dynamic_cast.
        EXPECT_EQ(group->GetRuntimeClass(), c.group);
        EXPECT_EQ(group->Def(), def); // the definition itself, owned by the group from now on
    }
    // A null definition is accepted and gives no group.
    EXPECT_EQ(PgFactory::BuildGrp(nullptr), nullptr);
}

TEST(PgFactoryGroupsTest, AListAppendsTheGroupsOfThoseThatHaveOne) {
    RptGrps grps;
    DrawDefs none(0);
    // An empty list returns 0 and adds nothing, which the size check further down confirms too.
    EXPECT_EQ(PgFactory::BuildGrpLst(grps, none), 0);
    DrawDefs defs(0);
    // The text and chrom definitions are raw pointers because the groups built from them take them
    // over. The tune definition gets no group and so stays with its unique_ptr, which also lets it
    // be used again in the second list.
    auto* text = new DefText("Text");
    auto tune = std::make_unique<DefManTune>("Tune");
    auto* chrom = new DefChrom("Chrom");
    defs.Add(text);
    defs.Add(tune.get());
    defs.Add(chrom);
    // A group already present shows that building appends: it keeps index 0 and the new groups
    // follow it.
    grps.Add(new GrpPage(new DefPage("Before")));
    // The result tells whether a group was added, not how many: two are added here and it is still
    // 1.
    EXPECT_EQ(PgFactory::BuildGrpLst(grps, defs), 1);
    ASSERT_EQ(grps.GetSize(), 3);
    // Order follows the definitions, and the one without a group leaves no gap: list indexes 0 and
    // 2 become group indexes 1 and 2.
    EXPECT_EQ(grps.GetAt(1)->Def(), text);
    EXPECT_EQ(grps.GetAt(2)->Def(), chrom);
    EXPECT_EQ(defs.GetSize(), 3); // the list is left as it was

    DrawDefs withoutGroups(0);
    withoutGroups.Add(tune.get());
    // A list that is not empty still returns 0 when none of its definitions has a group.
    EXPECT_EQ(PgFactory::BuildGrpLst(grps, withoutGroups), 0);
    EXPECT_EQ(grps.GetSize(), 3);
}

// A composite of fixed size without children, to be filled with AddChild. The group built from it,
// or from the composite that encloses it, becomes its owner.
DefComposite* Block(const char* name) {
    auto* def = new DefComposite(name);
    def->m_size = CSize(5000, 2000);
    return def;
}

// Definitions and positions are two parallel arrays matched by index, so both must grow together.
// A child added to one array alone would pair later children with the wrong positions.
void AddChild(DefComposite& block, DrawDef* child, CPoint at) {
    block.m_defs.Add(child);
    block.m_positions.Add(at);
}

// Builds a composite of four children, one without a group and one itself a composite, and checks
// that each group gets the position stored with its own definition.
TEST(PgFactoryGroupsTest, CompositeChildrenStandAtTheirOwnPositions) {
    DefComposite* outer = Block("Outer");
    AddChild(*outer, new DefText("First"), CPoint(10, 20));
    AddChild(*outer, new DefManTune("No group"), CPoint(40, 50)); // shifts nobody
    AddChild(*outer, new DefText("Third"), CPoint(300, 20));
    // Filled before it is added to the outer block, though the order does not matter, since
    // nothing is built until BuildGrp runs.
    DefComposite* inner = Block("Inner");
    AddChild(*inner, new DefLine("Deep"), CPoint(7, 8));
    AddChild(*outer, inner, CPoint(600, 700));
    // Owns the whole tree from here on: the outer group, its child groups and, through them, the
    // definitions. The raw pointers used below stay valid as long as this one lives.
    std::unique_ptr<RptGrp> built(PgFactory::BuildGrp(outer));
    auto* group = dynamic_cast<GrpComposite*>(built.get());
    ASSERT_NE(group, nullptr);
    RptGrps& children = group->Children();
    // Four definitions went in, and three come out as groups.
    ASSERT_EQ(children.GetSize(), 3);
    EXPECT_EQ(children.GetAt(0)->Def()->m_name, "First");
    EXPECT_EQ(children.GetAt(0)->Origin(), CPoint(10, 20));
    EXPECT_EQ(children.GetAt(1)->Def()->m_name, "Third");
    // This is the third definition but the second group. Taking positions by group index would
    // give it 40,50, the place of the child that has no group.
    EXPECT_EQ(children.GetAt(1)->Origin(), CPoint(300, 20));
    auto* nested = dynamic_cast<GrpComposite*>(children.GetAt(2));
    ASSERT_NE(nested, nullptr);
    // The nested block is placed like any other child, by the position its parent stores for it.
    EXPECT_EQ(nested->Origin(), CPoint(600, 700));
    ASSERT_EQ(nested->Children().GetSize(), 1);
    // The origin counts from the enclosing composite: it stays 7,8 and is not added to the block's
    // own 600,700.
    EXPECT_EQ(nested->Children().GetAt(0)->Origin(), CPoint(7, 8));
    // The composite definition lists the children's own definitions; destroying the group
    // frees each once (the sanitizer build sees a second free or a leak).
    ASSERT_EQ(outer->m_defs.GetSize(), 3);
    // The definition without a group has left the list, which shrank from four to three, so
    // definition and group indexes now agree: index 1 is "Third" in both.
    EXPECT_EQ(outer->m_defs.GetAt(1), children.GetAt(1)->Def());
}

TEST(PgFactoryGroupsTest, ChildrenBeyondTheStoredPositionsKeepTheirOwnOrigin) {
    DefComposite* block = Block("Short");
    AddChild(*block, new DefText("Placed"), CPoint(10, 20));
    // Bypasses AddChild on purpose, which leaves two definitions but a single position.
    block->m_defs.Add(new DefText("Unplaced"));
    // The expected value is read from a fresh group instead of being written as a number, so the
    // test holds whatever origin a new text group starts with.
    const CPoint unplaced = GrpText(nullptr).Origin();
    std::unique_ptr<RptGrp> built(PgFactory::BuildGrp(block));
    auto* group = dynamic_cast<GrpComposite*>(built.get());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Children().GetSize(), 2);
    EXPECT_EQ(group->Children().GetAt(0)->Origin(), CPoint(10, 20));
    // With no position at index 1, the group is still built and keeps the origin it was
    // constructed with.
    EXPECT_EQ(group->Children().GetAt(1)->Origin(), unplaced);
}

TEST(PgFactoryGroupsTest, SampleDefinitionsFollowWhatTheListHeld) {
    DrawDefs defs;
    // Three entries of our own, so that the samples have something to follow: they begin at index
    // 3.
    for (const char* name : {"a", "b", "c"})
        defs.Add(new DefText(name));
    PgFactory::LoadFakeDefs(defs);
    // Three entries plus 75 samples. Adding or removing a sample changes this count and may shift
    // the fixed index 40 used below.
    ASSERT_EQ(defs.GetSize(), 3 + 75);
    EXPECT_EQ(defs.GetAt(2)->m_name, "c");
    EXPECT_EQ(defs.GetAt(3)->m_name, "Black Line");
    EXPECT_EQ(defs.GetAt(3)->GetRuntimeClass(), RUNTIME_CLASS(DefLine));
    EXPECT_EQ(defs.GetAt(defs.GetSize() - 1)->m_name, "Dissolution Table");
    // Index 40 is the 38th sample, since the first three entries are not samples. It pins the
    // order in the middle of the list, between the first and last names checked above.
    EXPECT_EQ(defs.GetAt(40)->m_name, "Acquisition Log");
    EXPECT_EQ(defs.GetAt(40)->GetRuntimeClass(), RUNTIME_CLASS(DefErrorLog));
    // Collects the kind of each information definition in list order. The expected values are
    // therefore not sorted: 9 and 10 stand between 4 and 5 because their samples come there.
    std::vector<int> kinds;
    for (int i = 0; i < defs.GetSize(); ++i)
        if (auto* info = dynamic_cast<DefInfo*>(defs.GetAt(i)))
            kinds.push_back(info->m_kind);
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 4, 9, 10, 5, 6, 7, 8}));

    // Every sample yields a report group, which takes it over.
    RptGrps grps;
    EXPECT_EQ(PgFactory::BuildGrpLst(grps, defs), 1);
    // Equal sizes mean that none was skipped: each of the 78 definitions, the three text entries
    // included, has its group.
    EXPECT_EQ(grps.GetSize(), defs.GetSize());
    // The groups own the definitions now, so the list has to give them up before both go out of
    // scope; otherwise each definition would be freed twice.
    defs.SetOwnsElements(0);
}

} // namespace
