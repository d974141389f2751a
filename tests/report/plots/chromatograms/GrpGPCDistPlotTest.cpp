/*
 * Exercises the GPC distribution plots on a small results database with four GPC peaks, three of
 * which have distribution slices. SetUp writes those rows and points the shared gen at results 1
 * and 2; Group then builds a plot that a test can vary by overlay and legend fields. A group finds
 * its peaks through the ids, project options and peak filter held in gen, so a test changes gen
 * before it draws or prints. The assertions read back the loaded peak ids, the legend lines and
 * pens, and the texts that were drawn.
 */
#include "tests/report/plots/support/PlotTestSupport.h"
#include "tests/report/support/ReportDatabase.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/plots/chromatograms/GrpGPCDistPlot.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace zvr::test;

namespace {

// Both results become GPC results. Result 1: Theobromine (GPC peak 11) and Caffeine (12)
// carry distributions. Result 2: Caffeine (13) carries one, Theobromine (14) none.
class GpcDistPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenResultsDatabase(db);
        ASSERT_TRUE(DbQuery("UPDATE result SET type = 2 WHERE id = 1").Run());
        ASSERT_TRUE(DbQuery("UPDATE result SET type = 6 WHERE id = 2").Run());
        struct Gpc {
            int id, result, peak, dist;
            const char* name;
        } const peaks[] = {{11, 1, 1, 1, "Theobromine"},
                           {12, 1, 2, 1, "Caffeine"},
                           {13, 2, 5, 1, "Caffeine"},
                           {14, 2, 4, 0, "Theobromine"}};
        for (const Gpc& p : peaks) {
            DbQuery q("INSERT INTO peakgpc (id, res_id, peak_id, name, mw, distlistcalc) "
                      "VALUES (:id, :res, :peak, :name, 20000.0, :dist)");
            ASSERT_TRUE(q.In(":id", p.id)
                            .In(":res", p.result)
                            .In(":peak", p.peak)
                            .In(":name", CString(p.name))
                            .In(":dist", p.dist)
                            .Run());
            // Peak 14 has dist 0, so the condition fails at once and it gets no dist rows: it is
            // the peak that must not load. The other three get eight slices each.
            for (int s = 0; p.dist && s < 8; ++s) {
                DbQuery slice(
                    "INSERT INTO dist (peakgpc_id, slice, ret_vol, log_mw, height, dwdlogm, cum_pct) "
                    "VALUES (:id, :s, :v, :m, 0.1, :w, :c)");
                slice.In(":id", p.id).In(":s", s).In(":v", 10.0 + s).In(":m", 5.0 - 0.25 * s);
                // The weights run 0.2, 0.3, 0.4, 0.5 twice over, while the cumulative percentage
                // climbs in steps of 12.5 and reaches 100 at s = 7.
                ASSERT_TRUE(slice.In(":w", 0.2 + 0.1 * (s % 4)).In(":c", 12.5 * (s + 1)).Run());
            }
        }
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
        gen.m_dbClass = DbResult;
        gen.m_ids.Add(1);
        gen.m_ids.Add(2);
    }
    // Runs before the fixture's members are destroyed, so no current connection is left set when
    // db goes away.
    void TearDown() override { SqlConnection::SetCurrent(nullptr); }

    // The caller takes over the new group: tests wrap it in a unique_ptr or pass it to PrintAlone.
    // G and D must be a matching pair, since G is constructed from the D made here.
    template <class G = GrpGPCDistPlot, class D = DefGPCDistPlot>
    static G* Group(int overlay, bool legendFields) {
        auto* def = new D("dist");
        def->m_title = "Distribution";
        def->m_overlay = overlay;
        def->m_size = CSize(7500, 3000);
        // The empty strings hold their places so that "Cumulative" lands at index 7. std::copy
        // checks no bounds, so m_legendTexts needs room for all eight.
        const char* texts[] = {"dW/dlogM", "Height", "", "", "", "", "", "Cumulative"};
        std::copy(std::begin(texts), std::end(texts), def->m_legendTexts);
        if (legendFields)
            def->m_legendFields.Add(new FieldDef(0, FieldDef::Text, 64, "peak", "name", "Peak"));
        auto* group = new G(def);
        group->Origin(CPoint(500, 0));
        return group;
    }
    static std::vector<std::string> LegendTexts(const GrpGPCDistPlot& group) {
        std::vector<std::string> out;
        for (int i = 0; i < group.Legends().GetSize(); ++i)
            out.push_back((LPCTSTR)group.Legends()[i]->m_text);
        return out;
    }
    static std::vector<UINT> GpcIds(const GrpGPCDistPlot& group) {
        std::vector<UINT> out;
        for (int i = 0; i < group.NumPeaks(); ++i)
            out.push_back(group.GetPeak(i)->m_gpcId);
        return out;
    }

    SqlConnection db;
    RgRepGen gen;
    TestProject project{3, 4};
};

} // namespace

