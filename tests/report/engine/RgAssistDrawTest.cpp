// Object headings, field blocks kept whole under their headings, headings kept with the start of what
// they head, the project information item and plot legends.
#include "tests/report/support/ReportTestSupport.h"
#include "tests/report/support/TestProject.h"

#include "platform/datamodel/definitions/DefInfo.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/methods/ChromSysConfig.h"
#include "platform/datamodel/methods/MethSet.h"
#include "platform/datamodel/methods/MethodRecord.h"
#include "platform/datamodel/results/TMDCompStatus.h"
#include "platform/datamodel/samples/InjectionDB.h"
#include "platform/datamodel/samples/SampleSetDB.h"
#include "platform/datamodel/samples/VialDB.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/engine/RptRecords.h"
#include "report/items/GrpText.h"
#include "report/output/RgRepGen.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace zvr::test;

namespace {

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Draws the heading of `object` with the pen at y 1000 on a metafile; the texts drawn, and
// the pen's y afterwards.
std::vector<PlacedText> Heading(RgRepGen& gen, CObject* object, DrawDef* def, int& penY) {
    CMetaFileDC dc;
    dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
    CPoint pen(0, 1000);
    gen.DrawTitle(&dc, object, pen, def, 0, 1);
    penY = pen.y;
    HENHMETAFILE emf = dc.CloseEnhanced();
    auto texts = PlacedTexts(emf);
    DeleteEnhMetaFile(emf);
    return texts;
}

// A footer with the page number, whose top is the foot of each page's body.
void AddPageFooter(RptMethod& method) {
    method.Groups(RptMethod::Footer)
        .Add(InfoGroup(DefInfo::PageNumber, "Page", CPoint(500, 10200), CSize(7500, 250), 0, 1));
}

std::vector<std::string> TextsOf(const std::vector<PlacedText>& placed) {
    std::vector<std::string> out;
    for (const PlacedText& p : placed)
        out.push_back(p.text);
    return out;
}

} // namespace

TEST(ObjectHeadings, EachKindOfObjectGetsItsLines) {
    UseHostStrings();
    RgRepGen gen;
    std::unique_ptr<DrawDef> def(TextDef("", CSize(7500, 1000)));
    ProcMeth proc("Assay");
    proc.m_procType = 2;
    RptMethod report("Summary");
    report.m_name = "Summary";
    ExportMeth exportMeth("Out");
    InstMethAscii inst("LC gradient");
    inst.m_version = 3;
    MethSet set("Set A");
    SampleSetMethod sequence("Sequence");
    VialDB vial;
    vial.m_vial = "3";
    vial.m_sampleName = "Standard";
    SampleSetDB sampleSet;
    sampleSet.m_name = "Run 1";
    ChromSysConfig config;
    config.m_name = "HPLC 2";
    InjectionDB injection;
    injection.m_injNo = 2;
    TMDCompStatus status;
    status.m_name = "Detector";
    status.m_state = "Ready";
    CObArray unlisted;

    struct Case {
        CObject* object;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {&proc, {"Processing method Assay", "Type: GPC", "Version 1"}},
        {&report, {"Report method Summary", "Type: One report per object", "Version 1"}},
        {&exportMeth, {"Export method Out", "Version 1"}},
        {&inst, {"Instrument method LC gradient", "Version 3"}},
        {&set, {"Method set Set A", "Version 1"}},
        {&sequence, {"Sample set method Sequence", "Version 1"}},
        {&vial, {"Vial 3: Standard"}},
        {&sampleSet, {"Sample set Run 1"}},
        {&config, {"System HPLC 2"}},
        {&injection, {"Injection 2"}},
        {&status, {"Component status Detector", "State: Ready"}},
        {&unlisted, {}},
    };
    for (const Case& c : cases) {
        int penY = 0;
        const auto placed = Heading(gen, c.object, def.get(), penY);
        EXPECT_EQ(TextsOf(placed), c.texts) << c.object->GetRuntimeClass()->m_lpszClassName;
        if (c.texts.empty()) {
            EXPECT_EQ(penY, 1000);
        } else {
            EXPECT_GT(penY, 1250);
        }
        if (c.texts.size() == 3) { // left and right lines side by side, under the main line
            EXPECT_EQ(placed[1].top, placed[2].top);
        }
        if (c.texts.size() >= 2) {
            EXPECT_GT(placed[1].top, placed[0].top);
        }
    }
}

