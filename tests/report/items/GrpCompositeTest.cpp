// The composite group: id sets cut by the last order-by field (by peak for peak fields), the
// block of children repeated per set with the context's ids and peak filter borrowed and put
// back, children that take another class of ids left out, the page break at the very end,
// progress ticks, and the definition shared with the children through copies and storage.
#include "tests/report/support/DbRows.h"
#include "tests/report/support/ReportDatabase.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/DefComposite.h"
#include "platform/datamodel/definitions/DefText.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/ui/MsgBoard.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CFile.h"
#include "report/engine/RptMethod.h"
#include "report/items/GrpComposite.h"
#include "report/items/GrpText.h"
#include "report/output/RgRepGen.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zvr::test;

namespace {

using IdList = std::vector<UINT>;

// What a child saw when it printed: the context's ids, its peak filter and the pen's y.
struct Seen {
    std::string child;
    IdList ids;
    std::vector<std::string> peaks;
    int penY;
};

// A child that takes any class of ids, or only `takes`.
class Probe : public GrpText {
public:
    Probe(const char* text, std::vector<Seen>* log, int takes = 0)
        : GrpText(TextDef(text, CSize(4000, 300))), m_log(log), m_takes(takes) {
        Origin(CPoint(500, 0));
    }
    Probe(const Probe&) = default;
    RptGrp* Clone() const override { return new Probe(*this); }
    bool TakesClass(int dbClass) const override { return m_takes == 0 || dbClass == m_takes; }
    CDC* Print(CDC* dc, DrawDef* def) override {
        std::vector<std::string> peaks;
        for (int i = 0; i < m_assist->m_peakFilter.GetSize(); ++i)
            peaks.push_back(std::string(m_assist->m_peakFilter[i]->m_name));
        m_log->push_back({std::string(static_cast<DefText*>(Def())->m_text), Values(m_assist->m_ids), peaks,
                          m_assist->m_pen.y});
        return GrpText::Print(dc, def);
    }

private:
    std::vector<Seen>* m_log;
    int m_takes;
};

FieldOrder* OrderBy(const char* table, const char* column, int type = FieldDef::String) {
    FieldDef field(0, type, 0, table, column);
    field.SetFormat(30, 0);
    return new FieldOrder(&field);
}

class Composite : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenResultsDatabase(db);
        gen.m_dbClass = DbResult;
        gen.m_ids.Add(2);
        gen.m_ids.Add(1);
    }
    GrpComposite* Block(std::initializer_list<FieldOrder*> orderBy) {
        auto* def = new DefComposite("block");
        for (FieldOrder* key : orderBy)
            def->m_orderBy.Add(key);
        auto* group = new GrpComposite(def);
        group->Origin(CPoint(0, 0));
        group->AddChild(new Probe("plot", &log));
        group->AddChild(new Probe("table", &log));
        return group;
    }
    std::vector<IdList> Sets(GrpComposite& group) {
        group.SetAssist(&gen);
        group.TotalProgressTicks();
        std::vector<IdList> sets;
        for (int i = 0; i < group.NumIdSets(); ++i)
            sets.push_back(Values(group.IdSet(i)));
        return sets;
    }
    SqlConnection db;
    RgRepGen gen;
    std::vector<Seen> log;
};

} // namespace

TEST_F(Composite, IdSetsAreCutWhereTheLastOrderByFieldChanges) {
    // Without order-by fields: one set of all ids, in the run's order.
    std::unique_ptr<GrpComposite> plain(Block({}));
    EXPECT_EQ(Sets(*plain), (std::vector<IdList>{{2, 1}}));

    // By peak name: consecutive rows of the same name fall into one set whatever their result;
    // a result stays once per peak, and each set carries its peaks as the filter.
    std::unique_ptr<GrpComposite> byPeak(Block({OrderBy("Peak", "name")}));
    EXPECT_EQ(Sets(*byPeak), (std::vector<IdList>{{1}, {2, 1}, {2, 1}}));
    ASSERT_EQ(byPeak->PeakSets().GetSize(), 3);
    const PeakIds& caffeine = *byPeak->PeakSets().GetAt(1);
    ASSERT_EQ(caffeine.GetSize(), 2);
    EXPECT_EQ(std::string(caffeine[0]->m_name), "Caffeine");
    EXPECT_EQ(caffeine[0]->m_id, 2u);
    EXPECT_EQ(caffeine[0]->m_key, 5);
    EXPECT_EQ(caffeine[1]->m_id, 1u);
    EXPECT_EQ(caffeine[1]->m_key, 2);

    // A field of the result's own table that is the same for both: one set, no peak filter.
    std::unique_ptr<GrpComposite> byType(Block({OrderBy("Result", "type", FieldDef::Long)}));
    EXPECT_EQ(Sets(*byType), (std::vector<IdList>{{2, 1}}));
    EXPECT_EQ(byType->PeakSets().GetSize(), 0);
}

