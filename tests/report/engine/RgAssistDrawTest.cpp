// Object headings, field blocks kept whole under their headings, and the project information item.
#include "tests/report/support/ReportTestSupport.h"
#include "tests/report/support/TestProject.h"

#include "platform/datamodel/definitions/DefInfo.h"
#include "platform/datamodel/methods/ChromSysConfig.h"
#include "platform/datamodel/methods/MethSet.h"
#include "platform/datamodel/results/TMDCompStatus.h"
#include "platform/datamodel/samples/InjectionDB.h"
#include "platform/datamodel/samples/SampleSetDB.h"
#include "platform/datamodel/samples/VialDB.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/items/GrpText.h"
#include "report/output/RgRepGen.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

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

// A sample set's heading and then a vial's fields under their own heading, from `top` down.
class LowListingGroup : public GrpText {
public:
    LowListingGroup(DrawDef* def, int top) : GrpText(def), m_top(top) {}
    CDC* Print(CDC* dc, DrawDef* def) override {
        CPoint pen(500, m_top);
        dc = m_assist->DrawTitle(dc, &m_set, pen, def, 0, 1);
        if (dc)
            dc = m_assist->DrawFields(dc, "Vial fields", &VialDB::GetFieldDefs(), &m_vial, pen, def, 0, 1);
        m_assist->m_pen.y = pen.y;
        return dc;
    }
    SampleSetDB m_set;
    VialDB m_vial;
    int m_top;
};

} // namespace

TEST(ObjectHeadings, AListingBlockGoesWholeToTheNextPageUnderItsObjectsHeading) {
    UseHostStrings();
    RptMethod method{"Listing"};
    AddPageFooter(method);
    // Room under the heading for a few of the fields, not for all of them.
    auto* group = new LowListingGroup(TextDef("", CSize(7500, 1000)), 8600);
    group->m_set.m_name = "Run 1";
    method.Groups(RptMethod::Body).Add(group);
    RgRepGen gen;
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    ASSERT_EQ(gen.NumPages(), 2);
    const auto first = Texts(gen.Page(0)), second = Texts(gen.Page(1));
    EXPECT_TRUE(Contains(first, "Sample set Run 1"));
    for (const char* moved : {"Vial fields", "Vial id", "Level"}) {
        EXPECT_FALSE(Contains(first, moved)) << moved;
        EXPECT_TRUE(Contains(second, moved)) << moved;
    }
    // The block's page names its object again.
    EXPECT_TRUE(Contains(second, "Sample set Run 1"));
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