namespace {

// Draws a heading so low on the page that it does not fit above the footer.
class LowHeadingGroup : public GrpText {
public:
    using GrpText::GrpText;
    CDC* Print(CDC* dc, DrawDef* def) override {
        CPoint pen(500, 10000);
        dc = m_assist->DrawTitle(dc, &m_set, pen, def, 0, 1);
        m_assist->m_pen.y = pen.y;
        return dc;
    }
    SampleSetDB m_set;
};

} // namespace

TEST(ObjectHeadings, AHeadingPastThePageBottomStartsANewPageWhenPrinting) {
    UseHostStrings();
    RptMethod method{"Headings"};
    AddPageFooter(method);
    auto* group = new LowHeadingGroup(TextDef("", CSize(7500, 1000)));
    group->m_set.m_name = "Run 1";
    method.Groups(RptMethod::Body).Add(group);
    RgRepGen gen;
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    ASSERT_EQ(gen.NumPages(), 2);
    EXPECT_FALSE(Contains(Texts(gen.Page(0)), "Sample set Run 1"));
    EXPECT_TRUE(Contains(Texts(gen.Page(1)), "Sample set Run 1"));
}

namespace {

// What a listing draws under a sample set's heading, from `top` down.
enum class Under {
    Fields,               // a vial's fields under their own heading
    SectionThenFields,    // a section heading, then those fields
    EmptyHeadingThenTable // a heading over no fields, then a table under its title
};

class LowListingGroup : public GrpText {
public:
    LowListingGroup(DrawDef* def, int top, Under under) : GrpText(def), m_top(top), m_under(under) {}
    CDC* Print(CDC* dc, DrawDef* def) override {
        CPoint pen(500, m_top);
        dc = m_assist->DrawTitle(dc, &m_set, pen, def, 0, 1);
        if (dc && m_under == Under::SectionThenFields)
            dc = m_assist->DrawSectionHeading(dc, "Vials", pen, def, 0);
        if (dc && m_under != Under::EmptyHeadingThenTable)
            dc = m_assist->DrawFields(dc, "Vial fields", &VialDB::GetFieldDefs(), &m_vial, pen, def, 0, 1);
        if (dc && m_under == Under::EmptyHeadingThenTable) {
            const FieldDefs none;
            dc = m_assist->DrawFields(dc, "Levels", &none, &m_vial, pen, def, 0, 1);
            MethodRecords events;
            for (const char* time : {"1.0", "2.0", "3.0", "4.0", "5.0"})
                events.Add(new MethodRecord("IntEvent", {time, "Start", "5"}));
            DefTable table;
            table.m_title = "Events";
            CPoint corner(8000, 10200);
            dc = dc ? m_assist->DrawTable(dc, MethodRecord::GetFieldDefs("IntEvent"), events, pen, corner,
                                          table)
                    : dc;
        }
        m_assist->m_pen.y = pen.y;
        return dc;
    }
    SampleSetDB m_set;
    VialDB m_vial;
    int m_top;
    Under m_under;
};

} // namespace

TEST(ObjectHeadings, HeadingsGoToTheNextPageWithTheStartOfWhatTheyHead) {
    UseHostStrings();
    // Each from a place with room for the sample set's heading and a few lines under it, not for
    // the headings with the start of their block: the fields whole, or the table's title, headings
    // and first two rows.
    const struct {
        Under under;
        int top;
        std::vector<std::string> moved;
    } cases[] = {
        {Under::Fields, 8600, {"Vial fields", "Vial id", "Level"}},
        {Under::SectionThenFields, 8600, {"Vials", "Vial fields", "Vial id"}},
        {Under::EmptyHeadingThenTable, 9000, {"Levels", "Events", "Start"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.under));
        RptMethod method{"Listing"};
        AddPageFooter(method);
        auto* group = new LowListingGroup(TextDef("", CSize(7500, 1000)), c.top, c.under);
        group->m_set.m_name = "Run 1";
        method.Groups(RptMethod::Body).Add(group);
        RgRepGen gen;
        ASSERT_EQ(gen.GenerateReport(&method), 0);
        ASSERT_EQ(gen.NumPages(), 2);
        const auto first = Texts(gen.Page(0)), second = Texts(gen.Page(1));
        EXPECT_FALSE(Contains(first, "Sample set Run 1"));
        EXPECT_EQ(std::count(second.begin(), second.end(), "Sample set Run 1"), 1);
        for (const std::string& moved : c.moved) {
            EXPECT_FALSE(Contains(first, moved)) << moved;
            EXPECT_TRUE(Contains(second, moved)) << moved;
        }
    }
}