TEST_F(Composite, OrderByThatSelectsNothingOrAClassWithoutTableIsLoggedAndFallsBackToAllIds) {
    MsgBoard::Clear();
    gen.m_ids.RemoveAll();
    gen.m_ids.Add(77); // no such result: the rows are empty
    std::unique_ptr<GrpComposite> group(Block({OrderBy("Result", "name")}));
    EXPECT_EQ(Sets(*group), (std::vector<IdList>{{77}}));
    gen.m_dbClass = 999; // a class without a table
    std::unique_ptr<GrpComposite> other(Block({OrderBy("Result", "name")}));
    EXPECT_EQ(Sets(*other), (std::vector<IdList>{{77}}));
    const auto messages = MsgBoard::Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].severity, MsgBoard::Error);
    EXPECT_NE(std::string(messages[0].text).find("block"), std::string::npos);
    EXPECT_NE(messages[0].text, messages[1].text);
}

TEST_F(Composite, PrintingRepeatsTheChildrenPerSetAndPutsTheContextBack) {
    RptMethod method{"Composite"};
    GrpComposite* group = Block({OrderBy("Peak", "name")});
    method.Groups(RptMethod::Body).Add(group);
    method.Groups(RptMethod::Body).Add(TextGroup("after", CPoint(500, 0), CSize(4000, 300)));
    gen.m_peakFilter.Add(new PeakId(9, 9, "kept"));
    group->SetAssist(&gen);
    // Two children, three sets, plus the block's own tick.
    EXPECT_EQ(group->TotalProgressTicks(), 7);
    ASSERT_EQ(gen.GenerateReport(&method), 0);

    ASSERT_EQ(log.size(), 6u);
    const std::vector<std::string> order{"plot", "table", "plot", "table", "plot", "table"};
    const std::vector<IdList> ids{{1}, {1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}};
    const std::vector<std::string> firstPeak{"", "", "Caffeine", "Caffeine", "Theobromine", "Theobromine"};
    for (size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].child, order[i]);
        EXPECT_EQ(log[i].ids, ids[i]);
        ASSERT_FALSE(log[i].peaks.empty());
        EXPECT_EQ(log[i].peaks[0], firstPeak[i]);
    }
    // Each child starts under the one before; a repetition starts 250 under the lowest child.
    EXPECT_EQ(log[1].penY - log[0].penY, 300);
    EXPECT_EQ(log[2].penY - log[1].penY, 300 + 250);
    EXPECT_EQ(log[4].penY - log[2].penY, 600 + 250);
    // The run's ids and filter are the context's again.
    EXPECT_EQ(Values(gen.m_ids), (IdList{2, 1}));
    ASSERT_EQ(gen.m_peakFilter.GetSize(), 1);
    EXPECT_EQ(std::string(gen.m_peakFilter[0]->m_name), "kept");
    const auto texts = Texts(gen.Page(0));
    EXPECT_EQ(texts.back(), "after");
}

TEST_F(Composite, AChildOfAnotherClassSaysSoOfEachIdOnceAndTheBlockPrintsTheOthers) {
    RptMethod method{"Kinds"};
    GrpComposite* group = Block({OrderBy("Peak", "name")}); // three sets of the results 2 and 1
    group->AddChild(new Probe("spectra", &log, DbLibrary));
    method.Groups(RptMethod::Body).Add(group);
    auto* alone = new GrpComposite(new DefComposite("alone"));
    alone->AddChild(new Probe("methods", &log, DbMethod));
    method.Groups(RptMethod::Body).Add(alone);
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    std::vector<std::string> printed;
    for (const Seen& seen : log)
        printed.push_back(seen.child);
    EXPECT_EQ(printed, (std::vector<std::string>{"plot", "table", "plot", "table", "plot", "table"}));
    std::vector<std::string> said;
    const CStringArray& messages = gen.LastErrorLog();
    for (int i = 0; i < messages.GetSize(); ++i)
        if (std::string(messages[i]).find(" is not a ") != std::string::npos)
            said.push_back(std::string(messages[i]));
    EXPECT_EQ(said, (std::vector<std::string>{
                        "Object 2 is not a spectral library: the group reports library spectra",
                        "Object 1 is not a spectral library: the group reports library spectra",
                        "Object 2 is not a method: the group reports methods",
                        "Object 1 is not a method: the group reports methods"}));
}