// Result 1 is reported first, so its peaks 11 and 12 come before 13, and peak 14 stays out
// although its result is reported. SetAssist has to precede the first tick count, because no
// drawing has yet given the group its context.
TEST_F(GpcDistPlotTest, PeaksWithADistributionLoadInResultOrderWithTheirLegendLines) {
    std::unique_ptr<GrpGPCDistPlot> group(Group(0, true));
    group->SetAssist(&gen);
    EXPECT_EQ(group->TotalProgressTicks(), 3 + 1 + 3);
    DrawTexts(*group, gen);
    EXPECT_EQ(GpcIds(*group), (std::vector<UINT>{11, 12, 13}));
    EXPECT_EQ(LegendTexts(*group),
              (std::vector<std::string>{"Peak Theobromine ", "Peak Caffeine ", "Peak Caffeine "}));
    // The total must still be 7 after drawing, so loading the peaks does not shift it.
    EXPECT_EQ(group->TotalProgressTicks(), 7);

    std::unique_ptr<GrpGPCDistPlot> plain(Group(1, false));
    plain->SetAssist(&gen);
    EXPECT_EQ(plain->TotalProgressTicks(), 3 + 2);
    DrawTexts(*plain, gen);
    EXPECT_EQ(plain->NumPeaks(), 3);
    EXPECT_EQ(plain->Legends().GetSize(), 0);
}

// Peaks come back in the order asked for: 13, 11, 12 stays that way although 11 and 12 share
// result 1. Asking for peak 14 alone yields an empty group, not an error.
TEST_F(GpcDistPlotTest, PeakIdsLoadOnlyThosePeaksAndEachResultOnce) {
    struct Case {
        std::vector<UINT> ids, loaded;
    } const cases[] = {{{12}, {12}}, {{13, 11, 12}, {13, 11, 12}}, {{14}, {}}};
    for (const Case& c : cases) {
        gen.m_dbClass = DbPeakGPC;
        // SetUp left result ids 1 and 2 here; under DbPeakGPC they would count as peak ids, so
        // each case starts from an empty list.
        gen.m_ids.RemoveAll();
        for (UINT id : c.ids)
            gen.m_ids.Add(id);
        std::unique_ptr<GrpGPCDistPlot> group(Group(1, false));
        DrawTexts(*group, gen);
        EXPECT_EQ(GpcIds(*group), c.loaded) << c.ids.size();
    }
}

TEST_F(GpcDistPlotTest, OnePeakPlotShowsTheEightTextsAndThePeaksOwnLine) {
    std::unique_ptr<GrpGPCDistPlot> group(Group(0, true));
    const auto texts = DrawTexts(*group, gen);
    for (const char* text : {"Distribution", "dW/dlogM", "Height", "Cumulative"})
        EXPECT_TRUE(Has(texts, text)) << text;
    // rfind with position 0 can match only at the start, which makes it a prefix test; the legend
    // line may carry more text after the name.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.rfind("Peak Theobromine", 0) == 0; }));
    EXPECT_FALSE(std::any_of(texts.begin(), texts.end(),
                             [](const std::string& t) { return t.rfind("Peak Caffeine", 0) == 0; }));

    // Overlaid, the definition's texts give way to the peaks' lines.
    std::unique_ptr<GrpGPCDistPlot> overlay(Group(1, true));
    const auto all = DrawTexts(*overlay, gen);
    EXPECT_FALSE(Has(all, "Cumulative"));
    EXPECT_EQ(
        std::count_if(all.begin(), all.end(), [](const std::string& t) { return t.rfind("Peak ", 0) == 0; }),
        3);
}