TEST(ProjectInformation, ListsTheProjectsFieldsAndTheOptionsItHolds) {
    UseHostStrings();
    TestProject project({1, 5}, "Lab");
    project.m_description = "Stability study";
    RptMethod method{"Project"};
    method.Groups(RptMethod::Body).Add(InfoGroup(DefInfo::ProjectInfo, "", CPoint(500, 0), CSize(7500, 500)));
    method.Groups(RptMethod::Body).Add(TextGroup("after", CPoint(500, 0), CSize(7500, 300)));
    RgRepGen gen;
    gen.SetUserNameTypeProj("ann", "chemist", &project, "");
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    ASSERT_EQ(gen.NumPages(), 1);
    const auto placed = PlacedTexts(gen.Page(0));
    const auto texts = TextsOf(placed);
    for (const char* shown : {"Project Lab", "Description", "Stability study", "Options of project Lab",
                              "Photodiode array", "Mass spectra"})
        EXPECT_TRUE(Contains(texts, shown)) << shown;
    for (const char* hidden : {"Project id", "System suitability", "2-D data"})
        EXPECT_FALSE(Contains(texts, hidden)) << hidden;
    // The next group starts under the listing, not at the item's own bottom.
    const auto top = [&placed](const char* text) {
        return std::find_if(placed.begin(), placed.end(), [&](const PlacedText& p) { return p.text == text; })
            ->top;
    };
    EXPECT_GT(top("after"), top("Mass spectra"));
}

// A legend whose entries pass its room (the plot keeps 750 of the rectangle) stands in columns side
// by side and shows every entry, on any side; where the most columns that fit cannot hold them, its
// last place says how many it leaves out. A legend that fits stays one column.
TEST(PlotLegends, ShowEveryEntryOrSayHowManyAreLeftOut) {
    UseHostStrings();
    RgRepGen gen;
    struct Case {
        int entries, side;
        CSize size;
        bool all;
        int columns; // where the entries start across the page (upright or upside down), 0 untold
    } cases[] = {{5, 0, {7500, 4000}, true, 1},    {32, 0, {7500, 4000}, true, 2},
                 {32, 1, {3000, 4000}, true, 0},   {32, 2, {7500, 4000}, true, 2},
                 {400, 0, {3000, 1500}, false, 0}, {400, 3, {1500, 3000}, false, 0}};
    for (const Case& c : cases) {
        DefChrom def("legend");
        def.m_legendSide = c.side;
        LegendLines lines(1);
        for (int i = 1; i <= c.entries; ++i)
            lines.Add(new LegendLine(("Run " + std::to_string(i)).c_str(), 8 + i % 8));
        CMetaFileDC dc;
        dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
        const CRect given(500, 500, 500 + c.size.cx, 500 + c.size.cy);
        CRect rect = given;
        gen.DrawLegend(&dc, rect, &def, lines);
        HENHMETAFILE emf = dc.CloseEnhanced();
        const auto placed = PlacedTexts(emf);
        DeleteEnhMetaFile(emf);
        const std::string where = std::to_string(c.entries) + " on side " + std::to_string(c.side);
        const int across = c.side == 0 || c.side == 2 ? rect.Height() : rect.Width();
        EXPECT_GE(across, 750) << where;
        int runs = 0, leftOut = 0;
        std::set<LONG> starts;
        for (const PlacedText& p : placed) {
            if (p.text.rfind("Run ", 0) == 0) {
                ++runs;
                starts.insert(p.x);
            } else if (p.text.find(" more not shown") != std::string::npos) {
                leftOut = std::stoi(p.text);
            }
        }
        EXPECT_EQ(runs + leftOut, c.entries) << where;
        EXPECT_EQ(leftOut == 0, c.all) << where;
        EXPECT_GT(runs, 0) << where;
        if (c.columns > 0) {
            EXPECT_EQ(static_cast<int>(starts.size()), c.columns) << where;
        }
    }
}