TEST_F(Composite, OnScreenOnlyTheFirstSetIsDrawn) {
    std::unique_ptr<GrpComposite> group(Block({OrderBy("Peak", "name")}));
    group->Def()->m_size = CSize(5000, 2000);
    group->SetAssist(&gen);
    CMetaFileDC dc;
    dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
    gen.m_pen = CPoint(0, 0);
    group->Draw(&dc, group->Def());
    HENHMETAFILE emf = dc.CloseEnhanced();
    EXPECT_EQ(Texts(emf), (std::vector<std::string>{"plot", "table"}));
    DeleteEnhMetaFile(emf);
    EXPECT_EQ(group->NumIdSets(), 3);
    EXPECT_EQ(Values(gen.m_ids), (IdList{2, 1}));
    EXPECT_TRUE(log.empty()); // on screen the children draw, they do not print
}

TEST_F(Composite, APageBreakEndingTheLastBlockOfTheReportStartsNoEmptyPage) {
    for (bool last : {true, false}) {
        SCOPED_TRACE(last);
        RptMethod method{"Breaks"};
        GrpComposite* group = Block({OrderBy("Result", "id", FieldDef::Long)});
        group->AddChild(PageBreak());
        method.Groups(RptMethod::Body).Add(group);
        if (!last)
            method.Groups(RptMethod::Body).Add(TextGroup("after", CPoint(500, 0), CSize(4000, 300)));
        ASSERT_EQ(gen.GenerateReport(&method), 0);
        // Two sets (results 1 and 2): a break after the first always, after the second only
        // when something follows.
        EXPECT_EQ(gen.NumPages(), last ? 2 : 3);
    }
}

TEST_F(Composite, CopiesAndStorageKeepEachChildsDefinitionListedByTheComposite) {
    std::unique_ptr<GrpComposite> group(Block({OrderBy("Peak", "name")}));
    auto expectShared = [](GrpComposite& g) {
        auto* def = dynamic_cast<DefComposite*>(g.Def());
        ASSERT_NE(def, nullptr);
        ASSERT_EQ(def->m_defs.GetSize(), g.Children().GetSize());
        for (int i = 0; i < g.Children().GetSize(); ++i)
            EXPECT_EQ(def->GetDef(i), g.Children().GetAt(i)->Def());
    };
    expectShared(*group);
    EXPECT_EQ(group->HasSignOff(), 0);
    EXPECT_EQ(GrpComposite(new DefComposite("empty")).HasSignOff(), 0);

    GrpComposite copy(*group);
    expectShared(copy);
    EXPECT_NE(copy.Children().GetAt(0)->Def(), group->Children().GetAt(0)->Def());

    GrpComposite assigned;
    assigned.Def(new DefComposite("other"));
    static_cast<RptGrp&>(assigned) = *group;
    expectShared(assigned);

    // A nested block follows its definition.
    GrpComposite outer(new DefComposite("outer"));
    outer.AddChild(new GrpComposite(*group));
    outer.CopyDef(*outer.Def());
    expectShared(outer);
    expectShared(*static_cast<GrpComposite*>(outer.Children().GetAt(0)));

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<CObject*>(&outer);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CObject> loaded(ar.ReadObject(RUNTIME_CLASS(GrpComposite)));
    auto* back = dynamic_cast<GrpComposite*>(loaded.get());
    ASSERT_NE(back, nullptr);
    expectShared(*back);
    auto* inner = dynamic_cast<GrpComposite*>(back->Children().GetAt(0));
    ASSERT_NE(inner, nullptr);
    expectShared(*inner);
    EXPECT_EQ(static_cast<DefComposite*>(inner->Def())->m_orderBy.GetSize(), 1);
    EXPECT_EQ(inner->Children().GetSize(), 2);
}