TEST_F(GpcDistPlotTest, OverlayLegendTakesTheCurvesPensAndGivesThemBack) {
    std::unique_ptr<GrpGPCDistPlot> group(Group(1, true));
    DrawTexts(*group, gen);
    ASSERT_EQ(group->Legends().GetSize(), 3);
    // The drawable hands out pens from the last peak to the first.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(group->Legends()[i]->m_pen, 2 - i) << i;
    auto* def = static_cast<DefGPCDistPlot*>(group->Def());
    // Each GetPen call takes the next pen, so these two calls must keep their order. Getting 0
    // first shows that the three pens the overlay used are free again.
    EXPECT_EQ(def->GetPen(), 0);
    EXPECT_EQ(def->GetPen(), 1);
}

TEST_F(GpcDistPlotTest, PrintsOnePlotPerPeakOrOneOverlay) {
    for (int overlay : {0, 1}) {
        auto* group = Group(overlay, false);
        const auto texts = PrintAlone(gen, group, "gpc");
        EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("Distribution")), overlay ? 1 : 3)
            << overlay;
    }
    // Drawn before printing: the loaded peaks are not loaded twice.
    auto* group = Group(0, false);
    DrawTexts(*group, gen);
    const auto texts = PrintAlone(gen, group, "gpc");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("Distribution")), 3);

    // A peak left out by the report's peak filter gets no plot.
    gen.m_peakFilter.Add(new PeakId(1, 2, "Caffeine"));
    // The filter stays in gen, so this check comes last; with the entry added, one of the three
    // peaks still gets its plot.
    const auto filtered = PrintAlone(gen, Group(0, false), "gpc");
    EXPECT_EQ(std::count(filtered.begin(), filtered.end(), std::string("Distribution")), 1);
}

// The distribution plot loads its peaks with option 3 or 4, the law plot with 4 but not with 3.
// With option 1 the distribution plot stays empty: drawing it still works, it just holds no peaks.
TEST_F(GpcDistPlotTest, OptionGateByPlotKind) {
    struct Case {
        bool law;
        int option;
        int peaks;
    } const cases[] = {{false, 3, 3}, {false, 4, 3}, {false, 1, 0}, {true, 4, 3}, {true, 3, 0}};
    for (const Case& c : cases) {
        TestProject options{c.option};
        gen.SetUserNameTypeProj("me", "Analyst", &options, "");
        // The law group's pointer converts to GrpGPCDistPlot here, so both kinds go through the
        // same drawing and counting.
        std::unique_ptr<GrpGPCDistPlot> group(c.law ? Group<GrpGPCVLawPlot, DefGPCVLawPlot>(1, false)
                                                    : Group(1, false));
        DrawTexts(*group, gen);
        EXPECT_EQ(group->NumPeaks(), c.peaks) << c.law << " " << c.option;
    }
}

TEST_F(GpcDistPlotTest, CopiesStartUnloadedAndNamesComeById) {
    std::unique_ptr<GrpGPCDistPlot> group(Group(1, false));
    DrawTexts(*group, gen);
    ASSERT_EQ(group->NumPeaks(), 3);
    std::unique_ptr<RptGrp> copy(group->Clone());
    EXPECT_EQ(static_cast<GrpGPCDistPlot*>(copy.get())->NumPeaks(), 0);
    DrawTexts(*copy, gen);
    EXPECT_EQ(static_cast<GrpGPCDistPlot*>(copy.get())->NumPeaks(), 3);
    // The original is still alive, so differing addresses prove that the copy loaded peaks of its
    // own instead of sharing.
    EXPECT_NE(static_cast<GrpGPCDistPlot*>(copy.get())->GetPeak(0), group->GetPeak(0));

    CStringArray names;
    names.Add("a");
    names.Add("b");
    Ids ids;
    ids.Add(7);
    ids.Add(9);
    // Names and ids are parallel lists: id 9 sits at index 1 and so gives "b". An id that is not
    // listed, such as 8, gives an empty string.
    EXPECT_EQ(GrpGPCDistPlot::GetNameFromId(names, ids, 9), CString("b"));
    EXPECT_EQ(GrpGPCDistPlot::GetNameFromId(names, ids, 8), CString());
}
